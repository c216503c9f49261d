// The current-sentence view without its window: the four kinds of translation with VU++ on and
// off, repaired-unit colours, protected loading, meanings with the capitalisation questions and
// spacing, unit insertion, the view's smart delete, the guarded paste, and the character format
// commands of the three editors.
#include "common/AppSettings.h"
#include "editor/CurSent.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "editor/FakeEditorClient.h"
#include "editor/TargetText.h"
#include "editor/VelumirView.h"
#include "memory/MemoryState.h"
#include "platform/Clipboard.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/RtfWriter.h"

namespace {

using editor::CCurSent;
using editor::CInPlaceRichEdit;
using editor_test::LoadTarget;
using editor_test::Shown;
using platform::Answer;
using rt::Pos;
namespace cf = rt::cf;
namespace vk = editor::vk;

// Runs the view against a real editor control and a fake client. The state the view reads is
// largely global, so each test starts from the same settings: VU++ on, proof marks off, direction
// 12 and ribbon style 11.
class CurSentTest : public ::testing::Test {
 protected:
  CurSentTest() {
    Reset();
    common::SetProgramFolder(folder_.Wide());
  }
  ~CurSentTest() override {
    // The settings outlive the fixture, so they are put back here as well; otherwise a test that
    // switches the direction or VU++ would leak into tests that do not use this fixture.
    Reset();
  }
  static void Reset() {
    doc::ResetDocumentGlobals();
    common::TheSettings().tmPlusPlus.Set(true);
    common::TheSettings().proofMark.Set(false);
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::TheSettings().ribbonStyle = L"11";
    editor::SharedFormatToggles() = {};
    editor::ForgetAllPopups();
    memory::LastRepairState().Clear();
  }
  rt::COleRichEditCtrl& Ed() { return editor_.Editor(); }
  // Uses an index into the shown text directly as an editor position, which works because Shown
  // keeps one character for each position, hidden ones included. The first occurrence counts: "~"
  // gives the format of the leading mark.
  const rt::CharFormat FormatAt(std::wstring_view what) {
    return Ed().Doc().FormatAt(static_cast<Pos>(Shown(Ed()).find(what)));
  }

  // The order of the members matters: view_ holds on to editor_, so the editor is built before it
  // and destroyed after it.
  platform_test::ScratchFolder folder_;
  platform::ScopedRecordingUi ui_;
  editor_test::FakeEditorClient client_;
  CInPlaceRichEdit editor_;
  CCurSent view_{editor_};
};

// The RTF of a target as the bilingual file stores it: the unit's head and end hidden.
std::wstring StoredTarget(bool hidden) {
  // Both branches store the same unit. LoadTarget hides its head and end, while SetText leaves the
  // markup as ordinary visible characters, so the kind 3 cases can show that either form loads to
  // the same result.
  rt::COleRichEditCtrl source;
  if (hidden) {
    LoadTarget(source, L"{\\pump|=|泵/}启动");
  } else {
    source.SetText(L"{\\pump|=|泵/}启动");
  }
  std::wstring rtf;
  source.GetRtf(rtf, true);
  return rtf;
}

// Kind 0 replaces the target, 1 sets a memory result, 2 inserts at the caret and 3 reads RTF. For
// kind 1, {\pump|=|泵/}启动 becomes ~{\pump|=|泵/}~启动 with VU++ on; with it off, markup and marks go
// and 泵启动 is left.
TEST_F(CurSentTest, TranslationKindsWithAndWithoutUnits) {
  const struct {
    const char* name;
    int vuPlusPlus;
    std::wstring_view before;
    Pos caret;
    std::wstring text;
    int kind;
    std::wstring_view after;
  } cases[] = {
      {"one blank empties", 1, L"old", 0, L" ", 1, L""},
      {"kind 0 replaces", 1, L"old", 0, L"new", 0, L"new"},
      {"kind 0 with nothing clears", 0, L"old", 0, L"", 0, L""},
      {"a result keeps its unit", 1, L"", 0, L"{\\pump|=|泵/}启动", 1, L"~{\\pump|=|泵/}~启动"},
      {"two units get two marks between them", 1, L"", 0, L"{\\a|=|甲/}{\\b|1|乙/}", 1,
       L"~{\\a|=|甲/}~~{\\b|1|乙/}~"},
      {"without VU++ only the targets", 0, L"", 0, L"{\\pump|=|泵/}\a启动", 1, L"泵启动"},
      {"kind 2 at the caret", 1, L"ab", 1, L"X", 2, L"aXb"},
      {"a stored target with hidden markup", 1, L"", 0, StoredTarget(true), 3,
       L"~{\\pump|=|泵/}~启动"},
      {"a stored target with visible markup", 1, L"", 0, StoredTarget(false), 3,
       L"~{\\pump|=|泵/}~启动"},
      {"a stored target without VU++", 0, L"", 0, StoredTarget(true), 3, L"泵启动"},
      {"kind 3 without RTF changes nothing", 1, L"old", 0, L"plain", 3, L"old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    common::TheSettings().tmPlusPlus.Set(c.vuPlusPlus != 0);
    Ed().SetText(std::wstring(c.before));
    // The caret is set after the text because it is a position in that text. It decides the
    // outcome for kind 2 only: X at position 1 of "ab" gives aXb.
    Ed().SetSel(c.caret, c.caret);
    view_.SetTranslation(c.text, c.kind);
    EXPECT_EQ(Shown(Ed()), std::wstring(c.after));
    // Only results that begin with a marked unit have these formats to check; the plain ones, such
    // as "new", aXb and 泵启动, are skipped.
    if (c.vuPlusPlus && Shown(Ed()).starts_with(L"~{")) {
      // Heads and ends hidden, targets shown, marks grey at 8 points.
      EXPECT_TRUE(FormatAt(L"{\\").Is(cf::Hidden));
      EXPECT_TRUE(FormatAt(L"/}").Is(cf::Hidden));
      // The second condition limits this check to kind 1: for a stored target, kind 3, it passes
      // whatever the format of 启 is.
      EXPECT_FALSE(FormatAt(L"启").Is(cf::Hidden) && c.kind == 1);
      const rt::CharFormat mark = FormatAt(L"~");
      EXPECT_EQ(mark.color, editor::kBoundaryMarkColor);
      EXPECT_EQ(mark.height, editor::kBoundaryMarkTwips);
      EXPECT_FALSE(mark.Is(cf::Hidden));
    }
  }
}

TEST_F(CurSentTest, RepairedUnitsTakeTheirColours) {
  // The place in this list picks the colour, and the value is the unit's index counted from 0.
  // Unit 2 (丙) stands first and takes colour 0, unit 0 (甲) takes colour 1, and unit 1 (乙) is not
  // listed and stays automatic.
  memory::LastRepairState().repairedUnits = {2, 0};
  view_.SetTranslation(L"{\\a|0|甲/}{\\b|1|乙/}{\\c|2|丙/}", 1);
  EXPECT_EQ(FormatAt(L"丙").color, editor::RepairedUnitColor(0));
  EXPECT_EQ(FormatAt(L"甲").color, editor::RepairedUnitColor(1));
  EXPECT_EQ(editor::RepairedUnitColor(1), rt::Rgb(50, 150, 215));
  EXPECT_TRUE(FormatAt(L"乙").Is(cf::AutoColor));
}

TEST_F(CurSentTest, LoadedRtfIsProtectedUntilTheNextTranslation) {
  // The closing \par must not show up as an extra empty line, so the text is just the three
  // characters.
  view_.LoadTranslationRtf(L"{\\rtf1\\ansi 泵启动\\par\r\n}");
  EXPECT_EQ(Ed().Text(), L"泵启动");
  EXPECT_TRUE(Ed().Doc().FormatAt(1).Is(cf::Protected));
  // The caret goes between two protected characters, where typing has to be refused and the text
  // left as it was.
  Ed().SetSel(1, 1);
  EXPECT_FALSE(Ed().TypeText(L"x"));
  EXPECT_EQ(Ed().Text(), L"泵启动");
  // Protection stops the user's typing but not the view: the next translation replaces the
  // protected text.
  view_.SetTranslation(L"新", 0);
  EXPECT_EQ(Ed().Text(), L"新");
  // Empty RTF is a valid input and empties the editor. After it, the flag of GetTranslation
  // chooses the form of the result: false gives plain text, true gives RTF.
  view_.LoadTranslationRtf(L"");
  EXPECT_TRUE(view_.IsEditorEmpty());
  std::wstring text;
  view_.SetTranslation(L"泵", 0);
  view_.GetTranslation(text, false);
  EXPECT_EQ(text, L"泵");
  view_.GetTranslation(text, true);
  EXPECT_TRUE(text.starts_with(L"{\\rtf"));
}

TEST_F(CurSentTest, CapitalisationQuestionsAndTheirAnswers) {
  common::SetDirection(common::Direction::FromCode(L"21"));  // an English target
  // With VU++ off the meaning goes in as a plain word, so the expected text shows just the capital
  // and the blank that follows it.
  common::TheSettings().tmPlusPlus.Set(false);
  ui_.answers = {Answer::No};
  view_.InsertMeaning(0, L"泵", L"pump", L"n");
  EXPECT_EQ(Ed().Text(), L"pump ");
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, editor::kCapitalizeQuestion);
  EXPECT_EQ(ui_.shown[0].caption, editor::kTipCaption);
  EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::YesNo);

  // The editor is emptied before each insertion so that the word again opens the sentence, which
  // is where the question about a capital comes up.
  Ed().SetText(L"");
  ui_.answers = {Answer::Yes};
  view_.InsertMeaning(0, L"泵", L"pump", L"n");
  EXPECT_EQ(Ed().Text(), L"Pump ");
  EXPECT_TRUE(view_.autoCapitalise);
  Ed().SetText(L"");
  // The earlier Yes has set autoCapitalise, so "valve" gets its capital without asking, and the
  // count of shown boxes stays at 2.
  view_.InsertMeaning(0, L"阀", L"valve", L"n");  // no question any more
  EXPECT_EQ(Ed().Text(), L"Valve ");
  EXPECT_EQ(ui_.shown.size(), 2u);

  // With the flag off again, ReplaceWithCaseAndSpacing asks its own question, with another text.
  // It returns 1 for the capital given, and adds no blank after the word at the end of the text,
  // where InsertMeaning does.
  view_.autoCapitalise = false;
  Ed().SetText(L"");
  ui_.answers = {Answer::Yes};
  EXPECT_EQ(view_.ReplaceWithCaseAndSpacing(0, 0, common::Direction::FromCode(L"21"), L"pump"), 1);
  EXPECT_EQ(ui_.shown.back().text, editor::kCapitalizeSwitchQuestion);
  EXPECT_EQ(Ed().Text(), L"Pump");
}

TEST_F(CurSentTest, SpacingOfAWordAndAComma) {
  common::SetDirection(common::Direction::FromCode(L"21"));
  common::TheSettings().tmPlusPlus.Set(false);
  // With the caret right behind "the", a word gets a blank on both sides, "the pump ", while a
  // comma attaches to the word before it and gets none.
  Ed().SetText(L"the");
  Ed().SetSel(3, 3);
  view_.InsertMeaning(0, L"泵", L"pump", L"n");
  EXPECT_EQ(Ed().Text(), L"the pump ");
  Ed().SetText(L"the");
  Ed().SetSel(3, 3);
  view_.InsertMeaning(0, L"，", L",", L"");
  EXPECT_EQ(Ed().Text(), L"the,");

  // The code tells which blanks were added: digit 2 for one before, 3 for one after, 0 for none.
  // "big" at 3 in "thepump" needs both and gives 23; in "the pump" it gives 3 at position 4,
  // behind the blank, and 2 at position 3, in front of it.
  const struct {
    std::wstring_view before;
    Pos at;
    std::wstring text;
    std::wstring_view after;
    int code;
  } cases[] = {
      {L"thepump", 3, L"big", L"the big pump", 23},
      {L"the pump", 4, L"big", L"the big pump", 3},
      {L"the pump", 3, L"big", L"the big pump", 2},
      {L"the", 3, L",", L"the,", 0},
      {L"a b", 1, L"(", L"a ( b", 2},  // "(" takes a blank before, none after a blank
  };
  for (const auto& c : cases) {
    Ed().SetText(std::wstring(c.before));
    EXPECT_EQ(view_.ReplaceWithCaseAndSpacing(c.at, c.at, common::Direction::FromCode(L"21"), c.text), c.code) << c.text;
    EXPECT_EQ(Ed().Text(), std::wstring(c.after));
  }
  // Each insertion in this test comes after at least one character, so no word opens the sentence
  // and no question about capitals may appear.
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(CurSentTest, MeaningsGoInAsUnitsOrAsPlainText) {
  Ed().SetText(L"x");
  Ed().SetSel(1, 1);
  // The number passed in becomes the middle field of the unit, with the source word in its head:
  // 5, pump and 泵 give {\pump|5|泵/}. The caret ends behind the closing mark, ready for the next
  // word.
  view_.InsertMeaning(5, L"pump", L"泵", L"n");
  EXPECT_EQ(Shown(Ed()), L"x~{\\pump|5|泵/}~");
  EXPECT_EQ(Ed().GetSel().start, Ed().TextLength());
  EXPECT_TRUE(FormatAt(L"{\\").Is(cf::Hidden));
  EXPECT_FALSE(FormatAt(L"泵").Is(cf::Hidden));
  EXPECT_EQ(FormatAt(L"~").height, editor::kBoundaryMarkTwips);

  // A verb is no unit; a caret inside a unit takes the meaning as plain text.
  view_.InsertMeaning(6, L"starts", L"启动", L"v");
  EXPECT_EQ(Shown(Ed()), L"x~{\\pump|5|泵/}~启动");
  // The position is looked up anew because the marks and the hidden head shift the text. The caret
  // lands just before 泵 within the unit's target, so 水 joins it as 水泵; a nested unit would break
  // the outer one's markup.
  const Pos inside = static_cast<Pos>(Shown(Ed()).find(L"泵"));
  Ed().SetSel(inside, inside);
  view_.InsertMeaning(7, L"water", L"水", L"n");
  EXPECT_EQ(Shown(Ed()), L"x~{\\pump|5|水泵/}~启动");
  EXPECT_EQ(view_.LastKey(), 0);
}

// A meaning clicked in goes in as one edit: one undo takes the unit, its marks and its blanks
// back; a selection over the whole target then deletes it whole, with either key.
TEST_F(CurSentTest, AClickedInUnitIsOneUndoAndASelectionOverEverythingDeletesIt) {
  struct Case {
    const char* name;
    std::wstring before;
    Pos caret;
    int key;  // 0: undo
    bool selectAll;  // else from the end back to the start
  };
  const Case cases[] = {
      {"undo in an empty target", L"", 0, 0, false},
      {"undo after a word", L"The", 3, 0, false},
      {"Delete over everything", L"", 0, vk::Delete, true},
      {"BackSpace over everything", L"The", 3, vk::Back, true},
      {"Delete over the text to its end", L"The", 3, vk::Delete, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ed().SetText(c.before);
    Ed().SetSel(c.caret, c.caret);
    view_.InsertMeaning(5, L"pump", L"泵", L"n");
    // Makes sure the unit really went in; otherwise undo or deletion could pass on a target that
    // never changed.
    ASSERT_NE(Shown(Ed()).find(L"{\\pump|5|泵/}"), std::wstring::npos) << platform::WideToUtf8(Shown(Ed()));
    if (c.key == 0) {
      ASSERT_TRUE(Ed().Undo());
      // The text must equal the starting one exactly, so a blank put in between "The" and the unit
      // has to go with the same single undo.
      EXPECT_EQ(Ed().Text(), c.before);
      continue;
    }
    if (c.selectAll) {
      Ed().SelectAll();
    } else {
      Ed().SetSel(Ed().TextLength(), 0);
      Ed().SetSel(0, Ed().TextLength());
    }
    // The key goes to the in-place editor here, not to the view, and true means the editor handled
    // it. The selection covers "The" as well as the unit, so nothing may remain.
    EXPECT_TRUE(editor_.OnKeyDown(c.key, {}));
    EXPECT_EQ(Ed().Text(), L"") << platform::WideToUtf8(Shown(Ed()));
  }
}

// Whatever goes into the target beside a unit's boundary mark (typed, a clicked meaning, a
// repaired hit's next text) takes the target's own look, never the small grey one of the mark;
// the view's font size is the whole target's size, the marks keeping theirs.
TEST_F(CurSentTest, TheTargetKeepsOneLookBesideItsUnitMarks) {
  const struct {
    const char* name;
    std::wstring result;                                  // the memory's repaired target
    // A function and not a number, because the end of the text is known only once SetTranslation
    // has added the marks around the unit.
    Pos (*caret)(const rt::Editor&);                      // where the translator goes on
    std::function<void(CCurSent&, rt::Editor&)> goOn;    // what comes in there
    std::wstring_view added;
  } cases[] = {
      {"typed after the last unit", L"启动{\\pump|=|泵/}", [](const rt::Editor& e) { return e.TextLength(); },
       [](CCurSent&, rt::Editor& e) { e.TypeText(L"了"); }, L"了"},
      {"typed before the first unit", L"{\\pump|=|泵/}启动", [](const rt::Editor&) { return Pos{0}; },
       [](CCurSent&, rt::Editor& e) { e.TypeText(L"水"); }, L"水"},
      {"a clicked meaning after the last unit", L"启动{\\pump|=|泵/}",
       [](const rt::Editor& e) { return e.TextLength(); },
       [](CCurSent& v, rt::Editor&) { v.InsertMeaning(6, L"starts", L"运转", L"v"); }, L"运转"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ed().SetText(L"");
    Ed().SetSel(0, 0);
    view_.SetTranslation(c.result, 1);
    ASSERT_NE(Shown(Ed()).find(L"~"), std::wstring::npos);
    const Pos caret = c.caret(Ed());
    Ed().SetSel(caret, caret);
    c.goOn(view_, Ed());
    ASSERT_NE(Shown(Ed()).find(c.added), std::wstring::npos) << platform::WideToUtf8(Shown(Ed()));
    // The target text inside the unit serves as the reference look. The added text touches a mark,
    // so a format taken over from its neighbour would show up as a different height or colour.
    const rt::CharFormat added = FormatAt(c.added), unit = FormatAt(L"泵");
    EXPECT_EQ(added.height, unit.height);
    EXPECT_EQ(added.color, unit.color);
    EXPECT_FALSE(added.Is(cf::Hidden));
    EXPECT_EQ(FormatAt(L"~").height, editor::kBoundaryMarkTwips);
  }

  // A target loaded in one size and part of it in another: the view's size makes it one.
  Ed().SetText(L"");
  view_.SetTranslation(L"{\\pump|=|泵/}启动", 1);
  const Pos start = static_cast<Pos>(Shown(Ed()).find(L"启"));
  rt::CharFormat small;
  // The mask limits the change to the size, so the colour and the hidden state of that character
  // stay as they are. Height is in twips, 20 to the point: 200 is 10 points.
  small.mask = cf::Size;
  small.height = 200;
  Ed().SetSel(start, start + 1);
  Ed().SetCharFormat(small);
  // The selection is collapsed at the end first, so the new size must reach the whole target and
  // not just selected text. 14 points are 14 * 20 = 280 twips.
  Ed().SetSel(Ed().TextLength(), Ed().TextLength());
  view_.SetFontSize(14);
  for (std::wstring_view text : {L"泵", L"启", L"动"}) EXPECT_EQ(FormatAt(text).height, 280);
  EXPECT_EQ(FormatAt(L"~").height, editor::kBoundaryMarkTwips);
}

TEST_F(CurSentTest, ViewSmartDeleteStepsOverMarksAndEmptiesEverythingWithoutUndo) {
  LoadTarget(Ed(), L"~{\\pump|=|泵/}~ ok");
  Ed().SetSel(0, 0);
  // Delete in front of a mark moves the caret past it, from 0 to 1, and removes nothing.
  EXPECT_TRUE(view_.OnKeyDown(vk::Delete, {}));
  EXPECT_EQ(Ed().GetSel().start, 1);
  // The closing mark is at 13 and the blank at 14, so BackSpace from 14 steps back to 13; the text
  // is checked afterwards to be unchanged.
  const Pos afterMark = static_cast<Pos>(Shown(Ed()).find(L" ok"));
  Ed().SetSel(afterMark, afterMark);
  EXPECT_TRUE(view_.OnKeyDown(vk::Back, {}));
  EXPECT_EQ(Ed().GetSel().start, afterMark - 1);
  EXPECT_EQ(Shown(Ed()), L"~{\\pump|=|泵/}~ ok");

  Ed().SelectAll();
  EXPECT_TRUE(view_.OnKeyDown(vk::Back, {}));
  EXPECT_EQ(Ed().Text(), L"");
  // Emptying the whole target through the view also drops the undo history, so Undo has nothing to
  // bring back and returns false.
  EXPECT_FALSE(Ed().Undo());
  EXPECT_EQ(Ed().Text(), L"");

  common::TheSettings().tmPlusPlus.Set(false);
  // With VU++ off the view does not claim the key: false leaves it to the normal handling.
  EXPECT_FALSE(view_.OnKeyDown(vk::Back, {}));
}

TEST_F(CurSentTest, PasteIntoAUnitTakesOnlyTheTargetsAsUnicodeText) {
  LoadTarget(Ed(), L"~{\\b|=|乙丙/}~");
  const Pos between = static_cast<Pos>(Shown(Ed()).find(L"丙"));
  Ed().SetSel(between, between);
  // The clipboard holds a complete unit with its marks. Pasted between 乙 and 丙 it must shrink to
  // its target 甲Ω€, since a unit within a unit would break the outer markup; Ω and € check that
  // the text travels as Unicode.
  ASSERT_TRUE(platform::CopyTextToClipboard(L"\a{\\a|=|甲Ω€/}\a"));
  view_.OnEditPaste();
  EXPECT_EQ(Shown(Ed()), L"~{\\b|=|乙甲Ω€丙/}~");

  // Outside units the control's own paste runs, markup and all.
  Ed().SetText(L"x");
  Ed().SetSel(1, 1);
  view_.OnEditPaste();
  // The clipboard still holds the same text as before; its \a characters are the boundary marks,
  // which Shown writes as "~".
  EXPECT_EQ(Shown(Ed()), L"x~{\\a|=|甲Ω€/}~");
}

TEST_F(CurSentTest, CopyOfHalfAUnitIsRefused) {
  LoadTarget(Ed(), L"ab ~{\\pump|=|泵/}~");
  // Puts a known text on the clipboard first, so the check at the end can tell a refused copy from
  // one that replaced or cleared it.
  ASSERT_TRUE(platform::CopyTextToClipboard(L"before"));
  // The selection ends inside the hidden head, between "pu" and "mp", so a copy would carry the
  // start of a unit without its end.
  Ed().SetSel(0, static_cast<Pos>(Shown(Ed()).find(L"mp|")));
  view_.OnEditCopy();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{std::wstring(editor::kBrokenUnitMessage)});
  platform::Clipboard& clipboard = platform::GetClipboard();
  ASSERT_TRUE(clipboard.Open());
  EXPECT_EQ(clipboard.GetText().value_or(L""), L"before");
  clipboard.Close();
}

// ---------------------------------------------------------------- format commands

rt::CharFormat Colour(rt::ColorRef c) {
  rt::CharFormat f = rt::DefaultCharFormat();
  // The automatic-colour effect has to be cleared, because while it is set the colour field does
  // not count.
  f.effects &= ~cf::AutoColor;
  f.color = c;
  return f;
}

// "ab" in the given formats, both selected.
void LoadTwo(rt::Editor& ed, const rt::CharFormat& first, const rt::CharFormat& second) {
  // Two runs of one character each, so a command can be checked on mixed formats. A failed ASSERT
  // only leaves this helper; the calling test goes on.
  rt::Document doc;
  doc.AppendText(L"a", first);
  doc.AppendText(L"b", second);
  ASSERT_TRUE(ed.SetContent(doc));
  ed.SetSel(0, 2);
}

TEST_F(CurSentTest, FormatTogglesOfTheTargetEditors) {
  rt::CharFormat bold = rt::DefaultCharFormat();
  bold.effects |= cf::Bold;
  const rt::CharFormat plain = rt::DefaultCharFormat();
  const rt::CharFormat red = Colour(editor::kProofRed);
  const rt::CharFormat blue = Colour(rt::Rgb(0, 0, 255));
  rt::CharFormat super = rt::DefaultCharFormat();
  super.effects |= cf::Superscript;
  rt::CharFormat sub = rt::DefaultCharFormat();
  sub.effects |= cf::Subscript;
  // holds gets the formats of "a" and "b" after the command, collapsed says whether the selection
  // is gone, and flag points to the toggle that must then equal flagAfter. The flag does not
  // always mirror the text: red on red turns to automatic colour, yet its flag is 1.
  const struct {
    const char* name;
    rt::CharFormat first, second;
    int command;
    std::function<bool(const rt::CharFormat&, const rt::CharFormat&)> holds;
    bool collapsed;
    int editor::FormatToggles::*flag;
    int flagAfter;
  } cases[] = {
      {"bold on mixed bold changes nothing", bold, plain, common::cmd::ID_CHAR_BOLD,
       [](auto& a, auto& b) { return a.Is(cf::Bold) && !b.Is(cf::Bold); }, false,
       &editor::FormatToggles::bold, 1},
      {"red on red", red, red, common::cmd::ID_CHAR_COLOR,
       [](auto& a, auto& b) { return a.Is(cf::AutoColor) && b.Is(cf::AutoColor); }, true,
       &editor::FormatToggles::red, 1},
      {"red on blue", blue, blue, common::cmd::ID_CHAR_COLOR,
       [](auto& a, auto&) { return a.Is(cf::AutoColor); }, true, &editor::FormatToggles::red, 1},
      {"red on automatic", plain, plain, common::cmd::ID_CHAR_COLOR,
       [](auto& a, auto&) { return !a.Is(cf::AutoColor) && a.color == editor::kProofRed; }, true,
       &editor::FormatToggles::red, 1},
      {"strike on plain is struck red", plain, plain, common::cmd::ID_CHAR_STRIKEOUT,
       [](auto& a, auto&) {
         return a.Is(cf::Strikeout) && a.color == editor::kProofRed && !a.Is(cf::AutoColor);
       },
       false, &editor::FormatToggles::strikeout, 0},
      {"subscript on superscript", super, super, common::cmd::ID_CHAR_SUBSCRIPT,
       [](auto& a, auto&) { return a.Is(cf::Subscript) && !a.Is(cf::Superscript); }, false,
       &editor::FormatToggles::subscript, 1},
      {"subscript again clears both", sub, sub, common::cmd::ID_CHAR_SUBSCRIPT,
       [](auto& a, auto&) { return !a.Is(cf::Subscript) && !a.Is(cf::Superscript); }, false,
       &editor::FormatToggles::subscript, 1},
      {"highlight", plain, plain, common::cmd::ID_CHAR_HIGHLIGHT,
       [](auto& a, auto&) {
         return !a.Is(cf::AutoBackColor) && a.backColor == rt::Rgb(255, 255, 0);
       },
       true, &editor::FormatToggles::highlight, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The toggles are shared between editors, so one case's flag would carry over into the next
    // without this reset.
    editor::SharedFormatToggles() = {};
    LoadTwo(Ed(), c.first, c.second);
    ASSERT_TRUE(view_.OnCommand(c.command));
    EXPECT_TRUE(c.holds(Ed().Doc().FormatAt(0), Ed().Doc().FormatAt(1)));
    EXPECT_EQ(Ed().GetSel().Empty(), c.collapsed);
    EXPECT_EQ(editor::SharedFormatToggles().*c.flag, c.flagAfter);
    app::CommandState state;
    view_.OnUpdateCommand(c.command, state);
    // The command's checked state follows the shared flag, not the format at the caret: bold on
    // mixed text changes nothing but still shows as checked.
    EXPECT_EQ(state.checked, c.flagAfter == 1);
  }
  // Strike-through again on the struck red text gives plain text of automatic colour.
  LoadTwo(Ed(), plain, plain);
  view_.OnCommand(common::cmd::ID_CHAR_STRIKEOUT);
  // No new selection is needed in between: strike-through in this view keeps the selection, so the
  // second command reaches the same two characters.
  view_.OnCommand(common::cmd::ID_CHAR_STRIKEOUT);
  EXPECT_FALSE(Ed().Doc().FormatAt(0).Is(cf::Strikeout));
  EXPECT_TRUE(Ed().Doc().FormatAt(0).Is(cf::AutoColor));
}

TEST_F(CurSentTest, FontSizeFourteenThroughEachBox) {
  view_.InitialUpdate();
  // The first update writes the default size of 12 to the settings file and into the toolbar box.
  EXPECT_EQ(platform::ReadProfileString(L"CURSNET", L"FontSize", L"", 20, common::ConfigFilePath()), L"12");
  EXPECT_EQ(client_.boxes[common::cmd::ID_COMBO_FONTSIZE_DEFAULT1], L"12");

  Ed().SetText(L"泵启动");
  Ed().SetSel(0, 3);
  // Under ribbon style 11 this box holds points: 14 gives 280 twips on the selected text. The
  // saved size stays at 12, so the choice applies to the selection alone.
  client_.boxes[common::cmd::ID_COMBO_FONTSIZE] = L"14";
  view_.OnCommand(common::cmd::ID_COMBO_FONTSIZE);
  EXPECT_EQ(Ed().Doc().FormatAt(0).height, 280);
  EXPECT_EQ(platform::ReadProfileString(L"CURSNET", L"FontSize", L"", 20, common::ConfigFilePath()), L"12");

  common::TheSettings().ribbonStyle = L"0";
  Ed().SetText(L"泵启动");
  Ed().SetSel(0, 3);
  // Under style 0 the classic box holds twips, so 280 means 14 points. Here the choice becomes the
  // view's own size and is saved as 14.
  client_.boxes[common::cmd::ID_COMBO_FONTSIZE_CLASSIC] = L"280";
  view_.OnCommand(common::cmd::ID_COMBO_FONTSIZE_CLASSIC);
  EXPECT_EQ(Ed().Doc().FormatAt(0).height, 280);
  EXPECT_EQ(view_.FontSize(), 14);
  EXPECT_EQ(platform::ReadProfileString(L"CURSNET", L"FontSize", L"", 20, common::ConfigFilePath()), L"14");
}

TEST(MainViewFormat, StrikeUnderlineAndCentre) {
  // This test has no fixture to prepare the globals, so it sets the one it depends on itself; its
  // toggles are a local object, apart from the shared ones.
  common::TheSettings().proofMark.Set(false);
  rt::COleRichEditCtrl ed;
  editor::FormatToggles flags;
  const rt::CharFormat plain = rt::DefaultCharFormat();
  const rt::CharFormat red = Colour(editor::kProofRed);

  LoadTwo(ed, plain, plain);
  editor::ToggleMainViewFormat(ed, common::cmd::ID_CHAR_STRIKEOUT, flags);
  EXPECT_TRUE(ed.Doc().FormatAt(0).Is(cf::Strikeout));
  EXPECT_EQ(ed.Doc().FormatAt(0).color, rt::Rgb(200, 0, 0));
  EXPECT_TRUE(ed.GetSel().Empty());
  // Strike-through in the main view collapses the selection, so the text must be selected again
  // before the second command can act on it.
  ed.SetSel(0, 2);
  editor::ToggleMainViewFormat(ed, common::cmd::ID_CHAR_STRIKEOUT, flags);
  EXPECT_FALSE(ed.Doc().FormatAt(0).Is(cf::Strikeout));
  EXPECT_TRUE(ed.Doc().FormatAt(0).Is(cf::AutoColor));

  // Text that is already proof red keeps its colour both when struck and when the strike is taken
  // off; plain text, by contrast, turned red and went back to automatic.
  LoadTwo(ed, red, red);
  editor::ToggleMainViewFormat(ed, common::cmd::ID_CHAR_STRIKEOUT, flags);
  EXPECT_EQ(ed.Doc().FormatAt(0).color, editor::kProofRed);
  ed.SetSel(0, 2);
  editor::ToggleMainViewFormat(ed, common::cmd::ID_CHAR_STRIKEOUT, flags);
  EXPECT_FALSE(ed.Doc().FormatAt(0).Is(cf::Strikeout));
  EXPECT_EQ(ed.Doc().FormatAt(0).color, editor::kProofRed);
  EXPECT_EQ(flags.strikeout, 0);

  LoadTwo(ed, plain, plain);
  editor::ToggleMainViewFormat(ed, common::cmd::ID_CHAR_UNDERLINE, flags);
  EXPECT_TRUE(ed.Doc().FormatAt(0).Is(cf::Underline));
  EXPECT_TRUE(ed.Doc().FormatAt(0).Is(cf::Link));
  // Underline sets the link effect too, but the second command removes only the underline: the
  // link effect stays on the text.
  editor::ToggleMainViewFormat(ed, common::cmd::ID_CHAR_UNDERLINE, flags);
  EXPECT_FALSE(ed.Doc().FormatAt(0).Is(cf::Underline));
  EXPECT_TRUE(ed.Doc().FormatAt(0).Is(cf::Link));
  EXPECT_EQ(flags.underline, 0);

  editor::ToggleMainViewFormat(ed, common::cmd::ID_PARA_CENTER, flags);
  EXPECT_EQ(flags.centred, 1);
  // The second command clears the flag while the paragraph remains centred, so the flag alone does
  // not tell the alignment.
  editor::ToggleMainViewFormat(ed, common::cmd::ID_PARA_CENTER, flags);
  EXPECT_EQ(ed.GetParaFormat().alignment, rt::Align::Center);
  EXPECT_EQ(flags.centred, 0);
  editor::ToggleMainViewFormat(ed, common::cmd::ID_PARA_RIGHT, flags);
  EXPECT_EQ(flags.right, 1);
  EXPECT_EQ(flags.left + flags.centred, 0);
}

}  // namespace
