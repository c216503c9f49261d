#include "app/ui/ProgramEditorClient.h"

#include "aids/ImeVelumir.h"
#include "app/ui/ExFontDialog.h"
#include "app/ui/ModalDialogs.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/ui/RichTextReplaceDlg.h"

namespace app::ui {

// Each editor gets an engine of its own; the tables beside the program are loaded once.
std::unique_ptr<editor::IImeEngine> ProgramEditorClient::MakeImeEngine() {
  return std::make_unique<aids::CImeVelumir>();
}

void ProgramEditorClient::ShowFindReplaceDialog(editor::CVelumirView& view) {
  editor::ui::ShowFindReplaceDialog(view);
}

bool ProgramEditorClient::ChooseFont(wxWindow* parent, editor::FontChoice& choice) {
  CExFontDialog dialog(parent, choice.format);
  dialog.backgroundColour = choice.background;
  dialog.autoBackground = choice.autoBackground;
  dialog.script = choice.script;
  if (ShowModalDialog(dialog) != wxID_OK) return false;
  choice.format = dialog.Format();
  choice.background = dialog.backgroundColour;
  choice.autoBackground = dialog.autoBackground;
  choice.script = dialog.script;
  return true;
}

}  // namespace app::ui
