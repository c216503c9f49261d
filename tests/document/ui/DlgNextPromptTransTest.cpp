// The review's translate prompt on screen: its texts, the check box that changes the
// document's switch at once (also when "否" ends the prompt), and the window that the
// GUI program's document client gives the review's question.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "app/gui/GuiTestSupport.h"
#include "app/ui/DocumentDialogs.h"
#include "document/DocTestSupport.h"
#include "document/Review.h"
#include "document/ui/DlgNextPromptTrans.h"
#include "document/ui/ModalTestSupport.h"

namespace {

// Runs the translate prompt in a real modal loop and answers it with synthetic events, once built
// directly and once opened by the review's own question. The first test owns the dialog, so it can
// act on it by reference. In the second the dialog is created inside a blocking call, so a timer
// looks for it among the open windows and answers it from within. Both read the outcome from the
// document's review state or the call's result.
class DlgNextPromptTransTest : public doc_test::DocTest {
 protected:
  void SetUp() override { VELUMIR_REQUIRE_DISPLAY(); }

  // Processing an event by hand does not change the control, so a check box is flipped first and
  // the event then carries its new value: an unchecked box sends 1.
  static void Press(wxDialog& dialog, int id) {
    wxWindow* window = dialog.FindWindow(id);
    ASSERT_NE(window, nullptr) << id;
    if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
      box->SetValue(!box->GetValue());
      wxCommandEvent event(wxEVT_CHECKBOX, id);
      event.SetEventObject(box);
      event.SetInt(box->GetValue());
      box->ProcessWindowEvent(event);
      return;
    }
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
  }
  // Gives null until the prompt is both modal and shown, so a caller can poll it.
  static wxDialog* OpenPrompt() {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<doc::ui::DlgNextPromptTrans*>(window);
      if (dialog && dialog->IsModal() && dialog->IsShown()) return dialog;
    }
    return nullptr;
  }
};

TEST_F(DlgNextPromptTransTest, TheCheckBoxSwitchesAtOnceAndNoStillEndsThePrompt) {
  doc::DlgNextPromptTrans prompt(Doc());
  doc::ui::DlgNextPromptTrans dialog(nullptr, prompt);
  EXPECT_EQ(dialog.GetTitle(), L"VELUMIR");
  const int result = doc_ui_test::ShowModalAndAct(dialog, [&] {
    auto* check = dynamic_cast<wxCheckBox*>(dialog.FindWindow(doc::ui::DlgNextPromptTrans::kCheckId));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetLabel(), L"下次直接翻译，不再提示");
    EXPECT_FALSE(check->GetValue());
    bool questionShown = false;
    for (wxWindow* child : dialog.GetChildren())
      if (auto* text = dynamic_cast<wxStaticText*>(child))
        questionShown |= text->GetLabel() == L"请先翻译，然后再做审校。\n\n现在就翻译吗？";
    EXPECT_TRUE(questionShown);
    Press(dialog, doc::ui::DlgNextPromptTrans::kCheckId);
    EXPECT_TRUE(Doc().Review().autoTranslate);
    EXPECT_TRUE(check->GetValue());
    Press(dialog, wxID_CANCEL);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_TRUE(Doc().Review().autoTranslate);
}

TEST_F(DlgNextPromptTransTest, TheInstalledWindowAnswersTheReviewQuestion) {
  app::ui::GuiDocumentClient gui;
  fakes::ScopedDocumentClient installed(gui);
  Doc().SetReviewAutoTranslate(true);
  bool acted = false;
  wxTimer timer;
  // AskTranslateFirst returns only once the prompt is answered, so the answer has to come from a
  // tick inside its modal loop.
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxDialog* dialog = OpenPrompt();
    if (acted || !dialog) return;
    // Set before the press, so a later tick cannot answer twice.
    acted = true;
    // The box opens with the switch as it stands.
    auto* check = dynamic_cast<wxCheckBox*>(dialog->FindWindow(doc::ui::DlgNextPromptTrans::kCheckId));
    EXPECT_TRUE(check && check->GetValue());
    Press(*dialog, wxID_OK);
  });
  timer.Start(20);
  EXPECT_TRUE(doc::AskTranslateFirst(Doc()));
  timer.Stop();
  EXPECT_TRUE(acted);
  EXPECT_TRUE(ui_.Texts().empty());  // no message box in its place
}

}  // namespace
