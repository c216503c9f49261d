// The document the interactive area, the meaning pop-ups and the entry dialog work on, as the program hands it over.
#pragma once
#include "services/document/IDocServices.h"

namespace aids {

doc::IDocServices* Document();
void UseDocument(doc::IDocServices* document);

// The sentence being edited in the handed document, if any.
inline editor::ICurSent* CurrentSentence() {
  doc::IDocServices* document = Document();
  return document ? document->Links().curSent : nullptr;
}

}  // namespace aids
