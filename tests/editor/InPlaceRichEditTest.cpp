// The in-place target editor without its window: the VU++ smart delete over hidden units,
// proofreading keys and paste, the grid's first keys, moving between rows, focus loss, the
// context menu and its cloud and confirm commands, over a recording grid.
#include "common/AppSettings.h"
#include "editor/InPlaceRichEdit.h"

#include <gtest/gtest.h>

#include "common/Direction.h"
#include "document/DocGlobals.h"
#include "document/DocTestSupport.h"
#include "editor/DocumentLink.h"
#include "editor/FakeGrid.h"
#include "editor/TargetText.h"
#include "editor/UnitGuards.h"
#include "editor/VelumirView.h"
#include "platform/Clipboard.h"
#include "platform/RecordingUi.h"
#include "richtext/RtfTextFunctions.h"

namespace {

using editor::CInPlaceRichEdit;
using editor::KeyMods;
using editor_test::FakeGrid;
using editor_test::LoadTarget;
using editor_test::Shown;
using rt::Pos;
namespace cf = rt::cf;
namespace vk = editor::vk;
namespace ipe = editor::ipe;

// Drives the editor through the calls its window would make and compares the text, the caret and
// the recorded side effects. The fixtures reset the shared switches around each test, and a test
// then turns off or on what it needs before it creates its editor. Texts are loaded with units
// written out, and positions are found by searching the shown text instead of counting. Tests with
// a grid load a cell through SaveEdit first, since a later SaveEdit, focus loss or command works
// on the row and column it set.
constexpr editor::CellRect kCell{10, 20, 300, 40};

// Puts the process-wide switches the editor reads to a known state and back.
struct Switches {
  // Resets on the way in as well as out, so a test doesn't depend on what ran before it. Smart
  // delete starts on and proofreading off; tests of plain text behaviour turn the first off
  // themselves.
  Switches() { Reset(); }
  ~Switches() { Reset(); }
  static void Reset() {
    doc::ResetDocumentGlobals();
    common::TheSettings().proofMark.Set(false);
    common::TheSettings().tmPlusPlus.Set(true);
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::TheSettings().inputMethod.enabled.Set(true);
    editor::ForgetAllPopups();
    editor::SetKeyboardActive(false);
    editor::UseInputAids({});
  }
};

// 'D' deleted (red, struck through), 'I' inserted (red, underlined), '.' anything else.
std::string Codes(const rt::Editor& editor) {
  std::string out;
  for (Pos p = 0; p < editor.TextLength(); ++p) {
    const rt::CharFormat f = editor.Doc().FormatAt(p);
    // A color counts only while the automatic color is off. Red text with both strikeout and
    // underline, or with neither, comes out as '.', so a wrong mix of marks shows up as a
    // mismatch.
    const bool red = !f.Is(cf::AutoColor) && f.color == editor::kProofRed;
    out += red && f.Is(cf::Strikeout) && !f.Is(cf::Underline) ? 'D'
           : red && f.Is(cf::Underline) && !f.Is(cf::Strikeout) ? 'I'
                                                                 : '.';
  }
  return out;
}

// A key as the window delivers it: pre-translation, the editor's key-down, the control's own
// deletion when nobody took the key, then what follows the control's handling.
void Press(CInPlaceRichEdit& ed, int key, KeyMods mods = {}) {
  // A key taken here goes no further: neither the key-down handler nor the after-key step runs.
  if (ed.PreTranslateKeyDown(key, mods)) return;
  if (!ed.OnKeyDown(key, mods)) {
    // Stands in for the control's default deletion, which must happen only when the editor
    // declined the key; otherwise a guarded Backspace would delete twice.
    if (key == vk::Back) ed.Editor().DeleteBackward();
    if (key == vk::Delete) ed.Editor().DeleteForward();
  }
  // Runs even when the editor took the key itself, because the caret upkeep belongs after either
  // outcome.
  ed.RunAfterKey();
}

// The period needs its own key code because its character code, 46, is the virtual-key code of
// Delete; passed on unchanged, it would arrive as a deletion. A lower-case letter maps to its
// capital, so 'x' is sent as key 'X'. Unlike Press, this does not run the after-key step.
void Type(CInPlaceRichEdit& ed, std::wstring_view text) {
  for (wchar_t c : text) {
    // Letters and digits have their own key codes; "." is the period key.
    const int key = c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c == L'.' ? 190 : c;
    // A key taken before translation yields no character, as with a real message loop.
    if (ed.PreTranslateKeyDown(key, {})) continue;
    ed.OnKeyDown(key, {});
    ed.OnChar(c);
  }
}

// Gives the first match, so the text must be long enough to be unique: "mp|" lies in a unit's head
// and "mp/}" in its target. The result means nothing for text that is not there. Shown positions
// serve as editor positions because a mark takes one character in both.
Pos At(const rt::Editor& editor, std::wstring_view what) {
  std::wstring shown = Shown(editor);
  return static_cast<Pos>(shown.find(what));
}

class InPlaceTest : public ::testing::Test {
 protected:
  Switches switches;
  platform::ScopedRecordingUi ui;
};

// ---------------------------------------------------------------- VU++ smart delete

TEST_F(InPlaceTest, BackspaceStepsOverTheClosingMarkThenEmptiesAndRemovesTheUnit) {
  // The unit fills positions 0 to 13 and the caret starts at 14. The first Backspace only moves it
  // to 13, in front of the closing mark. The second passes the hidden end and deletes the one
  // target character, and as the target is then empty the whole unit goes, leaving the caret at 0.
  CInPlaceRichEdit ed;
  LoadTarget(ed.Editor(), L"~{\\pump|=|泵/}~ ok");
  const Pos after = At(ed.Editor(), L" ok");
  ed.Editor().SetSel(after, after);

  Press(ed, vk::Back);
  EXPECT_EQ(Shown(ed.Editor()), L"~{\\pump|=|泵/}~ ok");
  EXPECT_EQ(ed.Editor().GetSel().start, after - 1);

  Press(ed, vk::Back);
  EXPECT_EQ(Shown(ed.Editor()), L" ok");
  EXPECT_EQ(ed.Editor().GetSel().start, 0);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(InPlaceTest, BackspaceInsideALongerTargetDeletesOneCharacterAndLeavesTheCaretWhereItDeleted) {
  CInPlaceRichEdit ed;
  LoadTarget(ed.Editor(), L"a ~{\\pump|=|泵站/}~~{\\valve|1|阀/}~");
  const Pos afterStation = At(ed.Editor(), L"/}~~");
  ed.Editor().SetSel(afterStation, afterStation);
  // The caret is at 14, in front of the hidden end, so the character at 13 goes and the caret
  // stays at 13, still inside the target.
  Press(ed, vk::Back);
  EXPECT_EQ(Shown(ed.Editor()), L"a ~{\\pump|=|泵/}~~{\\valve|1|阀/}~");
  EXPECT_EQ(ed.Editor().GetSel().start, At(ed.Editor(), L"/}~~"));

  // Delete before a head's mark steps over it; the emptied second unit goes with its marks,
  // and the two marks that then meet go too.
  const Pos beforeValve = At(ed.Editor(), L"~{\\valve");
  ed.Editor().SetSel(beforeValve, beforeValve);
  Press(ed, vk::Delete);
  EXPECT_EQ(ed.Editor().GetSel().start, beforeValve + 1);
  const Pos valveTarget = At(ed.Editor(), L"阀");
  // Selecting just the target's single character is enough to empty it, so this deletion takes the
  // head, the end and the marks along.
  ed.Editor().SetSel(valveTarget, valveTarget + 1);
  Press(ed, vk::Delete);
  EXPECT_EQ(Shown(ed.Editor()), L"a ~{\\pump|=|泵/}~");
}

// Held Backspace or Delete goes on through a unit's target character by character and past its
// hidden head or end to the text beyond; the marks stay until the unit goes with its target.
TEST_F(InPlaceTest, RepeatedDeletesWalkThroughATargetAndOnPastItsEdges) {
  // The press counts include the steps that delete nothing. In the first case one press passes the
  // closing mark and three remove "e", "l" and "v", leaving "va"; with six, the five letters are
  // used up and the unit disappears with the last one.
  const struct {
    const char* name;
    std::wstring_view text;
    std::wstring_view caretBefore;  // the caret starts where this text starts
    int key;
    int presses;
    std::wstring_view after;
    std::wstring_view caretAt;  // and ends where this text starts ("" for the end)
  } cases[] = {
      {"backspace from the end of the line", L"pump ~{\\valve|3|valve/}~", L"", vk::Back, 4,
       L"pump ~{\\valve|3|va/}~", L"/}~"},
      {"backspace until the target is gone", L"pump ~{\\valve|3|valve/}~", L"", vk::Back, 6,
       L"pump ", L""},
      {"backspace at the target's start steps over head and mark", L"ab~{\\p|=|泵站/}~",
       L"泵", vk::Back, 2, L"a~{\\p|=|泵站/}~", L"~{"},
      {"delete from inside a target", L"~{\\p|=|泵站阀/}~ z", L"站", vk::Delete, 2,
       L"~{\\p|=|泵/}~ z", L"/}~"},
      {"delete at the target's end steps over end and mark", L"~{\\p|=|泵站/}~cd", L"/}",
       vk::Delete, 2, L"~{\\p|=|泵站/}~d", L"d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CInPlaceRichEdit ed;
    LoadTarget(ed.Editor(), c.text);
    // An empty text has to be handled apart: searching for it would give 0, the start of the line,
    // not its end.
    const Pos from = c.caretBefore.empty() ? ed.Editor().TextLength() : At(ed.Editor(), c.caretBefore);
    ed.Editor().SetSel(from, from);
    for (int i = 0; i < c.presses; ++i) Press(ed, c.key);
    EXPECT_EQ(Shown(ed.Editor()), std::wstring(c.after));
    const Pos caret = c.caretAt.empty() ? ed.Editor().TextLength() : At(ed.Editor(), c.caretAt);
    EXPECT_EQ(ed.Editor().GetSel().start, caret);
    EXPECT_EQ(ed.Editor().GetSel().end, caret);
  }
  // The recorder is not cleared between the cases, so this covers all of them: stepping through
  // units one key at a time never warns.
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(InPlaceTest, SelectionDeletesAreSnappedToWholeUnitsOrRefused) {
  // A selection that crosses a unit's edge is cut down to one side of it. In the second case it
  // covers two target characters and nothing of the plain text, so the inside part is deleted and
  // the hidden end stays.
  const struct {
    const char* name;
    std::wstring_view text;
    std::wstring_view from, to;  // the selection runs from the first to the second text's start
    int key;
    std::wstring_view after;
    bool warned;
  } cases[] = {
      {"two whole units with their marks", L"x ~{\\a|=|甲/}~~{\\b|=|乙/}~ y", L"~{\\a", L" y",
       vk::Delete, L"x  y", false},
      {"from a target into plain text keeps the longer inside part", L"~{\\a|=|甲乙丙/}~ z",
       L"乙", L" z", vk::Back, L"~{\\a|=|甲/}~ z", false},
      // Half a unit cannot be made whole: after the warning nothing is deleted.
      {"a selection that ends inside a hidden head", L"ab ~{\\pump|=|泵/}~", L"ab", L"mp|",
       vk::Delete, L"ab ~{\\pump|=|泵/}~", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    CInPlaceRichEdit ed;
    LoadTarget(ed.Editor(), c.text);
    // Both ends are looked up before the key is pressed, while the loaded text is still unchanged.
    ed.Editor().SetSel(At(ed.Editor(), c.from), At(ed.Editor(), c.to));
    Press(ed, c.key);
    EXPECT_EQ(Shown(ed.Editor()), std::wstring(c.after));
    // A refusal gives exactly one message, and a snapped selection gives none.
    EXPECT_EQ(ui.Texts(), c.warned ? std::vector<std::wstring>{std::wstring(editor::kBrokenUnitMessage)}
                                    : std::vector<std::wstring>{});
  }
}

// A character typed over a selection replaces it through the same guard as Delete: the unit's
// hidden end never goes, and undo brings the text before back.
TEST_F(InPlaceTest, TypingOverASelectionKeepsUnitsWhole) {
  // In the first case two target characters, "mp", face two plain ones, the space and "c", and the
  // plain side is replaced. In the second, three target characters face one space, so the inside
  // is replaced and the target becomes "pX". In the last, nothing is deleted and the character
  // lands at the selection's start.
  const struct {
    const char* name;
    std::wstring_view from, to;  // the selection runs from the first text's start to the second's
    std::wstring_view after;
  } cases[] = {
      {"from a target into plain text, the longer part after the unit", L"mp/}", L"d",
       L"ab ~{\\pump|=|pump/}~Xd"},
      {"from a target into plain text, the longer part inside", L"ump/}", L"cd",
       L"ab ~{\\pump|=|pX/}~ cd"},
      // The key's upkeep takes a selection that reaches into a unit's head out of the unit first.
      {"into a hidden head", L"ab", L"mp|", L"Xab ~{\\pump|=|pump/}~ cd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    CInPlaceRichEdit ed;
    LoadTarget(ed.Editor(), L"ab ~{\\pump|=|pump/}~ cd");
    const std::wstring before = Shown(ed.Editor());
    ed.Editor().SetSel(At(ed.Editor(), c.from), At(ed.Editor(), c.to));
    Type(ed, L"X");
    EXPECT_EQ(Shown(ed.Editor()), std::wstring(c.after));
    EXPECT_TRUE(ui.shown.empty());
    // One undo has to restore the text, so the removal and the typed character must form a single
    // step.
    ASSERT_TRUE(ed.Editor().Undo());
    EXPECT_EQ(Shown(ed.Editor()), before);
  }
}

// A drag of the selection moves text, so it takes whole units only, and nothing is dropped
// inside a unit.
TEST_F(InPlaceTest, DragsTakeWholeUnitsAndDropsStayOutOfUnits) {
  CInPlaceRichEdit ed;
  LoadTarget(ed.Editor(), L"ab ~{\\pump|=|pump/}~ cd");
  ed.Editor().SetSel(At(ed.Editor(), L"mp/}"), At(ed.Editor(), L"d"));
  // The question has a side effect: when the answer is yes, the selection itself has been narrowed
  // to what may move, here the space and "c" behind the unit.
  EXPECT_TRUE(ed.MayDragSelection());
  EXPECT_EQ(ed.Editor().GetSel(), (rt::Range{At(ed.Editor(), L" cd"), At(ed.Editor(), L"d")}))
      << "the part after the unit, as the guard snaps it";
  // This selection ends in the middle of a hidden head and can't be narrowed to something whole,
  // so the drag is refused with the same message a deletion gives.
  ed.Editor().SetSel(At(ed.Editor(), L"ab"), At(ed.Editor(), L"mp|"));
  EXPECT_FALSE(ed.MayDragSelection());
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(editor::kBrokenUnitMessage)});
  EXPECT_FALSE(ed.MayDropAt(At(ed.Editor(), L"ump/}")));
  EXPECT_TRUE(ed.MayDropAt(At(ed.Editor(), L" cd")));
  EXPECT_TRUE(ed.MayDropAt(0));
  common::TheSettings().proofMark.Set(true);
  // Plain text outside units, which could be dragged before; proofreading alone makes the answer
  // no.
  ed.Editor().SetSel(0, 2);
  EXPECT_FALSE(ed.MayDragSelection()) << "proofreading keeps removed text struck through";
  common::TheSettings().proofMark.Set(false);
  common::TheSettings().tmPlusPlus.Set(false);
  // The same position inside the target was refused above; with smart delete off, units are
  // ordinary text and it is accepted.
  EXPECT_TRUE(ed.MayDropAt(At(ed.Editor(), L"ump/}")));
}

TEST_F(InPlaceTest, WithoutVuPlusPlusNoGuardRuns) {
  common::TheSettings().tmPlusPlus.Set(false);
  CInPlaceRichEdit ed;
  LoadTarget(ed.Editor(), L"ab ~{\\pump|=|泵/}~ ok");
  const Pos after = At(ed.Editor(), L" ok");
  ed.Editor().SetSel(after, after);
  Press(ed, vk::Back);  // the mark is an ordinary character now
  EXPECT_EQ(Shown(ed.Editor()), L"ab ~{\\pump|=|泵/} ok");
  // Half a head, which the guard would refuse with a message; here the deletion must go through
  // silently.
  ed.Editor().SetSel(0, At(ed.Editor(), L"mp|"));
  Press(ed, vk::Delete);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(InPlaceTest, ArrowKeysPassUnitsInTheDirectionTheyMove) {
  CInPlaceRichEdit ed;
  LoadTarget(ed.Editor(), L"a ~{\\pump|=|泵站/}~ b");
  const Pos inside = At(ed.Editor(), L"站");
  ed.Editor().SetSel(inside, inside);
  // The helper is bypassed because the control's own caret movement isn't simulated. The caret
  // starts at 13; Right has to leave it at 16, past the hidden end but before the closing mark,
  // and Left at 3, behind the opening mark but before the head.
  ed.OnKeyDown(vk::Right, {});
  ed.RunAfterKey();
  EXPECT_EQ(ed.Editor().GetSel().start, At(ed.Editor(), L"~ b"));
  ed.Editor().SetSel(inside, inside);
  ed.OnKeyDown(vk::Left, {});
  ed.RunAfterKey();
  EXPECT_EQ(ed.Editor().GetSel().start, At(ed.Editor(), L"{\\pump"));
}

// ---------------------------------------------------------------- proofreading

TEST_F(InPlaceTest, ProofreadingKeysKeepRemovedTextAndMarkTypedText) {
  common::TheSettings().proofMark.Set(true);
  common::TheSettings().tmPlusPlus.Set(false);
  CInPlaceRichEdit ed;
  ed.Editor().SetText(L"abc");
  ed.Editor().SetSel(3, 3);
  // Backspace strikes the character through instead of removing it and moves the caret in front of
  // it, so the next Backspace would meet "b" and not the same "c" again.
  Press(ed, vk::Back);
  EXPECT_EQ(ed.Editor().Text(), L"abc");
  EXPECT_EQ(Codes(ed.Editor()), "..D");
  EXPECT_EQ(ed.Editor().GetSel().start, 2);

  // Typed at position 2, in front of the struck "c", the new characters must get the insertion
  // format and not take over the strikeout beside them.
  Type(ed, L".x");
  EXPECT_EQ(ed.Editor().Text(), L"ab.xc");
  EXPECT_EQ(Codes(ed.Editor()), "..IID");
  Press(ed, vk::Back);  // a marked insertion goes for good
  EXPECT_EQ(ed.Editor().Text(), L"ab.c");
  EXPECT_EQ(Codes(ed.Editor()), "..ID");

  ed.Editor().SetSel(0, 0);
  // Forward deletion marks the character and moves the caret past it, to 1, so that a held key
  // makes progress although the text keeps its length.
  Press(ed, vk::Delete);
  EXPECT_EQ(Codes(ed.Editor()), "D.ID");
  EXPECT_EQ(ed.Editor().GetSel().start, 1);
}

TEST_F(InPlaceTest, ProofreadingClipboardKeysMarkWhatTheyRemoveAndPaste) {
  common::TheSettings().proofMark.Set(true);
  common::TheSettings().tmPlusPlus.Set(false);
  CInPlaceRichEdit ed;
  ed.Editor().SetText(L"abc");
  ASSERT_TRUE(platform::CopyTextToClipboard(L"XY"));
  ed.Editor().SetSel(1, 2);
  // The selected "b" stays, struck through, and the pasted text follows it: "a", the struck "b",
  // "XY", "c". The caret ends behind the paste, at 4.
  Press(ed, 'V', {.ctrl = true});
  EXPECT_EQ(ed.Editor().Text(), L"abXYc");
  EXPECT_EQ(Codes(ed.Editor()), ".DII.");
  EXPECT_EQ(ed.Editor().GetSel().start, 4);

  ed.Editor().SetSel(4, 5);
  // Cut copies as usual but leaves original text in place, so the clipboard and the strikeout are
  // both checked.
  Press(ed, 'X', {.ctrl = true});
  EXPECT_EQ(ed.Editor().Text(), L"abXYc");
  EXPECT_EQ(Codes(ed.Editor()), ".DIID");
  platform::Clipboard& clipboard = platform::GetClipboard();
  ASSERT_TRUE(clipboard.Open());
  EXPECT_EQ(clipboard.GetText().value_or(L""), L"c");
  clipboard.Close();

  // Cut of a marked insertion removes it.
  ed.Editor().SetSel(2, 4);
  // "XY" came from the paste and carries the insertion mark, so it leaves the text, while the
  // struck "b" and "c" remain.
  Press(ed, 'X', {.ctrl = true});
  EXPECT_EQ(ed.Editor().Text(), L"abc");
}

TEST_F(InPlaceTest, GuardedCutTakesWholeUnitsWithTheirMarksOrNothing) {
  CInPlaceRichEdit ed;
  LoadTarget(ed.Editor(), L"x ~{\\a|=|甲/}~~{\\b|=|乙/}~ y");
  // Without the marks selected: the guard adds them.
  ed.Editor().SetSel(At(ed.Editor(), L"{\\a"), At(ed.Editor(), L"~ y"));
  // The selection runs from the first head to the second unit's end, without the two outer marks.
  // Leaving those behind would strand marks with no unit between them.
  ed.OnCommand(ipe::Cut);
  EXPECT_EQ(Shown(ed.Editor()), L"x  y");
  platform::Clipboard& clipboard = platform::GetClipboard();
  ASSERT_TRUE(clipboard.Open());
  std::wstring cut = clipboard.GetText().value_or(L"");
  clipboard.Close();
  // The clipboard holds the marks as the alert character, which the shown text renders as "~". The
  // doubled backslash before "a" is different: it is a literal backslash in the unit's head.
  EXPECT_EQ(cut, L"\a{\\a|=|甲/}\a\a{\\b|=|乙/}\a");
  EXPECT_TRUE(ui.shown.empty());

  LoadTarget(ed.Editor(), L"ab ~{\\pump|=|泵/}~");
  ed.Editor().SetSel(0, At(ed.Editor(), L"mp|"));
  // This command id meets the same guard: the selection ends inside a head, so the text stays
  // complete and the message appears once.
  ed.OnCommand(57635);
  EXPECT_EQ(Shown(ed.Editor()), L"ab ~{\\pump|=|泵/}~");
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(editor::kBrokenUnitMessage)});
}

TEST_F(InPlaceTest, ACompositionInProofreadingKeepsTheSelectionStruckThrough) {
  common::TheSettings().proofMark.Set(true);
  CInPlaceRichEdit ed;
  ed.Editor().SetText(L"abc");
  ed.Editor().SetSel(1, 2);
  // The start of the composition has to strike "b" through and clear the selection before the
  // input method writes, or the committed text would replace it. The end of the composition then
  // marks the new character as inserted.
  ed.OnComposition(true);
  ed.Editor().TypeText(L"泵");  // the input method commits
  ed.OnComposition(false);
  EXPECT_EQ(ed.Editor().Text(), L"ab泵c");
  EXPECT_EQ(Codes(ed.Editor()), ".DI.");
  EXPECT_EQ(ed.Protection(), 1);
}

TEST_F(InPlaceTest, AltChordsNeverReachTheEditorAndEscapePassesWhenNothingIsOpen) {
  CInPlaceRichEdit ed;
  // True means the key is consumed before the control sees it. Escape and Ctrl+Z give false and
  // travel on.
  EXPECT_TRUE(ed.PreTranslateKeyDown('F', {.alt = true}));
  EXPECT_FALSE(ed.PreTranslateKeyDown(vk::Escape, {}));
  EXPECT_FALSE(ed.PreTranslateKeyDown('Z', {.ctrl = true}));
}

// ---------------------------------------------------------------- the grid editor

class RecordingEditor : public CInPlaceRichEdit {
 public:
  using CInPlaceRichEdit::CInPlaceRichEdit;
  std::vector<std::pair<wchar_t, bool>> replays;
  int focused = 0;

 protected:
  // Only counts and does not call the base, as there is no window to focus.
  void TakeFocus() override { ++focused; }
  void ReplayKey(wchar_t c, bool ime) override {
    replays.emplace_back(c, ime);
    // Passes the key on after recording it, so the tests also see the text it produces.
    CInPlaceRichEdit::ReplayKey(c, ime);
  }
};

TEST_F(InPlaceTest, TheGridsFirstKeyDecidesContentAndCaret) {
  common::TheSettings().tmPlusPlus.Set(false);
  // The expected selection end of 4 exceeds the three characters of "old" by one, for the final
  // paragraph mark. Only the mouse case expects arrow keys to stay in the cell; the other keys let
  // them leave it.
  const struct {
    int key;
    std::wstring_view text;
    Pos selStart, selEnd;
    bool replayed, ime, exitOnArrows;
  } cases[] = {
      {1, L"old", 0, 0, false, false, false},       // the mouse
      {vk::Return, L"old", 0, 0, false, false, true},
      {editor::kNoFirstKey, L"old", 0, 0, false, false, true},  // made by the grid ahead of an edit
      {vk::Tab, L"old", 0, 4, false, false, true},  // everything, the final mark too
      {vk::Left, L"old", 0, 4, false, false, true},
      {'a', L"a", 1, 1, true, false, true},         // a letter replaces the content
      {0x6CF5, L"泵", 1, 1, true, true, true},      // a Chinese character, as an input-method one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    FakeGrid grid;
    RecordingEditor ed(grid, &grid, kCell, c.key, true);
    // The order matters: the constructor takes the first key, this loads the cell, and
    // BeginGridEdit then applies the key to the loaded text. For 'a', "old" has to be there before
    // it can be replaced.
    ed.SaveEdit(1, 3, L"old", kCell, true);
    ed.BeginGridEdit();
    EXPECT_EQ(ed.focused, 1);
    EXPECT_EQ(ed.Editor().Text(), std::wstring(c.text));
    EXPECT_EQ(ed.Editor().GetSel().start, c.selStart);
    EXPECT_EQ(ed.Editor().GetSel().end, c.selEnd);
    ASSERT_EQ(ed.replays.size(), c.replayed ? 1u : 0u);
    if (c.replayed) {
      EXPECT_EQ(ed.replays[0].second, c.ime);
    }
    EXPECT_EQ(ed.ExitOnArrows(), c.exitOnArrows);
    // The direction is filled in only when a key was replayed; the expected code is the one the
    // switches set. In the other cases it is still empty.
    EXPECT_EQ(ed.AidsDirection(editor::InputMethodSlot::TableCell).Code(), c.replayed ? L"12" : L"");
  }
}

TEST_F(InPlaceTest, GridExitKeysGoBackToTheGrid) {
  FakeGrid grid;
  CInPlaceRichEdit ed(grid, &grid, kCell, 'a', false);
  ed.SaveEdit(1, 3, L"text", kCell, true);
  // True here means the tab was consumed without being inserted; the grid learns from exitKey
  // which key ended the edit. The two exits together account for the focus count of 2.
  EXPECT_TRUE(ed.OnChar(L'\t'));
  EXPECT_EQ(ed.exitKey, vk::Tab);
  EXPECT_TRUE(ed.OnKeyDown(vk::Next, {}));
  EXPECT_EQ(ed.exitKey, vk::Next);
  EXPECT_EQ(grid.focused, 2);
  EXPECT_EQ(ed.Editor().Text(), L"text");
  EXPECT_TRUE(ed.OnMouseWheel());

  // Without a grid there is nowhere to go back to, so the same tab becomes text.
  CInPlaceRichEdit view;  // the current-sentence editor keeps its wheel and its keys
  EXPECT_FALSE(view.OnMouseWheel());
  EXPECT_TRUE(view.OnChar(L'\t'));
  EXPECT_EQ(view.Editor().Text(), L"\t");
}

TEST_F(InPlaceTest, MovingToAnotherRowWritesTheChangedCellAndAsksBeforeTheDocument) {
  common::TheSettings().tmPlusPlus.Set(false);
  // Each case leaves row 1 with a changed target. The answer given in the auto-save case is No,
  // yet the row is written, which shows that the question isn't consulted there. A refused
  // question and a failed write both leave the unsaved flag set.
  const struct {
    const char* name;
    int autoSave;
    platform::Answer answer;
    bool asked, updated;
    int unsaved;
    table::SegmentUpdate written = table::SegmentUpdate::Written;
  } cases[] = {
      {"auto-save", 1, platform::Answer::No, false, true, 0},
      {"answered Yes", 0, platform::Answer::Yes, true, true, 0},
      {"answered No", 0, platform::Answer::No, true, false, table::kTargetUnsaved},
      // The document refused the row: it stays changed and the translator hears of it.
      {"write failed", 1, platform::Answer::Ok, false, true, table::kTargetUnsaved,
       table::SegmentUpdate::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    ui.answers = {c.answer};
    FakeGrid grid;
    grid.updateResult = c.written;
    grid.cells[{1, 1}] = L"The pump.";
    grid.cells[{1, 2}] = L"95";
    CInPlaceRichEdit ed(grid, &grid, kCell, 1, false);
    ed.autoSave = c.autoSave;
    ed.SaveEdit(1, 3, L"泵", kCell, true);
    // A candidate pick leaves no undo step; the cell still counts as changed.
    ed.Editor().SetSel(1, 1);
    ed.ReplaceSelection(L"站");
    // Makes sure the change really has no undo step; otherwise the case would pass even if the
    // editor judged changes by undo alone.
    ASSERT_FALSE(ed.Editor().CanUndo());
    // Loading row 2 is what triggers the write of row 1, which therefore has to happen before the
    // text is replaced.
    ed.SaveEdit(2, 3, L"阀", kCell, true);

    EXPECT_EQ(ed.Row(), 2);
    EXPECT_EQ(ed.Editor().Text(), L"阀");
    const std::wstring cell = grid.cells[{1, 3}];
    EXPECT_EQ(rt::RtfToPlainText(cell), L"泵站");
    // The grid's cell keeps the final paragraph mark, unlike the text sent to the document below.
    EXPECT_TRUE(cell.ends_with(L"\\par\r\n}"));
    std::vector<std::wstring> shown;
    if (c.asked) shown.push_back(std::wstring(editor::kAutoSaveQuestion));
    if (c.written == table::SegmentUpdate::Failed) {
      shown.push_back(L"第1句未能写入双语文件，表格中的修改仍保留，请检查文件后再保存。");
    }
    EXPECT_EQ(ui.Texts(), shown);
    const auto updates = grid.CallsOf(L"UpdateSegment");
    ASSERT_EQ(updates.size(), c.updated ? 1u : 0u);
    if (c.updated) {
      // The removed ending is seven characters: the four of "\par", the line break's two and the
      // brace. The brace is put back to close the group.
      std::wstring target = cell.substr(0, cell.size() - 7) + L"}";
      EXPECT_EQ(updates[0], L"UpdateSegment [The pump.] [95] [" + target + L"] 1 23 1");
    }
    EXPECT_EQ(grid.unsavedFlags, c.unsaved);
  }
}

TEST_F(InPlaceTest, AnUnchangedCellIsNotWrittenBack) {
  FakeGrid grid;
  CInPlaceRichEdit ed(grid, &grid, kCell, 1, false);
  ed.SaveEdit(1, 3, L"泵", kCell, true);
  ed.SaveEdit(2, 3, L"阀", kCell, true);
  // Not even the cell text may be written, as that would appear in the log.
  EXPECT_TRUE(grid.calls.empty());
  // With false as the last argument the given text is ignored and the loaded one stays.
  ed.SaveEdit(2, 3, L"ignored", {1, 2, 3, 4}, false);
  EXPECT_EQ(ed.Editor().Text(), L"阀");
}

TEST_F(InPlaceTest, FocusLossSavesTheTargetAndTranslatesAChangedSourceAgain) {
  common::TheSettings().tmPlusPlus.Set(false);
  FakeGrid grid;
  CInPlaceRichEdit target(grid, &grid, kCell, 1, false);
  target.SaveEdit(1, 3, L"泵", kCell, true);
  // The target is saved although nothing was typed, unlike on a move between rows. The order is
  // fixed: the grid's cell, the timer, then the commit, whose source and match value are empty.
  target.OnKillFocus();
  ASSERT_EQ(grid.calls.size(), 3u);
  EXPECT_TRUE(grid.calls[0].starts_with(L"SetItemText 1,3 {\\rtf"));
  EXPECT_TRUE(grid.calls[0].ends_with(L"泵}") || grid.calls[0].ends_with(L"}"));
  EXPECT_EQ(grid.calls[0].find(L"\\par\r\n}"), std::wstring::npos);
  EXPECT_EQ(grid.calls[1], L"SetTimer 1 50");
  EXPECT_TRUE(grid.calls[2].starts_with(L"Commit [] [] [{\\rtf"));

  FakeGrid sourceGrid;
  CInPlaceRichEdit source(sourceGrid, &sourceGrid, kCell, 1, false);
  source.SaveEdit(1, 1, L"The pump.", kCell, true);
  source.OnKillFocus();  // a click away: nothing to translate
  EXPECT_TRUE(sourceGrid.CallsOf(L"CommitAndTranslate").empty());
  // A typed character makes the difference: the second focus loss sends the source once, and the
  // editor stays on its row with the changed text.
  source.Editor().SetSel(0, 0);
  Type(source, L"x");
  source.OnKillFocus();
  EXPECT_EQ(sourceGrid.CallsOf(L"CommitAndTranslate").size(), 1u);
  EXPECT_EQ(source.Row(), 1);
  EXPECT_EQ(source.Editor().Text(), L"xThe pump.");
}

TEST_F(InPlaceTest, CellRtfLosesOnlyAFinalParagraphMarkOnFocusLoss) {
  // On focus loss the ending is removed only if its sole occurrence closes the text. When the same
  // sequence also appears earlier, the text comes back unchanged, whereas the commit form drops
  // both occurrences.
  EXPECT_EQ(editor::CellRtfForFocusLoss(L"{\\rtf1 a\\par\r\n}"), L"{\\rtf1 a}");
  EXPECT_EQ(editor::CellRtfForFocusLoss(L"{\\rtf1 a\\par\r\n}b\\par\r\n}"),
            L"{\\rtf1 a\\par\r\n}b\\par\r\n}");
  EXPECT_EQ(editor::CellRtfForCommit(L"{\\rtf1 a\\par\r\n}b\\par\r\n}"), L"{\\rtf1 a}b}");
}

TEST_F(InPlaceTest, RowHeightFollowsTheTallerCell) {
  FakeGrid grid;
  grid.neededHeights[{1, 1}] = 30;
  grid.neededHeights[{1, 3}] = 80;
  CInPlaceRichEdit ed(grid, &grid, kCell, 1, false);
  ed.SaveEdit(1, 3, L"泵", kCell, true);
  // Source and target share a row, so the larger need counts: 80 over 30. The resize also marks
  // the target unsaved, though no text changed.
  ed.OnRequestResize();
  EXPECT_EQ(grid.CallsOf(L"SetRowHeight"), std::vector<std::wstring>{L"SetRowHeight 1 80"});
  EXPECT_EQ(grid.CallsOf(L"SetTimer").size(), 1u);
  EXPECT_EQ(grid.unsavedFlags, table::kTargetUnsaved);
  // Emptied so that the check below sees just the second request, where the larger need, 44, is 4
  // away from 40 and changes nothing.
  grid.calls.clear();
  grid.neededHeights[{1, 3}] = 44;  // within 5 pixels of the editor's 40
  ed.OnRequestResize();
  EXPECT_TRUE(grid.CallsOf(L"SetRowHeight").empty());
}

TEST_F(InPlaceTest, InsertAtCaretReplacesTheSelectionOrKeepsItStruckThrough) {
  common::TheSettings().tmPlusPlus.Set(false);
  CInPlaceRichEdit ed;
  ed.Editor().SetText(L"the old pump");
  ed.Editor().SetSel(4, 7);
  ed.InsertAtCaret(L"new");
  EXPECT_EQ(ed.Editor().Text(), L"the new pump");
  EXPECT_EQ(ed.Editor().GetSel().start, 7);
  // The undo step covers only the removal of "old"; the inserted "new" stays, and the caller must
  // not expect one undo to revert the whole insertion.
  ed.Editor().Undo();
  EXPECT_EQ(ed.Editor().Text(), L"the oldnew pump");  // the replaced text comes back

  common::TheSettings().proofMark.Set(true);
  ed.Editor().SetText(L"the old pump");
  ed.Editor().SetSel(4, 7);
  // Text that is RTF goes in as its content, three characters here, which puts the caret at 10
  // behind the struck "old" and "new".
  ed.InsertAtCaret(L"{\\rtf1 new}");
  EXPECT_EQ(ed.Editor().Text(), L"the oldnew pump");
  EXPECT_EQ(Codes(ed.Editor()).substr(4, 3), "DDD");
  EXPECT_EQ(ed.Editor().GetSel().start, 10);
}

// ---------------------------------------------------------------- menu and commands

std::vector<int> MenuIds(const std::vector<app::CommandItem>& items) {
  std::vector<int> ids;
  for (const auto& item : items) {
    // Entries without an id are skipped, but their children are still collected, so ids in nested
    // submenus are found at any depth.
    if (item.id) ids.push_back(item.id);
    for (int id : MenuIds(item.items)) ids.push_back(id);
  }
  return ids;
}

bool Holds(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST_F(InPlaceTest, ContextMenusByColumnAndSelection) {
  FakeGrid grid;
  CInPlaceRichEdit source(grid, &grid, kCell, 1, false);
  source.SaveEdit(1, 1, L"The pump starts.", kCell, true);
  std::vector<int> ids = MenuIds(source.BuildContextMenu());
  EXPECT_TRUE(Holds(ids, ipe::SaveAndTranslate));
  EXPECT_TRUE(Holds(ids, ipe::Split));
  EXPECT_TRUE(Holds(ids, 1305));
  EXPECT_FALSE(Holds(ids, ipe::SourceSelectionToFrench));  // no selection, no submenu
  // The menu is built anew from the current selection, so it has to be requested again after the
  // selection changes.
  source.Editor().SetSel(4, 8);
  ids = MenuIds(source.BuildContextMenu());
  EXPECT_TRUE(Holds(ids, ipe::SourceSelectionToFrench));
  EXPECT_TRUE(Holds(ids, 1234));
  EXPECT_FALSE(Holds(ids, ipe::Confirm));

  CInPlaceRichEdit target(grid, &grid, kCell, 1, false);
  target.SaveEdit(1, 3, L"泵启动。", kCell, true);
  target.Editor().SetSel(0, 1);
  ids = MenuIds(target.BuildContextMenu());
  for (int id : {ipe::SaveChanges, ipe::Confirm, 1505, 1534, 1430, ipe::BackTranslateTarget}) {
    EXPECT_TRUE(Holds(ids, id)) << id;
  }
  EXPECT_FALSE(Holds(ids, ipe::Split));

  app::CommandState state;
  ASSERT_TRUE(target.OnUpdateCommand(ipe::UndoOnce, state));
  EXPECT_FALSE(state.enabled);
  target.editMenuLocked = 1;
  // Cleared because the state still says disabled from the undo query; a stale value would let the
  // next check pass for nothing.
  state = {};
  target.OnUpdateCommand(ipe::SelectAll, state);
  EXPECT_FALSE(state.enabled);
}

class RecordingCloud : public fakes::FakeCloudServices {
 public:
  // Keeps the arguments of each request and sends nothing; the flag tells which of the two entry
  // points was used.
  struct Call {
    std::wstring text;
    int row, purpose, flag;
  };
  std::vector<Call> calls;
  // flag: 1 for a request made as a command's.
  void CloudTranslate(const std::wstring& text, int row, int purpose) override {
    calls.push_back({text, row, purpose, 0});
  }
  void CloudTranslateForCommand(const std::wstring& text, int row, int purpose) override {
    calls.push_back({text, row, purpose, 1});
  }
};

class InPlaceDocTest : public doc_test::DocTest {
 protected:
  void CompleteLinks(doc::DocumentLinks& links) override { links.cloud = &cloud; }
  void DocumentMade(doc::CVelumirDoc& document) override { editor::UseDocument(&document); }
  // Runs before the members and the base are destroyed, so the editor lets go of the document
  // while it still exists.
  ~InPlaceDocTest() override { editor::UseDocument(nullptr); }
  void SetUp() override {
    Switches::Reset();
    // Called for its effect and not in a constructor: the overrides above take part only once this
    // object is fully built, and the cloud recorder they link must exist.
    Doc();
  }
  void TearDown() override { Switches::Reset(); }
  RecordingCloud cloud;
  FakeGrid grid;
};

TEST_F(InPlaceDocTest, CloudCommandsSendTheirTextWithTheRowAndTheirIdAsPurpose) {
  CInPlaceRichEdit source(grid, &grid, kCell, 1, false);
  source.SaveEdit(4, 1, L"  The pump starts.  ", kCell, true);
  // Positions 6 to 10 hold "pump", counting the two leading blanks.
  source.Editor().SetSel(6, 10);
  EXPECT_TRUE(source.OnCommand(ipe::SourceSelectionToFrench));
  EXPECT_TRUE(source.OnCommand(1234));
  EXPECT_TRUE(source.OnCommand(ipe::TranslateSource));
  ASSERT_EQ(cloud.calls.size(), 3u);
  EXPECT_EQ(cloud.calls[0].text, L"pump");
  EXPECT_EQ(cloud.calls[0].row, 4);
  EXPECT_EQ(cloud.calls[0].purpose, ipe::Confirm);  // the French item's purpose code
  EXPECT_EQ(cloud.calls[0].flag, 1);
  EXPECT_EQ(cloud.calls[1].purpose, 1234);
  // The whole source is sent without its surrounding blanks, and the caret afterwards stands at
  // the start.
  EXPECT_EQ(cloud.calls[2].text, L"The pump starts.");
  EXPECT_EQ(cloud.calls[2].purpose, ipe::TranslateSource);
  EXPECT_EQ(source.Editor().GetSel().end, 0);
  EXPECT_EQ(doc::CloudCurrentSentenceFlag(), 0);
  // The French request carries the same number as the confirm command, but as a purpose; it must
  // not confirm the row.
  EXPECT_TRUE(grid.CallsOf(L"Confirm").empty());

  source.Editor().SetSel(0, 2);  // blanks only: nothing to send
  source.OnCommand(1200);
  EXPECT_EQ(cloud.calls.size(), 3u);
}

TEST_F(InPlaceDocTest, ConfirmTakesTheRowsMatchValue) {
  grid.cells[{1, 1}] = L"The pump.";
  grid.cells[{1, 2}] = L"95";
  grid.cells[{1, 3}] = L"{\\rtf1 泵。}";
  CInPlaceRichEdit target(grid, &grid, kCell, 1, false);
  target.SaveEdit(1, 3, L"泵。", kCell, true);
  EXPECT_TRUE(target.OnCommand(ipe::Confirm));
  // The row's match value "95" goes to the grid with a "K" appended, and confirming makes no cloud
  // request.
  EXPECT_EQ(grid.CallsOf(L"Confirm"), std::vector<std::wstring>{L"Confirm 95K 1"});
  EXPECT_TRUE(cloud.calls.empty());
}

TEST_F(InPlaceTest, SaveCommandsCommitTheCellRtf) {
  FakeGrid grid;
  CInPlaceRichEdit source(grid, &grid, kCell, 1, false);
  source.SaveEdit(1, 1, L"ab", kCell, true);
  source.OnCommand(ipe::SaveChanges);
  source.OnCommand(ipe::SaveAndTranslate);
  // Saving commits even though the text is unchanged, and each command makes exactly one call. In
  // column 1 the RTF goes in the source place and the other two stay empty.
  ASSERT_EQ(grid.calls.size(), 2u);
  EXPECT_TRUE(grid.calls[0].starts_with(L"Commit [{\\rtf"));
  EXPECT_TRUE(grid.calls[0].ends_with(L"}] [] []"));
  EXPECT_TRUE(grid.calls[1].starts_with(L"CommitAndTranslate [{\\rtf"));

  // With the caret between "a" and "b", the split hands both parts to the grid and the editor
  // keeps the first.
  source.Editor().SetSel(1, 1);
  source.OnCommand(ipe::Split);
  ASSERT_EQ(grid.CallsOf(L"Split").size(), 1u);
  EXPECT_EQ(source.Editor().Text(), L"a");
}

}  // namespace
