// The editing window under Xvfb: wx started once with GTK's simple input method, real input
// through xdotool while this process keeps handling its events, waits on conditions instead of
// sleeps, and screenshots of the real screen into build/screenshots/.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include <wx/frame.h>

#include "app/gui/GuiInput.h"
#include "app/gui/GuiTestSupport.h"

#include "richtext/layout/LayoutTestSupport.h"
#include "richtext/ui/RichEditCtrl.h"

namespace uitest {

// wx once per process, with GTK's simple input method (chosen before GTK starts).
inline bool EnsureWx() {
  setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
  return app_test::EnsureWx();
}

using app_test::Pump;
using app_test::WaitFor;
using app_test::Xdotool;
using app_test::Screenshot;
using app_test::XidOf;

// A frame holding one editing window, shown and focused.
class CtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EnsureWx()) GTEST_SKIP() << "no display";
    layouttest::UseTestFonts();
    frame_ = new wxFrame(nullptr, wxID_ANY, "rt", wxPoint(0, 0), wxSize(480, 320));
    ctrl_ = new rt::ui::RichEditCtrl(frame_);
    frame_->Show();
    frame_->Raise();
    ASSERT_TRUE(WaitFor([&] { return XidOf(frame_) != 0 && ctrl_->IsShownOnScreen(); }))
        << "the editing window on screen";
    Focus();
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    if (wxTheApp) Pump();
  }
  rt::Editor& Ed() { return ctrl_->GetEditor(); }
  void Focus() {
    Xdotool("windowfocus --sync " + std::to_string(XidOf(frame_)));
    ctrl_->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return ctrl_->HasFocus(); })) << "the editing window taking the focus";
  }
  // xdotool commands sent to this frame after giving it the focus.
  int Send(const std::string& commands) {
    ctrl_->SetFocus();
    return Xdotool("windowfocus --sync " + std::to_string(XidOf(frame_)) + " " + commands);
  }
  wxPoint ScreenAt(rt::Pos p) {
    ctrl_->Sync();
    rt::ui::EditView& view = ctrl_->GetView();
    const rt::Rect c = view.GetLayout().CaretRect(p);
    return ctrl_->ClientToScreen(wxPoint(c.x - view.ViewLeft(), c.y - view.ViewTop() + c.height / 2));
  }
  static std::string At(const wxPoint& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
  ::testing::AssertionResult SelIs(rt::Pos a, rt::Pos b) {
    if (WaitFor([&] { return Ed().GetSel() == rt::Range{a, b}; }))
      return ::testing::AssertionSuccess();
    const rt::Range s = Ed().GetSel();
    return ::testing::AssertionFailure() << "selection " << s.start << "-" << s.end;
  }
  ::testing::AssertionResult TextIs(const std::wstring& text) {
    if (WaitFor([&] { return Ed().Text() == text; }))
      return ::testing::AssertionSuccess();
    std::string shown;
    for (wchar_t c : Ed().Text())
      shown += c < 128 ? std::string(1, static_cast<char>(c)) : "U+" + std::to_string(c);
    return ::testing::AssertionFailure() << "text \"" << shown << "\"";
  }

  wxFrame* frame_ = nullptr;
  rt::ui::RichEditCtrl* ctrl_ = nullptr;
};

}  // namespace uitest
