// A document over a scratch program folder whose QC and sentence terms are the real ones, with
// the QC dialogs scripted; the QC switches, the prompt memory and the hooks start fresh.
#pragma once
#include "document/DocTestSupport.h"
#include "editor/DocumentLink.h"
#include "terms/QualityControl.h"
#include "terms/SentenceTerms.h"

namespace terms_test {

inline common::CDictEntry Unit(std::wstring head, std::wstring translations = L"",
                               std::wstring tag = L"") {
  common::CDictEntry unit;
  unit.unit = head;
  unit.head = std::move(head);
  unit.translations = std::move(translations);
  unit.partOfSpeech = std::move(tag);
  return unit;
}

inline void ResetTermsValues() {
  terms::UseQcSettings({});
  terms::SetQcPrompt({});
}

class TermsDocTest : public doc_test::DocTest {
 protected:
  TermsDocTest() { ResetTermsValues(); }
  ~TermsDocTest() override {
    editor::UseDocument(nullptr);
    ResetTermsValues();
  }

  void DocumentMade(doc::CVelumirDoc& document) override { editor::UseDocument(&document); }

  void CompleteLinks(doc::DocumentLinks& links) override {
    links.qc = &quality_;
    links.sentenceTerms = &sentenceTerms_;
    links.interPart = &interPart_;
  }
  // The document with the real services and the QC commands (made on first use, after a test
  // wrote config.ini).
  doc::CVelumirDoc& QcDoc() {
    doc::CVelumirDoc& document = Doc();
    if (!commandsAdded_) terms::AddQcCommands(document.Commands());
    commandsAdded_ = true;
    return document;
  }

  terms::QualityControl quality_;
  terms::SentenceTerms sentenceTerms_;
  fakes::FakeInterPart interPart_;
  bool commandsAdded_ = false;
};

}  // namespace terms_test
