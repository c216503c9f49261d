#include "editor/DocumentLink.h"

namespace editor {

namespace {
doc::IDocServices* handed = nullptr;
}

doc::IDocServices* Document() { return handed; }
void UseDocument(doc::IDocServices* document) { handed = document; }

}  // namespace editor
