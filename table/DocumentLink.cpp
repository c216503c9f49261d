/*
 * Keeps the document services in one slot that UseDocument fills and Document reads.
 */
#include "table/DocumentLink.h"

#include "common/Slot.h"

namespace table {

namespace {
common::Slot<doc::IDocServices> handed;
}

doc::IDocServices* Document() { return handed.Get(); }
void UseDocument(doc::IDocServices* document) { handed.Install(document); }

}  // namespace table
