// The knowledge-base imports of the document: word lists into the dictionary member, sentence
// pairs and TMX corpora into the sentence library. The commands explain the expected format,
// collect the file and the options through the import dialogs and hand the work to the
// dictionary's and the memory's importers.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace dict {
class IDict;
}
namespace memory {
class SentLib;
}

namespace doc {

// Kinds of word-list file.
inline constexpr int kStandardEntries = 0;  // "update^更新" lines
inline constexpr int kUserEntries = 1;      // "n^update^更新" lines of a .usr file
inline constexpr int kTmxWordList = 2;      // a TMX file of word pairs

// The kind a file is imported as, by its extension in any letter case: ".usr" user entries,
// ".tmx" a TMX word list, any other standard entries.
int WordListKindOf(std::wstring_view path);

// One word-list import with one duplicate policy (0 first, 1 replace, 2 append) by the file's
// kind. A TMX file is read into a temporary "source^target" list beside it, imported as
// standard entries and removed again. Nothing is saved here.
void ImportWordListFile(dict::IDict& member, const std::wstring& path, int policy);

// The pair file "<name>_Kx.txt" of a TMX file after the questions of its size; false when the
// file cannot be read or the user gave up. count, when given, gets the number of pairs.
bool ConvertTmxToPairFile(const std::wstring& tmxPath, std::wstring& pairPath, int* count);

// What a TMX import of count pairs tells or asks before it runs: above 100000 pairs a question
// (true for OK), above 10000 a notice to wait; true to go on.
bool ConfirmTmxPairCount(int count);

// One TMX corpus import into the open knowledge base: the TMX file converted to a pair file,
// its pair count told or asked about, the pairs imported into the library, the pair file
// removed and the dictionary's user entries saved; where pairs came in while the local memory
// is off, the offer to turn it on.
class TmxCorpusImport {
 public:
  // library and dictionary are the open knowledge base's (null when none is open); turnLocalTmOn
  // turns the local memory on when the user accepts the offer.
  TmxCorpusImport(memory::SentLib* library, dict::IDict* dictionary,
                  std::function<void()> turnLocalTmOn);
  // False when the user gave up a large import; true otherwise, also when there was nothing
  // to import into or the file could not be converted (told).
  bool Run(const std::wstring& tmxPath);

 private:
  memory::SentLib* library_;
  dict::IDict* dictionary_;
  std::function<void()> turnLocalTmOn_;
};

// The import commands of the knowledge-base menu, each explaining the format it expects and
// collecting the file and the options through the import dialogs. The document makes one for
// each command.
class KnowledgeImports {
 public:
  // library and member are the open knowledge base's sentence library and dictionary member
  // (null when none is open); turnLocalTmOn as TmxCorpusImport's.
  KnowledgeImports(memory::SentLib* library, dict::IDict* member,
                   std::function<void()> turnLocalTmOn);
  KnowledgeImports(const KnowledgeImports&) = delete;
  KnowledgeImports& operator=(const KnowledgeImports&) = delete;

  void WordList();        // ID_DICT_IMPORT
  void UserDictionary();  // ID_DICT_IMPORT_USER
  void TmxWordList();     // ID_DICT_IMPORT_TMX
  void TxtSentences();    // ID_SENT_Import
  void BilSentences();    // ID_SENT_Import_BIL
  void TmxCorpus();       // ID_SENT_IMPORT_TMX

 private:
  void RunWordListImport(std::wstring_view explanation);
  void ShowSentenceImportDialog(std::wstring_view fileType);

  memory::SentLib* library_;
  dict::IDict* member_;
  std::function<void()> turnLocalTmOn_;
};

}  // namespace doc
