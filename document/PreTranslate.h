// Whole-file pre-translation: the result codes of the per-sentence steps, the counters of a
// run and its record file, the pause after a failed engine call, and the pre-translation
// settings dialog that the engine checks show.
#pragma once
#include <functional>
#include <string>

namespace doc {

class CVelumirDoc;

// Results of the per-sentence steps.
inline constexpr int kStepNoSentence = -1;
inline constexpr int kStepNoResult = 0;
inline constexpr int kStepLocal = 1;
inline constexpr int kStepEngine = 2;
inline constexpr int kStepTranslated = 3;
inline constexpr int kStepEngineFailed = 20;
inline constexpr int kStepNoBalance = 21;

// The counts a whole-file run writes into <stem>_PreTrans.txt.
struct PreTranslateCounts {
  int untranslatedCount = 0;
  int untranslatedWords = 0;  // sentences without a translation before the run, outside the bands
  int alreadyCount = 0;
  int alreadyWords = 0;
  int memoryCount = 0;
  int cloudCount = 0;
  int band[5] = {};   // 100, 90-99, 80-89, 70-79, 60-69
  int words[5] = {};  // the words of the sentences in each band

  // Counts a memory or dictionary result by its match value; false below 60 (no band).
  bool CountBand(int matchValue, int wordCount);
  int MemoryWords() const;
  int TotalCount() const { return untranslatedCount + cloudCount + alreadyCount; }
  int TotalWords() const { return MemoryWords() + untranslatedWords + alreadyWords; }
  // The record file's text; the 70 % and 60 % sentence numbers are left out when asked.
  std::wstring RecordText(bool blank70, bool blank60) const;
};

// The record file beside the project information file: FF FE and the text, no final line
// break. False when it cannot be written (no project open, a folder that is not writable).
bool WritePreTranslateRecord(const std::wstring& projectInfoPath, const std::wstring& text);

// The pause after a failed engine call (1000 ms); tests install one that does not sleep.
using RunSleeper = std::function<void(int milliseconds)>;
RunSleeper SetRunSleeper(RunSleeper sleeper);
// Waits through the installed sleeper.
void RunSleep(int milliseconds);

// The pre-translation settings dialog's members (all off when made).
struct PreTransSettingForm {
  bool wordDirect = false;
  bool localTm = false;
  bool f2 = false;
  bool f2Term = false;
  bool giftTraffic = false;
  bool accountEngines = false;
};

// Shows the settings with the current switches and applies them on OK: the three cloud
// switches and the F2 term list (written to config.ini), the local memory first switch
// ([PRETRANS] LOCALTM) and the document's word-direct switch (none without a document).
void ShowPreTranslationSettings(CVelumirDoc* document);

}  // namespace doc
