// The program's message boxes on screen, answered from the keyboard: Esc (and the close box) on
// a box gives the answer that changes nothing, No on a Yes/No question and Cancel where there is
// one; so Esc on the question about the direction of an untitled text makes no project of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxUi.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/Editor.h"
#include "support/ProgramDocument.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

using app_test::WaitFor;
using platform::Answer;
using platform::Buttons;

class MessageBoxKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(program_.Start());
    program_.Settle();
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); }));
    // The program's own boxes, as a run without --headless-dialogs shows them.
    previous_ = platform::SetUi(&boxes_);
  }
  void TearDown() override {
    if (previous_) platform::SetUi(previous_);
  }

  // Runs ask (which shows a box) and works the box with act once it is on screen; the box's
  // texts, empty when none came.
  std::wstring WithBox(const std::function<void()>& ask,
                       const std::function<void(wxGenericMessageDialog&)>& act) {
    std::wstring seen;
    const bool shown = app_test::WithModalDialog<wxGenericMessageDialog>(
        [&] {
          ask();
          return true;
        },
        [&](wxGenericMessageDialog& box) {
          seen = box.GetMessage().ToStdWstring();
          act(box);
        });
    EXPECT_TRUE(shown) << "no box came";
    return seen;
  }
  // A real Esc on the box.
  static void PressEscape(wxGenericMessageDialog& box) {
    const std::string window = std::to_string(app_test::XidOf(&box));
    ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + window + " key Escape"), 0);
    EXPECT_TRUE(WaitFor([&] { return !box.IsModal(); })) << "Esc left the box open";
  }

  app_test::StartedProgram program_;
  app::ui::WxUi boxes_;
  platform::Ui* previous_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
};

TEST_F(MessageBoxKeysTest, EscAndTheCloseBoxGiveTheAnswerThatChangesNothing) {
  struct Case {
    const char* name;
    Buttons buttons;
    Answer answer;
  };
  const Case cases[] = {
      {"Yes/No", Buttons::YesNo, Answer::No},
      {"Yes/No/Cancel", Buttons::YesNoCancel, Answer::Cancel},
      {"OK/Cancel", Buttons::OkCancel, Answer::Cancel},
      {"Retry/Cancel", Buttons::RetryCancel, Answer::Cancel},
      {"OK", Buttons::Ok, Answer::Ok},
  };
  const std::function<void(wxGenericMessageDialog&)> roads[] = {
      PressEscape,
      [](wxGenericMessageDialog& box) { box.Close(); },
  };
  for (const Case& c : cases) {
    for (int road = 0; road < 2; ++road) {
      SCOPED_TRACE(std::string(c.name) + (road == 0 ? " by Esc" : " by the close box"));
      Answer answer = Answer::Retry;
      const std::wstring text = WithBox(
          [&] {
            answer = platform::ShowMessage(L"继续吗？", {}, c.buttons, platform::Icon::Question);
          },
          roads[road]);
      EXPECT_EQ(text, L"继续吗？");
      EXPECT_EQ(static_cast<int>(answer), static_cast<int>(c.answer));
    }
  }
}

TEST_F(MessageBoxKeysTest, EscOnTheDirectionQuestionOfAnUntitledTextMakesNoProject) {
  doc::CVelumirDoc& document = *test_support::ProgramDocument();
  ASSERT_TRUE(document.GetPathName().empty());
  rt::Editor& text = document.Text();
  text.SetText(L"The sensor layer is mounted on the cooling plate.");
  text.SetSel(0, 0);
  const std::wstring question = WithBox([&] { frame_->ExecuteCommand(32792); }, PressEscape);
  EXPECT_NE(question.find(L"是您想要的吗"), std::wstring::npos)
      << platform::WideToUtf8(question);
  program_.Settle();
  EXPECT_TRUE(document.GetPathName().empty()) << "a project file was made";
  EXPECT_TRUE(common::ProjectInfoPath().empty());
  EXPECT_EQ(text.Text(), L"The sensor layer is mounted on the cooling plate.")
      << "the text went to the engine";
}

}  // namespace
