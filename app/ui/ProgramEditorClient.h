// The editor's client of the running program with its windows: every target editor's input
// method gets an engine over the tables beside the program, the find/replace/mark dialog
// and the font dialog are the program's own, shown as every modal dialog of the program is,
// the Alt key is the keyboard's, and a source viewer's meaning pop-up and the meaning pop-ups'
// keys are the aids' own.
#pragma once
#include "app/EditorClient.h"

namespace app::ui {

class ProgramEditorClient final : public EditorClient {
 public:
  std::unique_ptr<editor::IImeEngine> MakeImeEngine() override;
  bool HasFindReplaceDialog() override { return true; }
  void ShowFindReplaceDialog(editor::CVelumirView& view) override;
  bool ChooseFont(wxWindow* parent, editor::FontChoice& choice) override;
  bool AltKeyDown() override;
  std::unique_ptr<editor::ISourceMeaningPopup> MakeSourceMeaningPopup(wxWindow* grid) override;
  editor::IMeaningKeys* MeaningKeys() override;
};

}  // namespace app::ui
