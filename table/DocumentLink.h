// The document the table view and its segment grid work on, as the program hands it over.
#pragma once
#include "services/DocumentServices.h"

namespace table {

inline doc::DocumentLink handedDocument;
inline doc::IDocServices* Document() { return handedDocument.Get(); }
inline void UseDocument(doc::IDocServices* document) { handedDocument.Use(document); }

}  // namespace table
