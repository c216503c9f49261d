// One whole-file pre-translation: from the start of the file or from the caret, over the
// rich-text (or Word) text or over the table's rows, with its counts, progress, stop test and
// end steps. The document makes one for each run from its commands; the run works through the
// per-sentence steps and writers of IPreTranslateSteps, the text and the current-sentence
// record it reads, the open knowledge base's library and dictionary, and the progress window
// of the platform's interface.
#pragma once
#include <string>

namespace cloud {
class ICloudServices;
}
namespace dict {
class IDict;
}
namespace memory {
class SentLib;
}
namespace rt {
class COleRichEditCtrl;
}
namespace table {
class IMyGridView;
}
namespace terms {
class ITerms;
}

namespace doc {

class CurrentSentence;

// What a pre-translation run asks of its document.
class IPreTranslateSteps {
 public:
  virtual ~IPreTranslateSteps() = default;
  // The caret's way through the text and the file at the end.
  virtual bool CheckTranslatableDocument() = 0;
  virtual void LeaveSegmentMarks() = 0;
  virtual void MoveCaretToStart() = 0;
  virtual void CollapseSelectionToEnd() = 0;
  virtual void SaveWorkingFile(const std::wstring& path) = 0;
  virtual void SetModified(bool modified) = 0;
  // The per-sentence steps (doc::kStep... results) and the writer of the found sentence.
  virtual int PreTranslateNextSentence(bool localFirst, bool useF2, bool useCloud) = 0;
  virtual int PreTranslateTableRow(int row, bool localFirst, bool useF2, bool useCloud) = 0;
  virtual void WritePairTarget(const std::wstring& target) = 0;
  // The engine check at the start; the term phrases of a sentence and the new-term mining.
  virtual void CheckSingleEngineSelection() = 0;
  virtual void StripMatchNoise(const std::wstring& text) = 0;
  virtual void MineNewTerms() = 0;
  virtual terms::ITerms* ProjectTerms() const = 0;
};

class PreTranslateRun {
 public:
  // What the run asks of the engines and whether it counts the phrases of the new-term mining.
  struct Options {
    bool localFirst = true;
    bool useF2 = false;
    bool useCloud = false;
    bool countTermPhrases = false;
  };

  // What the run works on besides its steps: the text whose caret tells the progress, the
  // current-sentence record the steps fill, the open knowledge base's library and dictionary
  // (null when none is open), the table mode's view and the cloud client (null when none).
  struct Parts {
    const rt::COleRichEditCtrl& text;
    const CurrentSentence& sentence;
    memory::SentLib* library = nullptr;
    dict::IDict* dictionary = nullptr;
    table::IMyGridView* gridView = nullptr;
    cloud::ICloudServices* cloud = nullptr;
  };

  PreTranslateRun(IPreTranslateSteps& steps, Parts parts, Options options);
  PreTranslateRun(const PreTranslateRun&) = delete;
  PreTranslateRun& operator=(const PreTranslateRun&) = delete;

  // 1 when run to the end, 0 when not started, interrupted or the record file could not be
  // written. The text runs save the working file at path; the table runs write the table's own
  // bilingual file.
  int TextFromStart(const std::wstring& path);
  int TextFromCaret(const std::wstring& path);
  int RowsFromStart();
  int RowsFromCurrent();

 private:
  class Scope;
  void WriteAndKeep(bool keepPair);
  bool CountRow(Scope& run, int result, bool whole, int percent);
  void WalkRows(Scope& run, int first, bool whole);
  void SaveTermsAndUserEntries();

  IPreTranslateSteps& doc_;
  const rt::COleRichEditCtrl& text_;
  const CurrentSentence& sentence_;
  memory::SentLib* library_;
  dict::IDict* dictionary_;
  table::IMyGridView* gridView_;
  cloud::ICloudServices* cloud_;
  Options options_;
};

}  // namespace doc
