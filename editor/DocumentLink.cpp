/*
 * Holds one document pointer in a file-local slot, so callers of Document() share it.
 */
#include "editor/DocumentLink.h"

#include "common/Slot.h"

namespace editor {

namespace {
common::Slot<doc::IDocServices> handed;
}

doc::IDocServices* Document() { return handed.Get(); }
void UseDocument(doc::IDocServices* document) { handed.Install(document); }

}  // namespace editor
