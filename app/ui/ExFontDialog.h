// The font dialog of the rich-text editors: face and size as in any font dialog, plus the text
// background colour (a colour swatch with an "automatic" box), whether the text colour applies,
// and superscript or subscript. The caller sets the members before ShowModal and reads them
// after OK.
#pragma once
#include <wx/dialog.h>

#include "richtext/CharFormat.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;

namespace app::ui {

class CMyButton;

class CExFontDialog : public wxDialog {
 public:
  // Control ids of the dialog.
  static constexpr int kColourButtonId = 1023;
  static constexpr int kAutoBackgroundId = 1024;
  static constexpr int kScriptBoxId = 1141;
  static constexpr int kTextColourId = 1191;

  CExFontDialog(wxWindow* parent, const rt::CharFormat& initial);

  rt::ColorRef backgroundColour = rt::Rgb(255, 255, 255);
  int script = 0;  // 0 none, 1 superscript, 2 subscript
  bool autoBackground = false;
  bool textColour = true;

  // Face and size (twips) chosen, over the initial format.
  rt::CharFormat Format() const;

  // Puts the members into the controls; showing the dialog runs it first.
  bool TransferDataToWindow() override;

  CMyButton* ColourButton() const { return colourButton_; }
  wxChoice* ScriptBox() const { return scriptBox_; }
  // The colour dialog's answer, as a click on the swatch with OK would give it.
  void ChooseBackgroundColour(rt::ColorRef colour);

 private:
  void OnColourButton(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);

  rt::CharFormat format_;
  wxComboBox* faceBox_ = nullptr;
  wxComboBox* sizeBox_ = nullptr;
  CMyButton* colourButton_ = nullptr;
  wxCheckBox* autoBox_ = nullptr;
  wxCheckBox* textColourBox_ = nullptr;
  wxChoice* scriptBox_ = nullptr;
};

}  // namespace app::ui
