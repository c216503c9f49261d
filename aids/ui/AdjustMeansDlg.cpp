/*
 * Shows the five fields of a dictionary entry in a modal dialog and passes each button, label and
 * key to a presenter that does the work. The presenter's entry is the shared state: the window
 * copies its fields into the entry before a command and back afterwards. RunAdjustMeansDlg lets
 * all this happen on a copy and hands it to the caller only on OK. The field order, from word to
 * the last remark, is the same in every table here and must change in all of them together.
 */
#include "aids/ui/AdjustMeansDlg.h"

#include <cmath>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>
#include <wx/textctrl.h>

#include "services/editor/IPopupWindow.h"

namespace aids::ui {

namespace {

// The index must be 0 to 4; it is not checked. The pointer leads into the entry itself, so writing
// through it changes the entry.
std::wstring* FieldOf(AdjustMeansEntry& entry, int i) {
  std::wstring* fields[5] = {&entry.word, &entry.translation, &entry.association,
                             &entry.partOfSpeech, &entry.other};
  return fields[i];
}

// Same order as FieldOf, so that control i, its id and its field belong together.
constexpr int kFieldIds[5] = {CAdjustMeansDlg::kSource, CAdjustMeansDlg::kExplain,
                              CAdjustMeansDlg::kAssociation, CAdjustMeansDlg::kPartOfSpeech,
                              CAdjustMeansDlg::kOther};

}  // namespace

CAdjustMeansDlg::CAdjustMeansDlg(wxWindow* parent, CAdjustMeansPresenter& presenter)
    : wxDialog(parent, wxID_ANY, wxString(kAdjustMeansCaption.data(), kAdjustMeansCaption.size())),
      presenter_(presenter) {
  editor::HidePopups(editor::kMeaningPopups);
  // The dialog font: 12 pixels for every 800 of screen height, face 宋体.
  const int screenHeight = wxDisplay(0u).GetGeometry().GetHeight();
  // The height is rounded to whole pixels: a screen 1080 high gives 16.2 and so 16, one 800 high
  // gives 12. Width 0 leaves the character width to the font.
  SetFont(wxFont(wxFontInfo(wxSize(0, static_cast<int>(std::lround(screenHeight * 12.0 / 800.0))))
                     .FaceName(L"宋体")));
  // Must follow SetFont, because dialog units are converted to pixels by the dialog's current
  // font.
  MakeControls();
  // The hook sees a key before the focused text field does, which is what lets the arrow keys step
  // through words while typing.
  Bind(wxEVT_CHAR_HOOK, &CAdjustMeansDlg::OnCharHook, this);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    presenter_.OnClose();
    EndModal(wxID_CANCEL);
  });
}

void CAdjustMeansDlg::MakeControls() {
  // Laid out in dialog units, 250 x 142.
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxStaticBox(this, wxID_ANY, wxEmptyString, at(7, 4), size(236, 131));
  new wxStaticText(this, wxID_ANY, L"原文", at(17, 15), size(21, 10));
  new wxStaticText(this, wxID_ANY, L"解释", at(16, 34), size(21, 11));
  const wxPoint fieldAt[5] = {at(44, 13), at(44, 32), at(44, 53), at(44, 73), at(44, 92)};
  const wxSize fieldSize[5] = {size(184, 13), size(184, 13), size(134, 13), size(134, 13),
                               size(134, 13)};
  // The controls are children of the dialog, which destroys them, so the raw pointers kept in
  // fields_ are not deleted here.
  for (int i = 0; i < 5; ++i)
    fields_[i] = new wxTextCtrl(this, kFieldIds[i], wxEmptyString, fieldAt[i], fieldSize[i]);
  struct Label {
    int id;
    const wchar_t* text;
    wxPoint pos;
    wxSize size;
    // The result says whether the focus goes to the OK button afterwards; the part-of-speech help
    // returns false and leaves it where it was.
    std::function<bool()> handler;
  };
  const Label labels[] = {
      {kAssociationLabel, L"*联想", at(14, 54), size(26, 12),
       [this] { presenter_.OnSetDefaultAssociation(); return true; }},
      {kPartOfSpeechLabel, L"*词性", at(14, 75), size(24, 11),
       [this] { presenter_.OnPartOfSpeechHelp(); return false; }},
      {kOtherLabel, L"*其它", at(14, 94), size(25, 11),
       [this] { presenter_.OnSetDefaultOther(); return true; }},
  };
  for (const Label& label : labels) {
    // The generic label is drawn by wxWidgets as a window of its own and so gets mouse clicks on
    // platforms whose native static text does not.
    auto* text = new wxGenericStaticText(this, label.id, label.text, label.pos, label.size);
    text->SetForegroundColour(*wxBLUE);
    text->SetCursor(wxCursor(wxCURSOR_HAND));
    // Copied for the lambda, because the labels array is gone once MakeControls returns and the
    // click comes later.
    const auto handler = label.handler;
    text->Bind(wxEVT_LEFT_UP, [this, handler](wxMouseEvent&) { Run(handler); });
  }
  struct Button {
    int id;
    const wchar_t* text;
    wxPoint pos;
    wxSize size;
    std::function<bool()> handler;
  };
  const Button buttons[] = {
      {kConvert, L"Aa转换", at(184, 53), size(44, 13), [this] { return presenter_.OnConvertSource(); }},
      {kLookup, L"在线查词", at(184, 73), size(44, 13), [this] { presenter_.OnLookupOnline(); return true; }},
      {kUpload, L"上传", at(184, 92), size(44, 13),
       [this] { uploadLine_ = presenter_.OnUpload(); return true; }},
      {kDefineTerm, L"定义术语", at(19, 114), size(44, 13), [this] { presenter_.OnDefineTerm(); return true; }},
      {kDefinePhrase, L"定义短语", at(70, 114), size(40, 13), [this] { presenter_.OnDefinePhrase(); return true; }},
      {kSmartTemplate, L"智能模板", at(117, 114), size(44, 13), [this] { return presenter_.OnSmartTemplate(); }},
  };
  for (const Button& b : buttons) {
    auto* button = new wxButton(this, b.id, b.text, b.pos, b.size);
    const auto handler = b.handler;
    button->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { Run(handler); });
    if (b.id == kDefineTerm) button->SetToolTip(wxString(kDefineTermTip.data(), kDefineTermTip.size()));
    if (b.id == kDefinePhrase)
      button->SetToolTip(wxString(kDefinePhraseTip.data(), kDefinePhraseTip.size()));
  }
  // The copy mode's button, shown only in copy mode.
  if (presenter_.Entry().copyMode) {
    // The source field normally spans 44 to 228 units. Narrowed to 134 it ends at 178, which
    // leaves room for this button from 184 to 228.
    auto* copy = new wxButton(this, kCopySource, L"原文复制", at(184, 13), size(44, 13));
    fields_[0]->SetSize(size(134, 13));
    copy->Bind(wxEVT_BUTTON,
               [this](wxCommandEvent&) { Run([this] { return presenter_.OnConvertSource(); }); });
  }
  ok_ = new wxButton(this, wxID_OK, L"确定", at(176, 114), size(52, 13));
  ok_->SetDefault();
  SetClientSize(size(250, 142));
  SetEscapeId(wxID_CANCEL);
}

// ChangeValue sets the text without sending a text event, unlike SetValue. wxWidgets also calls
// this when the dialog is initialised, which fills the fields at the start.
bool CAdjustMeansDlg::TransferDataToWindow() {
  for (int i = 0; i < 5; ++i) fields_[i]->ChangeValue(*FieldOf(presenter_.Entry(), i));
  return true;
}

// The standard OK handling calls this before closing, so the last typed text reaches the entry
// without extra code.
bool CAdjustMeansDlg::TransferDataFromWindow() {
  for (int i = 0; i < 5; ++i) *FieldOf(presenter_.Entry(), i) = fields_[i]->GetValue().ToStdWstring();
  return true;
}

// The fields are read first, so the handler works on what is typed now, and written back
// afterwards to show what it changed. Without the first step the write-back would overwrite
// unsaved typing.
void CAdjustMeansDlg::Run(const std::function<bool()>& handler) {
  TransferDataFromWindow();
  const bool moveFocus = handler();
  TransferDataToWindow();
  if (moveFocus) ok_->SetFocus();
}

void CAdjustMeansDlg::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // Both arrow keys are used up here even when there is no further word to step to; the fields are
  // refilled only after a successful step.
  if (key == WXK_UP || key == WXK_DOWN) {
    if (presenter_.OnStepWord(key == WXK_DOWN)) TransferDataToWindow();
    return;
  }
  if (key == WXK_ESCAPE) {
    presenter_.OnClose();
    EndModal(wxID_CANCEL);
    return;
  }
  // Passes other keys on; without it no typing would reach the text fields.
  event.Skip();
}

bool RunAdjustMeansDlg(AdjustMeansEntry& entry, const std::function<int(wxDialog&)>& showModal) {
  // Declared before the presenter and the dialog, which work on it, so it outlives both. After a
  // cancel the copy is dropped and the caller's entry keeps its values.
  AdjustMeansEntry edited = entry;
  CAdjustMeansPresenter presenter(edited, DocumentAdjustMeansServices());
  CAdjustMeansDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, presenter);
  // The caller supplies the modal run, so the dialog can be driven without a user; whatever it
  // returns other than wxID_OK counts as cancelled.
  if (showModal(dialog) != wxID_OK) return false;
  entry = edited;
  return true;
}

}  // namespace aids::ui
