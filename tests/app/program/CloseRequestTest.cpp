// A close request (a signal, the session's end) while one of the program's own dialogs is open
// in the started program: the dialog ends as cancelled and the close follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "StartedProgram.h"
#include "app/ui/ExFontDialog.h"
#include "app/ui/ModalDialogs.h"
#include "editor/InPlaceRichEdit.h"
#include "services/IEditorClient.h"

namespace {

TEST(CloseRequest, EndsTheFontDialogAsCancelled) {
  app_test::StartedProgram program;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_TRUE(program.Start());
  program.Settle();
  std::vector<std::string> events;
  // Once the dialog is on screen the close is asked for; a dialog still open after the close
  // was carried out is left open by it, and taken with OK so that the test goes on.
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<app::ui::CExFontDialog*>(window);
      if (!dialog || !dialog->IsModal() || !dialog->IsShown()) continue;
      if (events.empty()) {
        events.push_back("shown");
        app::ui::RequestClose([&] { events.push_back("close"); });
      } else if (events.back() == "close") {
        events.push_back("left open");
        dialog->EndModal(wxID_OK);
      }
    }
  });
  timer.Start(20);
  editor::FontChoice choice;
  const bool chosen = editor::EditorClient().ChooseFont(wxTheApp->GetTopWindow(), choice);
  events.push_back(chosen ? "chosen" : "cancelled");
  timer.Stop();
  program.Settle();
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "cancelled", "close"}));
  app::ui::ResetCloseRequest();
}

}  // namespace
