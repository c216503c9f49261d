// Finding the segment at a position, the next sentence and the sentence cuts.
#include <vector>

#include "SegmentTestSupport.h"

#include "common/Direction.h"

namespace {

using segtest::SegmentTest;
using rt::Pos;
using rt::seg::NextSentence;

// ---------------------------------------------------------------- FindSegmentAt

const std::wstring kTwoSegments = L"Raw one. {0>Src<}90{>Tgt<0} raw two {0>S2<}00{>T2<0}";

struct AtCase {
  const char* name;
  Pos position;
  bool found;
  Pos start;  // of the segment found
};

// The first segment covers 9 to 27: "{0>" at 9, source at 12, "<}" at 15, value at 17, "{>" at 19,
// target at 21, "<0}" at 24. Its end belongs to the raw text, so s1 + 18 finds nothing. The blank
// at 8 does find it, because only the open mark follows, while the blank at 27 has raw text after
// it.
TEST_F(SegmentTest, FindSegmentAtTellsSegmentsFromRawText) {
  const Pos s1 = 9;
  const Pos s2 = static_cast<Pos>(kTwoSegments.find(L"{0>S2"));
  const AtCase cases[] = {
      {"raw text before any segment", 0, false, 0},
      {"blank before the segment", 8, true, s1},
      {"on its open mark", s1, true, s1},
      {"inside its open mark", s1 + 1, true, s1},
      {"in its source", s1 + 4, true, s1},
      {"in its match value", s1 + 8, true, s1},
      {"in its target", s1 + 13, true, s1},
      {"inside its close mark", s1 + 16, true, s1},
      {"just after it, raw text follows", s1 + 18, false, 0},
      {"raw text between segments", s1 + 21, false, 0},
      {"in the last segment's target", s2 + 11, true, s2},
  };
  for (const AtCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBilingual(kTwoSegments);
    rt::seg::FoundSegment g;
    // The second argument is the limit of the search as a text position, not a length, hence the
    // sum.
    EXPECT_EQ(view.FindSegmentAt(c.position, c.position + rt::seg::kSegmentWindow, &g, false, true),
              c.found);
    EXPECT_TRUE(ui.shown.empty());
    if (!c.found) continue;
    EXPECT_EQ(g.start, c.start);
    // A find also selects the segment, marks included, so callers can go on from the selection.
    EXPECT_EQ(Sel(), (rt::Range{g.start, g.end}));
    EXPECT_EQ(g.text, Text().substr(static_cast<std::size_t>(g.start),
                                    static_cast<std::size_t>(g.end - g.start)));
  }
}

// The open mark is at 2, so sourceStart is 5, valueStart 13, targetStart 17 and end 23. Each start
// lies just behind a mark, so a part ends at the next start less that mark's length: two for "<}"
// and "{>", and three for "<0}" before end. The value is free text, here "MT", not necessarily a
// number.
TEST_F(SegmentTest, FindSegmentAtGivesThePartsOfTheSegment) {
  LoadBilingual(L"x {0>Hello.<}MT{>你好。<0}");
  rt::seg::FoundSegment g;
  ASSERT_TRUE(view.FindSegmentAt(0 + 2, 2 + rt::seg::kSegmentWindow, &g, true, true));
  EXPECT_EQ(g.text, L"{0>Hello.<}MT{>你好。<0}");
  EXPECT_EQ(Text().substr(g.sourceStart, g.valueStart - 2 - g.sourceStart), L"Hello.");
  EXPECT_EQ(Text().substr(g.valueStart, g.targetStart - 2 - g.valueStart), L"MT");
  EXPECT_EQ(Text().substr(g.targetStart, g.end - 3 - g.targetStart), L"你好。");
  // The RTF is a whole document of the segment, its marks protected.
  EXPECT_EQ(g.rtf.rfind("{\\rtf1", 0), 0u);
  // The RTF has to carry the protection of the marks, or they would be open to edits wherever it
  // is inserted.
  EXPECT_NE(g.rtf.find("\\protect"), std::string::npos);
  EXPECT_EQ(g.rtf.substr(g.rtf.size() - 7), "\\par\r\n}");
  EXPECT_EQ(rt::ReadRtfDocument(g.rtf).Text(), g.text);
}

TEST_F(SegmentTest, OneSegmentDocumentIsFoundFromItsTarget) {
  LoadBilingual(L"{0>A sentence.<}00{>一句。<0}");
  rt::seg::FoundSegment g;
  // Position 20 is the first character of the target, so the search has to go back over value and
  // source to the open mark at 0. The segment fills the text, which puts both of its ends at the
  // ends of the document.
  ASSERT_TRUE(view.FindSegmentAt(20, 20 + rt::seg::kSegmentWindow, &g, false, true));
  EXPECT_EQ(g.start, 0);
  EXPECT_EQ(g.end, editor.TextLength());
}

TEST_F(SegmentTest, SearchesSeeEditsMadeWithoutNotifications) {
  LoadPlain(L"aaaa bbbb cccc dddd eeee");
  // With the mask at 0 the editor reports no changes, so a view that relied on notifications would
  // go on searching the old text. The search before the edit gives it the chance to keep that
  // text.
  editor.SetEventMask(0);
  EXPECT_FALSE(view.FindSegmentAt(10, 10 + rt::seg::kSegmentWindow, nullptr, false, true));
  editor.SetSel(0, 0);
  // Ten characters go in at the start. Position 20 then lies behind "{>" with no "<0}" after it,
  // and the search reports this; on the old text it would have found no segment and said nothing.
  ASSERT_TRUE(editor.ReplaceSel(L"{0>x<}00{>"));
  // The caret now stands in the target of a segment that has no close mark.
  EXPECT_FALSE(view.FindSegmentAt(20, 20 + rt::seg::kSegmentWindow, nullptr, false, true));
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(rt::seg::msg::kNoSegmentClose)});
}

struct BrokenCase {
  const char* name;
  std::wstring text;
  std::wstring_view message;
};

TEST_F(SegmentTest, BrokenSegmentsAreReportedAndLeftAlone) {
  // As many characters as the window is long, so that the "<0}" after them lies beyond the search
  // limit although the text has one.
  const std::wstring far(rt::seg::kSegmentWindow, L'x');
  // Each case lacks the next mark in the order "{0>", "<}", "{>", "<0}", and the message names the
  // first one missed. A later segment's "<0}" does not count for the one before it: in "{0>a<}1{>b
  // {0>c<}2{>d<0}" the search for the first close mark stops at the second "{0>".
  const BrokenCase cases[] = {
      {"no source end", L"{0>abc{>T<0}", rt::seg::msg::kNoSourceEnd},
      {"no value end", L"{0>abc<}90 T<0}", rt::seg::msg::kNoValueEnd},
      {"no close mark", L"{0>abc<}90{>T", rt::seg::msg::kNoSegmentClose},
      {"close mark only in the next segment", L"{0>a<}1{>b {0>c<}2{>d<0}", rt::seg::msg::kNoSegmentClose},
      {"close mark beyond the window", L"{0>abc<}90{>" + far + L"<0}", rt::seg::msg::kNoSegmentClose},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    LoadBilingual(c.text);
    EXPECT_FALSE(view.FindSegmentAt(0, rt::seg::kSegmentWindow, nullptr, false, true));
    EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(c.message)});
    // The selection is the three characters of the open mark, which shows the user the broken
    // segment.
    EXPECT_EQ(Sel(), (rt::Range{0, 3}));
    EXPECT_EQ(Text(), c.text);
    ui.Clear();
    // With the last argument false the same failure gives no message, for callers that only want
    // to know.
    EXPECT_FALSE(view.FindSegmentAt(0, rt::seg::kSegmentWindow, nullptr, false, false));
    EXPECT_TRUE(ui.shown.empty());
  }
}

// The marks as other tools write them: hidden, protected, in character styles of their own.
const char kForeignRtf[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
    "{\\f1\\fmodern\\fcharset0 Courier New;}}\n"
    "{\\colortbl;\\red128\\green0\\blue128;\\red0\\green0\\blue255;}\n"
    "{\\stylesheet{\\s0 Normal;}{\\*\\cs15\\additive\\v\\f1\\cf1\\sub SegMarker;}"
    "{\\*\\cs16\\additive\\cf2 Tag Text;}}\n"
    "\\pard\\plain\\f0\\fs24 Intro text. "
    "{\\cs15\\v\\f1\\cf1\\sub\\protect \\{0>}The pump starts.{\\cs15\\v\\f1\\cf1\\sub\\protect "
    "<\\}85\\{>}La pompe d\\'e9marre.{\\cs15\\v\\f1\\cf1\\sub\\protect <0\\}} "
    "{\\cs15\\v\\f1\\cf1\\sub\\protect \\{0>}It stops.{\\cs15\\v\\f1\\cf1\\sub\\protect "
    "<\\}100\\{>}Elle s'arr\\u234?te.{\\cs15\\v\\f1\\cf1\\sub\\protect <0\\}}\\par\n"
    "Untranslated tail.\\par\n}";

TEST_F(SegmentTest, NextSentenceReadsMarksInHiddenRunsOfOtherTools) {
  LoadRtf(kForeignRtf);
  settings.direction = common::Direction::FromCode(L"16");
  ASSERT_TRUE(FormatAt(PosOf(L"{0>")).Is(rt::cf::Hidden));
  rt::seg::FoundSentence next = view.GetNextSentence();
  EXPECT_EQ(next.kind, NextSentence::RawSentence);
  EXPECT_EQ(next.sentence, L"Intro text.");
  // A find leaves its result selected, so the caret is put at the selection's end before the next
  // call; otherwise the search would start over from what was just found.
  editor.SetSel(Sel().end, Sel().end);
  next = view.GetNextSentence();
  EXPECT_EQ(next.kind, NextSentence::Segment);
  EXPECT_EQ(next.pair, L"{0>The pump starts.<}85{>La pompe démarre.<0}");
  EXPECT_TRUE(next.sentence.empty());
  editor.SetSel(Sel().end, Sel().end);
  next = view.GetNextSentence();
  EXPECT_EQ(next.kind, NextSentence::Segment);
  EXPECT_EQ(next.pair, L"{0>It stops.<}100{>Elle s'arrête.<0}");
  // LastSelStart and LastSelEnd are kept outside the view and have to name the same range as the
  // selection.
  EXPECT_EQ((rt::Range{rt::seg::LastSelStart(), rt::seg::LastSelEnd()}), Sel());
  editor.SetSel(Sel().end, Sel().end);
  next = view.GetNextSentence();
  EXPECT_EQ(next.kind, NextSentence::RawSentence);
  EXPECT_EQ(next.sentence, L"Untranslated tail.");
  editor.SetSel(Sel().end, Sel().end);
  EXPECT_EQ(view.GetNextSentence().kind, NextSentence::EndOfText);
  EXPECT_TRUE(ui.shown.empty());
}

// ---------------------------------------------------------------- GetNextSentence

struct SentenceCase {
  const char* name;
  std::wstring direction;
  std::wstring text;
  std::vector<std::wstring> expected;  // raw sentences, or "=" + segment text
  bool nonBreakOn = true;
  bool userDelimitersOn = false;
  bool paragraphMode = false;
};

// Collects what repeated calls of GetNextSentence find, as a user would who moves on from result
// to result. The sign "=" before a segment's text keeps it apart from a raw sentence with the same
// text.
std::vector<std::wstring> Walk(rt::seg::SegmentView& view, rt::Editor& editor) {
  std::vector<std::wstring> got;
  // The bound ends the test with a wrong list, not a hang, should the search stop making progress.
  for (int guard = 0; guard < 100; ++guard) {
    const rt::seg::FoundSentence found = view.GetNextSentence();
    if (found.kind == NextSentence::EndOfText) break;
    got.push_back(found.kind == NextSentence::Segment ? L"=" + found.pair : found.sentence);
    const rt::Range sel = editor.GetSel();
    // An empty selection would leave the caret where it is, so it moves on by one character then.
    const Pos next = sel.end > sel.start ? sel.end : sel.end + 1;
    editor.SetSel(next, next);
  }
  return got;
}

// The switches of a case, with the lists every case reads.
void UseRules(rt::seg::FixedSentenceSettings& settings, const std::wstring& direction, bool nonBreakOn,
              bool userDelimitersOn, bool paragraphMode) {
  settings.direction = common::Direction::FromCode(direction);
  settings.nonBreakOn = nonBreakOn;
  settings.userDelimitersOn = userDelimitersOn;
  settings.paragraphMode = paragraphMode;
  // Both lists are filled for each case, so a case with a switch off shows that the list is
  // ignored then, not that it is empty.
  settings.nonBreakList = {L"Fig.", L"e.g."};
  settings.userDelimiters = {L", characterized", L", wherein", L";", L"]"};
}

// A full stop ends an English sentence when a blank or the paragraph's end follows, so "2.5" is
// not cut; Chinese end marks need no blank. A delimiter such as ", wherein" cuts behind its comma
// and leaves the word to the next sentence.
TEST_F(SegmentTest, NextSentenceFollowsTheSentenceRules) {
  // A number counts as a paragraph or claim number only at the start of a paragraph. So "[0001] A
  // device." stays whole, while "[0005]" after "Top." stands alone, and "3." in the middle of a
  // paragraph ends a sentence of its own. A bracketed word such as "[Note]" is a heading and is
  // cut off even at the start. A break right after "1." leaves the number alone.
  const SentenceCase cases[] = {
      {"non-break entry keeps the sentence", L"12", L"See Fig. 3 for details. Next one.",
       {L"See Fig. 3 for details.", L"Next one."}},
      {"a paragraph number belongs to its sentence", L"12", L"[0001] A device. Next.",
       {L"[0001] A device.", L"Next."}},
      {"so does one in full-width brackets", L"21", L"【0001】装置。下一句。",
       {L"【0001】装置。", L"下一句。"}},
      {"and one of every paragraph", L"12", L"[0004] One.\r\n[0005] A first electrode (5).",
       {L"[0004] One.", L"[0005] A first electrode (5)."}},
      {"a bracketed heading stands alone", L"12", L"[Note] A device.", {L"[Note]", L"A device."}},
      {"no user delimiter cuts a paragraph number", L"12", L"[0005] A device, wherein it [1] moves.",
       {L"[0005] A device,", L"wherein it [1]", L"moves."}, true, true},
      {"so does a full-width one", L"21", L"【技术领域】装置。", {L"【技术领域】", L"装置。"}},
      {"a bracketed number inside a paragraph is no paragraph number", L"12",
       L"Top. [0005] A device.", {L"Top.", L"[0005]", L"A device."}},
      {"a paragraph number after a confirmed pair", L"12",
       L"{0>One.<}100K{>一。<0}\r\n[0002] Two.", {L"={0>One.<}100K{>一。<0}", L"[0002] Two."}},
      {"period at the end of the text", L"12", L"One. Two.", {L"One.", L"Two."}},
      {"non-break switch off", L"12", L"One. Two. Three", {L"One. Two. Three"}, false},
      {"user delimiter", L"12", L"A device, wherein the arm moves.",
       {L"A device,", L"wherein the arm moves."}, true, true},
      {"across paragraphs and tabs", L"12", L"First.\r\n\tSecond\tThird.",
       {L"First.", L"Second", L"Third."}},
      {"period without a blank", L"12", L"Version 2.5 is out. Yes.", {L"Version 2.5 is out.", L"Yes."}},
      {"Chinese end marks", L"21", L"第一句。第二句！第三句", {L"第一句。", L"第二句！", L"第三句"}},
      {"Korean takes the spaced marks too", L"41", L"하나. 둘?", {L"하나.", L"둘?"}},
      {"segments between raw sentences", L"12", L"Raw. {0>S.<}90{>T.<0} Next.",
       {L"Raw.", L"={0>S.<}90{>T.<0}", L"Next."}},
      {"a sentence ends before a segment", L"12", L"No end mark{0>S.<}90{>T.<0}",
       {L"No end mark", L"={0>S.<}90{>T.<0}"}},
      {"blanks and breaks only", L"12", L"  \r\n \t ", {}},
      {"paragraph mode", L"12", L"First. Second.\r\nThird.", {L"First. Second.", L"Third."}, true,
       false, true},
      {"claim numbers belong to their claims", L"12",
       L"Claims\r\n1. A device comprising a housing (10).\r\n12. The device according to claim 1.",
       {L"Claims", L"1. A device comprising a housing (10).",
        L"12. The device according to claim 1."}},
      {"a bracketed list number and an indented one", L"12",
       L"1) A cover.\r\n  2. A seal. 3. No claim.",
       {L"1) A cover.", L"2. A seal.", L"3.", L"No claim."}},
      {"a number after a confirmed claim", L"12",
       L"{0>1. A device.<}100K{>1.一种装置。<0}\r\n2. The device.",
       {L"={0>1. A device.<}100K{>1.一种装置。<0}", L"2. The device."}},
      {"a number and its full stop alone", L"12", L"1.\r\n2. A device.", {L"1.", L"2. A device."}},
      {"a long number ends its sentence", L"12", L"Page 12345. Next.", {L"Page 12345.", L"Next."}},
      {"Chinese claims", L"21", L"1.一种装置。\r\n2.根据权利要求1所述的装置。",
       {L"1.一种装置。", L"2.根据权利要求1所述的装置。"}},
      {"Korean claims", L"41", L"1. 장치.", {L"1. 장치."}},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseRules(settings, c.direction, c.nonBreakOn, c.userDelimitersOn, c.paragraphMode);
    LoadBilingual(c.text);
    EXPECT_EQ(Walk(view, editor), c.expected);
    EXPECT_TRUE(ui.shown.empty());
    // The walk has to leave the selection visible, whatever the calls did with it on the way.
    EXPECT_FALSE(editor.IsSelectionHidden());
  }
}

// A caret inside a raw sentence stands for the whole sentence, cut as a walk from sentence to
// sentence cuts it; a caret that begins a sentence, or stands before one, keeps the sentence that
// begins there.
struct CaretCase {
  const char* name;
  std::wstring direction;
  std::wstring text;
  std::wstring anchor;  // the caret is put this far into the anchor's first occurrence
  Pos offset;
  std::wstring expected;
  bool nonBreakOn = true;
  bool userDelimitersOn = false;
  bool paragraphMode = false;
  Pos start = -1;  // of the sentence expected; -1: where it first occurs
};

// To find where the caret's sentence starts, the cuts have to be known from further back, since a
// full stop alone does not decide: the one in "Fig." or behind a claim number is no cut. A caret
// on the blank behind "works." takes the next sentence, but one behind the claim number "2." still
// takes the whole claim.
TEST_F(SegmentTest, CaretInsideASentenceTakesItFromItsStart) {
  // This text has no end mark, so it is cut by the step limit into a piece of 2001 characters and
  // a rest of 499. The caret at 2100 lies in the rest, which starts at 2001.
  const std::wstring tiny(2500, L'a');
  const CaretCase cases[] = {
      {"first letter", L"12", L"The device works. Next one.", L"The", 1, L"The device works."},
      {"middle", L"12", L"The device works. Next one.", L"works", 0, L"The device works."},
      {"before its full stop", L"12", L"The device works. Next one.", L".", 0,
       L"The device works."},
      {"just after a full stop: the next one", L"12", L"The device works. Next one.", L". ", 1,
       L"Next one."},
      {"second sentence", L"12", L"The device works. Next one.", L"ext", 0, L"Next one."},
      {"end of a paragraph: the next one", L"12", L"One. Two.\r\nThree.", L"\r", 0, L"Three."},
      {"after a tab", L"12", L"First.\r\n\tSecond part.", L"part", 1, L"Second part."},
      {"past a non-break entry", L"12", L"See Fig. 3 for details. Next one.", L"3 for", 0,
       L"See Fig. 3 for details."},
      {"after a paragraph number", L"12", L"[0001] A device has an arm.", L"device", 2,
       L"[0001] A device has an arm."},
      {"in the paragraph number", L"12", L"[0001] A device has an arm.", L"0001", 2,
       L"[0001] A device has an arm."},
      {"after a bracketed heading", L"12", L"[Note] A device has an arm.", L"device", 2,
       L"A device has an arm."},
      {"in the bracketed heading", L"12", L"[Note] A device has an arm.", L"ote", 2, L"[Note]"},
      {"after a user delimiter", L"12", L"A device, wherein the arm moves.", L"arm", 1,
       L"wherein the arm moves.", true, true},
      {"before a user delimiter", L"12", L"A device, wherein the arm moves.", L"vice", 0,
       L"A device,", true, true},
      {"after a segment", L"12", L"{0>S.<}90{>T.<0} Raw sentence here.", L"sentence", 3,
       L"Raw sentence here."},
      {"Chinese", L"21", L"第一句。第二句！第三句", L"二", 0, L"第二句！"},
      {"on a claim's number", L"12", L"Claims\r\n2. The device according to claim 1.", L"2.", 0,
       L"2. The device according to claim 1."},
      {"just after a claim's number", L"12", L"Claims\r\n2. The device according to claim 1.",
       L". The", 1, L"2. The device according to claim 1."},
      {"inside a claim", L"12", L"Claims\r\n12. The device according to claim 1.", L"device", 2,
       L"12. The device according to claim 1."},
      {"paragraph mode", L"12", L"First. Second.\r\nThird.", L"cond", 0, L"First. Second.", true,
       false, true},
      {"past the step limit", L"12", tiny, L"a", 2100, std::wstring(499, L'a'), false, false,
       false, 2001},
  };
  for (const CaretCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseRules(settings, c.direction, c.nonBreakOn, c.userDelimitersOn, c.paragraphMode);
    LoadBilingual(c.text);
    const Pos p = PosOf(c.anchor) + c.offset;
    editor.SetSel(p, p);
    const rt::seg::FoundSentence next = view.GetNextSentence();
    ASSERT_EQ(next.kind, NextSentence::RawSentence);
    EXPECT_EQ(next.sentence, c.expected);
    // PosOf gives the first occurrence, which is wrong for the text of equal letters: its 499
    // letters occur at 0 already. That case names its start itself.
    const Pos start = c.start >= 0 ? c.start : PosOf(c.expected);
    EXPECT_EQ(Sel(), (rt::Range{start, start + static_cast<Pos>(c.expected.size())}));
    EXPECT_EQ((rt::Range{rt::seg::LastSelStart(), rt::seg::LastSelEnd()}), Sel());
    EXPECT_TRUE(ui.shown.empty());
  }
}

// The cuts of one call are not taken for the next when the text or the rules have changed.
TEST_F(SegmentTest, CaretSentenceFollowsRuleChangesAndEdits) {
  LoadPlain(L"See Fig. 3 now. End.");
  // The caret stands inside the sentence, so each call has to look back for the start and depends
  // on earlier cuts. With an empty list the full stop of "Fig." is a cut and the sentence starts
  // at "3".
  const auto atNow = [&] {
    editor.SetSel(PosOf(L"now"), PosOf(L"now"));
    rt::seg::FoundSentence next = view.GetNextSentence();
    EXPECT_EQ(next.kind, NextSentence::RawSentence);
    return next.sentence;
  };
  EXPECT_EQ(atNow(), L"3 now.");
  settings.nonBreakList = {L"Fig."};
  EXPECT_EQ(atNow(), L"See Fig. 3 now.");
  // The settings object is changed directly and the view is not told, so it has to notice a
  // shorter list just as it noticed a longer one.
  settings.nonBreakList.clear();
  EXPECT_EQ(atNow(), L"3 now.");
  // The full stop after "Fig" becomes a comma: the sentence starts at "See" again.
  editor.SetSel(PosOf(L". 3"), PosOf(L". 3") + 1);
  // One character replaces one, so the length of the text stays the same and cannot serve as the
  // sign of a change.
  ASSERT_TRUE(editor.ReplaceSel(L","));
  EXPECT_EQ(atNow(), L"See Fig, 3 now.");
}

TEST_F(SegmentTest, NextSentenceGivesTheRtfOfWhatItFound) {
  LoadBilingual(L"Raw one. {0>Src.<}90{>Tgt.<0}");
  std::string rtf;
  ASSERT_EQ(view.GetNextSentence(&rtf).kind, NextSentence::RawSentence);
  EXPECT_EQ(rt::ReadRtfDocument(rtf).Text(), L"Raw one.");
  editor.SetSel(Sel().end, Sel().end);
  // The same string is passed again, and the second call has to replace its contents: the RTF read
  // back holds the segment alone, without "Raw one.".
  ASSERT_EQ(view.GetNextSentence(&rtf).kind, NextSentence::Segment);
  const rt::Document segment = rt::ReadRtfDocument(rtf);
  EXPECT_EQ(segment.Text(), L"{0>Src.<}90{>Tgt.<0}");
  EXPECT_TRUE(segtest::HasMarkupFormat(segment, 0, 3));
}

TEST_F(SegmentTest, CutSentenceRemembersTheRangeAndGivesRtf) {
  LoadPlain(L"Alpha beta. \r\nGamma.");
  std::wstring text;
  std::string rtf;
  // An empty range asks the function to find the end itself. The result stops behind the full stop
  // at 11 and leaves out the blank that follows.
  ASSERT_TRUE(view.CutSentence(0, 0, text, &rtf));
  EXPECT_EQ(text, L"Alpha beta.");
  EXPECT_EQ(Sel(), (rt::Range{0, 11}));
  EXPECT_EQ(rt::seg::LastSelStart(), 0);
  EXPECT_EQ(rt::seg::LastSelEnd(), 11);
  EXPECT_EQ(rt::ReadRtfDocument(rtf).Text(), L"Alpha beta.");
  // A given range is taken as it is.
  text = L"unchanged";
  // Here the caller has chosen the range already, so the call succeeds without filling in the
  // text.
  EXPECT_TRUE(view.CutSentence(2, 5, text));
  EXPECT_EQ(text, L"unchanged");
  // One blank is no sentence.
  EXPECT_FALSE(view.CutSentence(11, 11, text));
  EXPECT_EQ(text, L" ");
}

TEST_F(SegmentTest, DotFollowedByHiddenTextDoesNotEndTheSentence) {
  rt::Document doc;
  doc.AppendText(L"Word.", rt::DefaultCharFormat());
  rt::CharFormat hidden = rt::DefaultCharFormat();
  hidden.effects |= rt::cf::Hidden;
  // The full stop of "Word." is followed by this hidden run, not by a blank. The blank behind the
  // run must not count in its place, so the first cut comes after "more." and the hidden
  // characters are part of the sentence.
  doc.AppendText(L"{\\x|=|", hidden);
  doc.AppendText(L" more. End.", rt::DefaultCharFormat());
  Load(doc);
  std::wstring text;
  ASSERT_TRUE(view.CutSentence(0, 0, text));
  EXPECT_EQ(text, L"Word.{\\x|=| more.");
}

// A hidden segment as other tools leave it: its source visible, its content hidden, the end
// mark hidden or not. A caret inside the hidden content finds the sentence after the segment.
TEST_F(SegmentTest, CaretInHiddenContentSkipsTheHiddenSegmentsEndMark) {
  struct Case {
    const wchar_t* name;
    bool closeHidden;
  };
  // The end mark has to be recognised in either format, or the sentence found would begin with
  // "<*}" when the mark is visible.
  for (const Case& c : {Case{L"end mark shown", false}, Case{L"end mark hidden", true}}) {
    SCOPED_TRACE(c.name);
    rt::CharFormat hidden = rt::DefaultCharFormat();
    hidden.effects |= rt::cf::Hidden;
    rt::Document doc;
    doc.AppendText(L"{*>Old text.", rt::DefaultCharFormat());
    doc.AppendText(L"<}hidden note", hidden);
    doc.AppendText(L"<*}", c.closeHidden ? hidden : rt::DefaultCharFormat());
    doc.AppendText(L" Next one. Last.", rt::DefaultCharFormat());
    Load(doc);
    editor.SetSel(PosOf(L"note"), PosOf(L"note"));
    // The test means something only if the editor lets the caret stand in hidden text, so this is
    // made sure of first.
    ASSERT_EQ(editor.GetSel().start, PosOf(L"note"));
    const rt::seg::FoundSentence next = view.GetNextSentence();
    EXPECT_EQ(next.kind, NextSentence::RawSentence);
    EXPECT_EQ(next.sentence, L"Next one.");
    EXPECT_EQ(Sel().start, PosOf(L"Next"));
  }
}

TEST_F(SegmentTest, LongSentencesStopAtTheStepLimit) {
  settings.nonBreakOn = false;
  LoadPlain(std::wstring(2500, L'a'));
  std::wstring text;
  ASSERT_TRUE(view.CutSentence(0, 0, text));
  // With 2500 letters and no end mark the cut comes from the limit alone. The walk back from a
  // caret relies on the same length, see the case that starts at 2001.
  EXPECT_EQ(text.size(), 2001u);
}

// In paragraph mode a full stop does not normally cut. This paragraph has 4700 + 1 + 300 + 1 =
// 5002 characters and is too long to be taken whole, so the result goes back to the last full stop
// that fits, which gives 4701 characters.
TEST_F(SegmentTest, LongChineseParagraphIsCutBackToItsLastFullStop) {
  settings.direction = common::Direction::FromCode(L"21");
  settings.paragraphMode = true;
  const std::wstring head(4700, L'字');
  LoadPlain(head + L"。" + std::wstring(300, L'文') + L"。");
  const rt::seg::FoundSentence next = view.GetNextSentence();
  ASSERT_EQ(next.kind, NextSentence::RawSentence);
  EXPECT_EQ(next.sentence, head + L"。");
}

// EndsWithNonBreak answers the other way round from its name: it gives false when the text ends in
// an entry of the list, and true when the sentence may end there.
TEST_F(SegmentTest, SentenceRuleHelpers) {
  settings.nonBreakList = {L"Fig.", L"U.S."};
  EXPECT_FALSE(view.EndsWithNonBreak(L"See Fig."));
  EXPECT_FALSE(view.EndsWithNonBreak(L"the U.S."));
  EXPECT_TRUE(view.EndsWithNonBreak(L"See fig."));  // case counts
  EXPECT_TRUE(view.EndsWithNonBreak(L"Done."));
  // The closing brackets stand at 1, 4 and 6. The call gives true only if the character at the
  // position closes the very kind of bracket passed in, so "[" does not match the full-width one
  // at 4, and a character that is no bracket matches nothing.
  LoadPlain(L"x] y】z〗");
  EXPECT_TRUE(view.ClosesBracketPair(L'[', 1));
  EXPECT_FALSE(view.ClosesBracketPair(L'[', 4));
  EXPECT_TRUE(view.ClosesBracketPair(L'【', 4));
  EXPECT_TRUE(view.ClosesBracketPair(L'〖', 6));
  EXPECT_FALSE(view.ClosesBracketPair(L'x', 1));
}

}  // namespace
