// The analysis answers of a member without its engine: it knows no word.
#include "dict/DictBase.h"
#include "dict/EngineWordListImport.h"

namespace dict {

SentenceUnits DictBase::TranslateSentence(const std::wstring&) { return {}; }

PhrasePass DictBase::MatchPhrases(const std::wstring&) { return {}; }

WordLookup DictBase::LookupWord(const std::wstring& word) {
  return {.matched = false, .result = word + L"^", .known = false};
}

void DictBase::GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) {
  forms.assign(1, word);
}

bool DictBase::FindBaseForm(const std::wstring&, std::wstring& baseForm) {
  baseForm.clear();
  return false;
}

void DictBase::ImportWordList(const std::wstring& path, int kind, int policy) {
  RunWordListImport(*this, path, kind, policy);
}

void DictBase::ImportEdits(const std::wstring& path, int policy) {
  // The edit-list variants report with the standard-entry message.
  RunWordListImport(*this, path, 1, policy, ImportMessage::Standard);
}

}  // namespace dict
