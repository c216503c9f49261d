// The markup guard on the user's edits of a bilingual text, on a headless editor with the hooks
// the bilingual view installs: what passes, what is refused, what a paste may bring in, and
// that undo always brings the state before back.
#include <functional>

#include "richtext/segments/MarkupPaste.h"
#include "SegmentTestSupport.h"

namespace {

using rt::Pos;

constexpr std::wstring_view kPair = L"Raw one. {0>Source.<}99{>Target.<0}{0>Next.<}00{>Nächste.<0} end";

class MarkupGuardTest : public segtest::SegmentTest {
 protected:
  void SetUp() override {
    SegmentTest::SetUp();
    editor.SetPasteHook(rt::seg::MarkupPasteHook());
  }

 public:
  // The case table's actions reach the editor.
  using SegmentTest::editor;
  // The text's characters that carry the protected effect, as a string of '.' and 'P'.
  std::string Protection() const {
    std::string out;
    for (Pos p = 0; p < editor.TextLength(); ++p)
      out += FormatAt(p).Is(rt::cf::Protected) ? 'P' : '.';
    return out;
  }
  // A piece of the loaded text, formats included, as the clipboard carries it.
  rt::Document Piece(std::wstring_view from, std::wstring_view to) const {
    const Pos a = PosOf(from);
    const Pos b = PosOf(to, a) + static_cast<Pos>(to.size());
    return editor.CopyFragment(a, b);
  }
  void SelectText(std::wstring_view what) {
    const Pos a = PosOf(what);
    ASSERT_GE(a, 0) << "no " << testing::PrintToString(std::wstring(what));
    editor.SetSel(a, a + static_cast<Pos>(what.size()));
  }
  void CaretAfter(std::wstring_view what) {
    const Pos a = PosOf(what) + static_cast<Pos>(what.size());
    editor.SetSel(a, a);
  }
};

struct GuardCase {
  const char* name;
  std::function<void(MarkupGuardTest&)> select;
  std::function<bool(MarkupGuardTest&)> act;
  bool allowed;
  std::wstring after;  // the text after the edit (the text before when refused)
};

// Each case starts from kPair; an allowed edit is undone and redone, a refused one leaves the
// text, its protection and the history as they were.
TEST_F(MarkupGuardTest, TableOfUserEditsAgainstTheMarks) {
  const std::wstring before(kPair);
  const auto type = [](std::wstring text) {
    return [text](MarkupGuardTest& t) { return t.editor.TypeText(text); };
  };
  const auto del = [](MarkupGuardTest& t) { return t.editor.DeleteForward(); };
  const auto back = [](MarkupGuardTest& t) { return t.editor.DeleteBackward(); };
  const auto cut = [](MarkupGuardTest& t) {
    return t.editor.CanReplaceSel() && t.editor.Clear(rt::Origin::User);
  };
  const auto paste = [](std::wstring_view from, std::wstring_view to) {
    return [from, to](MarkupGuardTest& t) {
      rt::Document piece = t.Piece(from, to);
      return t.editor.Paste(std::move(piece));
    };
  };
  const auto pasteText = [](std::wstring text) {
    return [text](MarkupGuardTest& t) { return t.editor.PasteText(text); };
  };
  const auto sel = [](std::wstring what) {
    return [what](MarkupGuardTest& t) { t.SelectText(what); };
  };
  const auto after = [](std::wstring what) {
    return [what](MarkupGuardTest& t) { t.CaretAfter(what); };
  };
  const GuardCase cases[] = {
      {"delete the whole target", sel(L"Target."), del, true,
       L"Raw one. {0>Source.<}99{><0}{0>Next.<}00{>Nächste.<0} end"},
      {"type over the whole target", sel(L"Target."), type(L"Ziel."), true,
       L"Raw one. {0>Source.<}99{>Ziel.<0}{0>Next.<}00{>Nächste.<0} end"},
      {"type between two segments", after(L"Target.<0}"), type(L"\r"), true,
       L"Raw one. {0>Source.<}99{>Target.<0}\r{0>Next.<}00{>Nächste.<0} end"},
      {"type into the match value", after(L"<}9"), type(L"5"), false, before},
      {"backspace over a mark", after(L"{0>"), back, false, before},
      {"cut across marks", sel(L"Source.<}99{>Tar"), cut, false, before},
      {"cut a whole segment", sel(L"{0>Source.<}99{>Target.<0}"), cut, false, before},
      {"paste a piece of a pair into raw text", after(L"Raw"), paste(L"<}99", L"{>"), false,
       before},
      {"paste a piece across marks into raw text", after(L"Raw"), paste(L"ce.<}", L"Tar"), true,
       L"Rawce.Tar one. {0>Source.<}99{>Target.<0}{0>Next.<}00{>Nächste.<0} end"},
      {"paste a whole segment into a target", after(L"{>Tar"), paste(L"{0>Next.", L"<0}"), true,
       L"Raw one. {0>Source.<}99{>TarNext.Nächste.get.<0}{0>Next.<}00{>Nächste.<0} end"},
      {"paste a whole segment into raw text", after(L"Raw one. "),
       paste(L"{0>Next.", L"<0}"), true,
       L"Raw one. {0>Next.<}00{>Nächste.<0}{0>Source.<}99{>Target.<0}{0>Next.<}00{>Nächste.<0} "
       L"end"},
      {"paste typed marks into a target", after(L"{>Tar"), pasteText(L"x<0}{0>y"), true,
       L"Raw one. {0>Source.<}99{>Tarxyget.<0}{0>Next.<}00{>Nächste.<0} end"},
      {"paste plain text into a source", after(L"{0>Source"), pasteText(L", source"), true,
       L"Raw one. {0>Source, source.<}99{>Target.<0}{0>Next.<}00{>Nächste.<0} end"},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(segtest::MarkedUp(kPair));
    const std::string protection = Protection();
    c.select(*this);
    const bool ok = c.act(*this);
    EXPECT_EQ(ok, c.allowed);
    EXPECT_EQ(Text(), c.after);
    if (!ok) {
      EXPECT_EQ(Protection(), protection);
      EXPECT_FALSE(editor.CanUndo());
      continue;
    }
    // Whatever went in is never protected unless it is whole segments into raw text.
    ASSERT_TRUE(editor.CanUndo());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Protection(), protection);
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(Text(), c.after);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Text(), before);
  }
}

// The translator empties a target, types a new one, takes both back and forth again: every
// step passes, and the segment reads whole after each.
TEST_F(MarkupGuardTest, EmptiedTargetTakesTypingAndTheHistoryStaysOpen) {
  Load(segtest::MarkedUp(kPair));
  SelectText(L"Target.");
  ASSERT_TRUE(editor.DeleteBackward());
  ASSERT_TRUE(editor.TypeText(L"N"));
  ASSERT_TRUE(editor.TypeText(L"eu."));
  EXPECT_EQ(Text(), L"Raw one. {0>Source.<}99{>Neu.<0}{0>Next.<}00{>Nächste.<0} end");
  // The new target looks like the segment's text, not like its marks.
  EXPECT_FALSE(FormatAt(PosOf(L"Neu.")).Is(rt::cf::Protected));
  EXPECT_EQ(FormatAt(PosOf(L"Neu.")).face, FormatAt(PosOf(L"Source.")).face);
  EXPECT_EQ(FormatAt(PosOf(L"Neu.")).height, FormatAt(PosOf(L"Source.")).height);
  ASSERT_TRUE(editor.Undo());  // the typing, one step
  EXPECT_EQ(Text(), L"Raw one. {0>Source.<}99{><0}{0>Next.<}00{>Nächste.<0} end");
  ASSERT_TRUE(editor.Undo());  // the deletion
  EXPECT_EQ(Text(), kPair);
  EXPECT_FALSE(editor.CanUndo());
  ASSERT_TRUE(editor.Redo());
  ASSERT_TRUE(editor.Redo());
  EXPECT_EQ(Text(), L"Raw one. {0>Source.<}99{>Neu.<0}{0>Next.<}00{>Nächste.<0} end");
  rt::seg::FoundSegment found;
  ASSERT_TRUE(view.FindSegmentAt(PosOf(L"{0>"), PosOf(L"{0>") + rt::seg::kSegmentWindow, &found,
                                 false, true));
  EXPECT_EQ(Text().substr(static_cast<std::size_t>(found.targetStart), 4), L"Neu.");
  EXPECT_TRUE(ui.shown.empty());
}

// The program's own undoable steps still ask the guard; one it refuses goes from the history
// with the steps behind it, so that undo is not stuck on it.
TEST_F(MarkupGuardTest, RefusedProgramStepLeavesNoStuckHistory) {
  Load(segtest::MarkedUp(kPair));
  CaretAfter(L"Raw");
  ASSERT_TRUE(editor.TypeText(L"!"));
  {
    rt::ProtectMarkupOff program;
    SelectText(L"{0>");
    rt::CharFormat blue;
    blue.mask = rt::cf::Color;
    blue.color = rt::Rgb(0, 0, 255);
    ASSERT_TRUE(editor.SetCharFormat(blue, rt::FormatScope::Selection, true, rt::Origin::Program));
  }
  EXPECT_FALSE(editor.Undo());
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_EQ(Text(), L"Raw! one. {0>Source.<}99{>Target.<0}{0>Next.<}00{>Nächste.<0} end");
  EXPECT_EQ(FormatAt(PosOf(L"{0>")).color, rt::Rgb(0, 0, 255));
  CaretAfter(L"Raw!");
  ASSERT_TRUE(editor.TypeText(L"?"));
  EXPECT_TRUE(editor.Undo());
}

TEST(MarkupPaste, InsideSegmentTellsSegmentsFromRawText) {
  const rt::Document doc = segtest::MarkedUp(L"a {0>b<}0{>c<0} d {*]e[*} f");
  const std::wstring text(doc.Text());
  const auto at = [&](std::wstring_view what) {
    return static_cast<Pos>(text.find(what));
  };
  EXPECT_FALSE(rt::seg::InsideSegment(doc, 0));
  EXPECT_FALSE(rt::seg::InsideSegment(doc, at(L"{0>")));
  EXPECT_TRUE(rt::seg::InsideSegment(doc, at(L"{0>") + 1));  // inside the mark
  EXPECT_TRUE(rt::seg::InsideSegment(doc, at(L"b")));
  EXPECT_TRUE(rt::seg::InsideSegment(doc, at(L"0{>")));
  EXPECT_TRUE(rt::seg::InsideSegment(doc, at(L"c<0}")));
  EXPECT_TRUE(rt::seg::InsideSegment(doc, at(L"<0}")));
  EXPECT_FALSE(rt::seg::InsideSegment(doc, at(L" d")));
  EXPECT_TRUE(rt::seg::InsideSegment(doc, at(L"e[")));
  EXPECT_FALSE(rt::seg::InsideSegment(doc, at(L" f")));
}

TEST(MarkupPaste, GuardLoweredLetsEverythingIn) {
  rt::Editor e;
  e.SetProtectionHook(rt::MarkupGuardHook());
  e.SetPasteHook(rt::seg::MarkupPasteHook());
  {
    rt::ProtectMarkupOff loading;
    ASSERT_TRUE(e.SetContent(segtest::MarkedUp(L"{0>a<}0{>b<0}")));
  }
  rt::ProtectMarkupOff program;
  e.SetSel(10, 10);
  ASSERT_TRUE(e.PasteText(L"<}"));
  EXPECT_EQ(e.Text(), L"{0>a<}0{>b<}<0}");
}

}  // namespace
