/*
 * Lets the user pick a word-list file and one of three treatments for entries that already exist,
 * then hands both to the start callback. The state lives in choices_, not in the controls:
 * browsing and choosing write there first, and TransferDataToWindow then redraws the path and the
 * radio buttons from it. Starting does not close the dialog.
 */
#include "document/ui/DlgDictImport.h"

#include <utility>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/ui/FormControls.h"

namespace doc::ui {

using doc::ui::Wx;

std::vector<platform::FileFilter> WordListFilters() {
  // The file chooser matches letter case; the knowledge bases' own user files end ".Usr".
  // The TMX word lists of 导入TMX词库 are imported by their own kind, so they may be chosen too.
  return {{L"Txt File(*.txt)", L"*.txt;*.TXT;*.Txt"},
          {L"Usr File(*.usr)", L"*.usr;*.USR;*.Usr"},
          {L"Tmx File(*.tmx)", L"*.tmx;*.TMX;*.Tmx"}};
}

DlgDictImport::DlgDictImport(wxWindow* parent, doc::DictImportChoices& choices,
                             doc::DictImportStart start)
    : wxDialog(parent, wxID_ANY, L"导入词条"), choices_(choices), start_(std::move(start)) {
  // The font comes first because ConvertDialogToPixels below scales by it; setting it later would
  // leave the path box and the bar sized for another font.
  SetFont(wxFont(wxFontInfo(10).FaceName(L"宋体")));
  auto* frame = new wxStaticBoxSizer(wxVERTICAL, this);
  // The controls in the frame take the static box as their parent, not the dialog, as
  // wxStaticBoxSizer expects.
  wxWindow* box = frame->GetStaticBox();
  frame->Add(new wxStaticText(box, wxID_ANY, L"将下列词库文件导入到当前知识库中："), 0,
             wxALL, 8);

  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  auto* browse = new wxButton(box, kBrowseId, L"浏览", wxDefaultPosition, wxDefaultSize,
                              wxBU_EXACTFIT);
  path_ = new wxTextCtrl(box, kPathId, wxEmptyString, wxDefaultPosition,
                         ConvertDialogToPixels(wxSize(147, -1)), wxTE_READONLY);
  fileRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  fileRow->Add(path_, 1, wxALIGN_CENTER_VERTICAL);
  frame->Add(fileRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

  // One group: the toolkit then keeps exactly one of the three selected.
  auto* policyRow = new wxBoxSizer(wxHORIZONTAL);
  policyRow->Add(new wxStaticText(box, wxID_ANY, L"相同词条处理："), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  // The order first, replace, append is shared by the ids, the captions, the event bindings below
  // and the values in TransferDataToWindow; change them together.
  const int ids[3] = {kFirstId, kReplaceId, kAppendId};
  const wchar_t* texts[3] = {L"优先", L"替换", L"追加"};
  for (int i = 0; i < 3; ++i) {
    radios_[i] = new wxRadioButton(box, ids[i], texts[i], wxDefaultPosition, wxDefaultSize,
                                   i == 0 ? wxRB_GROUP : 0);
    policyRow->Add(radios_[i], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  }
  frame->Add(policyRow, 0, wxALL, 8);

  bar_ = new wxGauge(box, kProgressId, 100, wxDefaultPosition,
                     ConvertDialogToPixels(wxSize(162, 9)));
  frame->Add(bar_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* startButton = new wxButton(box, kStartId, L"开始");
  // The standard id lets wxDialog close itself on this button, so no handler is bound.
  auto* cancel = new wxButton(box, wxID_CANCEL, L"取消");
  buttons->Add(startButton, 0, wxRIGHT, 40);
  buttons->Add(cancel);
  frame->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(frame, 1, wxEXPAND | wxALL, 6);
  SetSizerAndFit(top);
  // Enter anywhere, the read-only path box included, starts the import.
  startButton->SetDefault();
  SetEscapeId(wxID_CANCEL);

  Bind(wxEVT_INIT_DIALOG, &DlgDictImport::OnInit, this);
  browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
  startButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
  radios_[0]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnFirst(); });
  radios_[1]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnReplace(); });
  radios_[2]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnAppend(); });
}

void DlgDictImport::OnInit(wxInitDialogEvent&) {
  // Zero means selected, so this preselects the first policy. The event is not skipped, so the
  // handler has to call the transfer that wxWidgets would otherwise do by default.
  choices_.FirstChoice = 0;
  TransferDataToWindow();
}

bool DlgDictImport::TransferDataToWindow() {
  doc::ui::ShowText(path_, choices_.FilePath);
  // With the caret at the end, a path longer than the box shows its file name and not its first
  // folders.
  path_->SetInsertionPointEnd();
  const int values[3] = {choices_.FirstChoice, choices_.ReplaceChoice, choices_.AppendChoice};
  for (int i = 0; i < 3; ++i) {
    // Values of 1, 0, 1 select the second button, and the group clears the others. If several are
    // zero the last one wins: 0, 0, 1 also ends on the second. SetValue sends no radio event, so
    // this does not call back into Choose.
    if (values[i] == 0) radios_[i]->SetValue(true);
  }
  return true;
}

void DlgDictImport::OnBrowse() {
  const std::optional<std::wstring> chosen =
      platform::GetUi().ChooseOpenFile({}, WordListFilters(), {});
  // Cancelling the chooser keeps the path picked before.
  if (!chosen) return;
  choices_.FilePath = *chosen;
  TransferDataToWindow();
}

// An argument of 0 marks the chosen policy: Choose(1, 0, 1) selects replacing. All three values
// are written together so that no earlier zero survives.
void DlgDictImport::Choose(int first, int replace, int append) {
  choices_.FirstChoice = first;
  choices_.ReplaceChoice = replace;
  choices_.AppendChoice = append;
  TransferDataToWindow();
}

void DlgDictImport::OnStart() {
  // Without a callback the button does nothing. Otherwise the call runs inside the button's
  // handler, and the dialog is still open with the same choices when it returns.
  if (start_) start_(choices_);
}

}  // namespace doc::ui
