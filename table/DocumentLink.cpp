#include "table/DocumentLink.h"

namespace table {

namespace {
doc::DocumentLink handed;
}

doc::IDocServices* Document() { return handed.Get(); }
void UseDocument(doc::IDocServices* document) { handed.Use(document); }

}  // namespace table
