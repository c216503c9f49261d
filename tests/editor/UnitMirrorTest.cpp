// The unit-text mirror of the current-sentence view's smart delete: filled by the units a
// result or a meaning put in, every range tested as a whole-unit range, the three refusals,
// and the cut that keeps it in step with the editor.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "editor/CurSent.h"
#include "editor/TargetText.h"
#include "editor/UnitMirror.h"
#include "editor/VelumirView.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"

namespace {

using rt::Pos;
namespace vk = editor::vk;

TEST(UnitMirror, WholeUnitRanges) {
  struct Case {
    std::wstring range;
    bool whole;
  };
  const Case cases[] = {
      {L"泵 ok", true},
      {L"{\\pump|=|泵/}", true},
      {L"~{\\pump|=|泵/}~ ~{\\a|1|b/}", true},
      {L"{\\pump|=|泵", false},            // head without end
      {L"泵/}", false},                    // end without head
      {L"泵/} {\\a|1|b", false},           // an end before the first head
      {L"{\\pump|=|泵/} {\\a|1|", false},  // the last head after the last end
      {L"|/}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range.begin(), c.range.end()));
    EXPECT_EQ(editor::IsWholeUnitRange(c.range), c.whole);
  }
  EXPECT_TRUE(editor::SplitsUnitMark(L"a{\\b", 1));
  EXPECT_TRUE(editor::SplitsUnitMark(L"a{\\b", 2));
  EXPECT_TRUE(editor::SplitsUnitMark(L"泵/}", 2));
  EXPECT_FALSE(editor::SplitsUnitMark(L"泵/}", 0));
  EXPECT_FALSE(editor::SplitsUnitMark(L"|", 0));
}

class UnitMirrorViewTest : public ::testing::Test {
 protected:
  UnitMirrorViewTest() {
    doc::ResetDocumentGlobals();
    common::TmPlusPlusEnabled = 1;
    common::DirectionCode = L"12";
    common::SetProgramFolder(folder_.Wide());
    editor::UnitTextMirror.clear();
  }
  ~UnitMirrorViewTest() override {
    editor::UnitTextMirror.clear();
    doc::ResetDocumentGlobals();
  }
  rt::COleRichEditCtrl& Ed() { return editor_.Editor(); }
  // A result with one unit, as the document puts it in: "~{\pump|=|泵/}~ ok".
  void PutResult() { view_.SetTranslation(L"{\\pump|=|泵/} ok", editor::kTranslationResult); }

  platform_test::ScratchFolder folder_;
  platform::ScopedRecordingUi ui_;
  editor::CInPlaceRichEdit editor_;
  editor::CCurSent view_{editor_};
};

TEST_F(UnitMirrorViewTest, AResultAndAMeaningFillTheMirrorOtherContentEmptiesIt) {
  PutResult();
  EXPECT_EQ(editor::UnitTextMirror, Ed().Text());
  view_.SetTranslation(L"", editor::kReplaceContent);
  EXPECT_EQ(editor::UnitTextMirror, L"");
  view_.InsertMeaning(0, L"pump", L"泵", L"n");
  EXPECT_EQ(editor::UnitTextMirror, Ed().Text());
  EXPECT_NE(editor::UnitTextMirror.find(L"{\\pump|0|泵/}"), std::wstring::npos);
  view_.LoadTranslationRtf(L"");
  EXPECT_EQ(editor::UnitTextMirror, L"");
}

TEST_F(UnitMirrorViewTest, RangesThatWouldBreakAUnitAreRefusedWithTheirMessage) {
  // Positions in "~{\pump|=|泵/}~ ok": 0 mark, 1 "{", 10 泵, 11 "/", 13 mark. A selection of
  // hidden characters only collapses, so each selection holds visible text.
  struct Case {
    const char* name;
    Pos start, end;
    int key;
    std::wstring message;  // "" when the deletion goes through
    std::wstring after;
  };
  const Case cases[] = {
      {"the unit's target", 10, 11, vk::Delete, L"", L"~{\\pump|=|/}~ ok"},
      {"a whole unit with its marks", 0, 14, vk::Back, L"", L" ok"},
      {"a head without its end", 1, 11, vk::Delete, std::wstring(editor::kSmartDeleteRefused),
       L"~{\\pump|=|泵/}~ ok"},
      {"an end without its head, with a mark", 11, 14, vk::Back,
       std::wstring(editor::kSmartDeleteCheckSelection), L"~{\\pump|=|泵/}~ ok"},
      {"one character of an end", 11, 11, vk::Delete,
       std::wstring(editor::kSmartFormatDeleteRefused), L"~{\\pump|=|泵/}~ ok"},
      {"one character of the text", 15, 15, vk::Back, L"", L"~{\\pump|=|泵/}~ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_.SetTranslation(L"", editor::kReplaceContent);
    PutResult();
    ui_.shown.clear();
    Ed().SetSel(c.start, c.end);
    EXPECT_TRUE(view_.OnKeyDown(c.key, {}));
    if (c.message.empty()) {
      EXPECT_TRUE(ui_.shown.empty());
    } else {
      ASSERT_EQ(ui_.shown.size(), 1u);
      EXPECT_EQ(ui_.shown[0].text, c.message);
    }
    std::wstring text = Ed().Text();
    std::replace(text.begin(), text.end(), editor::kBoundaryMark, L'~');
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(editor::UnitTextMirror, Ed().Text());  // cut in step with the editor
  }
}

TEST_F(UnitMirrorViewTest, AnEmptyMirrorPassesEveryRange) {
  editor_test::LoadTarget(Ed(), L"~{\\pump|=|泵/}~ ok");
  Ed().SetSel(1, 11);
  EXPECT_TRUE(view_.OnKeyDown(vk::Delete, {}));
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(Ed().Text().find(L"{\\"), std::wstring::npos);
}

}  // namespace

namespace {

// Two meanings clicked one after the other: the second unit follows the first one's grey mark
// but is written in the view's colour and size, not the mark's.
TEST_F(UnitMirrorViewTest, ASecondMeaningIsNotWrittenInTheMarksGrey) {
  view_.InsertMeaning(0, L"valve", L"阀门", L"n");
  view_.InsertMeaning(1, L"fluid", L"流体", L"n");
  const std::wstring text = Ed().Text();
  const std::size_t second = text.find(L"流体");
  ASSERT_NE(second, std::wstring::npos);
  const rt::CharFormat f = Ed().Doc().FormatAt(static_cast<Pos>(second));
  EXPECT_NE(f.color, editor::kBoundaryMarkColor);
  EXPECT_NE(f.height, editor::kBoundaryMarkTwips);
  EXPECT_EQ(f.height, Ed().Doc().FormatAt(static_cast<Pos>(text.find(L"阀门"))).height);
  EXPECT_EQ(editor::UnitTextMirror, text);
}

}  // namespace
