// The tools' commands: ID_SENTLIB_CHECK shows the library, F9 looks a word up in it, F10 matches
// the current sentence; ID_DICT_CHECK shows the dictionary's user entries.
#include "document/Lookup.h"

#include <utility>
#include <vector>

#include "common/CommandId.h"
#include "dict/CDict.h"
#include "document/CurrentSentence.h"
#include "document/VelumirDoc.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"
#include "services/editor/IPopupWindow.h"

namespace cmd = common::cmd;

namespace doc {
// The braces fill the fields in the order count, sentence, word, mode. The units are copied, so
// the result does not depend on the life of the view passed in.
SentLibBrowserFields LibraryViewFields(std::wstring_view units, int recordCount) {
  return {std::to_wstring(recordCount), std::wstring(units), {}, L"1"};
}

// A blank among the units tells several from one. "the cat" goes into the sentence, with a hint in
// the word field to choose a word from it; "cat" alone goes into both fields, ready to be looked
// up. Without units both fields get bracketed prompts. The mode is "3" in all three cases.
SentLibBrowserFields WordLookupFields(std::wstring_view units, int recordCount) {
  SentLibBrowserFields fields{std::to_wstring(recordCount), {}, {}, L"3"};
  if (units.empty()) {
    fields.sentence = L"[当前翻译句子]";
    fields.word = L"[待查单词或词组]";
  } else if (units.find(L' ') != std::wstring_view::npos) {
    fields.sentence = units;
    fields.word = L"可从上面句子中选择想查找的单词";
  } else {
    fields.sentence = fields.word = units;
  }
  return fields;
}

SentLibBrowserFields ExampleMatchFields(std::wstring_view units, int recordCount) {
  return {std::to_wstring(recordCount), std::wstring(units), {}, L"4"};
}

// ---------------------------------------------------------------- commands

void CVelumirDoc::AddLookupCommands() {
  // Evaluated at each update, so the three library commands follow the opening and closing of a
  // library.
  const auto browsable = [this](app::CommandState& state) {
    state.enabled = Client().Has(BrowserDialog::SentLibCheck) && transLocal_->Library;
  };
  // Makes a new LibraryLookups at each call. It holds only references, to the document's knowledge
  // base and current sentence, so a command works on their state at the time it runs.
  const auto lookups = [this] { return LibraryLookups(*transLocal_, sentence_); };
  commands_.Add(cmd::ID_SENTLIB_CHECK, [lookups] { lookups().ViewSentenceLibrary(); }, browsable);
  commands_.Add(cmd::ID_SENTLIB_WORD, [lookups] { lookups().WordLookup(); }, browsable);
  commands_.Add(cmd::ID_SENTLIB_SENT_MATCH, [lookups] { lookups().ExampleMatch(); }, browsable);
  commands_.Add(
      cmd::ID_DICT_CHECK,
      [this, lookups] { lookups().ViewLexicon(knowledgeBases_.InformationFilePath()); },
      [this](app::CommandState& state) {
        state.enabled = Client().Has(BrowserDialog::DictCheck) && DictionaryMember();
      });
}

// 0 without an open library, so the field setup needs no check of its own.
int LibraryLookups::RecordCount() const {
  return knowledge_.Library ? knowledge_.Library->GetPairCount() : 0;
}

void LibraryLookups::ViewSentenceLibrary() {
  SentLibBrowserFields fields = LibraryViewFields(sentence_.curUnits, RecordCount());
  Client().ShowSentLibCheck(fields);
}

void LibraryLookups::ViewLexicon(const std::wstring& informationFile) {
  Client().HideMeaningPopups();
  // The popups are already hidden when this returns, even though no browser follows.
  if (!knowledge_.Dictionary) return;
  DictCheckContext context;
  context.dictionary = knowledge_.Dictionary.get();
  if (!informationFile.empty()) {
    // The information text stays empty when there is no information file or it cannot be read; the
    // dictionary is shown all the same. The context lends the dictionary as a plain pointer, and
    // the knowledge base keeps owning it.
    if (auto info = memory::TransLocal::ReadLibraryInfo(informationFile))
      context.informationText = std::move(info->vocabulary);
  }
  Client().ShowDictCheck(context);
}

void LibraryLookups::WordLookup() {
  Client().HideMeaningPopups();
  SentLibBrowserFields fields = WordLookupFields(sentence_.curUnits, RecordCount());
  Client().ShowSentLibCheck(fields);
}

void LibraryLookups::ExampleMatch() {
  Client().HideMeaningPopups();
  // The lookup has to run before the browser opens, which reads the refreshed number lists.
  // Without a library, or with the caret off a pair, it is skipped and the browser still opens.
  if (sentence_.caretOnPair && knowledge_.Library) {
    // Only the sentence-number lists that the lookup refreshes are wanted: the browser reads them.
    std::vector<std::wstring> lists;
    knowledge_.Library->LookupWordIndex(memory::SentenceUnitList(), lists,
                                        memory::SentLib::kLibraryPass);
  }
  SentLibBrowserFields fields = ExampleMatchFields(sentence_.curUnits, RecordCount());
  Client().ShowSentLibCheck(fields);
}

void LibraryLookups::LookUp(const std::wstring& word) {
  // This call does not come through the command table, so the update handler's test for the dialog
  // is made here. Unlike WordLookup it shows curSource and takes the word from the caller.
  if (!Client().Has(BrowserDialog::SentLibCheck)) return;
  SentLibBrowserFields fields{std::to_wstring(RecordCount()), sentence_.curSource, word, L"3"};
  Client().ShowSentLibCheck(fields);
}

void CVelumirDoc::LookUpInLibrary(const std::wstring& word) {
  LibraryLookups(*transLocal_, sentence_).LookUp(word);
}

}  // namespace doc
