// Confirming segments and joining sentences.
#include <vector>

#include "SegmentTestSupport.h"

namespace {

using segtest::AnyProtected;
using segtest::HasMarkupFormat;
using segtest::SegmentTest;
using rt::Pos;

// The document's confirm: the guard lowered around the call, the remembered range selected.
class ConfirmTest : public SegmentTest {
 protected:
  // The range [a, b) must cover the raw sentence, the sentence with its working marks, or the
  // whole existing segment. In these tests pairFlag is true when the range already holds a
  // segment, whose value and target are then replaced, and false when the marks are still to be
  // written.
  void Confirm(Pos a, Pos b, std::wstring target, std::wstring_view value, bool pairFlag) {
    rt::SetProtectMarkup(false);
    editor.SetSel(a, b);
    view.ConfirmSegment(target, value, pairFlag);
    rt::SetProtectMarkup(true);
    // ConfirmSegment rewrites its target argument in place, so the changed copy is kept for the
    // tests to inspect.
    lastTarget = target;
  }
  std::wstring lastTarget;
};

TEST_F(ConfirmTest, RawSentenceBecomesASegmentInTheMarkupFormat) {
  LoadPlain(L"Intro. Hello world. Outro.");
  Confirm(7, 19, L"你好世界。", L"MT", false);
  EXPECT_EQ(Text(), L"Intro. {0>Hello world.<}MT{>你好世界。<0} Outro.");
  const Pos s = 7;
  const Pos o = PosOf(L"<}");
  const Pos c = PosOf(L"<0}");
  EXPECT_TRUE(HasMarkupFormat(editor.Doc(), s, s + 3));
  // The offsets follow the length of the value: two marks of two characters around "MT" make 6,
  // while a value of "100" makes 7.
  EXPECT_TRUE(HasMarkupFormat(editor.Doc(), o, o + 6));  // "<}MT{>"
  EXPECT_TRUE(HasMarkupFormat(editor.Doc(), c, c + 3));
  EXPECT_FALSE(AnyProtected(editor.Doc(), s + 3, o));      // source
  EXPECT_FALSE(AnyProtected(editor.Doc(), o + 6, c));      // target
  EXPECT_FALSE(AnyProtected(editor.Doc(), 0, s));
  EXPECT_FALSE(AnyProtected(editor.Doc(), c + 3, editor.TextLength()));
  EXPECT_EQ(FormatAt(s + 3).face, rt::DefaultCharFormat().face);  // the source keeps its format
  EXPECT_EQ(Sel(), (rt::Range{s, c + 3}));
  EXPECT_TRUE(ui.shown.empty());
  // The marks are protected in the saved file and read back so.
  const std::string rtf = rt::WriteRtf(editor.Doc());
  EXPECT_NE(rtf.find("\\protect"), std::string::npos);
  EXPECT_NE(rtf.find("\\{0>"), std::string::npos);
  // Finding the escaped mark as one piece shows that the writer puts no control words between the
  // value and its brackets.
  EXPECT_NE(rtf.find("<\\}MT\\{>"), std::string::npos);
  EXPECT_NE(rtf.find("<0\\}"), std::string::npos);
  const rt::Document back = rt::ReadRtfDocument(rtf);
  EXPECT_TRUE(HasMarkupFormat(back, c, c + 3));
  EXPECT_FALSE(AnyProtected(back, o + 6, c));
}

// The source starts at 3, after "{0>", so position 1 lies within a protected mark and 4 lies
// between two letters of the source, which stays editable.
TEST_F(ConfirmTest, MarksCannotBeEditedOnceTheGuardIsUp) {
  LoadPlain(L"Hello.");
  Confirm(0, 6, L"你好。", L"00", false);
  editor.SetSel(1, 1);  // inside "{0>"
  EXPECT_FALSE(editor.TypeText(L"x"));
  editor.SetSel(4, 4);  // in the source
  EXPECT_TRUE(editor.TypeText(L"x"));
}

// The first paragraph arrives protected and bold. Protection must go, or the target could not be
// edited under the guard, but the bold and the font are kept.
TEST_F(ConfirmTest, RtfTargetIsPastedAsOneUnprotectedParagraph) {
  LoadPlain(L"Two lines.");
  const std::wstring target =
      L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\b\\protect First\\par\r\n"
      L"\\protect0 second\\par\r\n}";
  Confirm(0, 10, target, L"95", false);
  // The paragraphs are joined without a blank.
  EXPECT_EQ(Text(), L"{0>Two lines.<}95{>Firstsecond<0}");
  const Pos t = PosOf(L"First");
  EXPECT_FALSE(AnyProtected(editor.Doc(), t, t + 11));
  EXPECT_TRUE(FormatAt(t).Is(rt::cf::Bold));
  EXPECT_EQ(FormatAt(t).face, L"Arial");
  // The caller gets the one-paragraph target back.
  EXPECT_EQ(lastTarget.rfind(L"{\\rtf1", 0), 0u);
  EXPECT_EQ(lastTarget.find(L"\\par\r\n"), std::wstring::npos);
  EXPECT_EQ(rt::ReadRtfOrText(lastTarget, rt::RtfReader::Mode::Fragment).Text(), L"Firstsecond");
}

TEST_F(ConfirmTest, PlainTargetLosesItsLineBreaks) {
  LoadPlain(L"Sentence.");
  Confirm(0, 9, L"一\r\n二", L"00", false);
  EXPECT_EQ(Text(), L"{0>Sentence.<}00{>一二<0}");
  EXPECT_EQ(lastTarget, L"一二");
}

// The old marks are protected, so this works only with the guard lowered. The new value is one
// character longer than the old one, hence the fresh search for both marks before the formats are
// checked.
TEST_F(ConfirmTest, ExistingPairGetsOnlyANewValueAndTarget) {
  LoadBilingual(L"Before. {0>Source text.<}00{>Old target.<0} After.");
  const Pos s = 8;
  const Pos end = PosOf(L"<0}") + 3;
  Confirm(s, end, L"New target.", L"100", true);
  EXPECT_EQ(Text(), L"Before. {0>Source text.<}100{>New target.<0} After.");
  const Pos o = PosOf(L"<}");
  const Pos c = PosOf(L"<0}");
  EXPECT_TRUE(HasMarkupFormat(editor.Doc(), o, o + 7));
  EXPECT_TRUE(HasMarkupFormat(editor.Doc(), c, c + 3));
  EXPECT_FALSE(AnyProtected(editor.Doc(), o + 7, c));
  EXPECT_EQ(Sel(), (rt::Range{s, c + 3}));
}

// The new value has to take over the hidden, protected format of the marks around it instead of
// the markup format, and the new target must not pick up the hiding.
TEST_F(ConfirmTest, PairOfAnotherToolKeepsItsHiddenMarks) {
  LoadRtf(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
      "{\\stylesheet{\\*\\cs9\\additive\\v\\f1 Marker Style;}}\\pard "
      "{\\cs9\\v\\f1\\protect \\{0>}Open.{\\cs9\\v\\f1\\protect <\\}75\\{>}"
      "Ouvert.{\\cs9\\v\\f1\\protect <0\\}}\\par\n}");
  Confirm(0, editor.TextLength(), L"Ouverte.", L"100", true);
  EXPECT_EQ(Text(), L"{0>Open.<}100{>Ouverte.<0}");
  for (const std::wstring_view mark : {L"{0>", L"<}100{>", L"<0}"}) {
    const Pos p = PosOf(mark);
    const Pos end = p + static_cast<Pos>(mark.size());
    EXPECT_TRUE(editor.Doc().AllHaveEffect(p, end, rt::cf::Hidden)) << "mark at " << p;
    EXPECT_TRUE(editor.Doc().AllHaveEffect(p, end, rt::cf::Protected)) << "mark at " << p;
  }
  EXPECT_FALSE(editor.Doc().AnyHasEffect(PosOf(L"Ouverte."), PosOf(L"<0}"), rt::cf::Hidden));
  EXPECT_TRUE(ui.shown.empty());
}

// Without a "{>" there is no telling where the value ends and the target starts, so nothing is
// replaced.
TEST_F(ConfirmTest, BrokenExistingPairStaysUntouched) {
  const std::wstring text = L"{0>Source.<}00 no value end<0}";
  LoadBilingual(text);
  Confirm(0, static_cast<Pos>(text.size()), L"X", L"99", true);
  EXPECT_EQ(Text(), text);
}

// The range includes both working marks: "{*]" starts at 2 and "[*}" ends at 24. They are
// replaced, so they do not end up inside the source.
TEST_F(ConfirmTest, WorkingMarksBecomeSegmentMarks) {
  LoadPlain(L"a {*]Marked sentence.[*} b");
  Confirm(2, 24, L"标记句。", L"88", false);
  EXPECT_EQ(Text(), L"a {0>Marked sentence.<}88{>标记句。<0} b");
  EXPECT_TRUE(HasMarkupFormat(editor.Doc(), 2, 5));
}

// "{>" and "<0}" touch here, so one check runs from "<}" at 16 into the closing mark.
TEST_F(ConfirmTest, EmptyTargetLeavesTheMarksTogether) {
  LoadPlain(L"Untranslated.");
  Confirm(0, 13, L"", L"00", false);
  EXPECT_EQ(Text(), L"{0>Untranslated.<}00{><0}");
  EXPECT_TRUE(HasMarkupFormat(editor.Doc(), 16, 24));
}

// The hidden head "{\device|=|}" and the hidden end "/}" are dropped, while each \'07 survives as
// the character \a on either side of the unit's text.
TEST_F(ConfirmTest, UnitMarkupOfTheTargetIsStripped) {
  // Heads and ends hidden, as the target editors keep them; the boundary marks stay.
  LoadPlain(L"The device works.");
  const std::wstring target =
      L"{\\rtf1\\ansi\\pard \\'07{\\v \\{\\\\device|=|}装置{\\v /\\}}\\'07工作。\\par\r\n}";
  Confirm(0, 17, target, L"00", false);
  EXPECT_EQ(Text(), L"{0>The device works.<}00{>\a装置\a工作。<0}");
}

// The head goes up to its second bar and the end "/}" goes with it, so "{\two|0|两个/}" leaves "两个".
TEST_F(ConfirmTest, VisibleUnitMarkupIsStrippedToo) {
  LoadPlain(L"Two units.");
  Confirm(0, 10, L"{\\two|0|两个/}{\\units|1|单位/}。", L"00", false);
  EXPECT_EQ(Text(), L"{0>Two units.<}00{>两个单位。<0}");
}

// ---------------------------------------------------------------- AppendNextSentence

TEST_F(SegmentTest, SegmentTakesTheFollowingRawSentence) {
  // The raw sentence moves into the source together with the blank before it; the value and the
  // target stay as they were.
  LoadBilingual(L"{0>A.<}90{>X.<0} B. C.");
  editor.SetSel(0, 0);
  EXPECT_TRUE(view.AppendNextSentence());
  EXPECT_EQ(Text(), L"{0>A. B.<}90{>X.<0} C.");
  EXPECT_EQ(Sel(), (rt::Range{0, PosOf(L"<0}") + 3}));
  EXPECT_FALSE(AnyProtected(editor.Doc(), 3, PosOf(L"<}")));
  EXPECT_EQ(rt::ProtectMarkup(), 1);
}

// The blank between the segments ends up between the sources, while the targets are joined without
// one. SetUp resets the remembered range to -1, so the values compared below come from this call.
TEST_F(SegmentTest, TwoSegmentsBecomeOneWithTheSecondValue) {
  LoadBilingual(L"{0>A.<}90{>X.<0} {0>B.<}80{>Y.<0}");
  editor.SetSel(4, 4);
  EXPECT_TRUE(view.AppendNextSentence());
  EXPECT_EQ(Text(), L"{0>A. B.<}80{>X.Y.<0}");
  EXPECT_EQ(Sel(), (rt::Range{0, editor.TextLength()}));
  EXPECT_EQ((rt::Range{rt::seg::LastSelStart(), rt::seg::LastSelEnd()}), Sel());
  EXPECT_TRUE(HasMarkupFormat(editor.Doc(), 0, 3));
}

// The opening mark moves ahead of the raw sentence. Unlike the joins above, this one leaves a
// caret at the start and does not select the segment.
TEST_F(SegmentTest, RawSentenceJoinsTheFollowingSegment) {
  LoadBilingual(L"A. {0>B.<}80{>Y.<0}");
  editor.SetSel(0, 0);
  EXPECT_TRUE(view.AppendNextSentence());
  EXPECT_EQ(Text(), L"{0>A. B.<}80{>Y.<0}");
  EXPECT_TRUE(HasMarkupFormat(editor.Doc(), 0, 3));
  EXPECT_EQ(Sel(), (rt::Range{0, 0}));
}

struct JoinCase {
  const char* name;
  std::wstring text;
  std::vector<platform::Answer> answers;
  bool joined;
  rt::Range selection;
  bool asked;
};

// Joining two raw sentences edits nothing: it widens the selection and the remembered range. "A
// one." ends at 6, and with one character of blank or paragraph mark "B two." ends at 13. After a
// refusal, or when nothing follows, both ranges hold the first sentence alone.
TEST_F(SegmentTest, TwoRawSentencesJoinAfterTheQuestionAcrossBreaks) {
  const JoinCase cases[] = {
      {"same paragraph", L"A one. B two. C.", {}, true, {0, 13}, false},
      {"across a paragraph, yes", L"A one.\r\nB two.", {platform::Answer::Yes}, true, {0, 13}, true},
      {"across a paragraph, no", L"A one.\r\nB two.", {platform::Answer::No}, false, {0, 6}, true},
      {"nothing follows", L"A one.  ", {}, false, {0, 6}, false},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder serves every row, so earlier messages are cleared before the answers are
    // queued; otherwise the message counts below would add up.
    ui.Clear();
    ui.answers.assign(c.answers.begin(), c.answers.end());
    LoadPlain(c.text);
    const std::wstring before = Text();
    editor.SetSel(0, 0);
    EXPECT_EQ(view.AppendNextSentence(), c.joined);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Sel(), c.selection);
    EXPECT_EQ((rt::Range{rt::seg::LastSelStart(), rt::seg::LastSelEnd()}), c.selection);
    if (c.asked) {
      // A fatal check, since the lines after it read the first message.
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].text, rt::seg::msg::kJoinAcrossParagraph);
      EXPECT_EQ(ui.shown[0].buttons, platform::Buttons::YesNo);
      EXPECT_EQ(ui.shown[0].icon, platform::Icon::Question);
    } else {
      EXPECT_TRUE(ui.shown.empty());
    }
    EXPECT_EQ(rt::ProtectMarkup(), 1);
  }
}

}  // namespace
