// The current-sentence record: finding the sentence or pair at the caret or in the selection,
// the selection tests, the fields of a pair, clearing the record and the panes, the clipboard.
#include "DocTestSupport.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "fakes/FakeClipboard.h"
#include "richtext/RtfFile.h"

namespace {

using doc_test::DocTest;

// Drives GetASentOrPair through its ways of finding the current text and checks what lands in the
// record that Sentence() returns. A test fills the bilingual text, sets a caret or selection and
// usually gives the view a finder with a fixed answer; the document then takes the selection
// itself or calls that finder. The range remembered in rt::seg is process-wide and decides whether
// a plain selection is accepted, so tests set it or rely on the fresh values of the base fixture.
// A second fixture near the end removes the view and lets the document search by its own sentence
// rules.
class CurrentSentenceTest : public DocTest {
 protected:
  // The view's finder selects [start, end) of the text and hands it out as a sentence
  // (RawSentence) or as a pair (Segment).
  void FinderSelects(rt::Pos start, rt::Pos end, rt::seg::NextSentence kind) {
    // Runs later, inside GetASentOrPair, so the range and kind are captured by value. The
    // selection must be made before GetSelText reads it, and one of the two strings is filled:
    // pair for Segment, source otherwise.
    view_.finder = [this, start, end, kind](std::wstring& source, std::wstring& pair, bool) {
      Select(start, end);
      rt::seg::SetLastSelStart(start);
      rt::seg::SetLastSelEnd(end);
      (kind == rt::seg::NextSentence::Segment ? pair : source) = Doc().Text().GetSelText();
      return kind;
    };
  }
};

TEST_F(CurrentSentenceTest, CaretInASentenceFillsThePlainRecord) {
  // A sentence with a picture, as other programs write it.
  {
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(Doc().Text().SetContent(rt::ReadRtfOrText(
        L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard First one. Second "
        L"{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a0001} here.\\par}")));
  }
  // The picture takes one character, U+FFFC, in the plain text, and the closing \par adds none.
  // "First one. " is 11 characters long, so the sentence starts at 11 and the caret at 12 stands
  // behind its S.
  ASSERT_EQ(Doc().Text().Text(), L"First one. Second \uFFFC here.");
  Select(12, 12);
  FinderSelects(11, Doc().Text().TextLength(), rt::seg::NextSentence::RawSentence);

  // The first argument makes the call refuse plain selections; the second asks for the RTF forms
  // and is handed on to the finder, which lastWithRtf shows.
  ASSERT_TRUE(Doc().GetASentOrPair(false, true));
  EXPECT_TRUE(view_.lastWithRtf);
  EXPECT_EQ(Doc().Sentence().curSource, L"Second \uFFFC here.");
  EXPECT_EQ(Doc().Sentence().curWorkSource, Doc().Sentence().curSource);
  EXPECT_EQ(Doc().Sentence().curPair, L"");
  EXPECT_FALSE(Doc().Sentence().caretOnPair);
  // The RTF is the sentence's with its picture; the masked forms hold a placeholder instead.
  const rt::Document source = rt::ReadRtfOrText(Doc().Sentence().curSourceRtf);
  EXPECT_EQ(std::wstring(source.Text()), L"Second \uFFFC here.");
  EXPECT_EQ(source.ObjectCount(), 1u);
  EXPECT_EQ(Doc().Sentence().curSourceMasked, L"Second {Picture#1} here.");
  EXPECT_EQ(Doc().Sentence().curAnalysisSource, Doc().Sentence().curSourceMasked);
  EXPECT_EQ(rt::ReadRtfOrText(Doc().Sentence().curSourceRtfMasked).ObjectCount(), 0u);
}

// A target picture gets the number of the same picture in the source, not its place in the target.
// The source holds pictures 01 and 02 and the target 02 alone, so the target reads {Picture#2}
// although it has a single picture.
TEST_F(CurrentSentenceTest, ObjectsOfAPairTargetAreNumberedByTheSource) {
  {
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(Doc().Text().SetContent(rt::ReadRtfOrText(
        L"{\\rtf1\\ansi\\pard \\{0>Fig {\\pict\\pngblip 01} and {\\pict\\pngblip 02}"
        L"<\\}00\\{>Bild {\\pict\\pngblip 02}<0\\}\\par}")));
  }
  FinderSelects(0, Doc().Text().TextLength(), rt::seg::NextSentence::Segment);
  ASSERT_TRUE(Doc().GetASentOrPair(false, true));
  EXPECT_EQ(Doc().Sentence().curSourceMasked, L"Fig {Picture#1} and {Picture#2}");
  EXPECT_EQ(Doc().Sentence().curTargetMasked, L"Bild {Picture#2}");
  EXPECT_EQ(Doc().Sentence().curTarget, L"Bild \uFFFC");
}

TEST_F(CurrentSentenceTest, CaretInAPairTakesItsFieldsAndTheRtfOfSourceAndTarget) {
  SetText(L"Intro {0>Source text<}87{>Zieltext<0} tail");
  // The target is bold, so its RTF must carry that format.
  Select(At(L"Zieltext"), At(L"Zieltext") + 8);
  rt::CharFormat bold;
  bold.mask = rt::cf::Bold;
  bold.effects = rt::cf::Bold;
  {
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(Doc().Text().SetCharFormat(bold));
  }
  const rt::Pos start = At(L"{0>");
  const rt::Pos end = At(L"<0}") + 3;
  // Puts the caret one character into the source. It also drops the selection of the bold word,
  // which would otherwise be judged as a plain selection instead of leading to the finder.
  Select(start + 4, start + 4);
  FinderSelects(start, end, rt::seg::NextSentence::Segment);

  ASSERT_TRUE(Doc().GetASentOrPair(false, true));
  EXPECT_EQ(Doc().Sentence().curPair, L"{0>Source text<}87{>Zieltext<0}");
  EXPECT_EQ(Doc().Sentence().curWorkPair, Doc().Sentence().curPair);
  EXPECT_EQ(Doc().Sentence().curSource, L"Source text");
  EXPECT_EQ(Doc().Sentence().curWorkSource, L"Source text");
  EXPECT_EQ(Doc().Sentence().matchField, L"87");
  EXPECT_TRUE(Doc().Sentence().caretOnPair);
  EXPECT_EQ(Doc().Sentence().curTarget, L"Zieltext");
  EXPECT_EQ(Doc().Sentence().curTargetMasked, L"Zieltext");
  EXPECT_EQ(std::wstring(rt::ReadRtfOrText(Doc().Sentence().curSourceRtf).Text()), L"Source text");
  rt::Document target = rt::ReadRtfOrText(Doc().Sentence().curTargetRtf);
  EXPECT_EQ(std::wstring(target.Text()), L"Zieltext");
  EXPECT_TRUE(target.AllHaveEffect(0, 8, rt::cf::Bold));
  EXPECT_EQ(std::wstring(rt::ReadRtfOrText(Doc().Sentence().curPairRtf).Text()),
            Doc().Sentence().curPair);
}

TEST_F(CurrentSentenceTest, SelectionInsideAHiddenSegmentCountsAsTheCaret) {
  SetText(L"Seen {*>hidden words<*} seen again.");
  rt::CharFormat hidden;
  hidden.mask = rt::cf::Hidden;
  hidden.effects = rt::cf::Hidden;
  const rt::Pos open = At(L"{*>");
  const rt::Pos close = At(L"<*}") + 3;
  Select(open, close);
  {
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(Doc().Text().SetCharFormat(hidden));
  }
  // Selecting hidden characters only leaves the caret at the start: no plain selection is
  // taken, the finder is asked instead.
  Select(open + 4, open + 10);
  FinderSelects(close + 1, close + 12, rt::seg::NextSentence::RawSentence);
  // Called with plain selections refused: had the six hidden characters counted as one, the call
  // would fail and set selectionRefused.
  ASSERT_TRUE(Doc().GetASentOrPair(true, false));
  EXPECT_EQ(view_.finderCalls, 1);
  EXPECT_FALSE(Doc().Sentence().selectionRefused);
  EXPECT_EQ(Doc().Sentence().curSource, L"seen again.");
}

TEST_F(CurrentSentenceTest, NothingAtTheCaretReturnsFalseSilently) {
  SetText(L"text");
  view_.finder = [](std::wstring&, std::wstring&, bool) {
    return rt::seg::NextSentence::EndOfText;
  };
  EXPECT_FALSE(Doc().GetASentOrPair(false, false));
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(CurrentSentenceTest, SelectedWholePairIsTakenAsThePair) {
  SetText(L"a {0>one<}00{>eins<0} b");
  // The selection runs exactly from the opening to the closing mark, so the pair is read from it
  // without the finder, and its text is also kept in the process-wide SelectedPairText.
  Select(At(L"{0>"), At(L"<0}") + 3);
  ASSERT_TRUE(Doc().GetASentOrPair(false, false));
  EXPECT_EQ(view_.finderCalls, 0);
  EXPECT_EQ(Doc().Sentence().curSource, L"one");
  EXPECT_EQ(Doc().Sentence().matchField, L"00");
  EXPECT_TRUE(Doc().Sentence().caretOnPair);
  EXPECT_EQ(doc::SelectedPairText(), L"{0>one<}00{>eins<0}");
}

TEST_F(CurrentSentenceTest, SelectedPairWithExtraTextIsRefused) {
  SetText(L"a {0>one<}00{>eins<0} b");
  const rt::Pos open = At(L"{0>");
  const rt::Pos close = At(L"<0}") + 3;
  // The first two ranges take in one space beyond the pair, after it and before it. The third
  // starts behind {0>, so it reads "one<}00{>eins<0}" and has the closing outer mark without the
  // opening one. The finder is not tried for them.
  struct Case {
    rt::Pos start, end;
    const wchar_t* message;
  } cases[] = {
      {open, close + 1, L"所选双语句对格式符之后对包含多余内容，请重新选择。"},
      {open - 1, close, L"所选双语句对格式符之前对包含多余内容，请重新选择。"},
      {open + 3, close, L"所选内容包含双语格式符，但双语格式符不全，请重新选择。"},
  };
  for (const Case& c : cases) {
    ui_.Clear();
    Select(c.start, c.end);
    EXPECT_FALSE(Doc().GetASentOrPair(false, false));
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{c.message});
  }
  EXPECT_EQ(view_.finderCalls, 0);
}

// Inner marks without either outer mark do not count as a broken pair, unlike a selection that
// holds <0} alone. The selection shrinks to a caret, and the finder then supplies the whole pair
// around it.
TEST_F(CurrentSentenceTest, PartOfAPairCollapsesToItsStartAndUsesThePairThere) {
  SetText(L"a {0>one two<}00{>eins zwei<0} b");
  const rt::Pos open = At(L"{0>");
  Select(At(L"two"), At(L"zwei"));  // "two<}00{>eins " holds inner marks only
  FinderSelects(open, At(L"<0}") + 3, rt::seg::NextSentence::Segment);
  // Wraps the finder set just above. The init-capture copies it before the assignment replaces it,
  // so the inner call does not recurse. The caret has to be checked in here, because the inner
  // finder selects the pair and the collapsed selection is gone afterwards.
  view_.finder = [this, inner = view_.finder](std::wstring& source, std::wstring& pair, bool rtf) {
    EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{At(L"two"), At(L"two")}));
    return inner(source, pair, rtf);
  };
  ASSERT_TRUE(Doc().GetASentOrPair(false, false));
  EXPECT_EQ(view_.finderCalls, 1);
  EXPECT_EQ(Doc().Sentence().curSource, L"one two");
  EXPECT_TRUE(Doc().Sentence().caretOnPair);
}

TEST_F(CurrentSentenceTest, PlainSelectionIsAcceptedOnlyNearTheRememberedRange) {
  SetText(L"One two three four five six seven.");
  // The remembered range 4 to 13 covers "two three". A selection passes when it shares an end with
  // that range or overlaps it: 10 to 18 starts before 13 and passes, while 14 to 18 ("four") lies
  // one space beyond and is refused.
  struct Case {
    rt::Pos rememberedStart, rememberedEnd, start, end;
    bool refuse;
    bool accepted;
  } cases[] = {
      {4, 13, 4, 9, false, true},     // same start
      {4, 13, 8, 13, false, true},    // same end
      {4, 13, 10, 18, false, true},   // overlaps
      {4, 13, 14, 18, false, false},  // beside it
      {0, 0, 4, 7, false, true},      // nothing remembered, start above 0
      {4, 13, 4, 9, true, false},     // the caller refuses plain selections
  };
  for (const Case& c : cases) {
    // Set again for each case, since an accepted selection becomes the remembered range and would
    // shift the limits for the next one.
    rt::seg::SetLastSelStart(c.rememberedStart);
    rt::seg::SetLastSelEnd(c.rememberedEnd);
    Doc().Sentence().caretOnPair = false;
    Select(c.start, c.end);
    EXPECT_EQ(Doc().GetASentOrPair(c.refuse, false), c.accepted) << c.start << "-" << c.end;
    EXPECT_EQ(Doc().Sentence().selectionRefused, !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(Doc().Sentence().curSource, Doc().Text().TextRange(c.start, c.end));
      EXPECT_EQ(rt::seg::LastSelStart(), c.start);
      EXPECT_EQ(rt::seg::LastSelEnd(), c.end);
    }
  }
  EXPECT_EQ(view_.finderCalls, 0);
}

TEST_F(CurrentSentenceTest, PlainSelectionIsRefusedWhileTheCaretWasOnAPair) {
  SetText(L"One two three.");
  // With nothing remembered, 4 to 7 would pass as in the table above, so the refusal comes from
  // this process-wide flag. The record's own flag ends up false.
  doc::SetCaretOnPairCopy(true);
  Select(4, 7);
  EXPECT_FALSE(Doc().GetASentOrPair(false, false));
  EXPECT_TRUE(Doc().Sentence().selectionRefused);
  EXPECT_FALSE(Doc().Sentence().caretOnPair);
}

TEST(PairTextTest, FieldsOfAPair) {
  using doc::CVelumirDoc;
  // The fields are numbered 1 source, 2 match and 3 target, and their spaces are kept. A missing
  // mark spoils the fields that need it: without <} all three fail, while without {> the source is
  // still read because it ends at <}.
  struct Case {
    const wchar_t* pair;
    const wchar_t* source;
    const wchar_t* match;
    const wchar_t* target;
  } cases[] = {
      {L"{0>a<}b{>c<0}", L"a", L"b", L"c"},
      {L"{0> a <}{> c<0}", L" a ", L"", L" c"},
      {L"{0>a{>b<0}", L"格式错误", L"格式错误", L"格式错误"},  // no "<}"
      {L"{0>a<}b<0}", L"a", L"格式错误", L"格式错误"},         // no "{>"
      {L"", L"", L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CVelumirDoc::GetPairField(c.pair, 1), c.source) << c.pair;
    EXPECT_EQ(CVelumirDoc::GetPairField(c.pair, 2), c.match) << c.pair;
    EXPECT_EQ(CVelumirDoc::GetPairField(c.pair, 3), c.target) << c.pair;
  }
  EXPECT_EQ(CVelumirDoc::GetPairField(L"{0>a<}b{>c<0}", 4), L"格式错误");
}

TEST(PairTextTest, WholePairs) {
  using doc::CVelumirDoc;
  // Text without any mark passes too, so true means that no mark is misplaced and does not prove
  // that there is a pair. One trailing space fails, as do four marks in the wrong order, {> before
  // <}, and a lone inner mark.
  EXPECT_TRUE(CVelumirDoc::IsWholePair(L"plain words"));
  EXPECT_TRUE(CVelumirDoc::IsWholePair(L"{0>a<}00{>b<0}"));
  EXPECT_FALSE(CVelumirDoc::IsWholePair(L"{0>a<}00{>b<0} "));
  EXPECT_FALSE(CVelumirDoc::IsWholePair(L"{0>a{>b<}<0}"));
  EXPECT_FALSE(CVelumirDoc::IsWholePair(L"x<}y"));
}

TEST_F(CurrentSentenceTest, ResetKeepsTheMemoryTargetUntilThePanesAreCleared) {
  Doc().Sentence().matchField = L"95";
  Doc().Sentence().caretOnPair = true;
  Doc().Sentence().curSource = L"s";
  Doc().Sentence().curSourceRtf = L"{\\rtf1 s}";
  Doc().Sentence().tmTarget = L"kept";
  Doc().Sentence().curUnitJoinCount = 3;
  doc::SetCaretOnPairCopy(true);
  rt::seg::SetLastSelStart(5);
  memory::LastMatchResult().hits[0].record = L"hit";
  // The reset reaches past the record to process-wide values: the copy of the caret flag, the
  // remembered start and the last match result. The match field goes back to "00", not to an empty
  // string.
  Doc().ResetCurrentSentence();
  EXPECT_EQ(Doc().Sentence().matchField, L"00");
  EXPECT_FALSE(Doc().Sentence().caretOnPair);
  EXPECT_EQ(Doc().Sentence().curSource, L"");
  EXPECT_EQ(Doc().Sentence().curSourceRtf, L"");
  EXPECT_EQ(Doc().Sentence().curUnitJoinCount, 0);
  EXPECT_FALSE(doc::CaretOnPairCopy());
  EXPECT_EQ(rt::seg::LastSelStart(), 0);
  EXPECT_EQ(memory::LastMatchResult().hits[0].record, L"");
  EXPECT_EQ(Doc().Sentence().tmTarget, L"kept");

  targets_.memory = L"m";
  targets_.cloud = L"c";
  targets_.qa = L"q";
  popup_.visible = true;
  cloud_.lastAnswer = L"answer";
  curSent_.content = L"typed";
  common::TheSettings().matchRate.SetThreshold(0.75f);
  dict::SetReanalysisFlag(true);
  common::TheSettings().ribbonStyle = L"11";
  Doc().ClearResultPanes();
  EXPECT_EQ(Doc().Sentence().tmTarget, L"");
  EXPECT_EQ(targets_.memory, L"");
  EXPECT_EQ(targets_.cloud, L"");
  EXPECT_EQ(targets_.qa, L"");
  EXPECT_FALSE(popup_.visible);
  EXPECT_EQ(cloud_.chatHidden, 1);
  EXPECT_EQ(cloud_.lastAnswer, L"");
  EXPECT_TRUE(curSent_.IsEditorEmpty());
  EXPECT_FALSE(view_.editedBefore);
  EXPECT_EQ(dict::ReanalysisFlag(), 0);
  EXPECT_EQ(common::TheSettings().matchRate.Text(), L"75");
}

TEST_F(CurrentSentenceTest, ClipboardCommandsCopyTheCurrentTexts) {
  fakes::ScopedFakeClipboard clipboard;
  clipboard.text = L"before";
  ASSERT_TRUE(Doc().OnCommand(common::cmd::ID_CURSENT_COPY_SOURCE));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"未找到当前句原文"});
  EXPECT_EQ(clipboard.text, L"before");
  EXPECT_FALSE(clipboard.isOpen);

  ui_.Clear();
  Doc().OnCommand(common::cmd::ID_CURSENT_COPY_TARGET);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"未找到当前句译文"});

  Doc().Sentence().curSource = L"源句 ①";
  Doc().Sentence().curTarget = L"target";
  Doc().OnCommand(common::cmd::ID_CURSENT_COPY_SOURCE);
  EXPECT_EQ(clipboard.text, L"源句 ①");
  Doc().OnCommand(common::cmd::ID_CURSENT_COPY_TARGET);
  EXPECT_EQ(clipboard.text, L"target");
  EXPECT_EQ(clipboard.opens, clipboard.closes);

  // A clipboard that cannot be opened: nothing happens, not even the message.
  ui_.Clear();
  clipboard.refuseOpen = true;
  // With the source empty, an opened clipboard would lead to the message seen above. The silence
  // shows that opening comes before the check of the text.
  Doc().Sentence().curSource.clear();
  Doc().OnCommand(common::cmd::ID_CURSENT_COPY_SOURCE);
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(clipboard.text, L"target");
}

}  // namespace

namespace {

// The sentence rules of the bilingual text itself, without a view in between.
class RecordOnTheTextTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    // Takes away the view that the base fixture set, so the document has to find the sentence
    // itself. The direction must be set before the delimiters are loaded, because the list is
    // chosen by the source language.
    Doc().SetWorkViews(nullptr, nullptr);
    common::SetDirection(common::Direction::FromCode(L"12"));
    Doc().LoadSentenceDelimiters();
  }
};

TEST_F(RecordOnTheTextTest, CaretBeforeASentence) {
  SetText(L"First sentence. Second one here.\rNext paragraph.");
  Select(At(L"Second"), At(L"Second"));
  ASSERT_TRUE(Doc().GetASentOrPair(false, true));
  EXPECT_EQ(Doc().Sentence().curSource, L"Second one here.");
  EXPECT_FALSE(Doc().Sentence().caretOnPair);
  // "First sentence. " is 16 characters long, so the remembered range runs from 16 to 32. The
  // paragraph end at 32 stays outside the sentence.
  EXPECT_EQ(rt::seg::LastSelStart(), At(L"Second"));
  EXPECT_EQ(rt::seg::LastSelEnd(), At(L"\r"));
  EXPECT_EQ(std::wstring(rt::ReadRtfOrText(Doc().Sentence().curSourceRtf).Text()),
            L"Second one here.");
}

TEST_F(RecordOnTheTextTest, CaretOnAPair) {
  SetText(L"Intro. {0>Quelle<}95{>Ziel<0} tail");
  Select(At(L"{0>"), At(L"{0>"));
  ASSERT_TRUE(Doc().GetASentOrPair(false, true));
  EXPECT_EQ(Doc().Sentence().curPair, L"{0>Quelle<}95{>Ziel<0}");
  EXPECT_EQ(Doc().Sentence().curSource, L"Quelle");
  EXPECT_EQ(Doc().Sentence().matchField, L"95");
  EXPECT_EQ(Doc().Sentence().curTarget, L"Ziel");
  EXPECT_TRUE(Doc().Sentence().caretOnPair);
  EXPECT_EQ(Doc().Text().GetSelText(), Doc().Sentence().curPair);
  EXPECT_EQ(std::wstring(rt::ReadRtfOrText(Doc().Sentence().curTargetRtf).Text()), L"Ziel");
}

TEST_F(RecordOnTheTextTest, CaretOnAHiddenSegmentTakesOnlyItsVisibleSource) {
  SetText(L"Before it. {*>Src words<}hidden text<*} After the segment.");
  rt::CharFormat hidden;
  hidden.mask = hidden.effects = rt::cf::Hidden;
  {
    rt::ProtectMarkupOff unprotected;
    Select(At(L"hidden"), At(L"<*}"));
    ASSERT_TRUE(Doc().Text().SetCharFormat(hidden));
  }
  Select(At(L"Src"), At(L"Src"));
  ASSERT_TRUE(Doc().GetASentOrPair(false, true));
  // The source runs from {*> to <} and the hidden part behind it is dropped. Such a segment is no
  // pair, so curPair stays empty and the match field is "00".
  EXPECT_EQ(Doc().Sentence().curSource, L"Src words");
  EXPECT_EQ(Doc().Sentence().curPair, L"");
  EXPECT_FALSE(Doc().Sentence().caretOnPair);
  EXPECT_EQ(Doc().Sentence().matchField, L"00");
  const rt::Document source = rt::ReadRtfOrText(Doc().Sentence().curSourceRtf);
  EXPECT_EQ(std::wstring(source.Text()), L"Src words");
  EXPECT_FALSE(source.AnyHasEffect(0, source.Length(), rt::cf::Hidden));
}

}  // namespace
