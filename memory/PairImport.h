// Sentence-pair import into the knowledge-base library of the open knowledge base: text files of
// "source|^|target" (or "^", or tab) lines, bilingual files of one segment per line and TMX
// files read through their pair file. Lines
// that are not imported go to an error file, single words (with "words apart" on) to a word
// file, both beside the input file.
#pragma once
#include <string>
#include <string_view>

#include "memory/SentLib.h"

namespace memory {

// What a run did.
struct ImportOutcome {
  int imported = 0;
  int rejected = 0;  // lines written to the error file
  int setAside = 0;  // lines written to the word file
  bool cancelled = false;
  bool saved = false;
  // The report files kept on disk; empty for one that stayed empty (it is removed again).
  std::wstring errorPath;
  std::wstring wordPath;
};

// What the import needs of the program around it. The GUI installs its own; the default takes
// the options as they stand and converts TMX files without the document's questions.
class PairImportHost {
 public:
  virtual ~PairImportHost() = default;
  // The import dialog shown modally over these options; false when it was not closed with OK.
  virtual bool AskImportOptions(ImportSettings& /*settings*/) { return true; }
  // CVelumirDoc::ConvertTmxToPairFile: the pair file of a TMX file and its number of units;
  // false when the file cannot be read or the user gave up.
  virtual bool ConvertTmxToPairFile(const std::wstring& tmxPath, std::wstring& pairPath,
                                    int& count);
};

// The installed host (never null).
PairImportHost& GetPairImportHost();
// Installs host (not owned); nullptr restores the default. Returns the previous one.
PairImportHost* SetPairImportHost(PairImportHost* host);

// The TMX file read into a pair file beside it, "<name>_Kx.txt", or "<name>_Kx(2).txt" and so on
// when a file of that name exists: a file of the user's is never overwritten.
bool ConvertTmxToPairFile(std::wstring_view tmxPath, std::wstring& pairPath, int& count);

// The import of the import dialog's start button over a "txt", "bil" or "tmx" file, with the dialog's
// options (copied to the library); saves the library when anything was imported.
ImportOutcome ImportSentencePairs(SentLib& library, std::wstring_view path,
                                  const ImportSettings& options);

// Creates an empty file under path, or under the first free one of "<stem>(2)<ext>",
// "<stem>(3)<ext>", ... up to 999, and gives its path; an existing file is never touched.
// Empty when no file could be created.
std::wstring CreateFreshFile(std::wstring_view path);

}  // namespace memory
