#include "aids/DocumentLink.h"

namespace aids {

namespace {
doc::DocumentLink handed;
}

doc::IDocServices* Document() { return handed.Get(); }
void UseDocument(doc::IDocServices* document) { handed.Use(document); }

}  // namespace aids
