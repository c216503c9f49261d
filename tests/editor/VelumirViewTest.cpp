// The main bilingual view without its window: proofreading keys, revisions, marks, the
// edited-before test, guide hints, format state and menus, on a headless editor.
#include "app/CommandTables.h"
#include "common/AppSettings.h"
#include "editor/VelumirView.h"

#include <gtest/gtest.h>

#include "app/ContextMenus.h"
#include "app/EditorClient.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "editor/CurSent.h"
#include "editor/FakeEditorClient.h"
#include "editor/InPlaceRichEdit.h"
#include "platform/Clipboard.h"
#include "platform/RecordingUi.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/CommandItem.h"
#include "services/ICommandTarget.h"
#include "services/ContextMenuSpec.h"

namespace {

using editor::CVelumirView;
using platform::Answer;
using rt::Pos;
namespace cf = rt::cf;

// Per character of a text: '.' plain, 'I' inserted (red, underlined), 'D' deleted (red, struck
// through), 'M' marked (mark background), 'P' protected markup, 'R' red only.
rt::CharFormat ViewFormatOf(char code) {
  // Each code changes just its own bits on the default format. The Auto bits have to be cleared
  // along with setting a colour, since ViewCodeOf ignores a colour while its Auto bit is set. 'B'
  // gives a yellow background that is not the mark colour.
  rt::CharFormat f = rt::DefaultCharFormat();
  switch (code) {
    case 'I': f.effects = (f.effects & ~cf::AutoColor) | cf::Underline; f.color = editor::kProofRed; break;
    case 'D': f.effects = (f.effects & ~cf::AutoColor) | cf::Strikeout; f.color = editor::kProofRed; break;
    case 'M': f.effects &= ~cf::AutoBackColor; f.backColor = editor::kMarkColor; break;
    case 'P': f.effects |= cf::Protected; break;
    case 'R': f.effects &= ~cf::AutoColor; f.color = editor::kProofRed; break;
    case 'B': f.effects &= ~cf::AutoBackColor; f.backColor = rt::Rgb(255, 255, 0); break;
    default: break;
  }
  return f;
}

// Reads a format back as a code, the reverse of ViewFormatOf for 'I', 'D', 'M', 'P' and '.'. The
// first match wins, so an insertion that is also protected reads 'I'.
char ViewCodeOf(const rt::CharFormat& f) {
  const bool red = !f.Is(cf::AutoColor) && f.color == editor::kProofRed;
  if (red && f.Is(cf::Underline) && !f.Is(cf::Strikeout)) return 'I';
  if (red && f.Is(cf::Strikeout) && !f.Is(cf::Underline)) return 'D';
  if (!f.Is(cf::AutoBackColor) && f.backColor == editor::kMarkColor) return 'M';
  if (f.Is(cf::Protected)) return 'P';
  // Anything half-formed gives '?': red alone ('R'), an underline that is not red, or a foreign
  // background ('B'). A stray format therefore fails a comparison with the expected codes instead
  // of passing as plain.
  if (red || f.Is(cf::Underline) || f.Is(cf::Strikeout) || !f.Is(cf::AutoBackColor)) return '?';
  return '.';
}

// Runs the view on a real editor control without a window. Tests load text with one format code
// per character, act through the view, and compare text, codes and selection; messages land in ui
// instead of on the screen.
class ViewTest : public ::testing::Test {
 protected:
  // Proofreading is on from the start, so a test of plain editing has to switch it off itself. The
  // pending guide hint is off, which keeps it out of the loaded texts.
  ViewTest() {
    doc::ResetDocumentGlobals();
    common::TheSettings().proofMark.Set(true);
    common::TheSettings().ribbonStyle = L"11";
    common::TheSettings().guideSentencePending = false;
    common::SetDirection(common::Direction::FromCode(L"12"));
  }
  // The settings are global and outlive the fixture, so proofreading left on would change how
  // later tests in the same program behave.
  ~ViewTest() override {
    common::TheSettings().proofMark.Set(false);
    common::TheSettings().guideSentencePending = false;
    doc::ResetDocumentGlobals();
  }

  // The text with formats by code; codes shorter than the text leave the rest plain.
  void Load(std::wstring_view text, std::string_view codes = {}) {
    // The text is appended one character at a time so that each can carry its own format:
    // Load(L"abc", ".I.") makes b alone an insertion.
    rt::Document doc;
    for (std::size_t i = 0; i < text.size(); ++i)
      doc.AppendText(text.substr(i, 1), ViewFormatOf(i < codes.size() ? codes[i] : '.'));
    // The markup guard is lifted until Load returns, because the content put in, and the content
    // it replaces, may hold protected segment marks.
    rt::ProtectMarkupOff unprotected;
    // A failed ASSERT leaves just this helper, not the test that called it, so the checks after it
    // still run on whatever the editor then holds.
    ASSERT_TRUE(editor.SetContent(doc));
  }
  // Gives one code for each position, so the result is as long as the text and can be compared
  // directly with a string in the form Load takes.
  std::string Codes() const {
    std::string out;
    for (Pos p = 0; p < editor.TextLength(); ++p) out += ViewCodeOf(editor.Doc().FormatAt(p));
    return out;
  }
  std::wstring Text() const { return editor.Text(); }

  platform::ScopedRecordingUi ui;
  // No find dialog unless a test gives one.
  editor_test::FakeEditorClient client;
  rt::seg::FixedSentenceSettings settings;
  rt::COleRichEditCtrl editor;
  // Declared after editor and settings because it is built on them: members are constructed in
  // this order and destroyed in reverse, so the view goes first.
  CVelumirView view{editor, settings};
};

// ---------------------------------------------------------------- proofreading keys

enum class Act { Delete, Backspace, Type };

// One key press on a loaded text. The fields ending in 2 are the text and codes expected
// afterwards, typed is 0 unless act is Type, and caret is where an empty selection must end up.
struct ProofCase {
  const char* name;
  std::wstring text;
  std::string codes;
  Pos selStart, selEnd;
  Act act;
  wchar_t typed;
  // The handler's expected return value: true when the view dealt with the key, even if nothing
  // changed, and false when the key is left to the control.
  bool consumed;
  std::wstring text2;
  std::string codes2;
  Pos caret;
};

TEST_F(ViewTest, ProofreadingKeysKeepRemovedTextAndMarkInsertions) {
  // The caret moves on past struck text: Delete at 1 in "abc" gives ".D." with the caret at 2, so
  // a second Delete would reach c. Backspace at 2 strikes the same b but leaves the caret before
  // it, at 1. An insertion is really removed, so there the text closes up instead.
  const ProofCase cases[] = {
      {"delete on a plain character strikes it", L"abc", "...", 1, 1, Act::Delete, 0, true,
       L"abc", ".D.", 2},
      {"delete on an insertion removes it", L"abc", ".I.", 1, 1, Act::Delete, 0, true, L"ac",
       "..", 1},
      {"delete at the end changes nothing", L"abc", "...", 3, 3, Act::Delete, 0, true, L"abc",
       "...", 3},
      {"delete of a plain selection strikes it", L"abcd", "....", 1, 3, Act::Delete, 0, true,
       L"abcd", ".DD.", 3},
      {"backspace strikes the character before", L"abc", "...", 2, 2, Act::Backspace, 0, true,
       L"abc", ".D.", 1},
      {"backspace on an insertion removes it", L"abc", ".I.", 2, 2, Act::Backspace, 0, true,
       L"ac", "..", 1},
      {"backspace at 0 goes to the control", L"abc", "...", 0, 0, Act::Backspace, 0, false,
       L"abc", "...", 0},
      {"a typed period is inserted", L"abc", "...", 3, 3, Act::Type, L'.', true, L"abc.",
       "...I", 4},
      {"typing over plain text strikes it", L"abc", "...", 1, 2, Act::Type, L'x', true, L"abxc",
       ".DI.", 3},
      {"typing over an insertion replaces it", L"abc", ".I.", 1, 2, Act::Type, L'x', true,
       L"axc", ".I.", 2},
      {"typing into protected markup changes nothing", L"a{0>b", ".PPP.", 2, 2, Act::Type,
       L'x', true, L"a{0>b", ".PPP.", 2},
      {"deleting protected markup changes nothing", L"a{0>b", ".PPP.", 1, 1, Act::Delete, 0,
       true, L"a{0>b", ".PPP.", 2},
  };
  for (const ProofCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text, c.codes);
    editor.SetSel(c.selStart, c.selEnd);
    bool consumed = false;
    switch (c.act) {
      case Act::Delete: consumed = view.OnKeyDown(editor::vk::Delete); break;
      case Act::Backspace: consumed = view.OnKeyDown(editor::vk::Back); break;
      case Act::Type: consumed = view.OnChar(c.typed); break;
    }
    EXPECT_EQ(consumed, c.consumed);
    EXPECT_EQ(Text(), c.text2);
    EXPECT_EQ(Codes(), c.codes2);
    // Both ends are compared, so a selection left standing after the key fails the case as well as
    // a caret in the wrong place.
    EXPECT_EQ(editor.GetSel(), (rt::Range{c.caret, c.caret}));
  }
}

TEST_F(ViewTest, OutsideProofreadingKeysGoToTheControlAndOnlyKeyDownsAreRemembered) {
  common::TheSettings().proofMark.Set(false);
  Load(L"abc");
  editor.SetSel(1, 1);
  // False hands the key to the control. No control receives it in this test, which is why the text
  // is still "abc" at the end, but the view has noted the key all the same.
  EXPECT_FALSE(view.OnKeyDown(editor::vk::Delete));
  EXPECT_EQ(common::LastViewKey(), editor::vk::Delete);
  EXPECT_FALSE(view.OnChar(L'x'));
  EXPECT_EQ(common::LastViewKey(), editor::vk::Delete);  // characters are no key-downs
  view.OnMouseMove();
  EXPECT_EQ(common::LastViewKey(), editor::vk::Delete);
  EXPECT_EQ(Text(), L"abc");
}

// With proofreading on, "two" stays at 4 to 7 struck through, "2" follows it as an insertion at 7,
// and the caret ends at 8. With it off, the same call simply replaces "one" by "1".
TEST_F(ViewTest, ReplaceWithRevisionKeepsTheOldTextStruckThrough) {
  Load(L"one two", ".......");
  editor.SetSel(4, 7);
  view.ReplaceWithRevision(L"2");
  EXPECT_EQ(Text(), L"one two2");
  EXPECT_EQ(Codes(), "....DDDI");
  EXPECT_EQ(editor.GetSel(), (rt::Range{8, 8}));
  common::TheSettings().proofMark.Set(false);
  editor.SetSel(0, 3);
  view.ReplaceWithRevision(L"1");
  EXPECT_EQ(Text(), L"1 two2");
}

// ---------------------------------------------------------------- revisions

TEST_F(ViewTest, AcceptAllFromTheStartTakesARunAtPositionZero) {
  Load(L"new old end", "III.DDD....");
  // The count is of runs, not characters: "new" and "old" are six characters but two revisions.
  // Accepting turns the first plain and removes the second, and the spaces on both sides of "old"
  // stay, hence the double space.
  EXPECT_EQ(view.AcceptAllRevisions(), 2);
  EXPECT_EQ(Text(), L"new  end");
  EXPECT_EQ(Codes(), "........");
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{L"已完成向下搜索，未找到修订标记内容。",
                                                   L"接受修订标记项共 2 个"}));
  EXPECT_EQ(ui.shown.back().caption, L"VELUMIR");
  // Each run is its own undo step: one undo brings back the deleted run only.
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Text(), L"new old end");
  EXPECT_EQ(Codes(), "....DDD....");
}

// The mirror image of accepting: the insertion "new" is taken out and its following space stays at
// the front, while "old" keeps its text and loses the red strike.
TEST_F(ViewTest, RejectAllRemovesInsertionsAndRestoresDeletions) {
  Load(L"new old end", "III.DDD....");
  EXPECT_EQ(view.RejectAllRevisions(), 2);
  EXPECT_EQ(Text(), L" old end");
  EXPECT_EQ(Codes(), "........");
  EXPECT_EQ(ui.LastText(), L"拒绝修订标记项共 2 个");
}

TEST_F(ViewTest, ResolveAllPassesOverRunsTheGuardRefuses) {
  Load(L"ab{0>cd", "II....");
  rt::CharFormat protect;
  // Only the Protected bit is in the mask, so "ab" keeps its red underline and still counts as a
  // revision. A second step is needed because Load gives a character one code, and no code is both
  // inserted and protected.
  protect.mask = protect.effects = cf::Protected;
  {
    rt::ProtectMarkupOff unprotected;
    editor.SetSel(0, 7);
    editor.SetCharFormat(protect);
  }
  // Rejecting the insertion would delete "ab", which is now protected. The refused run is left out
  // of the count, and the call still comes to an end instead of trying the same run again.
  EXPECT_EQ(view.RejectAllRevisions(), 0);
  EXPECT_EQ(Text(), L"ab{0>cd");
}

TEST_F(ViewTest, RevisionAtTheCaretIsResolvedWholeElseTheNextOneIsFound) {
  Load(L"a bcd e", "..III..");
  // The caret is inside the run that covers 2 to 5, not at its edge. Accepting clears the whole
  // run and leaves the caret at its end, 5.
  editor.SetSel(3, 3);
  EXPECT_TRUE(view.IsRevisionAtCaret());
  ASSERT_TRUE(view.OnCommand(33615));  // accept
  EXPECT_EQ(Codes(), ".......");
  EXPECT_EQ(editor.GetSel(), (rt::Range{5, 5}));

  Load(L"a bcd e", "..DDD..");
  editor.SetSel(0, 0);
  app::CommandState state;
  // The return value says that the view knows the command, and state.enabled says whether it
  // applies now. The two differ here: the command is known but disabled, with no revision at the
  // caret.
  ASSERT_TRUE(view.OnUpdateCommand(33616, state));
  EXPECT_FALSE(state.enabled);
  ASSERT_TRUE(view.OnCommand(33616));  // no revision at the caret: the next one is selected
  EXPECT_EQ(editor.GetSel(), (rt::Range{2, 5}));
  ASSERT_TRUE(view.OnCommand(33616));  // reject the deletion: the text stays, plain
  EXPECT_EQ(Text(), L"a bcd e");
  EXPECT_EQ(Codes(), ".......");
}

// ---------------------------------------------------------------- marks

TEST_F(ViewTest, MarksAreFoundFromPositionZeroAndRemovedWithTheirCount) {
  Load(L"ab cd ef", "MM...MM.");
  // The marks cover 0 to 2 and 5 to 7. A search from the caret at 0 must not skip the mark that
  // begins right there.
  editor.SetSel(0, 0);
  ASSERT_TRUE(view.NextMark());
  EXPECT_EQ(editor.GetSel(), (rt::Range{0, 2}));
  EXPECT_TRUE(view.SearchFound());
  ASSERT_TRUE(view.NextMark());
  EXPECT_EQ(editor.GetSel(), (rt::Range{5, 7}));
  ASSERT_TRUE(view.PreviousMark());
  EXPECT_EQ(editor.GetSel(), (rt::Range{0, 2}));
  // No mark lies before the first one, so the search reports its end and the selection collapses
  // to its end point, 2.
  EXPECT_FALSE(view.PreviousMark());
  EXPECT_EQ(ui.LastText(), L"已完成向上搜索，未找到标记内容。");
  EXPECT_EQ(editor.GetSel(), (rt::Range{2, 2}));
  ui.Clear();
  // The caret stands at 2, behind the first mark, yet both are removed: the run does not depend on
  // where the caret is. The messages were cleared before, so the list below holds just those of
  // this call.
  EXPECT_EQ(view.RemoveAllMarks(), 2);
  EXPECT_EQ(Codes(), "........");
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{L"已完成向下搜索，未找到标记内容。",
                                                   L"取消标记项共 2 个"}));
}

TEST_F(ViewTest, RemoveAllWithoutMarksShowsTheEndOfTheSearchThenZero) {
  Load(L"plain text");
  EXPECT_EQ(view.RemoveAllMarks(), 0);
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{L"已完成向下搜索，未找到标记内容。",
                                                   L"取消标记项共 0 个"}));
  for (const auto& shown : ui.shown) {
    EXPECT_EQ(shown.caption, L"VELUMIR");
    EXPECT_EQ(shown.icon, platform::Icon::Information);
  }
}

TEST_F(ViewTest, MarkColoursOnlyTextWithoutABackground) {
  Load(L"abc def", "....BBB");
  editor.SetSel(4, 7);
  view.Mark();  // a background of its own stays
  EXPECT_EQ(Codes(), "....???");
  editor.SetSel(0, 3);
  view.Mark();
  EXPECT_EQ(Codes(), "MMM.???");
  view.Unmark();
  EXPECT_EQ(Codes(), "....???");
  EXPECT_EQ(editor.GetSel(), (rt::Range{3, 3}));
}

TEST_F(ViewTest, MarkWithoutASelectionOffersTheFindDialog) {
  Load(L"abc");
  int opened = 0;
  client.findReplace = [&](CVelumirView&) { ++opened; };
  // The answers are used up in order: No for the first Mark, which must not open the dialog, and
  // Yes for the second, which opens it once.
  ui.answers = {Answer::No, Answer::Yes};
  view.Mark();
  EXPECT_EQ(opened, 0);
  view.Mark();
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].text, L"请先选择要标记的内容! \n或打开“查找/替换/标记”对话框？");
  EXPECT_EQ(ui.shown[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(ui.shown[0].icon, platform::Icon::Question);
}

// The same client callback decides both commands. They are known to the view either way, so the
// return value stays true and only the enabled state follows the callback.
TEST_F(ViewTest, FindAndReplaceAreDisabledUntilTheDialogExists) {
  app::CommandState state;
  ASSERT_TRUE(view.OnUpdateCommand(57636, state));
  EXPECT_FALSE(state.enabled);
  client.findReplace = [](CVelumirView&) {};
  ASSERT_TRUE(view.OnUpdateCommand(57641, state));
  EXPECT_TRUE(state.enabled);
}

// ---------------------------------------------------------------- edited-before test

TEST_F(ViewTest, OnlyTheUsersEditsAtOrBeforeTheSentenceSetTheEditedBeforeFlag) {
  struct Case {
    const char* name;
    Pos at;
    rt::Origin origin;
    // The second sentence starts at 11, so position 10 is the last one that sets the flag. Typing
    // at 11 belongs to the sentence itself and does not.
    bool flagged;
  };
  const Case cases[] = {
      {"typed before the sentence", 3, rt::Origin::User, true},
      {"typed just before its start", 10, rt::Origin::User, true},
      {"typed at its start", 11, rt::Origin::User, false},
      {"typed after its start", 15, rt::Origin::User, false},
      {"written by the program before it", 3, rt::Origin::Program, false},
  };
  common::TheSettings().proofMark.Set(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(L"First one. Second one.");
    // Cleared after Load, so that neither the loading nor the case before can leave the flag set
    // when the edit is made.
    view.SetEditedBeforeSentence(false);
    rt::seg::SetLastSelStart(11);
    rt::seg::SetLastSelEnd(22);
    editor.SetSel(c.at, c.at);
    if (c.origin == rt::Origin::User) {
      // The edit goes straight to the editor and not through a method of the view; the view has to
      // learn of the change, its position and its origin from the control.
      ASSERT_TRUE(editor.TypeText(L"x"));
    } else {
      // Same position as the first case, so the origin alone makes the difference.
      ASSERT_TRUE(editor.ReplaceSel(L"x", false, rt::Origin::Program));
    }
    EXPECT_EQ(view.EditedBeforeSentence(), c.flagged);
  }
}

// ---------------------------------------------------------------- guide hints

TEST_F(ViewTest, GuideHintsNameTheDirection) {
  struct Case {
    const wchar_t* direction;
    const wchar_t* line;  // a line the hint holds
  };
  const Case cases[] = {
      {L"12", L"(Current Translation Direction is English-Chinese)"},
      {L"15", L"(Current Translation Direction is English-Germany)"},
      {L"U2", L"(Current Translation Direction is TR-CN)"},
      {L"21", L"（当前翻译方向为 中-英文）"},
      {L"52", L"(Aktuelle Übersetzungsrichtung ist Deutsch - CN)"},
      {L"92", L"(Current Translation Direction is English-CN)"},
      {L"12", L"Input/paste English Text or Open an English Document here\n"},
      {L"12", L"(Other translation direction (Knowledge-Library) can be selected"},
      {L"52", L"(Eine andere Übersetzungsrichtung(Knowledge-Library) kann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    // The expected line is searched for as a part of the hint, and a failure prints the whole hint
    // for that direction.
    EXPECT_NE(editor::GuideHintText(common::Direction::FromCode(c.direction)).find(c.line), std::wstring::npos)
        << editor::GuideHintText(common::Direction::FromCode(c.direction));
  }
  // "12" is the English hint as written, from its first word.
  EXPECT_TRUE(editor::GuideHintText(common::Direction::FromCode(L"12")).starts_with(L"Input/paste English Text or Open an"));
  for (const wchar_t* direction : {L"12", L"52", L"92"}) {
    SCOPED_TRACE(direction);
    const std::wstring hint = editor::GuideHintText(common::Direction::FromCode(direction));
    EXPECT_EQ(hint.find(L"Knowlege"), std::wstring::npos) << "misspelt";
    EXPECT_EQ(hint.find(L" a English"), std::wstring::npos);
  }
}

TEST_F(ViewTest, GuideHintIsInsertedOnceAtTheTopWhenPending) {
  Load(L"Text.");
  view.InsertGuideSentence();
  EXPECT_EQ(Text(), L"Text.");  // nothing pending
  ASSERT_TRUE(view.OnCommand(33309));
  // The hint is written with "\n" while the editor holds "\r" between paragraphs, so it is
  // converted before comparing. One more "\r" parts it from the text that was there.
  const std::wstring hint = rt::ToParagraphMarks(editor::GuideHintText(common::Direction::FromCode(L"12")));
  EXPECT_EQ(Text(), hint + L"\rText.");
  // With the flag down, a further InsertGuideSentence adds nothing, as the first call in this test
  // showed.
  EXPECT_FALSE(common::TheSettings().guideSentencePending);
  EXPECT_TRUE(editor.CanUndo());
}

// ---------------------------------------------------------------- format state and menus

TEST_F(ViewTest, CaretInBoldCentredTextSetsBoldAndCentreOnly) {
  rt::Document doc;
  rt::CharFormat bold = rt::DefaultCharFormat();
  bold.effects |= cf::Bold;
  doc.AppendText(L"Bold words", bold);
  {
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(editor.SetContent(doc));
  }
  rt::ParaFormat centre;
  centre.mask = rt::pf::Alignment;
  centre.alignment = rt::Align::Center;
  editor.SetSel(0, 0);
  ASSERT_TRUE(editor.SetParaFormat(centre));
  // Both are set wrong beforehand, so the test fails if the refresh on mouse-up merely sets the
  // centre flag without clearing the other two.
  view.Format().left = view.Format().right = true;
  editor.SetSel(3, 3);
  view.OnLeftButtonUp();
  EXPECT_TRUE(view.Format().bold);
  EXPECT_TRUE(view.Format().center);
  EXPECT_FALSE(view.Format().left);
  EXPECT_FALSE(view.Format().right);
  EXPECT_FALSE(view.Format().highlighted);
}

TEST_F(ViewTest, RedFlagKeepsItsValueForOtherColours) {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.effects &= ~cf::AutoColor;
  f.color = rt::Rgb(0, 0, 255);
  // The last argument is the red flag's value so far. Blue passes it through unchanged, proof red
  // sets it, and an automatic colour clears it even though f.color still holds red.
  EXPECT_TRUE(editor::FormatStateFor(f, rt::ParaFormat{}, true).red);
  EXPECT_FALSE(editor::FormatStateFor(f, rt::ParaFormat{}, false).red);
  f.color = editor::kProofRed;
  EXPECT_TRUE(editor::FormatStateFor(f, rt::ParaFormat{}, false).red);
  f.effects |= cf::AutoColor;
  EXPECT_FALSE(editor::FormatStateFor(f, rt::ParaFormat{}, true).red);
}

TEST_F(ViewTest, TheMouseMenuOffersRevisionsAtARevisionAndTheKeyMenuIsTheEditMenu) {
  Load(L"ab", "I.");
  // At 0 the caret touches the insertion "a", so accept and reject come first and the edit submenu
  // follows at index 3. At 1, past the insertion, the menu begins with the edit submenu.
  editor.SetSel(0, 0);
  auto menu = view.BuildContextMenu();
  ASSERT_GE(menu.size(), 4u);
  EXPECT_EQ(menu[0].id, 33615);
  EXPECT_EQ(menu[1].id, 33616);
  EXPECT_TRUE(menu[3].IsSubmenu());
  EXPECT_EQ(menu[3].text, L"编辑");
  editor.SetSel(1, 1);
  menu = view.BuildContextMenu();
  EXPECT_EQ(menu[0].text, L"编辑");
  EXPECT_EQ(menu.back().kind, app::ItemKind::Separator);

  // The key menu is the one the program registers under "编辑", asked through its client.
  app::EditorClient program;
  editor_test::ScopedEditorClient installed(program);
  // Emptied first so that the menu found after PreLoadState is known to come from that call and
  // not from an earlier registration.
  app::ClearContextMenus();
  EXPECT_TRUE(CVelumirView::KeyboardContextMenu().empty());
  app::PreLoadState();
  const auto keys = CVelumirView::KeyboardContextMenu();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front().id, 57635);
  EXPECT_EQ(keys.back().id, 57642);
}

TEST_F(ViewTest, CutInProofreadingStrikesTheTextAndCopiesIt) {
  Load(L"keep this");
  editor.SetSel(5, 9);
  view.OnEditCut();
  EXPECT_EQ(Text(), L"keep this");
  EXPECT_EQ(Codes(), ".....DDDD");
  platform::Clipboard& clipboard = platform::GetClipboard();
  ASSERT_TRUE(clipboard.Open());
  EXPECT_EQ(clipboard.GetText().value_or(L""), L"this");
  clipboard.Close();
  // Paste marks what it put in as inserted, after the struck selection.
  editor.SetSel(0, 4);
  // The pasted "this" goes in at 4, behind the struck "keep", so the old "this" moves from 5 to 9
  // and keeps its strike.
  view.OnEditPaste();
  EXPECT_EQ(Text(), L"keepthis this");
  EXPECT_EQ(Codes(), "DDDDIIII.DDDD");
}

// The view's clipboard commands pass the markup guard: a refused cut leaves the clipboard as it
// was, and a paste brings no marks into a segment.
TEST_F(ViewTest, ClipboardCommandsKeepTheMarkupWhole) {
  for (const int proofreading : {0, 1}) {
    SCOPED_TRACE(proofreading);
    common::TheSettings().proofMark.Set(proofreading != 0);
    // Reset on each pass, since the check below expects exactly one beep from the refused cut in
    // either mode.
    ui.beeps = 0;
    const std::wstring text = L"raw {0>src<}99{>tgt<0}";
    Load(text, "....PPP...PPPPPP...PPP");
    ASSERT_TRUE(platform::CopyTextToClipboard(L"before"));
    // The selection starts and ends in segment text but spans the whole middle mark, "<}99{>" at
    // 10 to 16, so cutting it would join source and target.
    editor.SetSel(8, 17);  // "rc<}99{>t"
    view.OnEditCut();
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(ui.beeps, 1);
    platform::Clipboard& clipboard = platform::GetClipboard();
    ASSERT_TRUE(clipboard.Open());
    EXPECT_EQ(clipboard.GetText().value_or(L""), L"before");
    clipboard.Close();

    // A piece of a pair into raw text: nothing is left once its marks are out.
    ASSERT_TRUE(platform::CopyTextToClipboard(L"<}99{>"));
    editor.SetSel(1, 1);
    view.OnEditPaste();
    EXPECT_EQ(Text(), text);
    // Marks typed elsewhere into a target: only the text goes in, and undo takes it out.
    ASSERT_TRUE(platform::CopyTextToClipboard(L"x<0}{0>y"));
    // Position 18 lies between g and t of "tgt". With "<0}" and "{0>" taken out of "x<0}{0>y",
    // "xy" remains and the target becomes "tgxyt".
    editor.SetSel(18, 18);  // in "tgt"
    view.OnEditPaste();
    EXPECT_EQ(Text(), L"raw {0>src<}99{>tgxyt<0}");
    while (editor.CanUndo()) ASSERT_TRUE(editor.Undo());
    // Undoing until nothing is left makes the check independent of how many steps the paste took
    // in each mode. It also shows that loading left no undo step of its own.
    EXPECT_EQ(Text(), text);
  }
}

TEST_F(ViewTest, ActivationMarksTheMainViewAsTheLastActiveEditor) {
  // Set to the other editor first, so that the value checked below can only come from Activate.
  editor::SetLastActiveEditor(editor::kInPlaceEditorActive);
  view.Activate();
  EXPECT_EQ(editor::LastActiveEditor(), editor::kMainViewActive);
}

}  // namespace

// ---------------------------------------------------------------- command tables

TEST_F(ViewTest, TheViewsServeEveryCommandLeftToThem) {
  editor::CInPlaceRichEdit inPlace;
  editor::CCurSent current(inPlace);
  for (int id : app::ViewTableCommands()) {
    // One state per view, so that what a view writes for a command it does not serve cannot carry
    // over to the next.
    app::CommandState a, b, c;
    // One view that knows the command is enough, and a disabled command counts as served, because
    // the return value and not the state is tested. The id in the message names the command nobody
    // took.
    EXPECT_TRUE(view.OnUpdateCommand(id, a) || inPlace.OnUpdateCommand(id, b) ||
                current.OnUpdateCommand(id, c))
        << id;
  }
}
