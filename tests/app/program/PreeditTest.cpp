// The desktop's input method composing in the started program's own editors, with GTK's simple
// module: its hex input (Ctrl+Shift+U and the code) shows the composition at the caret,
// underlined on the screen and kept out of the text, and Space commits the character once. In
// the bilingual view, in the current sentence's target editor (where the program's own input
// method still offers its candidates afterwards) and in a table cell.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "ViewWindow.h"
#include "editor/TypingAids.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "platform/Utf.h"
#include "richtext/ui/RichEditCtrl.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers they bring define names such as None.
#include "TableProgram.h"
#include "TextClick.h"
#include "aids/ui/ClaimProgram.h"

namespace {

// GTK picks its input method when the first window asks for one.
void UseSimpleInputMethod() { setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1); }

// The composition as the screen shows it: a row under its text inked across nearly all of it.
bool UnderlineOnScreen(rt::ui::RichEditCtrl& ctrl) {
  rt::ui::EditView& view = ctrl.GetView();
  const rt::Rect box = view.PreeditRect();
  if (box.width <= 2 || box.height <= 2) return false;
  const wxPoint at = ctrl.ClientToScreen(wxPoint(box.x - view.ViewLeft(), box.y - view.ViewTop()));
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y, box.width, box.height);
  if (!shot) return false;
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
  const auto brightness = [&](int x, int y) {
    const guchar* p = pixels + y * stride + x * channels;
    return (p[0] + p[1] + p[2]) / 3;
  };
  // Ink: clearly darker than the background, the brightest of the box (a thin line is grey).
  int background = 0;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) background = std::max(background, brightness(x, y));
  int best = 0;
  for (int y = box.height / 2; y < box.height; ++y) {
    int ink = 0;
    for (int x = 0; x < box.width; ++x) ink += brightness(x, y) < background - 40;
    best = std::max(best, ink);
  }
  g_object_unref(shot);
  return best >= box.width * 9 / 10;
}

// Ctrl+Shift+U E 9 and Space in ctrl (focused), whose text text() gives.
void ComposeAndCommit(wxWindow& frame, rt::ui::RichEditCtrl& ctrl, const std::function<std::wstring()>& text,
                      const std::string& shot) {
  ctrl.SetFocus();
  ASSERT_TRUE(app_test::WaitFor([&] { return ctrl.HasFocus(); })) << "the editor taking the focus";
  const std::wstring before = text();
  ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(&frame)) + " key --delay 60 ctrl+shift+u e 9"), 0);
  ASSERT_TRUE(app_test::WaitFor([&] { return ctrl.Preedit() == L"ue9"; }))
      << "the composition: \"" << platform::WideToUtf8(ctrl.Preedit()) << "\"";
  EXPECT_TRUE(ctrl.IsComposing());
  EXPECT_EQ(text(), before) << "the composition went into the text";
  EXPECT_TRUE(app_test::WaitFor([&] {
    ctrl.Update();
    return UnderlineOnScreen(ctrl);
  })) << "the composition is not shown at the caret";
  app_test::Screenshot(&frame, shot);

  ASSERT_EQ(app_test::Xdotool("key space"), 0);
  ASSERT_TRUE(app_test::WaitFor([&] { return ctrl.Preedit().empty() && text() != before; }))
      << "nothing was committed: \"" << platform::WideToUtf8(text()) << "\"";
  const std::wstring after = text();
  EXPECT_EQ(after.size(), before.size() + 1) << platform::WideToUtf8(after);
  EXPECT_EQ(std::count(after.begin(), after.end(), L'\u00e9'), std::count(before.begin(), before.end(), L'\u00e9') + 1);
  EXPECT_FALSE(ctrl.IsComposing());
}

class PreeditProgramTest : public aids_test::ClaimProgramTest {
 protected:
  void SetUp() override {
    UseSimpleInputMethod();
    ClaimProgramTest::SetUp();
  }
};

TEST_F(PreeditProgramTest, TheBilingualViewShowsTheCompositionAndTakesItsCommitOnce) {
  rt::Editor& text = Doc().Text();
  rt::ui::RichEditCtrl* view = app_test::FindView(frame_, text);
  ASSERT_NE(view, nullptr);
  app_test::ClickInText(*view, 2);
  ComposeAndCommit(*frame_, *view, [&] { return text.Text(); }, "preedit-view");
  EXPECT_EQ(text.Text().substr(0, 3), L"A \u00e9");
}

TEST_F(PreeditProgramTest, TheSentenceEditorTakesTheCommitAndItsOwnInputMethodStillWorks) {
  ASSERT_TRUE(frame_->ExecuteCommand(32792));  // Ctrl+J: the sentence into the editors
  auto* target = dynamic_cast<rt::ui::RichEditCtrl*>(Doc().Links().curSent->TargetEditor());
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(app_test::WaitFor([&] { return target->IsShownOnScreen(); }));
  ComposeAndCommit(*frame_, *target, [&] { return Target(); }, "preedit-sentence");
  // The program's own input method beside it: a code offers its candidates and 1 takes one.
  const std::wstring before = Target();
  ASSERT_EQ(app_test::Xdotool("type --delay 40 lt"), 0);
  ASSERT_TRUE(app_test::WaitFor([&] {
    auto* popup = dynamic_cast<editor::IListPopup*>(editor::PopupIn(editor::PopupSlot::Candidates));
    return popup && popup->IsVisible();
  })) << "typed: " << platform::WideToUtf8(Target());
  ASSERT_EQ(app_test::Xdotool("key 1"), 0);
  ASSERT_TRUE(app_test::WaitFor([&] { return Target().size() > before.size() && Target().find(L"lt") == std::wstring::npos; }))
      << platform::WideToUtf8(Target());
}

constexpr const char* kRowsFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n\\pard\\f0\\fs20 "
    "\\{0>The pump starts.<\\}85\\{>Pump target.<0\\} "
    "\\{0>The valve opens.<\\}70\\{>Valve target.<0\\}\\par\n}";

class PreeditTableTest : public app_test::TableModeProgramTest {
 public:
  PreeditTableTest() : TableModeProgramTest("preedit_Bil.rtf", kRowsFile) {}
  void SetUp() override {
    UseSimpleInputMethod();
    TableModeProgramTest::SetUp();
  }
};

TEST_F(PreeditTableTest, ATableCellShowsTheCompositionAndTakesItsCommitOnce) {
  table::ui::CGridCtrl& grid = Table()->GridWindow();
  table::CellRect r;
  ASSERT_TRUE(grid.Model().GetCellRect(2, 3, r));
  const wxPoint at = grid.ClientToScreen(wxPoint(r.right - 4, (r.top + r.bottom) / 2));
  ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) + " mousemove " +
                    std::to_string(at.x) + " " + std::to_string(at.y) + " click 1"), 0);
  editor::ui::InPlaceRichEditWindow* editor = nullptr;
  ASSERT_TRUE(app_test::WaitFor([&] {
    editor = dynamic_cast<editor::ui::InPlaceRichEditWindow*>(grid.GridTargetEditor());
    return editor && editor->IsShownOnScreen() && editor->Row() == 2;
  })) << "the click brought no editor over the cell";
  ComposeAndCommit(*frame_, *editor, [&] { return editor->Editor().Text(); }, "preedit-table");
  EXPECT_EQ(editor->Editor().Text(), L"Valve target.\u00e9");
}

}  // namespace
