// Pre-translation pieces: the record file's text and bytes, the phrase counter of the new-term
// mining, the engine check, the local-memory switch and the next-pair step of pair forming.
#include "DocTestSupport.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Settings.h"
#include "document/PreTranslate.h"
#include "document/ProjectDialogs.h"
#include "document/Projects.h"
#include "platform/File.h"

namespace {

class PreTranslateTest : public doc_test::DocTest {
 protected:
  // The handler set by a test captures that test's locals by reference, so it is dropped here. The
  // switches and the local-memory setting are global and would otherwise carry over into later
  // tests.
  ~PreTranslateTest() override {
    client_.preTransSetting = nullptr;
    app::TheApp().cloudSwitches = {};
    common::TheSettings().localTmFirst.Set(false);
  }
};

TEST_F(PreTranslateTest, RecordFileCountsEachWordOnceAndBlanksLowBandsOnRequest) {
  doc::PreTranslateCounts counts;
  // 100 %, 85 %, 55 % (no band), no hit, and one already translated.
  EXPECT_TRUE(counts.CountBand(100, 4));
  // A match falls into the band at or below its percentage: 85 is reported under 80, not 90.
  EXPECT_TRUE(counts.CountBand(85, 5));
  // A match below the bands returns false and its words are not added, so the caller has to count
  // them. That is why these 6 words appear again in untranslatedWords below.
  EXPECT_FALSE(counts.CountBand(55, 6));
  counts.memoryCount = 3;
  counts.untranslatedCount = 4;
  // The 6 words of the 55 % sentence and 3 of the one without a hit. With the banded 4 + 5 and the
  // 2 already translated, the record's total comes to 20 words, and 4 + 1 sentences give its 5.
  counts.untranslatedWords = 6 + 3;
  counts.alreadyCount = 1;
  counts.alreadyWords = 2;
  const std::wstring text = counts.RecordText(true, true);
  // With both flags set, the 70 and 60 bands lose their zero sentence count but keep the zero word
  // count, while the empty 90 band still prints its 0.
  EXPECT_EQ(text,
            L"句子总数: 5句（20字/词）\r\n已有译文句子数: 1句（2字/词）\r\n没有译文句子数: 4句（9字/词）"
            L"\r\n\r\nTM匹配句子数: 3句（9字/词）\r\n其中，100%重复句子: 1句（4字/词）"
            L"\r\n      90%重复句子: 0句（0字/词）\r\n      80%重复句子: 1句（5字/词）"
            L"\r\n      70%重复句子: 句（0字/词）\r\n      60%重复句子: 句（0字/词）");
  EXPECT_NE(counts.RecordText(false, false).find(L"70%重复句子: 0句（0字/词）"), std::wstring::npos);

  ASSERT_TRUE(doc::WritePreTranslateRecord(Path(L"report.vlp"), L"句子总数: 0"));
  // The record's name is the project path with its extension replaced by _PreTrans.txt. The file
  // is UTF-16LE and starts with the byte order mark FF FE.
  EXPECT_EQ(ReadBytes(L"report_PreTrans.txt"), "\xFF\xFE" + platform::WideToUtf16LE(L"句子总数: 0"));
  EXPECT_FALSE(doc::WritePreTranslateRecord(L"", text));
}

TEST_F(PreTranslateTest, PhraseCounterOfEnglishAndChineseSentences) {
  // A phrase opens at "the" and is counted again at each word it grows by, until the next "the"
  // opens a new one. The opening word alone is not counted, which leaves three entries.
  Doc().StripMatchNoise(L"the device comprises the housing");
  // This refers to the live map, so it follows every later clear and count without being fetched
  // again.
  const auto& map = Doc().StatisticsMap();
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at(L"the device"), 1);
  EXPECT_EQ(map.at(L"the device comprises"), 1);
  EXPECT_EQ(map.at(L"the housing"), 1);
  Doc().StatisticsMap().clear();
  // The comma standing alone ends the first phrase, and "a" does not open another, so one entry is
  // left.
  Doc().StripMatchNoise(L"the device , a layer");
  EXPECT_EQ(map.size(), 1u);
  // A mark against the last word ends the phrase without joining it.
  Doc().StatisticsMap().clear();
  // The phrases end at "21,", at the next "the" and at "21.", so the two shorter forms are counted
  // three times and only the middle one grows as far as "and".
  Doc().StripMatchNoise(L"the roller 21, the roller 21 and the roller 21.");
  EXPECT_EQ(map.at(L"the roller"), 3);
  EXPECT_EQ(map.at(L"the roller 21"), 3);
  EXPECT_EQ(map.at(L"the roller 21 and"), 1);
  EXPECT_EQ(map.count(L"the roller 21."), 0u);
  EXPECT_EQ(map.size(), 3u);
  Doc().StatisticsMap().clear();
  // Marks that stand alone, even several together, end a phrase and never become a word of it.
  Doc().StripMatchNoise(L"the roller ... the belt \",");
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at(L"the roller"), 1);
  EXPECT_EQ(map.at(L"the belt"), 1);

  Doc().StatisticsMap().clear();
  common::SetDirection(common::Direction::FromCode(L"21"));
  memory::SetSentenceUnitList({L"所述", L"装置", L"包括", L"上述", L"壳体"});
  // In this direction the words come from the sentence unit list set above, not from the argument.
  // The units are joined with a space, and 所述 and 上述 each open a phrase.
  Doc().StripMatchNoise(L"ignored");
  EXPECT_EQ(map.at(L"所述 装置"), 1);
  EXPECT_EQ(map.at(L"所述 装置 包括"), 1);
  EXPECT_EQ(map.at(L"上述 壳体"), 1);
  common::SetDirection(common::Direction::FromCode(L"31"));
  Doc().StatisticsMap().clear();
  // The same kind of text gave phrases at the start of the test, so the empty map here comes from
  // the direction alone.
  Doc().StripMatchNoise(L"the device");
  EXPECT_TRUE(map.empty());
}

TEST_F(PreTranslateTest, EngineCheckOffersTheSettingsOnlyForTwoKindsAndAppliesThem) {
  int shown = 0;
  // The form arrives filled from the current switches. The handler changes two choices and returns
  // true to accept them.
  client_.preTransSetting = [&](doc::PreTransSettingForm& form) {
    ++shown;
    EXPECT_TRUE(form.f2);
    EXPECT_TRUE(form.accountEngines);
    form.accountEngines = false;
    form.localTm = true;
    return true;
  };
  auto& cloud = app::TheApp().cloudSwitches;
  cloud.f2Enabled = 1;
  // With F2 as the only kind switched on there is nothing to choose between, so the form stays
  // closed.
  Doc().CheckSingleEngineSelection();
  EXPECT_EQ(shown, 0);
  cloud.cloudApiEnabled = 1;
  Doc().ProjectRuns().CheckSingleEngineSelection();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(cloud.cloudApiEnabled, 0);
  EXPECT_EQ(Config(L"CLOUDS", L"API"), L"0");
  // The F2 choice was left as it was, yet it is written to the configuration along with the
  // changed ones.
  EXPECT_EQ(Config(L"RQX60", L"F2"), L"1");
  EXPECT_TRUE(common::TheSettings().localTmFirst.On());
  EXPECT_EQ(Config(L"PRETRANS", L"LOCALTM"), L"1");

  // The project dialog's local-TM check runs the same switch.
  doc::ProjectCreatePresenter dialog(Doc());
  // Local memory is still on from the accepted form, so this click switches it off, both in the
  // dialog's form and in the configuration.
  dialog.OnEngineClicked(doc::ProjectEngine::LocalTm);
  EXPECT_FALSE(dialog.form.localTm);
  EXPECT_EQ(Config(L"PRETRANS", L"LOCALTM"), L"0");
}

TEST_F(PreTranslateTest, PairFormingTurnsSentencesIntoEmptyPairsAndKeepsPairs) {
  // The text mixes bare sentences with one finished pair, whose marks hold the source, a match
  // figure of 85 and the target.
  SetText(L"First one. {0>Second one.<}85{>第二。<0} Third one.");
  Doc().SetWorkViews(nullptr, nullptr);
  Doc().SetPathName(Path(L"doc_Bil.rtf"), false);
  Doc().SetCurrentFilePath(Path(L"doc_Bil.rtf"));
  // The next pair is looked for from the caret, so it has to stand before the first sentence.
  Select(0, 0);
  std::wstring pair;
  ASSERT_EQ(Doc().FormNextPair(pair), 1);
  // A new pair carries the figure 00 and a single space as its target.
  EXPECT_EQ(pair, L"{0>First one.<}00{> <0}");
  EXPECT_EQ(Doc().Sentence().curPair, pair);
  // The first sentence is a pair by now and must not be wrapped a second time. The finished pair
  // keeps its 85 and its target, and the spaces between sentences stay outside the marks.
  ASSERT_TRUE(Doc().FormBilingualPairs(Path(L"doc_Bil.rtf")));
  EXPECT_EQ(Doc().Text().Text(),
            L"{0>First one.<}00{> <0} {0>Second one.<}85{>第二。<0} {0>Third one.<}00{> <0}");
}

TEST_F(PreTranslateTest, PairFormingForAnotherFileEnds) {
  // A new project's bilingual file is formed while the source file is the one last opened.
  SetText(L"First one. {0>Second one.<}85{>第二。<0} Third one.");
  Doc().SetWorkViews(nullptr, nullptr);
  Doc().SetPathName(Path(L"doc_Bil.rtf"), false);
  // The current path differs from the path passed to FormBilingualPairs below. The forming must
  // still reach the end of the text and give the same pairs as when the two agree.
  Doc().SetCurrentFilePath(Path(L"doc_Ori.rtf"));
  Select(0, 0);
  ASSERT_TRUE(Doc().FormBilingualPairs(Path(L"doc_Bil.rtf")));
  EXPECT_EQ(Doc().Text().Text(),
            L"{0>First one.<}00{> <0} {0>Second one.<}85{>第二。<0} {0>Third one.<}00{> <0}");
}

}  // namespace
