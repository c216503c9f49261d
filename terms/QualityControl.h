// The document's QC operations over the process-wide switches and direction: the checks of a
// machine translation, of the current sentence and of a pair on confirm, the prompt protocol
// of the confirm, and the commands that edit the switches, toggle QC on confirm and open the
// whole-file QA report.
#pragma once
#include <functional>
#include <string>

#include "common/Direction.h"
#include "services/ICommandTarget.h"
#include "services/terms/IQualityControl.h"
#include "terms/QcChecks.h"

namespace aids {
class IInterPart;
}

namespace terms {

inline constexpr std::wstring_view kQcPromptQuestion =
    L"QC检查出译文中可能存在翻译错误，是否保存当前译文？";
inline constexpr std::wstring_view kQaReportMissing =
    L"该项目质检报告文件(.qat)不存在，请先进行全文QA";

// The checks run with QcSettings and common::TheDirection(); what they show goes to the QA pane
// of the process-wide document.
class QualityControl : public IQualityControl {
 public:
  void LoadQcSettings() override;
  bool QcCloudResult(const QcUnits& units, const std::wstring& result, std::wstring& repaired,
                     std::wstring& qaText) override;
  bool QcCurrentSentence(const QcUnits& units, const std::wstring& target,
                         std::wstring& qaText) override;
  bool QcSentencePair(const QcUnits& units, const std::wstring& target) override;
  bool AskSaveDespiteFindings() override;
  bool ConfirmWithQc(const QcUnits& units, const std::wstring& target) override;
  void ShowSentenceQc() override;
};

// ID_QC_OPTIONS: the options dialog over the switches re-read from config.ini (so hand edits count
// even when the dialog is cancelled); OK makes and writes its switches.
void OnQcOptions();
// The interactive area where the document names none: the main frame's pane, which the start-up
// hands over with the commands; null while there is none.
using InteractiveAreaSource = std::function<aids::IInterPart*()>;

// ID_TRANS_BUTTON_21: QC on confirm off (forgetting the prompt's remembered choice) or on, written to
// [RQX60] QC; the interactive area is drawn again.
void OnToggleQcOnConfirm(const InteractiveAreaSource& frameArea = {});
bool QcOnConfirmIsOn();
// ID_QA_ALLSENTS_REPORT: opens the open project's ".qat" report, or says that there is none.
void OnShowQaReport();
// The report path of a project information file; "" when it is no ".vlp" file.
std::wstring QaReportPath(const std::wstring& projectInfoPath);

// The three commands as the document serves them.
void AddQcCommands(app::CommandTable& commands, InteractiveAreaSource frameArea = {});

}  // namespace terms
