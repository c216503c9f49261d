/*
 * Lets the user edit a character format, with its state kept in two places. Face and size go from
 * the initial format into their boxes in the constructor and are read back by Format on demand.
 * The public members reach the controls in TransferDataToWindow and return in OnOk, except the
 * background colour, which is stored as soon as it is picked.
 */
#include "app/ui/ExFontDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/ui/ModalDialogs.h"
#include "app/ui/MyButton.h"
#include "common/Convert.h"

namespace app::ui {

namespace {

// Passes the length along, because a string_view need not end in a null.
wxString Wx(std::wstring_view text) { return wxString(text.data(), text.size()); }

wxArrayString FaceNames() {
  wxArrayString faces = wxFontEnumerator::GetFacenames();
  faces.Sort();
  return faces;
}

// These are only suggestions: the combo box is editable, so other sizes can be typed.
wxArrayString SizeNames() {
  wxArrayString sizes;
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
    sizes.Add(wxString::Format(L"%d", size));
  }
  return sizes;
}

}  // namespace

CExFontDialog::CExFontDialog(wxWindow* parent, const rt::CharFormat& initial)
    : wxDialog(parent, wxID_ANY, L"字体"), format_(initial) {
  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, L"字体(&F):"), 0, wxALIGN_CENTER_VERTICAL);
  faceBox_ = new wxComboBox(this, wxID_ANY, Wx(initial.face), wxDefaultPosition, wxSize(220, -1),
                            FaceNames());
  grid->Add(faceBox_, 1, wxEXPAND);
  grid->Add(new wxStaticText(this, wxID_ANY, L"大小(&S):"), 0, wxALIGN_CENTER_VERTICAL);
  // The height is in twips, twenty to the point, and the box shows points: 240 appears as 12.
  sizeBox_ = new wxComboBox(this, wxID_ANY, Wx(common::PointsText(initial.height)),
                            wxDefaultPosition, wxSize(80, -1), SizeNames());
  grid->Add(sizeBox_, 0);

  grid->Add(new wxStaticText(this, wxID_ANY, L"文字背景色(&B):"), 0, wxALIGN_CENTER_VERTICAL);
  auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
  colourButton_ = new CMyButton(this, kColourButtonId, wxDefaultPosition, wxSize(60, 22));
  colourRow->Add(colourButton_, 0, wxALIGN_CENTER_VERTICAL);
  autoBox_ = new wxCheckBox(this, kAutoBackgroundId, L"自动");
  colourRow->Add(autoBox_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
  grid->Add(colourRow, 0);

  // Fills the label column of this row, so that the check box lands in the second column.
  grid->AddSpacer(0);
  textColourBox_ = new wxCheckBox(this, kTextColourId, L"文字颜色(&C):");
  grid->Add(textColourBox_, 0);

  grid->Add(new wxStaticText(this, wxID_ANY, L"上下标:"), 0, wxALIGN_CENTER_VERTICAL);
  scriptBox_ = new wxChoice(this, kScriptBoxId);
  // The order is the meaning of script: the selected index is stored as it is, 0 for none, 1 for
  // superscript and 2 for subscript.
  for (const wchar_t* item : {L"无", L"上标", L"下标"}) scriptBox_->Append(item);
  grid->Add(scriptBox_, 0);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 1, wxEXPAND | wxALL, 10);
  top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  // Comes after all controls are added, because the dialog's size is measured from them.
  SetSizerAndFit(top);

  Bind(wxEVT_BUTTON, &CExFontDialog::OnColourButton, this, kColourButtonId);
  Bind(wxEVT_BUTTON, &CExFontDialog::OnOk, this, wxID_OK);
}

bool CExFontDialog::TransferDataToWindow() {
  autoBox_->SetValue(autoBackground);
  textColourBox_->SetValue(textColour);
  if (backgroundColour != 0) colourButton_->SetColor(backgroundColour);
  colourButton_->Refresh();
  // A value outside 0 to 2 falls back to the first entry, so 5 selects "无".
  scriptBox_->SetSelection(script >= 0 && script <= 2 ? script : 0);
  return wxDialog::TransferDataToWindow();
}

// The member changes at once and Cancel does not restore it, so its value counts only after the
// dialog returned wxID_OK.
void CExFontDialog::ChooseBackgroundColour(rt::ColorRef colour) {
  backgroundColour = colour;
  colourButton_->SetColor(colour);
  colourButton_->Refresh();
}

void CExFontDialog::OnColourButton(wxCommandEvent&) {
  wxColourData data;
  // The colour dialog opens on the present colour; cancelling it leaves member and swatch as they
  // were.
  data.SetColour(wxColour(rt::RedOf(backgroundColour), rt::GreenOf(backgroundColour),
                          rt::BlueOf(backgroundColour)));
  wxColourDialog dialog(this, &data);
  if (ShowModalDialog(dialog) != wxID_OK) return;
  const wxColour chosen = dialog.GetColourData().GetColour();
  ChooseBackgroundColour(rt::Rgb(chosen.Red(), chosen.Green(), chosen.Blue()));
}

void CExFontDialog::OnOk(wxCommandEvent& event) {
  // GetSelection returns -1 when nothing is selected, which is stored as 0.
  script = scriptBox_->GetSelection() < 0 ? 0 : scriptBox_->GetSelection();
  autoBackground = autoBox_->GetValue();
  textColour = textColourBox_->GetValue();
  event.Skip();  // the dialog's own OK ends it
}

// Starts from a copy of the initial format, so attributes without a control here pass through
// unchanged. It reads the live controls and must be called while the dialog object still exists.
rt::CharFormat CExFontDialog::Format() const {
  rt::CharFormat format = format_;
  const std::wstring face = faceBox_->GetValue().ToStdWstring();
  // An empty box keeps the initial face, and a longer name is cut to its first 31 characters.
  if (!face.empty()) format.face = face.substr(0, 31);
  // A result of zero counts as no usable size and keeps the initial height; "12" gives 240 twips.
  if (const int twips = common::TwipsOfPointsText(sizeBox_->GetValue().ToStdWstring())) {
    format.height = twips;
  }
  return format;
}

}  // namespace app::ui
