// What the document needs of the QC checks of a translated sentence and their prompt. The term
// subsystem implements it.
#pragma once
#include <string>
#include <vector>
#include "common/DictEntry.h"

namespace terms {

// The QC checks (the document's QC operations).
class IQualityControl {
 public:
  virtual ~IQualityControl() = default;
  // Reads the [QC] switches.
  virtual void LoadQcSettings() = 0;
  // Checks a machine translation before it is taken: true with the findings in qaText, false
  // with qaText = "未发现质量问题". repaired always gets the result after the repairs (the
  // dictionary's translation for an empty one-unit result, preferred terms in place of others).
  virtual bool QcCloudResult(const std::vector<common::CDictEntry>& units,
                             const std::wstring& result, std::wstring& repaired,
                             std::wstring& qaText) = 0;
  // Checks the target against the units of the analysis: true with the findings in qaText,
  // false with qaText = "未发现质量问题". The target is read only.
  virtual bool QcCurrentSentence(const std::vector<common::CDictEntry>& units,
                                 const std::wstring& target, std::wstring& qaText) = 0;
  // The check on confirm; shows its findings in the QA pane; true when it found problems.
  virtual bool QcSentencePair(const std::vector<common::CDictEntry>& units,
                              const std::wstring& target) = 0;
  // The prompt after findings (DlgNextPromptQc): true means save the pair anyway. It keeps
  // its remember-the-choice flag and answer between calls.
  virtual bool AskSaveDespiteFindings() = 0;
  // The whole QC step of a confirm: true when confirming goes on (QC on confirm off, no
  // findings, or the translator chose to save), false when the pair must not be stored.
  virtual bool ConfirmWithQc(const std::vector<common::CDictEntry>& units,
                             const std::wstring& target) = 0;
  // Checks the document's current sentence and shows the outcome in the QA pane.
  virtual void ShowSentenceQc() = 0;
};

}  // namespace terms
