// The sentence cycle of the Doc-mode view over small RTF documents: the sentence or segment
// at the cursor, its extension with the three questions, confirming new and existing
// sentences with the marks' formats, the working-mark checks, leaving a sentence, batch
// writing and the proof mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "word/WordFormView.h"
#include "WordTestSupport.h"

namespace {

using platform::Answer;

using word_test::Rtf;

// Checks how the Doc-mode view finds, extends, confirms and leaves a sentence in a small document.
// A test opens a text, sets the selection, calls one view method and compares the text, the
// formats, the selection and the messages shown. The found range is also kept outside the view, in
// rt::seg's LastSelStart and LastSelEnd, which outlive a single call. In these texts "{*]" and
// "[*}" enclose the sentence in work, and "{0>source<}value{>target<0}" is a finished segment.
// SetUp fixes the settings that decide where a sentence stops and whether its source is hidden.
class SentenceTest : public word_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    common::TheSettings().tabDelimiter.Set(true);
    common::TheSettings().lineBreakDelimiter.Set(true);
    common::TheSettings().hideSourceInWord.Set(false);
  }

  // Asks the view each time instead of keeping a reference, as the active editor changes with the
  // document. There must be one, because the result is dereferenced unchecked.
  rt::Editor& Ed() { return *view_->ActiveEditor(); }
  void Select(rt::Pos a, rt::Pos b) { view_->SetSelectionRange(a, b); }
  rt::Range Sel() {
    // The ends start at -1, which is no text position, so an end that was not filled in cannot
    // pass for a real range.
    rt::Pos a = -1, b = -1;
    view_->GetSelectedTextAndRange(a, b);
    return {a, b};
  }
  rt::CharFormat FormatAt(rt::Pos p) { return Ed().Doc().FormatAt(p); }
  // The first position of what in the text.
  rt::Pos At(std::wstring_view what) {
    const std::size_t p = Ed().Text().find(what);
    // An ASSERT cannot be used in a function that returns a value, so a miss is reported here and
    // the test goes on.
    EXPECT_NE(p, std::wstring::npos) << platform::WideToUtf8(std::wstring(what));
    return static_cast<rt::Pos>(p);
  }

};

TEST_F(SentenceTest, FindCurrentSentence) {
  struct Case {
    const char* name;
    std::wstring text;
    rt::Pos caret;
    std::wstring source, pair;
    // The range the view records and selects, counted in characters with the end exclusive; -7
    // means that nothing was recorded.
    rt::Pos start, end;
    std::vector<std::wstring> nonDelimiters = {};
    std::vector<std::wstring> delimiters = {};
    bool stopAtTab = true;
    bool stopAtLineBreak = true;
  };
  // Source and range can differ in length by the blank behind the sentence. "First one. " is 11
  // characters but its range is 0 to 10, so the blank belongs to the source alone. For the heading
  // "[Field]" it is the other way round: the source has 7 characters and the range runs to 8, past
  // the blank.
  const Case cases[] = {
      {"a full stop and a blank: the blank is in the source, not in the range",
       L"First one. Second one. ", 0, L"First one. ", L"", 0, 10},
      {"blanks before the sentence are skipped", L"  First one. Next", 0, L"First one. ", L"", 2,
       12},
      {"an abbreviation of the no-split list does not end the sentence",
       L"See Fig. 1 for it. Next.", 0, L"See Fig. 1 for it. ", L"", 0, 18, {L"Fig."}},
      {"without the list it does", L"See Fig. 1 for it. Next.", 0, L"See Fig. ", L"", 0, 8},
      {"a heading in square brackets ends after its blank", L"[Field] The device. ", 0,
       L"[Field]", L"", 0, 8},
      {"full-width brackets need no blank", L"【技术领域】本发明涉及。", 0, L"【技术领域】", L"", 0, 6},
      {"a paragraph number belongs to its sentence", L"[0001] The device. Next.", 0,
       L"[0001] The device. ", L"", 0, 18},
      {"so does one in full-width brackets", L"【0001】本发明涉及。下一句。", 0,
       L"【0001】本发明涉及。", L"", 0, 12},
      {"so does a later paragraph's, from a cursor in its words",
       L"Top.\r[0005] A first electrode. Next.", 12, L"[0005] A first electrode. ", L"", 5, 30},
      {"so does one from a cursor in the number",
       L"Top.\r[0004] One two.\r[0005] A first electrode. It is.", 24,
       L"[0005] A first electrode. ", L"", 21, 46},
      {"the delimiter \"]\" cuts no paragraph number", L"[0005] A device. Next.", 0,
       L"[0005] A device. ", L"", 0, 16, {}, {L"]"}},
      {"but cuts after it", L"[0005] See [1] here. ", 0, L"[0005] See [1]", L"", 0, 14, {},
       {L"]"}},
      {"a bracketed number inside a paragraph stands alone", L"Top. [0005] Next.", 5,
       L"[0005]", L"", 5, 12},
      {"a wide full stop in the second place of a window is in the range",
       L"本发明涉及一种装置。下一句。", 0, L"本发明涉及一种装置。", L"", 0, 10},
      {"stop at a tab", L"Name\tValue here. ", 0, L"Name", L"", 0, 4},
      {"a tab in the first window is taken", L"A\tB c. ", 0, L"A\t", L"", 0, 2},
      {"no stop at a tab when switched off", L"Name\tValue here. ", 0, L"Name\tValue here. ",
       L"", 0, 16, {}, {}, false},
      {"stop at a line break", L"Top line\vnext part. ", 0, L"Top line", L"", 0, 8},
      {"no stop at a line break when switched off", L"Top line\vnext part. ", 0,
       L"Top line\vnext part. ", L"", 0, 19, {}, {}, true, false},
      {"stop at a paragraph mark", L"No end mark\rNext", 0, L"No end mark", L"", 0, 11},
      {"a delimiter cuts after its first character", L"alpha, beta gamma. ", 0, L"alpha,", L"",
       0, 6, {}, {L", "}},
      {"the next segment stops the sentence before it", L"Plain text{0>S<}00{>T<0}", 0,
       L"Plain text", L"", 0, 10},
      {"the cursor before a segment takes it whole", L"{0>Src.<}00{>Tgt.<0} Next.", 0, L"",
       L"{0>Src.<}00{>Tgt.<0}", 0, 20},
      {"the cursor in a segment's source takes it whole", L"A. {0>Src.<}00{>Tgt.<0} Next.", 7,
       L"", L"{0>Src.<}00{>Tgt.<0}", 3, 23},
      {"a hidden segment", L"{*>Src<}hid<*} Next.", 0, L"", L"{*>Src<}hid<*}", 0, 14},
      {"the cursor in a segment's target takes it whole", L"A. {0>Src.<}00{>Tgt.<0} Next.",
       17, L"", L"{0>Src.<}00{>Tgt.<0}", 3, 23},
      {"the cursor in a segment's match value takes it whole",
       L"A. {0>Src.<}00{>Tgt.<0} Next.", 12, L"", L"{0>Src.<}00{>Tgt.<0}", 3, 23},
      {"the cursor before a segment's closing mark takes it whole",
       L"A. {0>Src.<}00{>Tgt.<0} Next.", 20, L"", L"{0>Src.<}00{>Tgt.<0}", 3, 23},
      {"the cursor in a hidden segment's target takes it whole", L"A. {*>Src<}hid<*} Next.", 12,
       L"", L"{*>Src<}hid<*}", 3, 17},
      {"the cursor behind a segment takes the next sentence", L"A. {0>Src.<}00{>Tgt.<0} Next.",
       23, L"Next.", L"", 24, 29},
      {"seven paragraph marks at the end", L"Text.\r\r\r\r\r\r\r", 5, L"", L"", -7, -7},
      {"a claim's number belongs to its claim", L"1. A device. Next.", 0, L"1. A device. ", L"",
       0, 12},
      {"so does a later claim's", L"Claims\r12. The device. Next.", 7, L"12. The device. ", L"",
       7, 22},
      {"so does a claim's, from a cursor in its words", L"Claims\r12. The device. Next.", 16,
       L"12. The device. ", L"", 7, 22},
      {"a number inside a paragraph ends its sentence", L"See page 4. Next.", 9, L"See page 4. ",
       L"", 0, 11},
      // A cursor inside a sentence stands for the whole sentence, from its start.
      {"the cursor inside a title's first word", L"Heat dissipation device\rNext", 2,
       L"Heat dissipation device", L"", 0, 23},
      {"the cursor inside a second sentence", L"First one. Second one. ", 14, L"Second one. ",
       L"", 11, 22},
      {"the cursor inside a Chinese second sentence", L"本发明涉及一种装置。该装置包括壳体。", 12,
       L"该装置包括壳体。", L"", 10, 18},
      {"the cursor inside a sentence behind a segment", L"A. {0>Src.<}00{>Tgt.<0} Next one.",
       27, L"Next one.", L"", 24, 33},
      {"the cursor behind a delimiter's cut", L"alpha, beta gamma. ", 9, L"beta gamma. ", L"",
       7, 18, {}, {L", "}},
      {"the cursor inside a paragraph's second line", L"Top.\rThe fan runs. It stops.", 22,
       L"It stops.", L"", 19, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.text);
    // Both switches are written for each row, so a row that turned one off does not affect the
    // next.
    common::TheSettings().tabDelimiter.Set(c.stopAtTab);
    common::TheSettings().lineBreakDelimiter.Set(c.stopAtLineBreak);
    // The value -7 is no text position, so it shows whether the call recorded a range at all. In
    // the row with seven paragraph marks it must still be there afterwards.
    rt::seg::SetLastSelStart(-7);
    rt::seg::SetLastSelEnd(-7);
    Select(c.caret, c.caret);
    const auto found =
        view_->FindCurrentSentence(c.delimiters, c.nonDelimiters, word::kSentenceLimit);
    // A result is present even when there is no sentence: at the run of paragraph marks both
    // strings are just empty. An absent result is kept for the case of no document.
    ASSERT_TRUE(found.has_value());
    const std::wstring& source = found->source;
    const std::wstring& pair = found->pair;
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(pair, c.pair);
    EXPECT_EQ(rt::seg::LastSelStart(), c.start);
    EXPECT_EQ(rt::seg::LastSelEnd(), c.end);
    // The found range also becomes the selection, which the later steps work on. Rows that record
    // nothing have no range to compare.
    if (c.start >= 0) EXPECT_EQ(Sel(), (rt::Range{c.start, c.end}));
  }
}

TEST_F(SentenceTest, ASelectionIsTakenAsItStands) {
  Open(L"One two. {0>S<}00{>T<0}");
  struct Case {
    rt::Pos a, b;
    std::wstring source, pair;
  };
  // "One" is only part of a sentence and still is not widened to "One two. ". The second range, 9
  // to 23, is exactly the 14 characters of the segment, so it comes back as a pair and the source
  // stays empty.
  const Case cases[] = {{0, 3, L"One", L""}, {9, 23, L"", L"{0>S<}00{>T<0}"}};
  for (const Case& c : cases) {
    Select(c.a, c.b);
    const auto found = view_->FindCurrentSentence({}, {}, word::kSentenceLimit);
    ASSERT_TRUE(found.has_value());
    const std::wstring& source = found->source;
    const std::wstring& pair = found->pair;
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(pair, c.pair);
    EXPECT_EQ(rt::seg::LastSelStart(), c.a);
    EXPECT_EQ(rt::seg::LastSelEnd(), c.b);
  }
}

// Without a document Word has no selection: nothing is found and no range recorded, so the
// document keeps the sentence it held.
TEST_F(SentenceTest, WithoutADocumentNothingIsFound) {
  view_->Application()->GetDocuments().Close(word::SaveChanges::DoNotSave);
  ASSERT_EQ(view_->Application()->GetDocuments().GetCount(), 0);
  rt::seg::SetLastSelStart(-7);
  rt::seg::SetLastSelEnd(-7);
  // No value at all, unlike the empty strings found at the end of a document. The two -7 marks
  // must survive, or the earlier range would be lost.
  EXPECT_FALSE(view_->FindCurrentSentence({}, {}, word::kSentenceLimit).has_value());
  EXPECT_EQ(rt::seg::LastSelStart(), -7);
  EXPECT_EQ(rt::seg::LastSelEnd(), -7);
}

TEST_F(SentenceTest, IsSentenceEnd) {
  const std::vector<std::wstring> list = {L"Fig.", L"e.g."};
  struct Case {
    std::wstring text;
    bool end;
  };
  // A listed abbreviation holds the sentence open only with its exact case and with a blank behind
  // it: "See Fig. " goes on, while "See fig. " and "See Fig." both count as ends.
  const Case cases[] = {
      {L"See Fig. ", false}, {L"See fig. ", true}, {L"See Fig.", true},
      {L"as e.g. ", false},  {L"Done. ", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(word::WordFormView::IsSentenceEnd(list, c.text), c.end) << platform::WideToUtf8(c.text);
  // Each text ends with an empty string, so an empty list entry has to be passed over; otherwise
  // "Done. " would count as an abbreviation and no sentence would end.
  EXPECT_TRUE(word::WordFormView::IsSentenceEnd({L""}, L"Done. "));
}

TEST_F(SentenceTest, ExtendSentenceAsksBeforeEachStop) {
  struct Case {
    const char* name;
    std::wstring text;
    Answer answer;
    std::wstring question, caption;
    std::wstring extended;
    rt::Pos end;
  };
  const std::wstring lineBreak = L"增加内容时碰到一个手动换行符（假回车），是否跨过该手动换行符取句？";
  const std::wstring tab = L"增加内容时碰到一个制表符，是否跨过该制表符取句？";
  const std::wstring paragraph = L"增加内容时碰到一个段落符，是否跨过该段落取句？";
  // With No the sentence stops in front of the break, at 8. With Yes it runs on to the next full
  // stop: "One. Two", the break and "three." make 15 characters, and the text also takes the blank
  // behind, which the range leaves out. The caption is compared as well, because the paragraph
  // question bears a different one from the other two.
  const Case cases[] = {
      {"line break, No", L"One. Two\vthree. Four", Answer::No, lineBreak, L"Kaltavisoft",
       L"One. Two", 8},
      {"line break, Yes", L"One. Two\vthree. Four", Answer::Yes, lineBreak, L"Kaltavisoft",
       L"One. Two\vthree. ", 15},
      {"tab, No", L"One. Two\tthree. Four", Answer::No, tab, L"Kaltavisoft", L"One. Two", 8},
      {"tab, Yes", L"One. Two\tthree. Four", Answer::Yes, tab, L"Kaltavisoft",
       L"One. Two\tthree. ", 15},
      {"paragraph, No", L"One. Two\rthree. Four", Answer::No, paragraph, L"Velumir", L"One. Two",
       8},
      {"paragraph, Yes", L"One. Two\rthree. Four", Answer::Yes, paragraph, L"Velumir",
       L"One. Two\rthree. ", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.text);
    // Messages of the earlier rows are dropped, since each row expects exactly one question.
    ui_.Clear();
    ui_.answers = {c.answer};
    Select(0, 4);  // "One."
    // The string goes in as the sentence so far and comes back grown, so it has to match the
    // selected range 0 to 4.
    std::wstring text = L"One.";
    view_->ExtendSentence(text, {}, {}, word::kSentenceLimit);
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].text, c.question);
    EXPECT_EQ(ui_.shown[0].caption, c.caption);
    EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Question);
    EXPECT_EQ(text, c.extended);
    EXPECT_EQ(rt::seg::LastSelStart(), 0);
    EXPECT_EQ(rt::seg::LastSelEnd(), c.end);
    EXPECT_EQ(Sel(), (rt::Range{0, c.end}));
  }
}

TEST_F(SentenceTest, ExtendSentenceCutsOnlyTheAddedPart) {
  // Each delimiter is sought in the whole added part " Cc - dd, ee ff. ", so the last listed
  // one that occurs decides; the ", " of the old sentence does not count.
  Open(L"A, b. Cc - dd, ee ff. G");
  Select(0, 5);  // "A, b."
  std::wstring text = L"A, b.";
  view_->ExtendSentence(text, {L" - ", L", "}, {}, word::kSentenceLimit);
  // The cut comes after the first character of the delimiter ", ", so the comma stays and its
  // blank does not. That gives 14 characters: 5 from the old sentence and 9 from " Cc - dd,".
  EXPECT_EQ(text, L"A, b. Cc - dd,");
  EXPECT_EQ(rt::seg::LastSelEnd(), 14);
  EXPECT_TRUE(ui_.Texts().empty());
}

// What the translate step leaves: the sentence between the working marks, shaded.
constexpr std::wstring_view kMarked = L"Before. {*]Source text.[*} After.";

TEST_F(SentenceTest, ConfirmANewSentence) {
  struct Case {
    const char* name;
    bool hide;
    bool withMarks;  // the selection holds the marks
  };
  const Case cases[] = {
      {"source shown", false, false},
      {"source hidden", true, false},
      {"the selection holds the marks", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(kMarked);
    common::TheSettings().hideSourceInWord.Set(c.hide);
    // In kMarked the opening mark is at 8 to 11, the sentence at 11 to 23 and the closing mark at
    // 23 to 26. Shading the sentence gives the confirm something to clear.
    Select(11, 23);
    view_->RunWordMacro(L"DefaultCharShading");
    // From 8 to 26 the selection takes in both marks; the result must be the same as with the bare
    // sentence.
    if (c.withMarks) Select(8, 26);
    // The document hands the target as RTF; its plain text goes in.
    EXPECT_TRUE(view_->ConfirmSentence(
        L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Target.\\par\r\n}", L"85", false, true));
    const std::wstring segment = L"{0>Source text.<}85{>Target.<0}";
    EXPECT_EQ(Ed().Text(), L"Before. " + segment + L" After.");
    EXPECT_TRUE(ui_.Texts().empty());
    // A newly made segment is left selected as a whole: 3 + 12 + 6 + 7 + 3 = 31 characters, so 8
    // to 39.
    EXPECT_EQ(Sel(), (rt::Range{8, 8 + static_cast<rt::Pos>(segment.size())}));
    // The source keeps its place at 11 because "{*]" and "{0>" are equally long. The middle run
    // "<}85{>" begins at 23, the target at 29 and the closing mark at 36.
    const rt::Pos open = 8, source = 11, tail = At(L"<}85{>"), target = At(L"Target."),
                  close = At(L"<0}");
    // The three mark runs.
    for (rt::Pos p : {open, open + 2, tail, tail + 5, close, close + 2}) {
      const rt::CharFormat f = FormatAt(p);
      EXPECT_EQ(f.face, L"Courier New") << p;
      EXPECT_EQ(f.height, 200) << p;
      EXPECT_TRUE(f.Is(rt::cf::Subscript)) << p;
      EXPECT_EQ(f.color, 0x800080u) << p;
    }
    // The source and the target keep the document's look; the shading is gone; the source is
    // hidden with the marks.
    for (rt::Pos p : {source, target}) {
      const rt::CharFormat f = FormatAt(p);
      EXPECT_EQ(f.face, L"Times New Roman") << p;
      EXPECT_EQ(f.height, 240) << p;
      EXPECT_FALSE(f.Is(rt::cf::Subscript)) << p;
      EXPECT_EQ(f.Is(rt::cf::Hidden), c.hide && p == source) << p;
      // Having no background colour set and having the automatic one both count as unshaded.
      EXPECT_TRUE(!f.Has(rt::cf::BackColor) || f.Is(rt::cf::AutoBackColor)) << p;
    }
    // Hidden with the source: "{0>" through "{>", and "<0}".
    EXPECT_EQ(Ed().Doc().AllHaveEffect(open, tail + 6, rt::cf::Hidden), c.hide);
    EXPECT_EQ(Ed().Doc().AllHaveEffect(close, close + 3, rt::cf::Hidden), c.hide);
    EXPECT_FALSE(Ed().Doc().AnyHasEffect(target, close, rt::cf::Hidden));
  }
}

TEST_F(SentenceTest, AMissingWorkingMarkStopsTheConfirm) {
  struct Case {
    std::wstring text;
    rt::Pos a, b;
    std::wstring message;
  };
  // The first two texts lack one mark each, and the third lacks both. There only the opening mark
  // is reported, so it is looked for first and the check stops at it.
  const Case cases[] = {
      {L"Before. Source text.[*} After.", 8, 20, L"翻译格式符{*]未找到。"},
      {L"Before. {*]Source text. After.", 11, 23, L"翻译格式符[*}未找到。"},
      {L"Source text.", 0, 12, L"翻译格式符{*]未找到。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    Open(c.text);
    ui_.Clear();
    Select(c.a, c.b);
    EXPECT_FALSE(view_->ConfirmSentence(L"Target.", L"85", false, true));
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{c.message});
    // The refusal must come before any edit: the text is unchanged, and no character has the
    // subscript that the segment marks would bring.
    EXPECT_EQ(Ed().Text(), c.text);
    EXPECT_FALSE(Ed().Doc().AnyHasEffect(0, Ed().TextLength(), rt::cf::Subscript));
  }
}

TEST_F(SentenceTest, ConfirmAnExistingSegmentReplacesOnlyItsTarget) {
  struct Case {
    const char* name;
    std::wstring text;
    std::wstring after;  // "" when nothing may change
  };
  // The value passed in is 99, yet "85K" and "85" stay, because confirming an existing segment
  // leaves everything before "{>" alone. In the last row the next "{>" lies behind the selected
  // segment, so it must not be taken for this one's.
  const Case cases[] = {
      {"a segment", L"{0>Src.<}85K{>Old one.<0} Tail.", L"{0>Src.<}85K{>New.<0} Tail."},
      {"a hidden segment", L"{*>Src.<}85{>Old one.<*} Tail.", L"{*>Src.<}85{>New.<*} Tail."},
      {"no target mark in the segment: unchanged", L"{0>Src.<}85K Old.<0} X{>Y<0}", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.text);
    ui_.Clear();
    // The segment ends at the first "}" that is followed by a blank; the inner "<}" is followed by
    // the value and so does not match.
    const rt::Pos close = static_cast<rt::Pos>(c.text.find(L"} ") + 1);
    Select(0, close);
    EXPECT_EQ(view_->ConfirmSentence(L"New.", L"99", true, true), !c.after.empty());
    EXPECT_TRUE(ui_.Texts().empty());
    if (c.after.empty()) {
      EXPECT_EQ(Ed().Text(), c.text);
      continue;
    }
    EXPECT_EQ(Ed().Text(), c.after);
    const rt::Pos behind = static_cast<rt::Pos>(c.after.find(L"} ") + 1);
    // The cursor ends up behind the segment with nothing selected, unlike after a first confirm,
    // where the segment stays selected.
    EXPECT_EQ(Sel(), (rt::Range{behind, behind}));
  }
}

// The target put in again takes the look of the target it replaces (of the source where that
// was empty), not the mark format of the "{>" before it.
TEST_F(SentenceTest, AConfirmedAgainTargetKeepsTheTargetsLook) {
  struct Case {
    const char* name;
    std::wstring first;  // the target of the first confirm
  };
  const Case cases[] = {{"a target", L"Old."}, {"an empty target", L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(kMarked);
    Select(11, 23);
    view_->RunWordMacro(L"DefaultCharShading");
    ASSERT_TRUE(view_->ConfirmSentence(c.first, L"85", false, true));
    // Read before the second confirm, so the new target is compared with a look that this confirm
    // cannot have touched.
    const rt::CharFormat source = FormatAt(At(L"Source"));
    const std::wstring segment = L"{0>Source text.<}85{>" + c.first + L"<0}";
    // An existing segment is confirmed with the whole of it selected, from "{0>" to the end of
    // "<0}".
    Select(At(L"{0>"), At(L"{0>") + static_cast<rt::Pos>(segment.size()));
    ASSERT_TRUE(view_->ConfirmSentence(L"New one.", L"85", true, true));
    EXPECT_EQ(Ed().Text(), L"Before. {0>Source text.<}85{>New one.<0} After.");
    const rt::Pos target = At(L"New one.");
    // All 8 characters of "New one." are checked, as the first could be right while the rest took
    // the format of the mark.
    for (rt::Pos p = target; p < target + 8; ++p) {
      const rt::CharFormat look = FormatAt(p);
      EXPECT_EQ(look.face, source.face) << p;
      EXPECT_EQ(look.height, source.height) << p;
      EXPECT_FALSE(look.Is(rt::cf::Subscript)) << p;
      EXPECT_EQ(look.color, source.color) << p;
    }
    // The closing mark must keep its own format although the text right before it was replaced.
    EXPECT_EQ(FormatAt(At(L"<0}")).face, L"Courier New");
  }
}

TEST_F(SentenceTest, CheckTranslationFormatMarks) {
  struct Case {
    std::wstring text;
    int result;
    std::wstring message;
  };
  // Marks in the wrong order give the same message as a missing closing mark, since no "[*}"
  // follows the "{*]". With no mark at all another text is shown, which does not ask for the
  // cursor to be put before the mark.
  const Case cases[] = {
      {L"No marks here.", 0, L"翻译格式已破坏/校对内容有变化，请重新翻译此句。"},
      {L"Open {*]only.", 0, L"翻译格式已破坏，请重新翻译此句。\n\n请将光标放在{*]前，以恢复翻译格式。"},
      {L"Wrong [*}order {*]here.", 0,
       L"翻译格式已破坏，请重新翻译此句。\n\n请将光标放在{*]前，以恢复翻译格式。"},
      {L"A. {*]Both marks.[*} B.", 1, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    Open(c.text);
    ui_.Clear();
    Select(0, 0);
    EXPECT_EQ(view_->CheckTranslationFormatMarks(L""), c.result);
    // An empty message in the table means that nothing may be shown, not that an empty box
    // appears.
    EXPECT_EQ(ui_.Texts(), c.message.empty() ? std::vector<std::wstring>{}
                                             : std::vector<std::wstring>{c.message});
    // On success the sentence between the marks is selected without them, ready for the step that
    // follows.
    if (c.result == 1) EXPECT_EQ(view_->GetSelectedText(), L"Both marks.");
  }
}

TEST_F(SentenceTest, LeavingTheSentenceTakesTheMarksAway) {
  struct Case {
    const char* name;
    rt::Pos a, b;
    rt::Range after;
  };
  // "A. {*]Bb cc.[*} D."
  const Case cases[] = {
      {"the sentence selected", 6, 12, {3, 9}},
      {"a cursor between the marks goes to the sentence's start", 8, 8, {3, 3}},
      {"a cursor behind the sentence keeps its character", 17, 17, {11, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(L"A. {*]Bb cc.[*} D.");
    Select(6, 12);
    view_->RunWordMacro(L"DefaultCharShading");
    // This flag lives outside the view and outlasts a test, so each row sets it to a known value.
    doc::SetCaretOnPairCopy(false);
    Select(c.a, c.b);
    view_->LeaveCurrentSegment();
    EXPECT_EQ(Ed().Text(), L"A. Bb cc. D.");
    EXPECT_EQ(Sel(), c.after);
    // Position 4 is inside "Bb cc." once the marks are gone; the shading put on above must have
    // gone with them.
    EXPECT_FALSE(Ed().Doc().FormatAt(4).Has(rt::cf::BackColor) &&
                 !Ed().Doc().FormatAt(4).Is(rt::cf::AutoBackColor));
  }
}

TEST_F(SentenceTest, WriteSegmentTranslationAroundAPlainSentence) {
  Open(L"One two. Next.");
  // The range 0 to 8 is "One two." without its blank, so the blank stays behind the segment. No
  // working marks are needed here, unlike for ConfirmSentence.
  Select(0, 8);
  view_->WriteSegmentTranslation(L"Eins zwei.", L"00", false, true);
  const std::wstring segment = L"{0>One two.<}00{>Eins zwei.<0}";
  EXPECT_EQ(Ed().Text(), segment + L" Next.");
  const rt::Pos behind = static_cast<rt::Pos>(segment.size());
  // Writing leaves the cursor behind the 30 characters of the segment, so that the text after it
  // comes next.
  EXPECT_EQ(Sel(), (rt::Range{behind, behind}));
  EXPECT_EQ(FormatAt(0).face, L"Courier New");
  EXPECT_EQ(FormatAt(At(L"Eins")).face, L"Times New Roman");
}

TEST_F(SentenceTest, FindTextWrapsAndTheTranslationMarkIsFound) {
  Open(L"A {*]mark. B and more.");
  Select(12, 12);
  rt::Pos a = -1, b = -1;
  // The word is at 5 to 9 and the cursor at 12, so a search that only ran forward to the end would
  // miss it.
  EXPECT_TRUE(view_->FindText(L"mark", a, b));  // only before the cursor
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 9);
  // After going round once the search has to stop and report a miss.
  EXPECT_FALSE(view_->FindText(L"absent", a, b));
  Select(15, 15);
  view_->GoToTranslationMark();
  // The cursor is put right in front of "{*]" at 2, the place that the message about damaged marks
  // asks for.
  EXPECT_EQ(Sel(), (rt::Range{2, 2}));
}

TEST_F(SentenceTest, ProofModeTwiceComesBack) {
  Open(L"Text.");
  // The method toggles, so the setting is given a known start. The mode shows in three places that
  // must agree: the document's tracking, the setting in memory and the value in the configuration.
  common::TheSettings().proofMark.Set(false);
  word::IWordDocument& document = *view_->Application()->GetActiveDocument();
  view_->ToggleProofMode();
  EXPECT_TRUE(document.GetTrackRevisions());
  EXPECT_TRUE(common::TheSettings().proofMark.On());
  EXPECT_EQ(Config(L"RQX60", L"ProofMark"), L"YES");
  view_->ToggleProofMode();
  EXPECT_FALSE(document.GetTrackRevisions());
  EXPECT_FALSE(common::TheSettings().proofMark.On());
  EXPECT_EQ(Config(L"RQX60", L"ProofMark"), L"NO");
}

}  // namespace

namespace {

// In the proof mode the translator's changes of a target are tracked; the program's marks are
// not, so none of them stays behind as a deleted revision.
TEST_F(SentenceTest, InTheProofModeOnlyTheTargetIsTracked) {
  Open(kMarked);
  view_->Application()->GetActiveDocument()->SetTrackRevisions(true);
  Select(11, 23);
  view_->ConfirmSentence(L"Target.", L"85", false, true);
  EXPECT_EQ(Ed().Text(), L"Before. {0>Source text.<}85{>Target.<0} After.");
  // A tracked removal of "{*]" and "[*}" would keep them in the text as deleted characters, so no
  // character may carry that effect.
  EXPECT_FALSE(Ed().Doc().AnyHasEffect(0, Ed().TextLength(), rt::cf::Deleted));

  Select(8, At(L" After."));
  view_->ConfirmSentence(L"Better.", L"85", true, true);
  // With tracking on, the old target stays in the text, marked deleted, and the new one goes in
  // behind it, marked revised. The plain text therefore shows "Target.Better." between the marks.
  EXPECT_EQ(Ed().Text(), L"Before. {0>Source text.<}85{>Target.Better.<0} After.");
  const rt::Pos old = At(L"Target."), added = At(L"Better.");
  EXPECT_TRUE(Ed().Doc().AllHaveEffect(old, old + 7, rt::cf::Deleted));
  EXPECT_TRUE(Ed().Doc().AllHaveEffect(added, added + 7, rt::cf::Revised));

  Open(L"A. {*]Bb cc.[*} D.");
  view_->Application()->GetActiveDocument()->SetTrackRevisions(true);
  Select(8, 8);
  view_->LeaveCurrentSegment();
  EXPECT_EQ(Ed().Text(), L"A. Bb cc. D.");
  // The working marks went without a trace, yet tracking must still be on afterwards, or the
  // translator's next changes would not be recorded.
  EXPECT_TRUE(view_->Application()->GetActiveDocument()->GetTrackRevisions());
}

}  // namespace
