/*
 * Implements the application's window interface with the program's dialogs: a command calls
 * IAppWindows, and the single ProgramWindows object builds the dialog over the top window and runs
 * it through ShowModalDialog. InstallAppWindows registers that object, so it must run before
 * commands ask for windows. Work for the main thread and the state of table mode pass through the
 * same object.
 */
#include "app/ui/AppWindows.h"

#include <wx/app.h>

#include "aids/ui/DlgVelumirChineseInput.h"
#include "app/AppWindows.h"
#include "app/ui/ModalDialogs.h"
#include "app/ui/SmallDialogs.h"
#include "document/DocGlobals.h"
#include "document/PreTranslate.h"
#include "document/VelumirDoc.h"
#include "editor/ui/AutoReplaceTansDlg.h"
#include "services/IChineseInputDialog.h"
#include "app/TheApp.h"

namespace app::ui {

namespace {

int ShowModal(wxDialog& dialog) { return ShowModalDialog(dialog); }

class ProgramWindows : public IAppWindows {
 public:
  void ShowAbout() override {
    CAboutDlg dialog(wxTheApp->GetTopWindow());
    ShowModal(dialog);
  }
  void ShowShortcutList() override {
    DlgShotCutList dialog(wxTheApp->GetTopWindow());
    ShowModal(dialog);
  }
  bool ShowTableSettings(int& cloudReplace, int& tableToBilFile) override {
    return tableSettings_(cloudReplace, tableToBilFile);
  }
  void ShowPreTranslationSettings() override {
    doc::ShowPreTranslationSettings(dynamic_cast<doc::CVelumirDoc*>(TheApp().document.get()));
  }
  std::unique_ptr<IChineseInputDialog> MakeChineseInputDialog() override {
    return chineseInput_();
  }
  void PostToMainThread(std::function<void()> work) override {
    // CallAfter queues the work for the event loop, so this returns before the work has run;
    // without an application object the work is dropped.
    if (wxTheApp) wxTheApp->CallAfter(std::move(work));
  }
  bool TableModeOn() override { return common::TableMode(); }

 private:
  // Both makers are bound once to the local ShowModal, so the dialogs they produce run through the
  // same modal path as the two built here.
  const std::function<bool(int&, int&)> tableSettings_ = editor::ui::TableSettingsDialog(ShowModal);
  const ChineseInputDialogMaker chineseInput_ = aids::ui::ChineseInputDialogMaker(ShowModal);
};

}  // namespace

IAppWindows& ProgramAppWindows() {
  static ProgramWindows windows;
  return windows;
}

void InstallAppWindows() { SetAppWindows(&ProgramAppWindows()); }

}  // namespace app::ui
