// Find, replace and mark over the main bilingual view, without the dialog's window: the
// directions and the round to the start, the histories, replace all's count, the markup guard,
// marking, and the table settings' buttons.
#include "common/AppSettings.h"
#include "editor/RichTextReplace.h"

#include <gtest/gtest.h>

#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "editor/AutoReplaceTans.h"
#include "editor/VelumirView.h"
#include "platform/RecordingUi.h"
#include "richtext/OleRichEditCtrl.h"

namespace {

using editor::FindDirection;
using editor::RichTextReplace;
using rt::Pos;
namespace cf = rt::cf;
namespace findmsg = editor::findmsg;

// Per character: '.' plain, 'P' protected markup, 'H' hidden, 'M' marked, 'B' another background.
rt::CharFormat FormatOf(char code) {
  rt::CharFormat f = rt::DefaultCharFormat();
  // A background colour counts only while the automatic background is off, so 'M' and 'B' clear
  // that effect as well as setting the colour.
  switch (code) {
    case 'P': f.effects |= cf::Protected; break;
    case 'H': f.effects |= cf::Hidden; break;
    case 'M': f.effects &= ~cf::AutoBackColor; f.backColor = editor::kMarkColor; break;
    case 'B': f.effects &= ~cf::AutoBackColor; f.backColor = rt::Rgb(255, 255, 0); break;
    default: break;
  }
  return f;
}

char CodeOf(const rt::CharFormat& f) {
  // The background is tested before protection and hiding, so a protected character that got
  // marked would show as 'M'. The tests that expect 'P' to stay after marking rely on this order.
  if (!f.Is(cf::AutoBackColor)) return f.backColor == editor::kMarkColor ? 'M' : 'B';
  if (f.Is(cf::Protected)) return 'P';
  if (f.Is(cf::Hidden)) return 'H';
  return '.';
}

// The document globals, the proofreading switch and the find history outlive a test, so the
// fixture resets them both before and after. A test that stops halfway therefore leaves nothing
// behind for the next one.
class FindReplaceTest : public ::testing::Test {
 protected:
  FindReplaceTest() {
    doc::ResetDocumentGlobals();
    common::TheSettings().proofMark.Set(false);
    editor::ForgetFindHistory();
  }
  ~FindReplaceTest() override {
    common::TheSettings().proofMark.Set(false);
    editor::ForgetFindHistory();
    doc::ResetDocumentGlobals();
  }

  // Appends one character at a time, so each can have its own format. Codes may be shorter than
  // the text and the rest is plain: "abxycd xy" with "..HH" hides only positions 2 and 3.
  void Load(std::wstring_view text, std::string_view codes = {}) {
    rt::Document doc;
    for (std::size_t i = 0; i < text.size(); ++i)
      doc.AppendText(text.substr(i, 1), FormatOf(i < codes.size() ? codes[i] : '.'));
    // Stays in force until Load returns, so that it covers the whole replacement of the content,
    // including protected markup left by the case before.
    rt::ProtectMarkupOff unprotected;
    // A failed ASSERT leaves Load but not the calling test, which would then go on with the old
    // content.
    ASSERT_TRUE(editor.SetContent(doc));
  }
  // Gives one letter per position in the alphabet Load takes, so the result can be compared with a
  // codes string directly.
  std::string Codes() const {
    std::string out;
    for (Pos p = 0; p < editor.TextLength(); ++p) out += CodeOf(editor.Doc().FormatAt(p));
    return out;
  }
  // The dialog opened with this selection, then the fields set.
  void Open(Pos start, Pos end, std::wstring find, FindDirection direction,
            std::wstring replace = {}) {
    // The selection comes before Open because Open reads it: it becomes the remembered start and,
    // when not empty, the find text.
    editor.SetSel(start, end);
    dialog.Open();
    // Set after Open, which fills both fields itself from the selection or the histories and would
    // overwrite earlier values.
    dialog.findText = std::move(find);
    dialog.replaceText = std::move(replace);
    // "All" goes through the dialog's own handler, while the other directions are written straight
    // into the field.
    if (direction == FindDirection::All) {
      dialog.OnAllDirection();
    } else {
      dialog.direction = direction;
    }
  }
  rt::Range Sel() const { return editor.GetSel(); }

  platform::ScopedRecordingUi ui;
  rt::seg::FixedSentenceSettings settings;
  // The declaration order matters: the view is built on the control and the settings, and the
  // dialog on the view. Members are built from top to bottom and destroyed in reverse, so nothing
  // refers to a member that is already gone.
  rt::COleRichEditCtrl editor;
  editor::CVelumirView view{editor, settings};
  RichTextReplace dialog{view};
};

// ---------------------------------------------------------------- find

struct FindCase {
  const char* name;
  std::wstring text;
  std::string codes;
  Pos selStart, selEnd;
  std::wstring find;
  FindDirection direction;
  bool wholeWord, matchCase;
  Pos hitStart, hitEnd;  // -1: not found, the selection stays
  std::wstring message;
};

TEST_F(FindReplaceTest, FindNextByDirectionCaseAndWholeWord) {
  // Positions count from 0. In "concat cat" the first "cat" at 3 follows a letter, so whole word
  // passes on to 7. In the segment text "<0}" stands at 10, and the similar "<}0" at 4 does not
  // match.
  const FindCase cases[] = {
      {"case off takes another case", L"Abc abc", "", 0, 0, L"abc", FindDirection::Down, false,
       false, 0, 3, L""},
      {"match case passes it over", L"Abc abc", "", 0, 0, L"abc", FindDirection::Down, false,
       true, 4, 7, L""},
      {"down starts at the selection's end", L"ab ab ab", "", 0, 2, L"ab", FindDirection::Down,
       false, false, 3, 5, L""},
      {"whole word skips a word's inside", L"concat cat", "", 0, 0, L"cat", FindDirection::Down,
       true, false, 7, 10, L""},
      {"without whole word the inside counts", L"concat cat", "", 0, 0, L"cat",
       FindDirection::Down, false, false, 3, 6, L""},
      {"up finds the one before the selection", L"ab ab ab", "", 6, 8, L"ab", FindDirection::Up,
       false, false, 3, 5, L""},
      {"up at the start finds nothing", L"ab ab", "", 0, 2, L"ab", FindDirection::Up, false,
       false, -1, -1, std::wstring(findmsg::kNotFound)},
      {"down past the last finds nothing", L"ab ab", "", 3, 5, L"ab", FindDirection::Down, false,
       false, -1, -1, std::wstring(findmsg::kNotFound)},
      {"the segment markup is text like any other", L"{0>a<}0{>b<0}", "PPP.PPPPP.PPP", 0, 0,
       L"<0}", FindDirection::Down, false, false, 10, 13, L""},
      {"all from the start searches to the end only", L"ab", "", 0, 0, L"x", FindDirection::All,
       false, false, -1, -1, std::wstring(findmsg::kDocumentSearched)},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text, c.codes);
    // Cleared per case, so the message checked at the end is this search's own. A hit expects the
    // empty text, and a message shown after a successful find would fail the case.
    ui.Clear();
    Open(c.selStart, c.selEnd, c.find, c.direction);
    dialog.wholeWord = c.wholeWord;
    dialog.matchCase = c.matchCase;
    const bool found = dialog.OnFindNext();
    EXPECT_EQ(found, c.hitStart >= 0);
    if (c.hitStart >= 0) {
      EXPECT_EQ(Sel(), (rt::Range{c.hitStart, c.hitEnd}));
    } else {
      // A failed search must leave the selection where the user had it, not at the text's start or
      // end.
      EXPECT_EQ(Sel(), (rt::Range{c.selStart, c.selEnd}));
    }
    EXPECT_EQ(ui.LastText(), c.message);
  }
}

TEST_F(FindReplaceTest, AllRoundsTheEndAndStopsWhereTheDialogOpened) {
  Load(L"x1 x2 x3");
  Open(3, 3, L"x", FindDirection::All);
  ASSERT_EQ(dialog.RememberedStart(), 3);
  // The matches stand at 0, 3 and 6. The search starts at 3, takes 6, goes round to 0 and then
  // meets the remembered start again, which ends it with the one message.
  std::vector<Pos> hits;
  while (dialog.OnFindNext()) hits.push_back(Sel().start);
  EXPECT_EQ(hits, (std::vector<Pos>{3, 6, 0}));
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(findmsg::kDocumentSearched)});
  // The search that ends the round does not move the selection, so the last hit stays selected.
  EXPECT_EQ(Sel(), (rt::Range{0, 1}));
}

// A caret inside, at the start or at the end of a match: every match is found once, "全部"
// ending with the one the remembered start lies inside; up and down pass that one over.
struct RoundCase {
  const char* name;
  std::wstring text;
  Pos caret;
  std::wstring find;
  FindDirection direction;
  std::vector<Pos> hits;
  std::wstring_view message;
};

TEST_F(FindReplaceTest, EachMatchIsFoundOnceWhereverTheCaretStands) {
  // "the housing and housing": the matches begin at 4 and 16.
  const std::wstring two = L"the housing and housing";
  // With the caret at 7, inside the match at 4 to 11, the search first takes 16, goes round and
  // ends with 4. In "aaa" from 1 the hits are 1 and then 0, since the match at 0 to 2 holds the
  // start 1.
  const RoundCase cases[] = {
      {"the only match holds the caret", L"a housing", 5, L"housing", FindDirection::All, {2},
       findmsg::kDocumentSearched},
      {"inside the first", two, 7, L"housing", FindDirection::All, {16, 4},
       findmsg::kDocumentSearched},
      {"inside the last", two, 19, L"housing", FindDirection::All, {4, 16},
       findmsg::kDocumentSearched},
      {"one character into a match", two, 5, L"housing", FindDirection::All, {16, 4},
       findmsg::kDocumentSearched},
      {"one character before a match's end", two, 10, L"housing", FindDirection::All, {16, 4},
       findmsg::kDocumentSearched},
      {"at a match's start", two, 4, L"housing", FindDirection::All, {4, 16},
       findmsg::kDocumentSearched},
      {"at a match's end", two, 11, L"housing", FindDirection::All, {16, 4},
       findmsg::kDocumentSearched},
      {"at the text's end, after the last match", two, 23, L"housing", FindDirection::All,
       {4, 16}, findmsg::kDocumentSearched},
      {"before the matches", two, 2, L"housing", FindDirection::All, {4, 16},
       findmsg::kDocumentSearched},
      {"overlapping matches", L"aaa", 1, L"aa", FindDirection::All, {1, 0},
       findmsg::kDocumentSearched},
      {"down from inside goes to the next", two, 7, L"housing", FindDirection::Down, {16},
       findmsg::kNotFound},
      {"up from inside goes to the one before", two, 19, L"housing", FindDirection::Up, {4},
       findmsg::kNotFound},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text);
    ui.Clear();
    Open(c.caret, c.caret, c.find, c.direction);
    // The bound below allows three calls more than the expected hits. One of them is the call that
    // fails and ends the loop; the others let a repeated hit show up in the comparison.
    std::vector<Pos> hits;
    // Bounded: a search that goes round for ever shows as extra hits.
    for (std::size_t i = 0; i <= c.hits.size() + 2 && dialog.OnFindNext(); ++i)
      hits.push_back(Sel().start);
    EXPECT_EQ(hits, c.hits);
    // Exactly one message is expected, the one from the failing call, so a hit that showed a
    // message would fail here too.
    EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(c.message)});
  }
}

struct RoundEditCase {
  const char* name;
  std::wstring text;
  Pos caret;
  std::wstring replace;
  int proofreading;
  std::wstring after;
  int count;
};

TEST_F(FindReplaceTest, ReplaceAllAndMarkAllTakeTheMatchTheCaretStandsIn) {
  const std::wstring two = L"the housing and housing";
  // With the caret at 19 the match at 4 is taken first. "big housing" is four characters longer
  // than "housing", so the second match moves from 16 to 20 and the remembered start has to move
  // with it, or the round would end at the wrong place. The count of 2 shows that neither
  // replacement was taken again.
  const RoundEditCase cases[] = {
      {"the only match", L"a housing", 5, L"case", 0, L"a case", 1},
      {"inside the first", two, 7, L"case", 0, L"the case and case", 2},
      {"inside the last", two, 19, L"case", 0, L"the case and case", 2},
      {"at a match's end", two, 11, L"case", 0, L"the case and case", 2},
      {"at a match's start", two, 4, L"case", 0, L"the case and case", 2},
      {"the replacement holds the find text, caret inside the first", two, 7, L"big housing", 0,
       L"the big housing and big housing", 2},
      // The match before the caret's grows the text in front of the remembered start.
      {"the replacement holds the find text, caret inside the last", two, 19, L"big housing", 0,
       L"the big housing and big housing", 2},
      {"the replacement holds the find text, caret at a match's end", two, 11, L"housings", 0,
       L"the housings and housings", 2},
      {"the replacement holds the find text, caret at a match's start", two, 4, L"housings",
       0, L"the housings and housings", 2},
      {"a shorter replacement before the start", two, 19, L"h", 0, L"the h and h", 2},
      {"proofreading keeps the struck text", L"a housing", 5, L"case", 1, L"a housingcase", 1},
  };
  for (const RoundEditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text);
    common::TheSettings().proofMark.Set(c.proofreading != 0);
    ui.Clear();
    Open(c.caret, c.caret, L"housing", FindDirection::All, c.replace);
    EXPECT_EQ(dialog.OnReplaceAll(), c.count);
    EXPECT_EQ(editor.Text(), c.after);
    EXPECT_EQ(ui.LastText(), L"已替换" + std::to_wstring(c.count) + L"个匹配项");
    // Put back before the marking half, so that marking runs without proofreading.
    common::TheSettings().proofMark.Set(false);

    if (c.proofreading != 0) continue;
    // The replacement changed the text, so marking starts from a fresh copy of it.
    Load(c.text);
    ui.Clear();
    Open(c.caret, c.caret, L"housing", FindDirection::All);
    EXPECT_EQ(dialog.OnMarkAll(), c.count);
    // The expected marks are worked out from the text itself: seven letters, the length of
    // "housing", at every place where it occurs.
    std::string marked(c.text.size(), '.');
    for (std::size_t at = c.text.find(L"housing"); at != std::wstring::npos;
         at = c.text.find(L"housing", at + 1))
      marked.replace(at, 7, "MMMMMMM");
    EXPECT_EQ(Codes(), marked);
    EXPECT_EQ(ui.LastText(), L"查找标记匹配字符串共 " + std::to_wstring(c.count) + L"个");
  }
}

TEST_F(FindReplaceTest, AHitInHiddenTextIsFoundOnceAndTheSearchGoesOn) {
  // The hidden "xy" cannot be selected: the caret stands at its start.
  Load(L"abxycd xy", "..HH");
  Open(0, 0, L"xy", FindDirection::Down);
  ASSERT_TRUE(dialog.OnFindNext());
  EXPECT_EQ(Sel(), (rt::Range{2, 2}));
  // The caret is still at 2, where the hidden match begins. A search that simply started from the
  // selection would find the same match for ever, so the dialog has to get past it by other means.
  ASSERT_TRUE(dialog.OnFindNext());
  EXPECT_EQ(Sel(), (rt::Range{7, 9}));
  EXPECT_FALSE(dialog.OnFindNext());
  // Mark all ends too, marking only what could be selected.
  ui.Clear();
  Open(0, 0, L"xy", FindDirection::Down);
  // The count is of matches found, not of characters marked: the hidden one counts as well,
  // although its format stays as it was.
  EXPECT_EQ(dialog.OnMarkAll(), 2);
  EXPECT_EQ(Codes(), "..HH...MM");
}

TEST_F(FindReplaceTest, AnEmptyFindTextIsAskedFor) {
  Load(L"abc");
  struct Step {
    const char* name;
    void (*run)(RichTextReplace&);
    std::wstring_view message;
  };
  // Find next asks with a message of its own and the other four share one. The lambdas capture
  // nothing, which lets them convert to the plain function pointer in Step.
  const Step steps[] = {
      {"find next", [](RichTextReplace& d) { d.OnFindNext(); }, findmsg::kEnterFindOrReplace},
      {"replace", [](RichTextReplace& d) { d.OnReplace(); }, findmsg::kEnterFind},
      {"replace all", [](RichTextReplace& d) { d.OnReplaceAll(); }, findmsg::kEnterFind},
      {"mark", [](RichTextReplace& d) { d.OnMark(); }, findmsg::kEnterFind},
      {"mark all", [](RichTextReplace& d) { d.OnMarkAll(); }, findmsg::kEnterFind},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ui.Clear();
    // A replacement text is given although the find text is empty, so an unwanted replacement
    // would show in the editor's text.
    Open(0, 0, L"", FindDirection::Down, L"x");
    step.run(dialog);
    // A single message means that replace all and mark all stop at the question and do not go on
    // to report a count of 0.
    EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(step.message)});
    EXPECT_EQ(editor.Text(), L"abc");
  }
}

// ---------------------------------------------------------------- replace

struct ReplaceAllCase {
  const char* name;
  std::wstring text;
  std::string codes;
  std::wstring find, replace;
  bool matchCase;
  int proofreading;
  std::wstring after;
  int count;
};

TEST_F(FindReplaceTest, ReplaceAllCountsWhatItReplacedAndLeavesTheMarkupAlone) {
  // With case off "abc Abc abc" has three matches, but the replacement needs the exact spelling,
  // so two are replaced and counted. In the segment text both "a" stand unprotected at 3 and 9;
  // "a<" also touches the protected "<" and is refused as a whole.
  const ReplaceAllCase cases[] = {
      {"another case is found, not replaced, not counted", L"abc Abc abc", "", L"abc", L"X",
       false, 0, L"X Abc X", 2},
      {"a replacement holding the find text ends", L"a a", "", L"a", L"aa", true, 0, L"aa aa",
       2},
      {"the texts of a pair are replaced", L"{0>a<}0{>a<0}", "PPP.PPPPP.PPP", L"a", L"bb", true,
       0, L"{0>bb<}0{>bb<0}", 2},
      {"the markup refuses: nothing changes, nothing counts", L"{0>a<}0{>a<0}",
       "PPP.PPPPP.PPP", L"<}", L"x", true, 0, L"{0>a<}0{>a<0}", 0},
      {"a match reaching into the markup is refused", L"{0>a<}0{>a<0}", "PPP.PPPPP.PPP",
       L"a<", L"x", true, 0, L"{0>a<}0{>a<0}", 0},
      {"proofreading strikes nothing the markup keeps", L"{0>a<}0{>a<0}", "PPP.PPPPP.PPP",
       L"<0}", L"x", true, 1, L"{0>a<}0{>a<0}", 0},
  };
  for (const ReplaceAllCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text, c.codes);
    // Kept to show that a refused replacement leaves the formats alone too, as far as CodeOf tells
    // them apart: background, protection and hiding.
    const std::string codesBefore = Codes();
    common::TheSettings().proofMark.Set(c.proofreading != 0);
    ui.Clear();
    Open(0, 0, c.find, FindDirection::Down, c.replace);
    dialog.matchCase = c.matchCase;
    EXPECT_EQ(dialog.OnReplaceAll(), c.count);
    EXPECT_EQ(editor.Text(), c.after);
    if (c.count == 0) EXPECT_EQ(Codes(), codesBefore);
    const std::wstring countText = L"已替换" + std::to_wstring(c.count) + L"个匹配项";
    EXPECT_EQ(dialog.statusText, countText);
    // An ASSERT, because calling back() on an empty list is undefined and the lines below rely on
    // it.
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().text, countText);
    EXPECT_EQ(ui.shown.back().caption, findmsg::kCountCaption);
    EXPECT_EQ(ui.shown.back().icon, platform::Icon::Information);
    common::TheSettings().proofMark.Set(false);
  }
}

// In proofreading the replaced text stays, struck through as deleted: a second run, in any
// direction, finds none of it, and neither find, mark nor replace takes it.
TEST_F(FindReplaceTest, TextStruckThroughAsDeletedIsNeverFoundAgain) {
  struct Case {
    const char* name;
    FindDirection direction;
    Pos caret;
  };
  // Upwards starts at 11, the text's end, so that all three matches lie in the direction of the
  // search.
  const Case cases[] = {{"down", FindDirection::Down, 0},
                        {"up", FindDirection::Up, 11},
                        {"all from the middle", FindDirection::All, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(L"abc abc abc");
    common::TheSettings().proofMark.Set(true);
    Open(c.caret, c.caret, L"abc", c.direction, L"xyz");
    dialog.matchCase = true;
    ASSERT_EQ(dialog.OnReplaceAll(), 3);
    // The text after the first run is the yardstick: each later run must count 0 and leave exactly
    // this.
    const std::wstring once = editor.Text();
    EXPECT_EQ(once, L"abcxyz abcxyz abcxyz");
    for (int run = 0; run < 2; ++run) {
      Open(c.caret, c.caret, L"abc", c.direction, L"xyz");
      dialog.matchCase = true;
      EXPECT_EQ(dialog.OnReplaceAll(), 0) << run;
      EXPECT_EQ(dialog.statusText, L"已替换0个匹配项");
      EXPECT_EQ(editor.Text(), once);
    }
    // Find and mark all pass the struck-through text over too; the new text is found.
    Open(0, 0, L"abc", FindDirection::Down);
    EXPECT_FALSE(dialog.OnFindNext());
    EXPECT_EQ(dialog.OnMarkAll(), 0);
    // "cx" would match at 2 to 4, the struck "c" and the new "x". One deleted character is enough
    // to rule a match out.
    Open(0, 0, L"cx", FindDirection::Down);
    EXPECT_FALSE(dialog.OnFindNext()) << "a match reaching into deleted text";
    Open(0, 0, L"xyz", FindDirection::Down);
    EXPECT_TRUE(dialog.OnFindNext());
    // The new text starts at 3, straight after the three struck letters that stay in the document.
    EXPECT_EQ(Sel(), (rt::Range{3, 6}));
    // Selected by hand, deleted text is not replaced either.
    Open(0, 3, L"abc", FindDirection::Down, L"xyz");
    // The selection fits the find text exactly, so it is the deletion alone that makes replace
    // refuse it.
    EXPECT_FALSE(dialog.OnReplace());
    EXPECT_EQ(editor.Text(), once);
    common::TheSettings().proofMark.Set(false);
  }
}

TEST_F(FindReplaceTest, ReplaceTakesOnlyAnExactSelectionThenFindsTheNext) {
  Load(L"Abc abc");
  // Case is off, so the search takes "Abc" as a match, while the replacement compares the exact
  // spelling.
  Open(0, 3, L"abc", FindDirection::Down, L"X");
  // "Abc" is selected but differs in case: it is only passed over.
  EXPECT_FALSE(dialog.OnReplace());
  EXPECT_EQ(editor.Text(), L"Abc abc");
  EXPECT_EQ(Sel(), (rt::Range{4, 7}));
  // The first call moved the selection to "abc" at 4, which fits exactly, so this second call
  // replaces it.
  EXPECT_TRUE(dialog.OnReplace());
  EXPECT_EQ(editor.Text(), L"Abc X");
}

TEST_F(FindReplaceTest, ReplaceAllUpwardsEndsWhenTheReplacementHoldsTheFindText) {
  Load(L"a a a");
  // Upwards from 5 the matches are taken at 4, 2 and 0. After each replacement the search has to
  // go on before the inserted "aa", or it would find its own letters again.
  Open(5, 5, L"a", FindDirection::Up, L"aa");
  dialog.matchCase = true;
  EXPECT_EQ(dialog.OnReplaceAll(), 3);
  EXPECT_EQ(editor.Text(), L"aa aa aa");
}

// ---------------------------------------------------------------- histories

TEST_F(FindReplaceTest, HistoriesCompareWholeEntriesNewestFirst) {
  struct Case {
    const char* name;
    std::vector<std::wstring> searched;
    std::vector<std::wstring> history;
  };
  const Case cases[] = {
      {"a part of an entry is an entry of its own", {L"abc", L"b"}, {L"b", L"abc"}},
      {"the start of the newest is no repeat", {L"abc", L"a"}, {L"a", L"abc"}},
      {"a repeat moves to the front, once", {L"a", L"b", L"a"}, {L"a", L"b"}},
      {"the newest again changes nothing", {L"a", L"b", L"b"}, {L"b", L"a"}},
      {"a bar is a character like any other", {L"a|b", L"a"}, {L"a", L"a|b"}},
      {"an empty text is not remembered", {L"a", L""}, {L"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> history;
    // Entries are compared as a whole: "a" after "abc" is a new entry, while "a", "b", "a" moves
    // the older "a" to the front and leaves two entries.
    for (const std::wstring& text : c.searched) editor::RememberInHistory(history, text);
    EXPECT_EQ(history, c.history);
  }
}

TEST_F(FindReplaceTest, TheDialogRemembersWhatWasSearchedAndReplaced) {
  Load(L"abc b abc");
  Open(0, 0, L"abc", FindDirection::Down, L"X");
  dialog.OnFindNext();
  // Changed between the two calls, so the find history gets one text from the find and one from
  // the replace. The replacement stayed "X" throughout and is listed once.
  dialog.findText = L"b";
  dialog.OnReplace();
  EXPECT_EQ(editor::FindHistory(), (std::vector<std::wstring>{L"b", L"abc"}));
  EXPECT_EQ(editor::ReplaceHistory(), std::vector<std::wstring>{L"X"});
  // Opened again without a selection: the newest texts; with one: the selected text.
  RichTextReplace again(view);
  editor.SetSel(3, 3);
  again.Open();
  EXPECT_EQ(again.findText, L"b");
  EXPECT_EQ(again.replaceText, L"X");
  editor.SetSel(0, 3);
  again.Open();
  EXPECT_EQ(again.findText, editor.TextRange(0, 3));
  EXPECT_EQ(again.RememberedStart(), 0);
  EXPECT_EQ(again.direction, FindDirection::All);
}

// ---------------------------------------------------------------- marks

TEST_F(FindReplaceTest, MarkAllMarksEveryMatchAndKeepsAnotherBackground) {
  Load(L"ab Ab ab ab", "......BB");
  // The matches stand at 0, 3, 6 and 9. Downwards from 1 the first is out of reach, so three are
  // counted; the one at 6 is among them although its own background stays.
  Open(1, 1, L"ab", FindDirection::Down);
  EXPECT_EQ(dialog.OnMarkAll(), 3);
  // Case off: "Ab" is marked too; the yellow one stays yellow.
  EXPECT_EQ(Codes(), "...MM.BB.MM");
  // Marking selects the matches on its way, so the selection from before has to be put back at the
  // end.
  EXPECT_EQ(Sel(), (rt::Range{1, 1}));
  EXPECT_EQ(dialog.statusText, L"查找标记匹配字符串共 3个");
  EXPECT_EQ(ui.shown.back().caption, findmsg::kCountCaption);
  ui.Clear();
  Open(0, 0, L"zz", FindDirection::Down);
  EXPECT_EQ(dialog.OnMarkAll(), 0);
  // Without a match two messages come, in this order: the search's own, then the count of 0.
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{std::wstring(findmsg::kNotFound),
                                                   L"查找标记匹配字符串共 0个"}));
}

TEST_F(FindReplaceTest, MarkAllAfterAFindMarksTheFoundMatchToo) {
  // Opened at the end: the find goes round to the first match, which mark all then takes.
  Load(L"sensor Sensor x");
  Open(15, 15, L"sensor", FindDirection::All);
  ASSERT_TRUE(dialog.OnFindNext());
  ASSERT_EQ(Sel(), (rt::Range{0, 6}));
  // The find has already used up the round's first match. Mark all must start a round of its own,
  // or it would count 1 and leave 0 to 6 unmarked.
  EXPECT_EQ(dialog.OnMarkAll(), 2);
  EXPECT_EQ(Codes(), "MMMMMM.MMMMMM..");
  EXPECT_EQ(Sel(), (rt::Range{0, 6}));
}

TEST_F(FindReplaceTest, MarkMarksTheSelectedMatchAndFindsTheNext) {
  Load(L"ab ab {0>", "......PPP");
  Open(0, 2, L"ab", FindDirection::Down);
  // Marks the selection because it is a match, then searches on, as replace does, so that pressing
  // the button again would take the next match.
  dialog.OnMark();
  EXPECT_EQ(Codes(), "MM....PPP");
  EXPECT_EQ(Sel(), (rt::Range{3, 5}));
  // The markup keeps its format.
  Open(0, 0, L"{0>", FindDirection::Down);
  // The markup is found and counted, yet its characters keep their codes. A mark would show as
  // 'M', since CodeOf looks at the background first.
  EXPECT_EQ(dialog.OnMarkAll(), 1);
  EXPECT_EQ(Codes(), "MM....PPP");
}

// ---------------------------------------------------------------- the table settings

TEST(TableSettingButtons, ChoicesToButtonsAndBack) {
  using editor::TableSettingButtons;
  struct Case {
    const char* name;
    int replace, save;
    TableSettingButtons shown;
  };
  // The first three buttons stand for the replace choices 0, 1 and 2, the last two for the save
  // choices 0 and 1. The defaults 0 and 1 therefore check the first and the last.
  const Case cases[] = {
      {"defaults: the hidden ask and yes", 0, 1, {true, false, false, false, true}},
      {"yes and no", 1, 0, {false, true, false, true, false}},
      {"no", 2, 1, {false, false, true, false, true}},
      {"unknown values check nothing", 3, 5, {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(editor::ButtonsForTableSettings(c.replace, c.save), c.shown);
    // Both start from the case's values, since the function changes them in place. With no button
    // checked 3 stays 3, while a save value of 5 turns into 0.
    int replace = c.replace, save = c.save;
    editor::ReadTableSettingButtons(c.shown, replace, save);
    // Unchanged buttons keep the replace choice; a save choice without a button becomes 0.
    EXPECT_EQ(replace, c.replace);
    EXPECT_EQ(save, c.save == 1 ? 1 : 0);
  }
  struct Pick {
    const char* name;
    TableSettingButtons buttons;
    int replace, save;
  };
  const Pick picks[] = {
      {"yes picked", {false, true, false, false, true}, 1, 1},
      {"no picked", {false, false, true, true, false}, 2, 0},
      {"the later test wins", {true, true, true, true, true}, 2, 0},
  };
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.name);
    // 7 is no valid choice, so a value that was not written would show. With all five buttons
    // checked, the last replace button gives 2 and the save pair gives 0.
    int replace = 7, save = 7;
    editor::ReadTableSettingButtons(p.buttons, replace, save);
    EXPECT_EQ(replace, p.replace);
    EXPECT_EQ(save, p.save);
  }
}

}  // namespace
