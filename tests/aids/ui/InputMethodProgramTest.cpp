// The input method in the running program: with the knowledge base the build made and a claim
// sentence open, Ctrl+J hands the sentence's meanings to the target editor's engine; a code
// typed there lists the sentence's own word first and the phrase tables' candidates after it,
// and "1" puts the first into the target.
#include <gtest/gtest.h>

#include <algorithm>

#include "aids/ImeVelumir.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IPopupWindow.h"
#include "editor/TypingAids.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "ClaimProgram.h"

namespace {

using app_test::WaitFor;
using app_test::XidOf;
using app_test::Xdotool;

class InputMethodProgramTest : public aids_test::ClaimProgramTest {
 protected:
  void SetUp() override {
    if (!platform::FileExists(aids::ImeTableFolder() + L"pyhb.lxm"))
      GTEST_SKIP() << "the build made no input-method tables";
    ClaimProgramTest::SetUp();
  }
  editor::ICurSent& CurSent() { return *Doc().Links().curSent; }
  static editor::IListPopup* Candidates() {
    return dynamic_cast<editor::IListPopup*>(editor::PopupIn(editor::PopupSlot::Candidates));
  }
  static std::vector<std::wstring> Rows(editor::IListPopup& popup) {
    std::vector<std::wstring> rows;
    for (int i = 0; i < popup.RowCount(); ++i) rows.push_back(popup.RowText(i));
    return rows;
  }
};

TEST_F(InputMethodProgramTest, TheSentencesWordComesBeforeThePhraseTables) {
  ASSERT_TRUE(common::TheSettings().inputMethod.enabled.On());
  ASSERT_EQ(common::TheSettings().inputMethod.scheme, 1);
  ASSERT_TRUE(frame_->ExecuteCommand(32792));  // Ctrl+J: translate the current sentence
  auto* target = dynamic_cast<wxWindow*>(CurSent().TargetEditor());
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(WaitFor([&] { return target->IsShownOnScreen(); }));
  target->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return target->HasFocus(); }));
  const std::wstring before = Target();

  ASSERT_EQ(Xdotool("windowfocus --sync " + std::to_string(XidOf(frame_)) + " type --delay 40 lt"), 0);
  // A first start: the direction came with the first knowledge base, after the editor was made.
  ASSERT_TRUE(WaitFor([&] { return Candidates() && Candidates()->IsVisible(); }))
      << "typed: " << platform::WideToUtf8(Target());
  const std::vector<std::wstring> rows = Rows(*Candidates());
  // 流体 (fluid) by its initials from the sentence; then the tables' 力 (wubi lt) and more.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], L"流体");
  EXPECT_NE(std::find(rows.begin() + 1, rows.end(), L"力"), rows.end());

  ASSERT_EQ(Xdotool("key 1"), 0);
  ASSERT_TRUE(WaitFor([&] { return Target() == before + L"流体"; }));
  EXPECT_FALSE(Candidates() && Candidates()->IsVisible());
}

}  // namespace
