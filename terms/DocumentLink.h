// The document the term lists, the QC checks and the term commands work on. The program hands
// it over where it wires its services (tests hand theirs); null while none is handed.
#pragma once

namespace doc {
class IDocServices;
}

namespace terms {

doc::IDocServices* Document();
void UseDocument(doc::IDocServices* document);

}  // namespace terms
