// The source viewer in the running program: the program started through its own start-up with
// the knowledge base the build made and a claim sentence open, and a segment grid window set up
// as the table view sets it up, holding that sentence. A click on the row puts the viewer over
// the source cell with the analysed words found; the pointer resting on a word highlights it
// and opens the meaning pop-up under it, leaving the words closes it, a click copies the word
// into the target editor without colours; the source cell never changes.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "editor/VisiblePopups.h"
#include "common/Globals.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "editor/ui/OriginalRichEditWindow.h"
#include "memory/TransLocal.h"
#include "platform/Utf.h"
#include "richtext/layout/Layout.h"
#include "table/GridCellRich.h"
#include "table/ui/GridCtrl.h"
#include "aids/ui/ClaimProgram.h"

namespace {

using app_test::WaitFor;
using app_test::Xdotool;
using table::ui::CGridCtrl;

const std::wstring kSource =
    L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 A check valve is arranged "
    L"in the fluid line of the pump.\\par}";

using aids_test::At;
using aids_test::IndexOf;

class SourceViewerProgramTest : public aids_test::ClaimProgramTest {
 protected:
  void TearDown() override {
    if (grid_) grid_->Destroy();
    app_test::Pump();
    ClaimProgramTest::TearDown();
  }

  // The grid as the table view fills it: columns number, source, match, target, aux.
  CGridCtrl* ShowGrid() {
    // Where the table view will stand: over the main frame's client area.
    grid_ = new CGridCtrl(frame_, wxID_ANY, wxPoint(0, 0), wxSize(700, 300));
    grid_->Raise();
    table::GridModel& g = grid_->Model();
    g.SetListMode(true);
    g.SetSingleRowSelection(true);
    g.SetSingleColSelection(true);
    g.SetColumnCount(5);
    g.SetRowCount(3);
    g.SetFixedRowCount(1);
    const int widths[] = {40, 260, 50, 260, 30};
    const wchar_t* heads[] = {L"", L"原文", L"翻译", L"译文", L"辅助"};
    for (int c = 0; c < 5; ++c) {
      g.SetColumnWidth(c, widths[c]);
      g.SetItemText(0, c, heads[c]);
    }
    for (int r = 1; r <= 2; ++r) {
      g.SetCellType(r, 1, table::CellClass<table::CGridCellRich>());
      g.SetCellType(r, 3, table::CellClass<table::CGridCellRich>());
      g.SetItemText(r, 0, std::to_wstring(r));
      g.SetItemText(r, 1, r == 1 ? kSource : L"A second sentence.");
      g.SetItemText(r, 2, L"00");
      g.SetItemText(r, 3, L"止回阀。");
      for (int c : {0, 2, 4}) g.SetItemState(r, c, table::GCS_READONLY);
    }
    grid_->CreateEditors(nullptr);
    EXPECT_TRUE(WaitFor([&] { return grid_->IsShownOnScreen(); }));
    g.FitRowHeightsToContent();
    EXPECT_TRUE(WaitFor([&] { return g.PendingFitCount() == 0; }));
    return grid_;
  }
  int Send(const std::string& commands) {
    return Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) + " " + commands);
  }
  std::string CellCentre(int row, int col) {
    table::CellRect r;
    EXPECT_TRUE(grid_->Model().GetCellRect(row, col, r));
    return At(grid_->ClientToScreen(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)));
  }
  // A screen point inside the viewer's text: at character p, moved by (dx, dy).
  wxPoint ScreenAt(rt::Pos p, int dx, int dy) {
    editor::ui::OriginalRichEditWindow* viewer = grid_->SourceViewer();
    rt::ui::EditView& view = viewer->GetView();
    const rt::Rect r = view.GetLayout().CaretRect(p);
    return viewer->ClientToScreen(wxPoint(r.x - view.ViewLeft() + dx, r.y - view.ViewTop() + dy));
  }
  // The pointer onto the middle of word n's first character, the last pixel as a hand would.
  void PointAtWord(int n) {
    const rt::Range r = editor::WordRanges()[static_cast<std::size_t>(n)];
    const wxPoint at = ScreenAt(r.start, 3, 6);
    Xdotool("mousemove " + At(at - wxPoint(1, 0)) + " mousemove " + At(at));
  }
  bool PopupShown() {
    editor::ISourceMeaningPopup* popup = grid_->SourceViewer()->MeaningPopup();
    return popup && popup->Window().IsVisible() && editor::PopupIn(editor::PopupSlot::SourceMeaning) == &popup->Window();
  }
  // Clicks the first row; the document analyses its sentence and the viewer finds the words.
  int OpenRow() {
    ShowGrid();
    EXPECT_EQ(Send("mousemove " + CellCentre(1, 2) + " click 1"), 0);
    const int pump = IndexOf(Doc().Knowledge().Entries, L"pump");
    editor::ui::OriginalRichEditWindow* viewer = grid_->SourceViewer();
    EXPECT_TRUE(WaitFor([&] {
      const int n = IndexOf(Doc().Knowledge().Entries, L"pump");
      return viewer->IsShownOnScreen() && viewer->Row() == 1 && n >= 0 &&
             editor::WordRanges().size() == Doc().Knowledge().Entries.size() &&
             editor::WordRanges()[static_cast<std::size_t>(n)].start >= 0;
    }));
    return IndexOf(Doc().Knowledge().Entries, L"pump") >= 0 ? IndexOf(Doc().Knowledge().Entries, L"pump") : pump;
  }

  CGridCtrl* grid_ = nullptr;
};

TEST_F(SourceViewerProgramTest, ThePointerOnAWordOpensItsMeaningsAndAClickCopiesIt) {
  const int pump = OpenRow();
  ASSERT_GE(pump, 0);
  editor::ui::OriginalRichEditWindow* viewer = grid_->SourceViewer();
  ASSERT_NE(viewer->MeaningPopup(), nullptr);
  table::CellRect cell;
  ASSERT_TRUE(grid_->Model().GetCellRect(1, 1, cell));
  EXPECT_EQ(viewer->GetPosition(), wxPoint(cell.left, cell.top));
  EXPECT_EQ(viewer->Editor().Text(), L"A check valve is arranged in the fluid line of the pump.");
  const rt::Range word = editor::WordRanges()[static_cast<std::size_t>(pump)];
  EXPECT_EQ(viewer->Editor().TextRange(word.start, word.end), L"pump");

  PointAtWord(pump);
  ASSERT_TRUE(WaitFor([&] { return PopupShown(); }));
  EXPECT_EQ(viewer->HoverIndex(), pump);
  const rt::CharFormat& lit = viewer->Editor().Doc().FormatAt(word.start);
  EXPECT_EQ(lit.backColor, editor::kWordHighlight);
  EXPECT_FALSE(lit.Is(rt::cf::AutoBackColor));
  EXPECT_EQ(frame_->GetStatusText(0), L"TarSetFocus");
  // Under the word, its left edge at the word's.
  auto* popupWindow = dynamic_cast<wxWindow*>(&viewer->MeaningPopup()->Window());
  ASSERT_NE(popupWindow, nullptr);
  const wxPoint wordTop = ScreenAt(word.start, 0, 0);
  EXPECT_GT(popupWindow->GetScreenPosition().y, wordTop.y);
  EXPECT_EQ(popupWindow->GetScreenPosition().x, wordTop.x);
  app_test::Screenshot(frame_, "source_viewer_hover");

  // Right of the sentence's end the pointer has left the words.
  const wxPoint past = ScreenAt(viewer->Editor().TextLength(), 30, 6);
  ASSERT_LT(past.x, viewer->GetScreenRect().GetRight());
  Xdotool("mousemove " + At(past));
  ASSERT_TRUE(WaitFor([&] { return !viewer->MeaningPopup()->Window().IsVisible(); }));
  EXPECT_EQ(viewer->HoverIndex(), static_cast<int>(editor::WordRanges().size()));
  EXPECT_TRUE(viewer->Editor().Doc().FormatAt(word.start).backColor != editor::kWordHighlight);

  // Back on the word, a click puts it into the target editor at its caret, without colours.
  editor::ui::InPlaceRichEditWindow* target = grid_->TargetEditor();
  ASSERT_TRUE(WaitFor([&] { return target->IsShown() && target->Row() == 1; }));
  target->Editor().SetSel(0, 0);
  PointAtWord(pump);
  ASSERT_TRUE(WaitFor([&] { return PopupShown(); }));
  ASSERT_EQ(Xdotool("click 1"), 0);
  ASSERT_TRUE(WaitFor([&] { return target->Editor().Text().find(L"pump") != std::wstring::npos; }));
  EXPECT_EQ(target->Editor().Text(), L"pump止回阀。");
  for (rt::Pos p = 0; p < 4; ++p) {
    EXPECT_TRUE(target->Editor().Doc().FormatAt(p).Is(rt::cf::AutoColor)) << p;
    EXPECT_TRUE(target->Editor().Doc().FormatAt(p).Is(rt::cf::AutoBackColor)) << p;
  }
  // The click moved no caret in the viewer and changed no source.
  EXPECT_EQ(viewer->Editor().GetSel(), word);
  EXPECT_EQ(viewer->Editor().Text(), L"A check valve is arranged in the fluid line of the pump.");
  EXPECT_EQ(grid_->Model().GetItemText(1, 1), kSource);
}

// The meaning list pages by ten: a longer list is filled up with empty rows to the next ten.
TEST_F(SourceViewerProgramTest, LongMeaningListsAreFilledUpToWholePages) {
  const int pump = OpenRow();
  ASSERT_GE(pump, 0);
  editor::ui::OriginalRichEditWindow* viewer = grid_->SourceViewer();
  struct Case {
    int meanings;
    std::size_t rows;  // 0: not filled up (the phrase candidates may add to a short list)
    std::size_t empty;
  };
  for (const Case c : {Case{9, 0, 0}, Case{10, 10, 0}, Case{11, 20, 9}, Case{21, 30, 9}}) {
    SCOPED_TRACE(c.meanings);
    std::wstring meanings;
    for (int i = 1; i <= c.meanings; ++i) meanings += std::wstring(i > 1 ? L"|" : L"") + L"泵" + std::to_wstring(i);
    common::CDictEntry& entry = Doc().Knowledge().Entries[static_cast<std::size_t>(pump)];
    entry.translations = meanings;
    entry.partOfSpeech = L"n";
    PointAtWord(pump);
    ASSERT_TRUE(WaitFor([&] { return PopupShown(); }));
    const std::vector<std::wstring> rows = viewer->MeaningPopup()->MeaningRows();
    std::size_t empty = 0;
    for (const std::wstring& row : rows) empty += row.empty() ? 1 : 0;
    if (c.rows != 0) {
      EXPECT_EQ(rows.size(), c.rows);
    } else {
      EXPECT_GE(rows.size(), 9u);
      EXPECT_LE(rows.size(), 10u);
    }
    EXPECT_EQ(empty, c.empty);
    EXPECT_EQ(rows[0], L"泵1");
    if (c.meanings == 21) app_test::Screenshot(frame_, "source_viewer_long_list");
    // Off the words, so the pointer comes onto the word anew.
    Xdotool("mousemove " + At(ScreenAt(viewer->Editor().TextLength(), 30, 6)));
    ASSERT_TRUE(WaitFor([&] { return !viewer->MeaningPopup()->Window().IsVisible(); }));
  }
}

}  // namespace
