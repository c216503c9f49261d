// One whole-file pre-translation: from the start of the file or from the caret, over the
// rich-text (or Word) text or over the table's rows, with its counts, progress, stop test and
// end steps. The document makes one for each run from its commands; the run works through the
// document's per-sentence steps and writers, its text and current-sentence record, the open
// knowledge base's library and dictionary, and the progress window of the platform's interface.
#pragma once
#include <string>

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

namespace doc {

class CVelumirDoc;
class CurrentSentence;

class PreTranslateRun {
 public:
  // What the run asks of the engines and whether it counts the phrases of the new-term mining.
  struct Options {
    bool localFirst = true;
    bool useF2 = false;
    bool useCloud = false;
    bool countTermPhrases = false;
  };

  // library and dictionary are the open knowledge base's (null when none is open).
  PreTranslateRun(CVelumirDoc& document, memory::SentLib* library, dict::IDict* dictionary,
                  Options options);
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

  CVelumirDoc& doc_;
  rt::COleRichEditCtrl& text_;
  CurrentSentence& sentence_;
  memory::SentLib* library_;
  dict::IDict* dictionary_;
  table::IMyGridView* gridView_;
  Options options_;
};

}  // namespace doc
