// The sentence cycle on the real segment rules: translate the sentence or pair at the caret,
// confirm the edited target into the bilingual file, move on; and the writers of the runs.
#include "DocTestSupport.h"
#include "richtext/RtfFile.h"
#include "richtext/segments/SegmentMarks.h"

namespace {

using doc_test::DocTest;

class SentenceCycleTest : public DocTest {
 protected:
  // A saved bilingual file with the text, the caret at its start, segment rules on the text.
  void OpenBilingual(const std::wstring& text) {
    SetText(text);
    Doc().SetWorkViews(nullptr, nullptr);
    Doc().SetPathName(Path(L"doc_Bil.rtf"), false);
    Select(0, 0);
  }
  std::wstring Shown() const {
    return ui_.shown.empty() ? L"" : ui_.shown.back().text;
  }
  // The plain text of the bilingual file as saved.
  std::wstring SavedText() const {
    auto loaded = rt::LoadDocumentFile(Path(L"doc_Bil.rtf"));
    return loaded ? rt::DocumentToPlainText(*loaded) : L"<none>";
  }
};

TEST(RateCodeTest, CodesBySource) {
  struct Case { std::wstring text; int index; std::wstring code; };
  const Case cases[] = {{L"85", 0, L"00"}, {L"85", 1, L"00"}, {L"x", 2, L"HD"}, {L"x", 3, L"MT"},
                        {L"x", 4, L"AT"}, {L"x", 5, L"GG"},   {L"x", 6, L"XN"}, {L"x", 7, L"YF"},
                        {L"x", 8, L"SG"}, {L"x", 9, L"DL"},   {L"85", 10, L"85K"},
                        {L"85K", 10, L"85K"}, {L"", 10, L""}, {L"00", 10, L"00K"},
                        {L"x", 11, L"VL"}, {L"x", 12, L"BD"}, {L"x", 13, L"x"}};
  for (const Case& c : cases) {
    EXPECT_EQ(doc::CVelumirDoc::GetRateCode(c.text, c.index), c.code) << c.text << c.index;
  }
}

// An existing pair keeps its target and stops, or goes on to the cloud step.
TEST_F(SentenceCycleTest, ExistingPairStopsByItsMatchField) {
  struct Case { std::wstring field; bool stops; };
  const Case cases[] = {{L"85K", true}, {L"100", true}, {L"75", true}, {L"GG", true},
                        {L"", true},    {L"59", false}, {L"00", false}};
  app::TheApp().cloudSwitches.f2Enabled = 1;
  for (const Case& c : cases) {
    OpenBilingual(L"{0>Source one.<}" + c.field + L"{>Target one.<0}");
    Select(5, 5);
    cloud_.translated.clear();
    frame_.SetStatusText(0, L"");
    Doc().OnTranslateCurrentSentence();
    EXPECT_TRUE(Doc().Sentence().caretOnPair) << c.field;
    EXPECT_EQ(Doc().Sentence().curSource, L"Source one.") << c.field;
    EXPECT_EQ(frame_.GetStatusText(0), L"ASentTranslated") << c.field;
    // Only a pair that goes on with "00" asks the engines; "59" goes on but is not "00".
    EXPECT_EQ(cloud_.translated.size(), c.field == L"00" ? 1u : 0u) << c.field;
    EXPECT_TRUE(Doc().Sentence().analysedForConfirm);
  }
  app::TheApp().cloudSwitches = {};
}

TEST_F(SentenceCycleTest, SourceLimitIs2001Characters) {
  for (int length : {2001, 2002}) {
    OpenBilingual(L"x " + std::wstring(static_cast<std::size_t>(length), L'a'));
    Select(2, 2 + length);
    ui_.shown.clear();
    Doc().OnTranslateCurrentSentence();
    if (length == 2001) {
      EXPECT_TRUE(ui_.shown.empty());
      EXPECT_TRUE(Doc().Sentence().analysedForConfirm);
    } else {
      EXPECT_EQ(Shown(), L"句子不能超过2001字符！ / 段落不能超过4801字符！");
    }
  }
}

TEST_F(SentenceCycleTest, CloudIsAskedOnlyWithASwitchOnAndFillsAnEmptyEditor) {
  OpenBilingual(L"Source one. Source two.");
  Doc().OnTranslateCurrentSentence();
  EXPECT_EQ(frame_.GetStatusText(0), L"ASentTranslated");
  EXPECT_TRUE(cloud_.translated.empty());
  app::TheApp().cloudSwitches.cloudApiEnabled = 1;
  Select(0, 0);
  Doc().OnTranslateCurrentSentence();
  app::TheApp().cloudSwitches = {};
  ASSERT_EQ(cloud_.translated.size(), 1u);
  EXPECT_EQ(cloud_.translated[0], L"Source one.");
  EXPECT_EQ(doc::CloudCurrentSentenceFlag(), 0);
}

TEST_F(SentenceCycleTest, EmptyTargetIsRefusedAndConfirmAndContinueStays) {
  OpenBilingual(L"Source one. Source two.");
  Doc().OnTranslateCurrentSentence();
  ASSERT_EQ(Doc().Sentence().curSource, L"Source one.");
  curSent_.content = L"\x07\x07";
  Doc().OnConfirmAndContinue();
  EXPECT_EQ(Shown(), L"翻译结果为空，请在译文区输入译文");
  // No move-on: the same sentence is current and nothing was written.
  EXPECT_EQ(Doc().Sentence().curSource, L"Source one.");
  EXPECT_EQ(Doc().Text().Text(), L"Source one. Source two.");
  EXPECT_TRUE(Doc().Sentence().analysedForConfirm);
}

TEST_F(SentenceCycleTest, ConfirmWritesThePairSavesTheFileAndMovesOn) {
  OpenBilingual(L"Source one. Source two.");
  Doc().OnTranslateCurrentSentence();
  curSent_.content = L"译文一。";
  Doc().OnConfirmAndContinue();
  const std::wstring pair = L"{0>Source one.<}00K{>译文一。<0}";
  EXPECT_NE(Doc().Text().Text().find(pair), std::wstring::npos) << Doc().Text().Text();
  // The file on disk holds the confirmed pair at once.
  EXPECT_NE(SavedText().find(pair), std::wstring::npos) << SavedText();
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(Doc().Sentence().curSource, L"Source two.");
  EXPECT_FALSE(doc::CaretOnPairCopy());
  EXPECT_EQ(rt::ProtectMarkup(), 1);
}

TEST_F(SentenceCycleTest, ConfirmAfterTheSentenceChangedIsRefused) {
  OpenBilingual(L"Source one. Source two.");
  Doc().OnTranslateCurrentSentence();
  {
    rt::ProtectMarkupOff unprotected;
    Doc().Text().ReplaceRangeAt(0, 6, L"Changed");
  }
  curSent_.content = L"译文。";
  EXPECT_FALSE(Doc().OnConfirmSentence());
  EXPECT_EQ(Shown(), L"当前翻译句子内容有变化，请重新翻译当前句！");
  EXPECT_EQ(Doc().Text().Text().find(L"{0>"), std::wstring::npos);
}

// The translator edits a pair's target in the view and confirms it: the edited target is the
// one saved, over the whole pair as it now stands.
TEST_F(SentenceCycleTest, ConfirmingAPairEditedInTheViewSavesTheEditedTarget) {
  // The pair selected whole, as a confirm leaves it; the save after that confirm reset the
  // remembered start to the text's start, where another pair stands.
  const std::wstring first = L"{0>Source zero.<}00K{>Target zero.<0} ";
  const std::wstring second = L"{0>Source one.<}85K{>Target one.<0}";
  OpenBilingual(first + second + L" Source two.");
  Select(static_cast<rt::Pos>(first.size()), static_cast<rt::Pos>(first.size() + second.size()));
  rt::seg::SetLastSelStart(0);
  Doc().OnTranslateCurrentSentence();
  ASSERT_TRUE(Doc().Sentence().caretOnPair);
  ASSERT_EQ(Doc().Sentence().curSource, L"Source one.");
  {
    rt::ProtectMarkupOff unprotected;
    const rt::Pos at = static_cast<rt::Pos>(Doc().Text().Text().rfind(L".<0}"));
    Doc().Text().ReplaceRangeAt(at, at, L" edited");
  }
  ui_.shown.clear();
  ui_.answers = {platform::Answer::Yes};
  ASSERT_TRUE(Doc().OnConfirmSentence());
  ASSERT_FALSE(ui_.shown.empty());
  EXPECT_EQ(ui_.shown.front().text, L"当前翻译/校对句子内容已变化，继续保存吗？");
  EXPECT_EQ(ui_.shown.size(), 1u) << Shown();
  const std::wstring text = Doc().Text().Text();
  EXPECT_NE(text.find(L"{>Target one edited.<0} Source two."), std::wstring::npos) << text;
  EXPECT_EQ(text.find(L"Target one.<0}"), std::wstring::npos) << text;
  EXPECT_EQ(text.find(first), 0u) << text;
  EXPECT_NE(SavedText().find(L"Target one edited."), std::wstring::npos) << SavedText();
}

TEST_F(SentenceCycleTest, WriterMakesAMarkedUpPairWithABlankTarget) {
  OpenBilingual(L"Source one. Source two.");
  Select(0, 11);
  doc::SetCaretOnPairCopy(false);
  Doc().Sentence().matchField = L"00";
  Doc().WritePairTarget(L"");
  const std::wstring pair = L"{0>Source one.<}00{> <0}";
  EXPECT_EQ(Doc().Text().Text().substr(0, pair.size()), pair);
  const rt::Range sel = Doc().Text().GetSel();
  EXPECT_EQ(sel.start, 0);
  EXPECT_EQ(sel.end, static_cast<rt::Pos>(pair.size()));
  Select(0, 3);
  const rt::CharFormat opener = Doc().Text().GetCharFormat();
  EXPECT_TRUE(opener.Is(rt::cf::Protected));
  EXPECT_EQ(opener.face, rt::seg::MarkupFormat().face);
  EXPECT_EQ(rt::ProtectMarkup(), 1);
  // An existing pair gets the given match field and the new target.
  Select(0, static_cast<rt::Pos>(pair.size()));
  doc::SetCaretOnPairCopy(true);
  Doc().WritePairWithMatch(L"85", L"新译文");
  EXPECT_EQ(Doc().Text().Text().substr(0, 26), L"{0>Source one.<}85{>新译文<0}");
  EXPECT_FALSE(doc::CaretOnPairCopy());
}

}  // namespace
