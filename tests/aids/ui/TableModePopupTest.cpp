// The meaning pop-up in table mode, in the running program: a bilingual claim file opened at
// the start, the table-mode command (32811), a click on the first row puts the source viewer
// over its source with the analysed words. The pointer on a word opens the word's pop-up; a
// meaning clicked there or chosen by its digit goes into the grid's target editor over the row
// (the current-sentence editor keeps its text); the head and tail buttons mark the words in the
// viewer and build the phrase from the target editor's selection, which the viewer then finds
// as one word; a deleted entry leaves the viewer's words and its pop-up closes.
#include <gtest/gtest.h>

#include "aids/MeanPopup.h"
#include "aids/ui/MeanPopupWindow.h"
#include "common/CommandId.h"
#include "app/ui/CommandBars.h"
#include "dict/CDict.h"
#include "dict/IDict.h"
#include "common/Globals.h"
#include "editor/OriginalRichEdit.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "editor/ui/OriginalRichEditWindow.h"
#include "memory/TransLocal.h"
#include "platform/Utf.h"
#include "richtext/layout/Layout.h"
#include "editor/VisiblePopups.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
#include "ClaimProgram.h"

namespace {

using aids_test::At;
using aids_test::IndexOf;
using app_test::WaitFor;
using app_test::Xdotool;

constexpr int kTableModeCommand = 32811;
const std::wstring kSourceText = L"A check valve is arranged in the fluid line of the pump.";

class TableModePopupTest : public aids_test::ClaimProgramTest {
 protected:
  TableModePopupTest() : ClaimProgramTest("claim_Bil.rtf") {}
  std::string FileText() const override {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
           "\\pard\\f0\\fs24 \\{0>A check valve is arranged in the fluid line of the pump.<\\}0"
           "\\{>\\u27490?\\u22238?\\u38400?\\u12290?<0\\}\\par\n"
           "\\{0>The pump delivers oil to the valve.<\\}0\\{><0\\}\\par\n}";
  }
  void SetUp() override {
    ClaimProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(frame_->ExecuteCommand(kTableModeCommand));
    program_.Settle();
    auto* view = dynamic_cast<table::ui::CMyGridView*>(frame_->GetPane(app::PaneKind::TableView));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(common::TableMode());
    grid_ = &view->GridWindow();
    ASSERT_TRUE(WaitFor([&] { return grid_->IsShownOnScreen(); }));
  }

  int Send(const std::string& commands) {
    return Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) + " " + commands);
  }
  editor::ui::OriginalRichEditWindow& Viewer() { return *grid_->SourceViewer(); }
  editor::ui::InPlaceRichEditWindow& GridTarget() { return *grid_->TargetEditor(); }
  aids::ui::CPopMeanDialog& Popup() {
    return dynamic_cast<aids::ui::CPopMeanDialog&>(Viewer().MeaningPopup()->Window());
  }
  bool PopupShown() { return Popup().IsShown() && editor::PopupIn(editor::PopupSlot::SourceMeaning) == &Popup(); }
  int Word(const std::wstring& unit) { return IndexOf(Doc().Knowledge().Entries, unit); }
  bool Found(const std::wstring& unit) {
    const int n = Word(unit);
    return n >= 0 && editor::WordRanges().size() == Doc().Knowledge().Entries.size() &&
           editor::WordRanges()[static_cast<std::size_t>(n)].start >= 0;
  }

  // A click on the first row's value cell: the row's sentence is analysed and the viewer and
  // the target editor come over the row.
  void OpenFirstRow() {
    table::CellRect r;
    ASSERT_TRUE(grid_->Model().GetCellRect(1, 2, r));
    const wxPoint centre = grid_->ClientToScreen(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    ASSERT_EQ(Send("mousemove " + At(centre) + " click 1"), 0);
    ASSERT_TRUE(WaitFor([&] {
      return Viewer().IsShownOnScreen() && Viewer().Row() == 1 && Found(L"pump") &&
             GridTarget().IsShownOnScreen() && GridTarget().Row() == 1;
    }));
    ASSERT_EQ(Viewer().Editor().Text(), kSourceText);
  }
  // A screen point inside the viewer's text: at character p, moved by (dx, dy).
  wxPoint ScreenAt(rt::Pos p, int dx, int dy) {
    rt::ui::EditView& view = Viewer().GetView();
    const rt::Rect r = view.GetLayout().CaretRect(p);
    return Viewer().ClientToScreen(wxPoint(r.x - view.ViewLeft() + dx, r.y - view.ViewTop() + dy));
  }
  // The pointer onto word n's first character, the last pixel as a hand would, until its
  // pop-up shows.
  void PointAtWord(int n) {
    const rt::Range r = editor::WordRanges()[static_cast<std::size_t>(n)];
    const wxPoint at = ScreenAt(r.start, 3, 6);
    Xdotool("mousemove " + At(at - wxPoint(1, 0)) + " mousemove " + At(at));
    ASSERT_TRUE(WaitFor([&] { return PopupShown() && Popup().m_wordIndex == n; }));
  }
  // Right of the sentence's end, off the words: no word is hovered any more.
  void PointOffTheWords() {
    Xdotool("mousemove " + At(ScreenAt(Viewer().Editor().TextLength(), 30, 6)));
    ASSERT_TRUE(WaitFor([&] {
      return !Popup().IsShown() && Viewer().HoverIndex() == static_cast<int>(editor::WordRanges().size());
    }));
  }
  void ClickMeaningRow(int row) {
    aids::ui::PopList& list = Popup().Meanings();
    const wxPoint at = list.ClientToScreen(wxPoint(12, list.lineHeight * row + list.lineHeight / 2));
    ASSERT_EQ(Xdotool("mousemove " + At(at) + " click 1"), 0);
  }
  void ClickButton(int id) {
    wxWindow* button = Popup().Button(id);
    ASSERT_NE(button, nullptr);
    const wxRect r = button->GetScreenRect();
    ASSERT_EQ(Xdotool("mousemove " + At(r.GetPosition() + wxPoint(r.width / 2, r.height / 2)) +
                      " click 1"),
              0);
  }
  rt::ColorRef ViewerBackground(rt::Pos p) { return Viewer().Editor().Doc().FormatAt(p).backColor; }

  table::ui::CGridCtrl* grid_ = nullptr;
};

TEST_F(TableModePopupTest, APickedMeaningGoesIntoTheGridsTargetEditor) {
  OpenFirstRow();
  const int pump = Word(L"pump");
  const std::wstring sentenceTarget = Target();
  GridTarget().Editor().SetSel(0, 0);
  PointAtWord(pump);
  const std::vector<std::wstring> rows = Popup().Meanings().Rows();
  ASSERT_GE(rows.size(), 3u);
  ASSERT_FALSE(rows[1].empty());

  // Its digit, typed into the grid's editor, picks the third meaning; the pop-up closes.
  ASSERT_EQ(Send("key 3"), 0);
  ASSERT_TRUE(WaitFor([&] { return GridTarget().Editor().Text() == rows[2] + L"止回阀。"; }))
      << platform::WideToUtf8(GridTarget().Editor().Text());
  EXPECT_EQ(Doc().Knowledge().Entries[static_cast<std::size_t>(pump)].extra, L"2");
  ASSERT_TRUE(WaitFor([&] { return !Popup().IsShown(); }));

  // On the word again, a click on the second meaning puts it in at the caret; the pop-up
  // stays for the next pick.
  PointOffTheWords();
  PointAtWord(pump);
  ClickMeaningRow(1);
  ASSERT_TRUE(WaitFor([&] { return GridTarget().Editor().Text() == rows[2] + rows[1] + L"止回阀。"; }))
      << platform::WideToUtf8(GridTarget().Editor().Text());
  EXPECT_TRUE(Popup().IsShown());
  app_test::Screenshot(frame_, "table_mode_popup_pick");

  // Nothing reached the current-sentence editor, and the source stayed as it was.
  EXPECT_EQ(Target(), sentenceTarget);
  EXPECT_EQ(Viewer().Editor().Text(), kSourceText);
}

TEST_F(TableModePopupTest, HeadAndTailButtonsMarkTheWordsAndBuildThePhrase) {
  OpenFirstRow();
  // Two words the knowledge base does not know as one ("check valve" it does).
  const int fluid = Word(L"fluid");
  const int line = Word(L"line");
  ASSERT_EQ(line, fluid + 1);
  const rt::Range fluidRange = editor::WordRanges()[static_cast<std::size_t>(fluid)];

  // The head button marks the word; the mark stays when the pointer leaves it.
  PointAtWord(fluid);
  ClickButton(aids::kHeadUnitButton);
  ASSERT_TRUE(WaitFor([&] { return Viewer().HighlightIndex() == fluid; }));
  PointOffTheWords();
  EXPECT_EQ(ViewerBackground(fluidRange.start), editor::kWordHighlight);

  // The target editor's selection becomes the phrase's meaning; the tail button opens the
  // lexicon entry dialog over the two words, and its OK stores the phrase.
  GridTarget().Editor().SetSel(0, 3);
  PointAtWord(line);
  WorkDialog([](aids::ui::CAdjustMeansDlg& dialog) { Press(dialog, wxID_OK); });
  ClickButton(aids::kTailUnitButton);
  ASSERT_TRUE(WaitFor([&] { return Found(L"fluid line"); }));
  EXPECT_EQ(opened_.word, L"fluid line");
  EXPECT_EQ(opened_.translation, L"止回阀");
  EXPECT_FALSE(opened_.copyMode);
  const rt::Range phrase = editor::WordRanges()[static_cast<std::size_t>(Word(L"fluid line"))];
  EXPECT_EQ(Viewer().Editor().TextRange(phrase.start, phrase.end), L"fluid line");
  // The mark is gone with the phrase, and the next phrase starts afresh.
  EXPECT_EQ(Viewer().HighlightIndex(), -1);
  EXPECT_NE(ViewerBackground(fluidRange.start), editor::kWordHighlight);
  EXPECT_EQ(Popup().m_phraseUnits[0], -1);
  EXPECT_EQ(Popup().m_phraseUnits[1], -1);
  EXPECT_EQ(Viewer().Editor().Text(), kSourceText);
}

TEST_F(TableModePopupTest, ADeletedEntryLeavesTheViewersWords) {
  OpenFirstRow();
  const int pump = Word(L"pump");
  ASSERT_NE(Doc().Knowledge().Entries[static_cast<std::size_t>(pump)].translations, L"");
  PointAtWord(pump);
  // The question is answered with its first button, OK.
  ClickButton(aids::kDeleteEntryButton);
  ASSERT_TRUE(WaitFor([&] {
    const int n = Word(L"pump");
    return n >= 0 && Doc().Knowledge().Entries[static_cast<std::size_t>(n)].translations.empty();
  }));
  EXPECT_FALSE(Popup().IsShown());
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::SourceMeaning), nullptr);
  // The viewer found the new analysis' words: no hovered word, no highlight left on pump.
  EXPECT_TRUE(Found(L"pump"));
  EXPECT_EQ(Viewer().HoverIndex(), static_cast<int>(editor::WordRanges().size()));
  const rt::Range r = editor::WordRanges()[static_cast<std::size_t>(Word(L"pump"))];
  EXPECT_NE(ViewerBackground(r.start), editor::kWordHighlight);
  EXPECT_EQ(Viewer().Editor().Text(), kSourceText);
}

// The viewer's end of editing hands the grid its row with the unchanged-source marker: the pop-up
// closes and the table keeps every text; the viewer stays over the row.
TEST_F(TableModePopupTest, TheViewersEndOfEditLeavesTheTableAsItWas) {
  OpenFirstRow();
  PointAtWord(Word(L"pump"));
  table::GridModel& model = grid_->Model();
  std::vector<std::wstring> before;
  for (int c = 0; c < 5; ++c) before.push_back(model.GetItemText(1, c));
  const unsigned changed = model.changedText;
  Viewer().EndEdit();
  EXPECT_FALSE(Popup().IsShown());
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::SourceMeaning), nullptr);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(model.GetItemText(1, c), before[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(model.changedText, changed);
  EXPECT_TRUE(Viewer().IsShown());
  EXPECT_EQ(Viewer().Row(), 1);
  EXPECT_EQ(Viewer().Editor().Text(), kSourceText);
}

// The viewer's context menu asks for its items' state: the viewer's own commands are enabled
// (the frame would grey them out as unknown), Portuguese has no cloud request and stays off.
TEST_F(TableModePopupTest, TheViewersMenuItemsAreEnabled) {
  OpenFirstRow();
  struct Case {
    int id;
    bool enabled;
  };
  for (const Case c : {Case{2003, true}, Case{9, true}, Case{1300, true}, Case{1334, true},
                       Case{1309, false}}) {
    wxUpdateUIEvent update(app::ui::ToWxId(c.id));
    update.SetEventObject(&Viewer());
    Viewer().ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetSetEnabled()) << c.id;
    EXPECT_EQ(update.GetEnabled(), c.enabled) << c.id;
  }
}

// Command 1045 (术语表 > 定义术语) in table mode takes the word of the viewer's pop-up, while
// the viewer shows that word's row; a word without meanings gets none from the grid editor's
// selection (only outside table mode), so the entry dialog offers none and the dictionary keeps
// its entry.
TEST_F(TableModePopupTest, TheDefineTermCommandTakesTheViewersWord) {
  OpenFirstRow();
  EXPECT_FALSE(frame_->Router().Update(common::cmd::ID_TERM_DEFINE).enabled);
  const int pump = Word(L"pump");
  common::CDictEntry& entry = Doc().Knowledge().Entries[static_cast<std::size_t>(pump)];
  entry.translations.clear();
  const std::wstring head = entry.head;
  dict::IDict* member = Doc().Knowledge().Dictionary->member.get();
  const std::wstring* stored = member->baseTable->Find(head);
  const std::wstring before = stored ? *stored : L"<absent>";
  GridTarget().Editor().SelectAll();

  PointAtWord(pump);
  ASSERT_TRUE(frame_->Router().Update(common::cmd::ID_TERM_DEFINE).enabled);
  // The entry dialog offers no meaning; closed as it opened, it defines nothing.
  WorkDialog([](aids::ui::CAdjustMeansDlg& dialog) { Press(dialog, wxID_OK); });
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TERM_DEFINE));
  EXPECT_EQ(opened_.word, head);
  EXPECT_EQ(opened_.translation, L"");
  stored = member->baseTable->Find(head);
  EXPECT_EQ(stored ? *stored : L"<absent>", before);
  EXPECT_EQ(member->userFlagTable->Find(head), nullptr);

  // Another row: the pop-up's word was one of the row before.
  table::CellRect r;
  ASSERT_TRUE(grid_->Model().GetCellRect(2, 0, r));  // the button bar stands by column 2
  const wxPoint centre = grid_->ClientToScreen(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  ASSERT_EQ(Send("mousemove " + At(centre) + " click 1"), 0);
  ASSERT_TRUE(WaitFor([&] { return Viewer().Row() == 2; }));
  EXPECT_FALSE(frame_->Router().Update(common::cmd::ID_TERM_DEFINE).enabled);
}

}  // namespace
