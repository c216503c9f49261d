// A close request while message boxes are open, in this process.
#include "app/ui/ModalDialogs.h"

#include <memory>

#include <wx/timer.h>

#include "app/gui/GuiTestSupport.h"
#include "app/ui/WxUi.h"

namespace {

using platform::Answer;
using platform::Buttons;

class ModalDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    // The pending request lives outside the fixture, so it is cleared before and after each test;
    // one left over would make the next test's boxes return unshown.
    app::ui::ResetCloseRequest();
  }
  void TearDown() override { app::ui::ResetCloseRequest(); }
  // Asks for the close once the box's own loop runs.
  void RequestCloseSoon() {
    // A member, because the timer must outlive this call: it fires later, inside the loop that
    // MessageBox runs.
    timer_ = std::make_unique<wxTimer>();
    timer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      app::ui::RequestClose([this] { events_.push_back("close"); });
    });
    timer_->StartOnce(200);
  }
  app::ui::WxUi ui_;
  std::unique_ptr<wxTimer> timer_;
  std::vector<std::string> events_;
};

TEST_F(ModalDialogsTest, CloseRequestEndsTheBoxWithItsSafeAnswerAndClosesAfterItReturns) {
  const struct {
    Buttons buttons;
    Answer safe;
  } cases[] = {{Buttons::YesNo, Answer::No},
               {Buttons::OkCancel, Answer::Cancel},
               {Buttons::YesNoCancel, Answer::Cancel},
               {Buttons::Ok, Answer::Ok}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    // Without this, the request from the previous case would still be pending and this case's box
    // would not open.
    app::ui::ResetCloseRequest();
    events_.clear();
    RequestCloseSoon();
    const Answer answer = ui_.MessageBox(L"删除这些文件吗？", L"温馨提示", c.buttons,
                                         platform::Icon::Question);
    // Recorded before pending events are processed, so the order "returned", "close" shows that
    // the callback did not run inside the box's loop.
    events_.push_back("returned");
    EXPECT_EQ(answer, c.safe);
    EXPECT_TRUE(app::ui::ClosePending());
    // A box asked for while the close waits is not shown and changes nothing either.
    EXPECT_EQ(ui_.MessageBox(L"软件有更新", {}, c.buttons, platform::Icon::Question), c.safe);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(events_, (std::vector<std::string>{"returned", "close"}));
  }
}

TEST_F(ModalDialogsTest, SecondRequestDoesNotCloseTwice) {
  // Both requests come before any event is processed; the first callback is kept and the second
  // dropped.
  app::ui::RequestClose([this] { events_.push_back("first"); });
  app::ui::RequestClose([this] { events_.push_back("second"); });
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(events_, (std::vector<std::string>{"first"}));
}

}  // namespace
