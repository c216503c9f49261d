// Typing into the started program's table view after one real click on a row's target cell:
// the keys reach the target editor over that cell, at the clicked place, whether the row was
// current before or the click made it so.
#include <gtest/gtest.h>

#include <string>

#include "editor/ui/InPlaceRichEditWindow.h"
#include "platform/Utf.h"
#include "richtext/PlainText.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers it brings define names such as None.
#include "TableProgram.h"

namespace {

using app_test::WaitFor;

constexpr const char* kTypingRowsFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n\\pard\\f0\\fs20 "
    "\\{0>The pump starts.<\\}85\\{>Pump target.<0\\} "
    "\\{0>The valve opens.<\\}70\\{>Valve target.<0\\}\\par\n}";

std::string TypingPointText(const wxPoint& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class TableTypingTest : public app_test::TableModeProgramTest {
 public:
  TableTypingTest() : TableModeProgramTest("typing_Bil.rtf", kTypingRowsFile) {}

  void SetUp() override {
    TableModeProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    grid_ = &Table()->GridWindow();
    ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_))), 0);
  }
  // The screen point just inside the left or the right edge of the row's target cell,
  // mid-height: before its text or past its end.
  wxPoint TargetCellPoint(int row, bool atEnd) {
    table::CellRect r;
    EXPECT_TRUE(grid_->Model().GetCellRect(row, 3, r));
    return grid_->ClientToScreen(wxPoint(atEnd ? r.right - 4 : r.left + 4, (r.top + r.bottom) / 2));
  }
  editor::ui::InPlaceRichEditWindow* TargetEditor() {
    return dynamic_cast<editor::ui::InPlaceRichEditWindow*>(grid_->GridTargetEditor());
  }
  std::wstring EditorText() {
    editor::ui::InPlaceRichEditWindow* editor = TargetEditor();
    return editor ? editor->Editor().Text() : std::wstring(L"<none>");
  }
  // One real click on the row's target cell, and the row current with the editor over it.
  void ClickTarget(int row, bool atEnd) {
    ASSERT_EQ(app_test::Xdotool("mousemove " + TypingPointText(TargetCellPoint(row, atEnd)) + " click 1"), 0);
    ASSERT_TRUE(WaitFor([&] {
      editor::ui::InPlaceRichEditWindow* editor = TargetEditor();
      return grid_->Model().currentRow == row && editor && editor->IsShownOnScreen() &&
             editor->Row() == row;
    })) << "the click did not bring the editor over row " << row;
  }

  table::ui::CGridCtrl* grid_ = nullptr;
};

TEST_F(TableTypingTest, KeysAfterOneClickOnATargetCellEditThatCell) {
  struct Case {
    const char* name;
    int row;
    bool atEnd;  // clicked past the text's end, else before its start
    const wchar_t* before;
  };
  // Row 2 from row 1 (the click makes it current), then row 2 again (already current), then
  // back to row 1.
  const Case cases[] = {
      {"a row the click makes current", 2, false, L"Valve target."},
      {"the current row", 2, true, nullptr},
      {"back to the first row", 1, true, L"Pump target."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClickTarget(c.row, c.atEnd);
    const std::wstring before = EditorText();
    if (c.before) EXPECT_EQ(before, c.before);
    ASSERT_EQ(app_test::Xdotool("type --delay 40 xyz"), 0);
    ASSERT_TRUE(WaitFor([&] { return EditorText().size() == before.size() + 3; }))
        << "the keys were lost: the editor holds \"" << platform::WideToUtf8(EditorText())
        << "\"";
    const std::wstring after = EditorText();
    EXPECT_TRUE(c.atEnd ? after.ends_with(L"xyz") : after.starts_with(L"xyz"))
        << "typed elsewhere than clicked: " << platform::WideToUtf8(after);
    EXPECT_TRUE(TargetEditor()->HasFocus());
  }
}

}  // namespace
