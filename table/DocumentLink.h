// The document the table view and its segment grid work on, as the program hands it over.
#pragma once
#include "services/document/IDocServices.h"

namespace table {

doc::IDocServices* Document();
void UseDocument(doc::IDocServices* document);

}  // namespace table
