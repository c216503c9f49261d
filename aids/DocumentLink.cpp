/*
 * Keeps the handed document in one slot that UseDocument fills and Document reads.
 */
#include "aids/DocumentLink.h"

#include "common/Slot.h"

namespace aids {

namespace {
common::Slot<doc::IDocServices> handed;
}

doc::IDocServices* Document() { return handed.Get(); }
void UseDocument(doc::IDocServices* document) { handed.Install(document); }

}  // namespace aids
