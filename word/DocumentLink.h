// The document the Doc-mode view work on, as the program hands it over.
#pragma once
#include "services/document/IDocServices.h"

namespace word {

doc::IDocServices* Document();
void UseDocument(doc::IDocServices* document);

}  // namespace word
