// The plain in-place editor over a cell under Xvfb, with real keys from xdotool: how the first
// character starts it, the keys that end it and what the grid is told, and its growing.
#include <gtest/gtest.h>

#include <sstream>

#include <wx/frame.h>
#include <wx/panel.h>

#include "app/gui/GuiInput.h"
#include "app/gui/GuiTestSupport.h"
#include "richtext/layout/LayoutTestSupport.h"
#include "table/ui/InPlaceEdit.h"
#include "tests/table/FakeGridHost.h"

namespace {

using namespace table;
using table::ui::CInPlaceEdit;
using app_test::WaitFor;

// The fake grid with a window: the editor opens over its panel, and the end of an edit is
// handed back to the cell as the grid does.
class WindowGrid : public table_test::FakeGridHost {
 public:
  // Parent of the editors, so it must be set before a cell is asked to edit.
  wxWindow* window = nullptr;
  CGridCell* cell = nullptr;
  // Taken when the end of the edit is reported, so a test can tell that the row had its new height
  // by then, not merely afterwards.
  int rowHeightAtEnd = 0;
  // The editor is created as a child of the panel; the grid keeps no pointer to it, and the tests
  // find it through OpenPlainEditor().
  IPlainInPlaceEdit* CreatePlainEditor(CellRect rect, int id, int row, int column,
                                       const std::wstring& text, int firstChar) override {
    return new CInPlaceEdit(window, this, rect, 0x1004, id, row, column, text, firstChar);
  }
  // The height is read before anything else can change it, then the base class handles the report,
  // and last the cell leaves its editing state.
  void OnEndCellEdit(const GridDispInfo& info) override {
    rowHeightAtEnd = GetRowHeight(info.item.row);
    FakeGridHost::OnEndCellEdit(info);
    if (cell) cell->OnEndEdit();
  }
};

// Each test gets a fresh grid and one cell at row 3, column 1 holding "start". The text control
// beside the panel is there to take the focus away from an editor.
class InPlaceEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app_test::EnsureWx()) GTEST_SKIP() << "no display";
    layouttest::UseTestFonts();
    frame_ = new wxFrame(nullptr, wxID_ANY, "plain editor", wxPoint(0, 0), wxSize(420, 240));
    // wxWANTS_CHARS makes wx deliver keys such as Tab and Enter to the panel instead of using them
    // for dialog navigation.
    panel_ = new wxPanel(frame_, wxID_ANY, wxPoint(0, 0), wxSize(420, 200), wxWANTS_CHARS);
    other_ = new wxTextCtrl(frame_, wxID_ANY, "", wxPoint(0, 205), wxSize(100, 28));
    grid_.window = panel_;
    grid_.cell = &cell_;
    cell_.SetGrid(&grid_);
    cell_.SetCoords(3, 1);
    cell_.SetText(L"start");
    frame_->Show();
    frame_->Raise();
    ASSERT_TRUE(WaitFor([&] { return app_test::XidOf(frame_) != 0 && panel_->IsShownOnScreen(); }));
    app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)));
  }
  void TearDown() override {
    // A test that stops at a failed assertion can leave its editor open. It is closed first, while
    // its parent window, the grid and the cell still exist.
    if (IPlainInPlaceEdit* open = OpenPlainEditor()) open->Close();
    // The frame is null when SetUp skipped for want of a display, as TearDown runs even then.
    if (frame_) frame_->Destroy();
    if (wxTheApp) app_test::Pump();
  }
  // Opens the editor through the cell, as the grid would, and waits for the focus so that the keys
  // sent next reach it. The rectangle is inclusive, 200 by 20 pixels, and 77 is the id expected
  // back in the report. Returns null if no editor of this class opened, so callers check it.
  CInPlaceEdit* Open(int firstChar) {
    EXPECT_TRUE(cell_.Edit(3, 1, CellRect{20, 30, 219, 49}, 0, 0, 77, firstChar));
    auto* edit = dynamic_cast<CInPlaceEdit*>(OpenPlainEditor());
    EXPECT_NE(edit, nullptr);
    if (edit) {
      EXPECT_TRUE(WaitFor([&] { return edit->HasFocus(); }));
    }
    app_test::Pump();
    return edit;
  }
  // Focuses the frame again before every command, and returns xdotool's result, which the tests
  // expect to be 0.
  int Send(const std::string& commands) {
    return app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) +
                             " " + commands);
  }
  ::testing::AssertionResult Ended() {
    // Waits for both conditions, as a report alone doesn't show that the editor has gone.
    return WaitFor([&] { return !grid_.ended.empty() && OpenPlainEditor() == nullptr; })
           << " for the editor to end and close";
  }

  WindowGrid grid_;
  CGridCell cell_;
  wxFrame* frame_ = nullptr;
  wxPanel* panel_ = nullptr;
  wxTextCtrl* other_ = nullptr;
};

// Runs every case on the same cell. The first character decides how the edit starts: 1 keeps the
// text with the caret at its end, so Left and then X turn "start" into "starXt"; 'a' replaces the
// text; 8 removes the last character, leaving "star"; 32 selects the text, so "new" replaces it.
// With 1 a plain Left moves the caret, but after a typed character Down ends the edit.
TEST_F(InPlaceEditTest, EndKeysReportTextAndKey) {
  struct Case {
    const char* name;
    int firstChar;
    // Steps separated by '|', each sent as its own xdotool call.
    std::string keys;
    std::wstring text;
    // The key code that ended the edit, reported in lParam.
    int lastKey;
  };
  const Case cases[] = {
      {"click, type, Tab", 1, "type ' more'|key Tab", L"start more", 9},
      {"click, Left moves inside, Enter", 1, "key Left|type X|key Return", L"starXt", 13},
      {"click, Ctrl+Left ends", 1, "key ctrl+Left", L"start", 37},
      {"typed a replaces, Down ends", 'a', "key Down", L"a", 40},
      {"typed a, Esc puts the text back", 'a', "type bc|key Escape", L"start", 27},
      {"Backspace deletes the last", 8, "key Tab", L"star", 9},
      {"Page Down ends a typed edit", 'z', "key Next", L"z", 34},
      {"Space selects only", 32, "type new|key Up", L"new", 38},
  };
  for (const Case& c : cases) {
    // Reports and text are reset for each case, otherwise Ended() could be satisfied by the
    // previous case's report.
    grid_.ended.clear();
    cell_.SetText(L"start");
    CInPlaceEdit* edit = Open(c.firstChar);
    ASSERT_NE(edit, nullptr) << c.name;
    EXPECT_TRUE(cell_.IsEditing()) << c.name;
    // xdotool's type takes every word after it: one command a call.
    std::stringstream steps(c.keys);
    for (std::string step; std::getline(steps, step, '|');) ASSERT_EQ(Send(step), 0) << c.name;
    ASSERT_TRUE(Ended()) << c.name;
    app_test::Pump();
    // Checked after pumping, so a second report, for instance from the focus loss while closing,
    // would be counted too.
    ASSERT_EQ(grid_.ended.size(), 1u) << c.name;
    const GridDispInfo& info = grid_.ended.front();
    EXPECT_EQ(info.item.text, c.text) << c.name;
    EXPECT_EQ(info.item.lParam, c.lastKey) << c.name;
    EXPECT_EQ(info.hdr.code, -176) << c.name;
    EXPECT_EQ(info.hdr.id, 77) << c.name;
    EXPECT_EQ(info.item.mask, 5u) << c.name;
    EXPECT_EQ(info.item.row, 3) << c.name;
    EXPECT_EQ(info.item.col, 1) << c.name;
    EXPECT_FALSE(cell_.IsEditing()) << c.name;
  }
}

TEST_F(InPlaceEditTest, LosingTheFocusEndsWithKeyZero) {
  CInPlaceEdit* edit = Open(1);
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(Send("type '!'"), 0);
  // The typed character must have arrived before the focus moves, or the edit would end with the
  // old text.
  ASSERT_TRUE(WaitFor([&] { return edit->GetValue() == "start!"; }));
  other_->SetFocus();
  ASSERT_TRUE(Ended());
  app_test::Pump();
  ASSERT_EQ(grid_.ended.size(), 1u);
  EXPECT_EQ(grid_.ended[0].item.text, L"start!");
  // Zero tells the grid that no key ended the edit.
  EXPECT_EQ(grid_.ended[0].item.lParam, 0);
}

TEST_F(InPlaceEditTest, GrowsDownwardsAndTheRowTakesItsHeight) {
  // Matches the height of the rectangle passed by Open, 30 to 49, so a larger value later can only
  // come from the editor's growth.
  grid_.heights[3] = 20;
  CInPlaceEdit* edit = Open(1);
  ASSERT_NE(edit, nullptr);
  const wxRect before = edit->GetRect();
  ASSERT_EQ(Send("type --delay 2 ' and a good deal more text that wraps onto further lines of the box'"), 0);
  ASSERT_TRUE(WaitFor([&] { return edit->GetRect().GetHeight() >= 3 * edit->GetCharHeight(); }));
  const wxRect grown = edit->GetRect();
  EXPECT_EQ(grown.GetTop(), before.GetTop());
  EXPECT_EQ(grown.GetWidth(), before.GetWidth());
  ASSERT_EQ(Send("key ctrl+a BackSpace"), 0);
  ASSERT_TRUE(WaitFor([&] { return edit->GetValue().empty(); }));
  app_test::Pump();
  EXPECT_EQ(edit->GetRect().GetHeight(), grown.GetHeight());  // never shrinks
  ASSERT_EQ(Send("key Tab"), 0);
  ASSERT_TRUE(Ended());
  // The row already had the editor's full height when the end was reported, although the text was
  // empty by then.
  EXPECT_EQ(grid_.rowHeightAtEnd, grown.GetHeight());
  EXPECT_EQ(grid_.heights[3], grown.GetHeight());
}

TEST_F(InPlaceEditTest, OnlyOneEditorIsOpen) {
  CInPlaceEdit* first = Open(1);
  ASSERT_NE(first, nullptr);
  CGridCell other;
  other.SetGrid(&grid_);
  other.SetCoords(4, 1);
  other.SetText(L"second");
  ASSERT_TRUE(other.Edit(4, 1, CellRect{20, 60, 219, 79}, 0, 0, 78, 1));
  auto* second = dynamic_cast<CInPlaceEdit*>(OpenPlainEditor());
  ASSERT_NE(second, nullptr);
  // Only the addresses are compared; the first editor isn't used once the second has opened, as it
  // may be gone.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->GetValue(), "second");
  // The cell still marked as editing feeds the open editor instead of opening another.
  ASSERT_TRUE(other.Edit(4, 1, CellRect{20, 60, 219, 79}, 0, 0, 78, '!'));
  EXPECT_EQ(OpenPlainEditor(), second);
  EXPECT_TRUE(WaitFor([&] { return second->GetValue() == "second!"; }));
  other.EndEdit();
  // Checked without pumping or waiting: EndEdit must have closed the editor by the time it
  // returns.
  EXPECT_EQ(OpenPlainEditor(), nullptr);
  app_test::Pump();
  ASSERT_FALSE(grid_.ended.empty());
  // The last report is read because the first editor may have left one of its own when the second
  // replaced it.
  EXPECT_EQ(grid_.ended.back().item.text, L"second!");
  EXPECT_EQ(grid_.ended.back().item.row, 4);
}

}  // namespace
