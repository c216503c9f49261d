// The knowledge base's browsers: the sentence-library lookup tools (the library browser opened
// from the current sentence, to page through the library, to look a word up in its sentences or
// to match the sentence) and the dictionary browser of the user entries.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace dict {
class CDict;
}
namespace memory {
class TransLocal;
}

namespace doc {

// The browser's fields that the tools fill before it is shown.
struct SentLibBrowserFields {
  std::wstring recordCount;  // records of the library, in decimal
  std::wstring sentence;
  std::wstring word;
  // "1": the browser shows the library's first page; "3": it looks the word up at once; "4":
  // it matches the sentence at once.
  std::wstring mode;

  bool operator==(const SentLibBrowserFields&) const = default;
};

// The fields of the library view (ID_SENTLIB_CHECK) for the units of the current sentence.
SentLibBrowserFields LibraryViewFields(std::wstring_view units, int recordCount);
// The fields of the word lookup (F9) and of the example match (F10) for the units of the
// last analysis joined by blanks.
SentLibBrowserFields WordLookupFields(std::wstring_view units, int recordCount);
SentLibBrowserFields ExampleMatchFields(std::wstring_view units, int recordCount);

// What the dictionary browser works on: the open knowledge base's dictionary and the first short
// field of its information record.
struct DictCheckContext {
  dict::CDict* dictionary = nullptr;
  std::wstring informationText;
};

class CurrentSentence;

// The lookup commands over the open knowledge base for the current sentence, each showing its
// browser through the document's client. The document makes one for each command.
class LibraryLookups {
 public:
  LibraryLookups(memory::TransLocal& knowledge, const CurrentSentence& sentence)
      : knowledge_(knowledge), sentence_(sentence) {}
  LibraryLookups(const LibraryLookups&) = delete;
  LibraryLookups& operator=(const LibraryLookups&) = delete;

  void ViewSentenceLibrary();  // ID_SENTLIB_CHECK
  // informationFile: the open knowledge base's information file, "" when it has none.
  void ViewLexicon(const std::wstring& informationFile);  // ID_DICT_CHECK
  void WordLookup();    // ID_SENTLIB_WORD, F9
  void ExampleMatch();  // ID_SENTLIB_SENT_MATCH, F10
  // The library browser looking word up in the current source sentence, when there is one.
  void LookUp(const std::wstring& word);

 private:
  int RecordCount() const;

  memory::TransLocal& knowledge_;
  const CurrentSentence& sentence_;
};

}  // namespace doc
