/*
 * Keeps one process-wide, non-owning document pointer that the setter replaces.
 */
#include "terms/DocumentLink.h"

namespace terms {

namespace {
doc::IDocServices* handed = nullptr;
}

doc::IDocServices* Document() { return handed; }
void UseDocument(doc::IDocServices* document) { handed = document; }

}  // namespace terms
