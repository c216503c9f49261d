// The document the bilingual views, the target editors, the term lists, QC and the interactive aids work on. The program hands it over
// where it wires its services (tests hand theirs); null while none is handed.
#pragma once

namespace doc {
class IDocServices;
}

namespace editor {

doc::IDocServices* Document();
void UseDocument(doc::IDocServices* document);

}  // namespace editor
