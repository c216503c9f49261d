// The document the Doc-mode view work on, as the program hands it over.
#pragma once
#include "services/DocumentServices.h"

namespace word {

inline doc::DocumentLink handedDocument;
inline doc::IDocServices* Document() { return handedDocument.Get(); }
inline void UseDocument(doc::IDocServices* document) { handedDocument.Use(document); }

}  // namespace word
