// The input method's settings dialog "澄澜中文输入法设置": six schemes, each a radio button with
// its three method boxes, the enable and key options, the page size and help. Its state and
// click rules are ChineseInputSettings; the window only shows them. No Cancel button: Esc and
// the close box cancel.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include <wx/dialog.h>

#include "aids/ChineseInputSettings.h"
#include "services/IChineseInputDialog.h"

class wxCheckBox;
class wxRadioButton;

namespace aids::ui {

// Shows a dialog modally and gives its result (the program's modal-dialog road).
using ShowDialog = std::function<int(wxDialog&)>;

class ChineseInputWindow : public wxDialog {
 public:
  // Control ids of the dialog's resource; OK is wx's own.
  static constexpr int kSchemeIds[6] = {1072, 1076, 1080, 1084, 1088, 1092};
  static constexpr int kJianpinId = 1073;  // + 4 per scheme
  static constexpr int kQuanpinId = 1074;
  static constexpr int kWubiId = 1075;
  static constexpr int kDigitsId = 1096;
  static constexpr int kPunctuationId = 1097;
  static constexpr int kSingleInId = 1098;
  static constexpr int kFiveId = 1099;
  static constexpr int kTenId = 1100;
  static constexpr int kCommonWordsId = 1101;
  static constexpr int kHelpId = 1102;
  static constexpr int kInterPartFirstId = 1213;
  static constexpr int kEnableId = 1214;

  ChineseInputWindow(wxWindow* parent, ChineseInputSettings& settings);

  bool TransferDataToWindow() override;

  wxRadioButton* SchemeRadio(int scheme) const { return schemes_[scheme - 1]; }
  wxCheckBox* MethodBox(int scheme, ImeMethod method) const;

 private:
  void CreateControls();
  void BindHandlers();
  // Runs a click rule and shows the state it left.
  void Apply(const std::function<void()>& rule);

  ChineseInputSettings& settings_;
  std::array<wxRadioButton*, 6> schemes_{};
  wxRadioButton* noScheme_ = nullptr;  // hidden: chosen while no scheme is
  std::array<std::array<wxCheckBox*, 3>, 6> methods_{};
  wxCheckBox* enable_ = nullptr;
  wxCheckBox* interPartFirst_ = nullptr;
  wxCheckBox* digits_ = nullptr;
  wxCheckBox* punctuation_ = nullptr;
  wxCheckBox* singleIn_ = nullptr;
  wxRadioButton* five_ = nullptr;
  wxRadioButton* ten_ = nullptr;
};

// What the settings command opens: the state the command fills and reads, and the window.
class DlgVelumirChineseInput : public app::IChineseInputDialog {
 public:
  explicit DlgVelumirChineseInput(ShowDialog show) : show_(std::move(show)) {}
  app::ChineseInputChoices& Choices() override { return settings_.choices; }
  bool ShowModal() override;

 private:
  ShowDialog show_;
  ChineseInputSettings settings_;
};

// What makes the dialog of command ID_VELUMIR_CHINESE_INPUT, each shown through show; the application installs it.
app::ChineseInputDialogMaker ChineseInputDialogMaker(ShowDialog show);

}  // namespace aids::ui
