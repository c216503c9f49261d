// The unit-text mirror of the current-sentence view's smart delete: filled by the units a
// result or a meaning put in, every range tested as a whole-unit range, the three refusals,
// the cut that keeps it in step with the editor, a unit whose target a deletion emptied going
// as a whole, and the choice noted for each unit the interactive aids put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/DocTestSupport.h"
#include "editor/CurSent.h"
#include "editor/DocumentLink.h"
#include "editor/TargetText.h"
#include "editor/UnitMirror.h"
#include "editor/VelumirView.h"
#include "memory/TransLocal.h"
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

TEST(UnitMirror, ADeletionThatEmptiedATargetFindsTheWholeUnit) {
  struct Case {
    std::wstring mirror;
    std::size_t at;
    std::optional<std::pair<std::size_t, std::size_t>> unit;
  };
  // "~" stands for a boundary mark.
  const Case cases[] = {
      {L"~{\\pump|=|/}~ ok", 10, std::make_pair(0, 13)},
      {L"a {\\pump|3|/} b", 11, std::make_pair(2, 13)},     // no marks around
      {L"~{\\a|0|x/}~~{\\b|1|/}~", 18, std::make_pair(11, 21)},  // the second of two
      {L"~{\\pump|=|/}~ ok", 9, std::nullopt},              // not where the target was
      {L"~{\\pump|=|泵/}~ ok", 10, std::nullopt},           // the target is still there
      {L"a|/} b", 2, std::nullopt},                          // no head before it
      {L"~{\\a|0|x/}~|/}", 12, std::nullopt},               // the last head has its end
      {L"|/}", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    std::wstring shown = c.mirror;
    std::replace(shown.begin(), shown.end(), L'~', editor::kBoundaryMark);
    SCOPED_TRACE(platform::WideToUtf8(c.mirror) + " at " + std::to_string(c.at));
    EXPECT_EQ(editor::EmptiedUnit(shown, c.at), c.unit);
  }
}

TEST(UnitMirror, ChoicesStayForTheUnitsTheMirrorStillHolds) {
  using editor::UnitChoice;
  struct Case {
    const char* name;
    std::wstring mirror;
    std::vector<UnitChoice> before, after;
  };
  const UnitChoice pump1{L"{\\pump|0|", L'1'}, pump2{L"{\\pump|0|", L'2'},
      valve{L"{\\valve|1|", L'2'};
  const Case cases[] = {
      {"both units stand", L"~{\\pump|0|pump/}~~{\\valve|1|阀/}~", {pump1, valve}, {pump1, valve}},
      {"one unit went", L"~{\\valve|1|阀/}~", {pump1, valve}, {valve}},
      {"a word put in twice, once deleted: the latest choice stays", L"~{\\pump|0|泵/}~",
       {pump1, pump2}, {pump2}},
      {"an emptied mirror", L"", {pump1, valve}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<UnitChoice> choices = c.before;
    editor::KeepChoicesOf(c.mirror, choices);
    EXPECT_EQ(choices, c.after);
  }
  EXPECT_EQ(editor::UnitHead(L"pump", 12), L"{\\pump|12|");
}

class UnitMirrorViewTest : public ::testing::Test {
 protected:
  UnitMirrorViewTest() {
    doc::ResetDocumentGlobals();
    common::TheSettings().tmPlusPlus.Set(true);
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::SetProgramFolder(folder_.Wide());
    editor::ClearUnitMirror();
  }
  ~UnitMirrorViewTest() override {
    editor::ClearUnitMirror();
    doc::ResetDocumentGlobals();
  }
  rt::COleRichEditCtrl& Ed() { return editor_.Editor(); }
  // A result with one unit, as the document puts it in: "~{\pump|=|泵/}~ ok".
  void PutResult() { view_.SetTranslation(L"{\\pump|=|泵/} ok", editor::kTranslationResult); }
  // A key over a selection of the fresh result: its one message or none, and the text after.
  struct Case {
    const char* name;
    Pos start, end;
    int key;
    std::wstring message;  // "" when the deletion goes through
    std::wstring after;
  };
  void Run(const Case& c, const std::function<bool(int key)>& press) {
    SCOPED_TRACE(c.name);
    view_.SetTranslation(L"", editor::kReplaceContent);
    PutResult();
    ASSERT_FALSE(editor::UnitTextMirror().empty());
    ui_.shown.clear();
    Ed().SetSel(c.start, c.end);
    EXPECT_TRUE(press(c.key));
    EXPECT_EQ(ui_.Texts(), c.message.empty() ? std::vector<std::wstring>{}
                                             : std::vector<std::wstring>{c.message});
    std::wstring text = Ed().Text();
    std::replace(text.begin(), text.end(), editor::kBoundaryMark, L'~');
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(editor::UnitTextMirror(), Ed().Text());  // cut in step with the editor
  }

  platform_test::ScratchFolder folder_;
  platform::ScopedRecordingUi ui_;
  editor::CInPlaceRichEdit editor_;
  editor::CCurSent view_{editor_};
};

TEST_F(UnitMirrorViewTest, AResultAndAMeaningFillTheMirrorOtherContentEmptiesIt) {
  PutResult();
  EXPECT_EQ(editor::UnitTextMirror(), Ed().Text());
  view_.SetTranslation(L"", editor::kReplaceContent);
  EXPECT_EQ(editor::UnitTextMirror(), L"");
  view_.InsertMeaning(0, L"pump", L"泵", L"n");
  EXPECT_EQ(editor::UnitTextMirror(), Ed().Text());
  EXPECT_NE(editor::UnitTextMirror().find(L"{\\pump|0|泵/}"), std::wstring::npos);
  view_.LoadTranslationRtf(L"");
  EXPECT_EQ(editor::UnitTextMirror(), L"");
}

TEST_F(UnitMirrorViewTest, RangesThatWouldBreakAUnitAreRefusedWithTheirMessage) {
  // Positions in "~{\pump|=|泵/}~ ok": 0 mark, 1 "{", 10 泵, 11 "/", 13 mark. A selection of
  // hidden characters only collapses, so each selection holds visible text.
  const Case cases[] = {
      // A unit whose target goes, goes with its marks.
      {"the unit's target", 10, 11, vk::Delete, L"", L" ok"},
      {"the unit's target by Backspace", 11, 11, vk::Back, L"", L" ok"},
      {"a whole unit with its marks", 0, 14, vk::Back, L"", L" ok"},
      {"a head without its end", 1, 11, vk::Delete, std::wstring(editor::kSmartDeleteRefused),
       L"~{\\pump|=|泵/}~ ok"},
      {"an end without its head, with a mark", 11, 14, vk::Back,
       std::wstring(editor::kSmartDeleteCheckSelection), L"~{\\pump|=|泵/}~ ok"},
      {"one character of an end", 11, 11, vk::Delete,
       std::wstring(editor::kSmartFormatDeleteRefused), L"~{\\pump|=|泵/}~ ok"},
      {"one character of the text", 15, 15, vk::Back, L"", L"~{\\pump|=|泵/}~ok"},
  };
  for (const Case& c : cases) Run(c, [this](int key) { return view_.OnKeyDown(key, {}); });
}

// The translator's keys reach the editor, not the view: the editor's smart delete asks the
// view's mirror first, so a refusal is the mirror's one message and what goes is cut from it.
TEST_F(UnitMirrorViewTest, TheEditorsKeysAskTheMirrorFirst) {
  const std::wstring whole = L"~{\\pump|=|泵/}~ ok";
  const Case cases[] = {
      // The editor alone would take the whole unit; the mirror refuses half of it.
      {"a head without its end", 1, 11, vk::Delete, std::wstring(editor::kSmartDeleteRefused), whole},
      // The editor alone would warn of a broken unit as well: one message only.
      {"an end without its head, with a mark", 11, 14, vk::Back,
       std::wstring(editor::kSmartDeleteCheckSelection), whole},
      {"the unit's target by Backspace", 11, 11, vk::Back, L"", L" ok"},
      {"the unit's target by Delete", 10, 10, vk::Delete, L"", L" ok"},
      {"a whole unit with its marks", 0, 14, vk::Delete, L"", L" ok"},
      {"everything", 0, 17, vk::Back, L"", L""},
      {"one character of the text", 15, 15, vk::Back, L"", L"~{\\pump|=|泵/}~ok"},
  };
  for (const Case& c : cases) Run(c, [this](int key) { return editor_.OnKeyDown(key, {}); });
}

// Without units put in through the view nothing is refused: the view's keys and the editor's
// (whose own rule makes a selection holding a head whole) both take the unit.
TEST_F(UnitMirrorViewTest, AnEmptyMirrorPassesEveryRange) {
  const std::pair<const char*, std::function<bool()>> roads[] = {
      {"the view's keys", [this] { return view_.OnKeyDown(vk::Delete, {}); }},
      {"the editor's keys", [this] { return editor_.OnKeyDown(vk::Delete, {}); }},
  };
  for (const auto& [name, press] : roads) {
    SCOPED_TRACE(name);
    editor_test::LoadTarget(Ed(), L"~{\\pump|=|泵/}~ ok");
    Ed().SetSel(1, 11);
    EXPECT_TRUE(press());
    EXPECT_TRUE(ui_.shown.empty());
    EXPECT_EQ(Ed().Text().find(L"{\\"), std::wstring::npos);
    EXPECT_TRUE(editor::UnitTextMirror().empty());
  }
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
  EXPECT_EQ(editor::UnitTextMirror(), text);
}

}  // namespace

namespace {

// A target of two characters loses one: the unit stays, only the emptied one goes.
TEST_F(UnitMirrorViewTest, APartOfATargetLeavesItsUnit) {
  view_.SetTranslation(L"{\\pump|=|泵体/}{\\valve|=|阀/}", editor::kTranslationResult);
  std::wstring text = Ed().Text();
  const Pos body = static_cast<Pos>(text.find(L"体"));
  Ed().SetSel(body, body + 1);
  EXPECT_TRUE(view_.OnKeyDown(vk::Delete, {}));
  text = Ed().Text();
  std::replace(text.begin(), text.end(), editor::kBoundaryMark, L'~');
  EXPECT_EQ(text, L"~{\\pump|=|泵/}~~{\\valve|=|阀/}~");
  const Pos valve = static_cast<Pos>(text.find(L"阀"));
  Ed().SetSel(valve + 1, valve + 1);
  EXPECT_TRUE(view_.OnKeyDown(vk::Back, {}));
  text = Ed().Text();
  std::replace(text.begin(), text.end(), editor::kBoundaryMark, L'~');
  EXPECT_EQ(text, L"~{\\pump|=|泵/}~");
  EXPECT_EQ(Ed().GetSel().start, static_cast<Pos>(text.size()));
  EXPECT_EQ(editor::UnitTextMirror(), Ed().Text());
}

// The choice the area or the pop-up noted on the word's entry goes with the unit into the
// mirror, and leaves it with the unit.
class UnitChoiceTest : public doc_test::DocTest {
 protected:
  UnitChoiceTest() {
    common::TheSettings().tmPlusPlus.Set(true);
    editor::ClearUnitMirror();
  }
  ~UnitChoiceTest() override {
    editor::UseDocument(nullptr);
    editor::ClearUnitMirror();
  }
  void DocumentMade(doc::CVelumirDoc& document) override { editor::UseDocument(&document); }
  void Words() {
    common::CDictEntry pump, valve;
    pump.unit = pump.head = L"pump";
    pump.translations = L"泵";
    pump.partOfSpeech = L"n";
    valve.unit = valve.head = L"valve";
    valve.translations = L"阀";
    valve.partOfSpeech = L"n";
    Doc().Knowledge().Entries = {pump, valve};
  }
  std::wstring& Choice(int word) { return Doc().Knowledge().Entries[static_cast<std::size_t>(word)].extra; }

  platform::ScopedRecordingUi ui_;
  editor::CInPlaceRichEdit editor_;
  editor::CCurSent view_{editor_};
};

TEST_F(UnitChoiceTest, EachUnitPutInCarriesItsChoiceUntilItGoes) {
  using editor::UnitChoice;
  Words();
  Choice(0) += L'1';  // the source word clicked
  view_.InsertMeaning(0, L"pump", L"pump", L"n");
  Choice(1) = L"2";  // a meaning picked
  view_.InsertMeaning(1, L"valve", L"阀", L"n");
  EXPECT_EQ(editor::UnitChoices(), (std::vector<UnitChoice>{{L"{\\pump|0|", L'1'}, {L"{\\valve|1|", L'2'}}));

  // Plain text typed in, or a word whose entry notes no choice, adds none.
  Choice(1).clear();
  view_.SetTranslation(L" and ", editor::kInsertAtCaret);
  view_.InsertMeaning(1, L"valve", L"阀", L"n");
  EXPECT_EQ(editor::UnitChoices().size(), 2u);

  // The first unit deleted as a whole takes its note along.
  const std::wstring text = editor_.Editor().Text();
  const Pos end = static_cast<Pos>(text.find(L"/}") + 3);
  editor_.Editor().SetSel(0, end);
  EXPECT_TRUE(view_.OnKeyDown(vk::Delete, {}));
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(editor::UnitChoices(), (std::vector<UnitChoice>{{L"{\\valve|1|", L'2'}}));

  // New content empties the mirror and its notes.
  view_.SetTranslation(L"", editor::kReplaceContent);
  EXPECT_TRUE(editor::UnitChoices().empty());
  EXPECT_TRUE(editor::UnitTextMirror().empty());
}

}  // namespace
