// Review of a translated file: the results of one sentence's review, the commands, and the
// prompt that offers an untranslated sentence for translation before it is reviewed.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace doc {

class CVelumirDoc;

// Results of ReviewCaretSentence and ReviewGridRow.
inline constexpr int kReviewNone = -1;          // no sentence
inline constexpr int kReviewUntranslated = 0;   // the translation was declined
inline constexpr int kReviewProblem = 1;        // empty, too long, or QC findings
inline constexpr int kReviewClean = 9000;       // the QC checks found nothing

// What one review pick found: its kReview... result, the finding (what is wrong, the
// untranslated units, or the QC's all-clear; empty with kReviewNone) and, for a grid pick, the
// row it took (-1 for a sentence at the caret).
struct ReviewPick {
  int result = kReviewNone;
  std::wstring message;
  int row = -1;
};

// The prompt 13128. Its check box mirrors the review's autoTranslate and changes it
// at once when clicked, also when the prompt then ends with "否".
class DlgNextPromptTrans {
 public:
  static constexpr std::wstring_view kText = L"请先翻译，然后再做审校。\n\n现在就翻译吗？";
  static constexpr std::wstring_view kCheckText = L"下次直接翻译，不再提示";
  explicit DlgNextPromptTrans(CVelumirDoc& doc);
  // The check box was clicked.
  void ToggleAutoTranslate();
  bool autoTranslate;

 private:
  CVelumirDoc& doc_;
};

// Asks whether to translate the sentence first: in the client's window (modal, true for "是"),
// or through the message box where the program has none.
bool AskTranslateFirst(CVelumirDoc& doc);

}  // namespace doc
