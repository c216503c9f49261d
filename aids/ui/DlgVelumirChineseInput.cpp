/*
 * Shows the input method settings and sends each click on a scheme, method or option through a
 * rule of ChineseInputSettings. The handler calls Apply, which runs the rule on the shared
 * settings object and then writes the whole state back to the controls, so a rule may change boxes
 * other than the clicked one. DlgVelumirChineseInput owns that object and builds a new window on
 * it at each ShowModal. The caller fills Choices before opening and reads it after a true result.
 */
#include "aids/ui/DlgVelumirChineseInput.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace aids::ui {

namespace {

// The position here is the column of the box and of its label. MethodBox finds the column by the
// enum's number instead, so both orders have to agree.
constexpr ImeMethod kMethods[3] = {ImeMethod::Abbreviated, ImeMethod::Full, ImeMethod::Wubi};
constexpr const wchar_t* kMethodLabels[3] = {L"简拼", L"全拼", L"五笔"};

// The method box's id of a scheme (1 to 6): the three ids after its radio.
int MethodId(int scheme, int method) {
  // Scheme 2 with method 2 gives 1076 + 1 + 2 = 1079, just below scheme 3's radio at 1080.
  return ChineseInputWindow::kSchemeIds[scheme - 1] + 1 + method;
}

// An unlabelled group frame.
wxStaticBoxSizer* Group(wxWindow* parent, int orient) {
  return new wxStaticBoxSizer(orient, parent, wxEmptyString);
}

}  // namespace

ChineseInputWindow::ChineseInputWindow(wxWindow* parent, ChineseInputSettings& settings)
    : wxDialog(parent, wxID_ANY, L"澄澜中文输入法设置"), settings_(settings) {
  // CreateControls installs the sizer that SetSizeHints fits the window to, and centring needs the
  // size this gives, so the order matters.
  CreateControls();
  GetSizer()->SetSizeHints(this);
  BindHandlers();
  CentreOnParent();
}

void ChineseInputWindow::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* switches = Group(this, wxVERTICAL);
  // The parent is the frame's static box, not the dialog; command events climb to the parents, so
  // the handlers bound on the dialog still get them.
  enable_ = new wxCheckBox(switches->GetStaticBox(), kEnableId, L"启用澄澜中文输入法");
  interPartFirst_ = new wxCheckBox(switches->GetStaticBox(), kInterPartFirstId, L"交互区内容优先");
  switches->Add(enable_, 0, wxALL, 4);
  switches->Add(interPartFirst_, 0, wxALL, 4);
  top->Add(switches, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

  // The six radios are one group with a hidden seventh, so that none of them need be chosen;
  // a group needs one parent, so the six rows share one frame.
  auto* rows = Group(this, wxVERTICAL);
  wxWindow* frame = rows->GetStaticBox();
  for (int k = 1; k <= 6; ++k) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    schemes_[k - 1] = new wxRadioButton(frame, kSchemeIds[k - 1],
                                        L"方案" + std::to_wstring(k) + L"：", wxDefaultPosition,
                                        wxDefaultSize, k == 1 ? wxRB_GROUP : 0);
    row->Add(schemes_[k - 1], 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->AddStretchSpacer();
    for (int m = 0; m < 3; ++m) {
      methods_[k - 1][m] = new wxCheckBox(frame, MethodId(k, m), kMethodLabels[m]);
      row->Add(methods_[k - 1][m], 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
    }
    rows->Add(row, 0, wxEXPAND);
  }
  // Made after the six with the same parent and no group flag, so choosing it clears them. It is
  // in no sizer and takes no room.
  noScheme_ = new wxRadioButton(frame, wxID_ANY, wxEmptyString);
  noScheme_->Hide();
  top->Add(rows, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

  auto* options = new wxBoxSizer(wxHORIZONTAL);
  auto* keys = Group(this, wxVERTICAL);
  digits_ = new wxCheckBox(keys->GetStaticBox(), kDigitsId, L"数字键");
  punctuation_ = new wxCheckBox(keys->GetStaticBox(), kPunctuationId, L"标点符号");
  singleIn_ = new wxCheckBox(keys->GetStaticBox(), kSingleInId, L"单候直入");
  for (wxCheckBox* box : {digits_, punctuation_, singleIn_}) keys->Add(box, 0, wxALL, 4);
  options->Add(keys, 1, wxEXPAND | wxRIGHT, 8);
  auto* counts = Group(this, wxVERTICAL);
  five_ = new wxRadioButton(counts->GetStaticBox(), kFiveId, L"5个候选项", wxDefaultPosition,
                            wxDefaultSize, wxRB_GROUP);
  ten_ = new wxRadioButton(counts->GetStaticBox(), kTenId, L"10个候选项");
  counts->Add(five_, 0, wxALL, 4);
  counts->Add(ten_, 0, wxALL, 4);
  options->Add(counts, 1, wxEXPAND);
  top->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kCommonWordsId, L"常用词"), 0);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, L"确定");
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, kHelpId, L"帮助"), 0);
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizer(top);
}

void ChineseInputWindow::BindHandlers() {
  for (int k = 1; k <= 6; ++k) {
    Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) { Apply([this, k] { settings_.OnSchemeRadio(k); }); },
         kSchemeIds[k - 1]);
    for (int m = 0; m < 3; ++m) {
      const ImeMethod method = kMethods[m];
      Bind(wxEVT_CHECKBOX,
           [this, k, method](wxCommandEvent&) { Apply([this, k, method] { settings_.OnMethodCheck(k, method); }); },
           MethodId(k, m));
    }
  }
  const auto on = [this](int id, void (ChineseInputSettings::*rule)()) {
    const auto handler = [this, rule](wxCommandEvent&) { Apply([this, rule] { (settings_.*rule)(); }); };
    // Radios and check boxes send different event types, so the two page-size ids need their own
    // binding.
    if (id == kFiveId || id == kTenId) {
      Bind(wxEVT_RADIOBUTTON, handler, id);
    } else {
      Bind(wxEVT_CHECKBOX, handler, id);
    }
  };
  on(kEnableId, &ChineseInputSettings::OnEnableCheck);
  on(kInterPartFirstId, &ChineseInputSettings::OnInterPartFirstCheck);
  on(kDigitsId, &ChineseInputSettings::OnDigitsCheck);
  on(kPunctuationId, &ChineseInputSettings::OnPunctuationCheck);
  on(kSingleInId, &ChineseInputSettings::OnSingleDirectCheck);
  on(kFiveId, &ChineseInputSettings::OnFiveCandidates);
  on(kTenId, &ChineseInputSettings::OnTenCandidates);
  Bind(wxEVT_BUTTON, [](wxCommandEvent&) { OpenChineseInputHelp(); }, kHelpId);
  Bind(wxEVT_BUTTON, [](wxCommandEvent&) {}, kCommonWordsId);  // a button without an action
  // Without a Cancel button, Esc and the close box end the dialog as cancelled.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    // The hook sees keys before the focused control does. Keys other than Esc are skipped on, or
    // Tab and Enter would stop working.
    if (event.GetKeyCode() == WXK_ESCAPE) {
      EndModal(wxID_CANCEL);
      return;
    }
    event.Skip();
  });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    if (IsModal()) EndModal(wxID_CANCEL);
  });
}

void ChineseInputWindow::Apply(const std::function<void()>& rule) {
  rule();
  // Setting a value from code sends no click event, so this cannot start another rule.
  TransferDataToWindow();
}

wxCheckBox* ChineseInputWindow::MethodBox(int scheme, ImeMethod method) const {
  return methods_[scheme - 1][static_cast<std::size_t>(method)];
}

bool ChineseInputWindow::TransferDataToWindow() {
  const app::ChineseInputChoices& c = settings_.choices;
  // A number outside 1 to 6 means no scheme. A radio is cleared by choosing another of its group,
  // hence the hidden one.
  if (c.scheme >= 1 && c.scheme <= 6) {
    schemes_[c.scheme - 1]->SetValue(true);
  } else {
    noScheme_->SetValue(true);
  }
  for (int k = 1; k <= 6; ++k) {
    app::ImeSchemeBoxes boxes = c.boxes[k - 1];
    for (ImeMethod method : kMethods) {
      MethodBox(k, method)->SetValue(ChineseInputSettings::Box(boxes, method));
    }
  }
  enable_->SetValue(c.enabled);
  interPartFirst_->SetValue(settings_.interPartFirst);
  digits_->SetValue(c.digitKeys);
  punctuation_->SetValue(c.punctuation);
  singleIn_->SetValue(c.singleCandidate);
  (c.tenCandidates ? ten_ : five_)->SetValue(true);
  return true;
}

bool DlgVelumirChineseInput::ShowModal() {
  // Ticked at every opening, whatever it showed when last closed.
  settings_.interPartFirst = true;
  // The window is gone after the call while settings_ stays, so the choices last from one opening
  // to the next.
  ChineseInputWindow window(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, settings_);
  // The rules have already written to settings_ by the time the user cancels; the false result is
  // what marks those choices as cancelled.
  return show_(window) == wxID_OK;
}

app::ChineseInputDialogMaker ChineseInputDialogMaker(ShowDialog show) {
  // Each call makes a separate dialog with its own settings, holding a copy of show.
  return [show] { return std::make_unique<DlgVelumirChineseInput>(show); };
}

}  // namespace aids::ui
