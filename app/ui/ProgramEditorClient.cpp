#include "app/ui/ProgramEditorClient.h"

#include <wx/utils.h>
#include <wx/weakref.h>

#include "aids/ImeVelumir.h"
#include "aids/ui/MeanPopupWindow.h"
#include "app/ui/ExFontDialog.h"
#include "app/ui/ModalDialogs.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/ui/OriginalRichEditWindow.h"
#include "editor/ui/RichTextReplaceDlg.h"

namespace app::ui {

namespace {

// A grid's source viewer drives the aids' meaning pop-up through this; the pop-up is the
// grid's child, so the grid may already have destroyed it.
class SourceViewerPopup : public editor::ISourceMeaningPopup {
 public:
  explicit SourceViewerPopup(wxWindow* grid) : popup_(aids::ui::CreateSourceEditorPopup(grid)) {}
  ~SourceViewerPopup() override {
    if (popup_) popup_->Destroy();
  }
  editor::IPopupWindow& Window() override { return *popup_.get(); }
  bool ShowForWord(int n, int screenX, int screenY) override {
    return popup_ && popup_->ShowForSourceWord(n, screenX, screenY);
  }
  std::vector<std::wstring> MeaningRows() const override {
    return popup_ ? popup_.get()->Meanings().Rows() : std::vector<std::wstring>{};
  }

 private:
  wxWeakRef<aids::ui::CPopMeanDialog> popup_;
};

}  // namespace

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

bool ProgramEditorClient::AltKeyDown() { return wxGetKeyState(WXK_ALT); }

std::unique_ptr<editor::ISourceMeaningPopup> ProgramEditorClient::MakeSourceMeaningPopup(
    wxWindow* grid) {
  return std::make_unique<SourceViewerPopup>(grid);
}

editor::IMeaningKeys* ProgramEditorClient::MeaningKeys() { return &aids::ui::MeaningPopupKeys(); }

}  // namespace app::ui
