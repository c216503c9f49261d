// The Chinese member: spacing, word look-up, segmentation, the two passes with number and
// replaceable templates, term-file terms in sentences, and the slot writers.
#include "DictTestSupport.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "dict/DictC.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

class ChineseTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    common::SetDirection(common::Direction::FromCode(L"21"));
    WriteSideLists();
    PackBnd(Prog(L"chnkx.bnd"),
            {L"中国^China^|^n^|", L"人民^people^|^n^|", L"中国人民^Chinese people^|^n^|",
             L"计 算 机^computer^|^n^|", L"装置^device|apparatus^|^n^|", L"权利要求^claim^|^n^|",
             L"的^of^|^aux^|"});
    WriteUtf16(Kb(L"kb.Kxu"),
               {L"{\\digit1/}年{\\digit2/}月^{\\month2/} {\\digit1/}^|^tim^|",
                L"根据权利要求{\\digit1/}所述的{\\replacable1/}^the {\\replacable1/} according to claim "
                L"{\\digit1/}^|^Phr^|"});
    WriteUtf16(Kb(L"kb.usr"), {L"n^碳纤维^carbon fiber^|^n^|"});
    WriteUtf16(Kb(L"kb.ter"), {L"中 文^Chinese", L"光刻设备^lithographic apparatus"});
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"21")));
    ASSERT_TRUE(holder.LoadTermFile(Kb(L"kb.ter")));
    ui.Clear();
  }
  dict::DictC& Member() { return static_cast<dict::DictC&>(*holder.member); }

  struct Analysis {
    Strings units, secondUnits, entries;
  };
  Analysis Translate(const std::wstring& sentence) {
    dict::SentenceUnits t = Member().TranslateSentence(Member().NormalizeText(sentence));
    EXPECT_EQ(t.units, t.sourceUnits);
    return {std::move(t.units), std::move(t.sourceUnits), std::move(t.entries)};
  }

  dict::CDict holder;
};

TEST_F(ChineseTest, SpacingAndNormalisation) {
  const std::pair<std::wstring, std::wstring> spaced[] = {
      {L"中国abc,12", L"中 国 abc,12"}, {L"中国，美国", L"中 国 ， 美 国"}, {L" 中  国 ", L"中 国"},
      {L"中\a国", L"中\a国"},           {L"型号A4的", L"型 号 A4 的"},     {L"\u00FF\u0100x", L"\u00FF \u0100 x"},
      {L"", L""},
  };
  for (const auto& [text, expected] : spaced) EXPECT_EQ(Member().SpacePunctuation(text), expected);
  EXPECT_EQ(Member().NormalizeText(L"第\r\n1号"), L"第 1 号");
  EXPECT_EQ(Member().NormalizeText(L"\u21165"), L"No5");
  EXPECT_EQ(Member().NormalizeText(L"\r\n\n"), L"");
  EXPECT_EQ(Member().NormalizeText(L"图{Picture#3}中"), L"图 {Picture#3} 中");
}

TEST_F(ChineseTest, BaseFormsAndWordLookUp) {
  const std::pair<std::wstring, Strings> forms[] = {
      {L"中国", {L"中国", L"中 国"}}, {L"中 国", {L"中国", L"中 国"}}, {L"abc", {L"abc"}}};
  for (const auto& [word, expected] : forms) {
    Strings got;
    Member().GetBaseForms(word, got);
    EXPECT_EQ(got, expected) << platform::WideToUtf8(word);
  }
  struct Case {
    const wchar_t* word;
    bool matched;
    const wchar_t* result;
  } cases[] = {{L"中 国", true, L"中国^China^|^n^|"},
               {L"计算机", true, L"计算机^computer^|^n^|"},
               {L"中文", true, L"中文^Chinese^^ST"}};
  for (const Case& c : cases) {
    const dict::WordLookup lookup = Member().LookupWord(c.word);
    EXPECT_EQ(lookup.matched, c.matched) << platform::WideToUtf8(c.word);
    EXPECT_EQ(lookup.result, c.result);
  }
  // No update-table step: a template prefix is no meaning.
  dict::WordLookup lookup = Member().LookupWord(L"test");
  EXPECT_FALSE(lookup.matched);
  EXPECT_FALSE(lookup.known);
  Member().baseTable->Set(L"美国", L"[notfound]");
  lookup = Member().LookupWord(L"美国");
  EXPECT_FALSE(lookup.matched);
  EXPECT_FALSE(lookup.known);
  std::wstring form;
  EXPECT_TRUE(Member().FindBaseForm(L"人 民", form));
  EXPECT_EQ(form, L"人民");
}

TEST_F(ChineseTest, SegmentsByLongestMatchFromTheLeft) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"中国", L"中国^中|国|^"},
      {L"中国人", L"中国人^中国|人|^中|国|人|^"},
      {L"我爱中国人民", L"我爱中国人民^我|爱|中国人民|^我|爱|中|国|人|民|^"},
      {L"中国人民。", L"中国人民。^中国人民|。|^中|国|人|民|。|^"},
      {L"用计算机", L"用计算机^用|计算机|^用|计|算|机|^"},
      {L"abc", L"abc"},
      {L"中", L"中"},
      {L"ab 12", L"ab 12^ab|12|^"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Member().SegmentText(text), expected) << platform::WideToUtf8(text);
}

TEST_F(ChineseTest, TranslatesSentencesIntoUnits) {
  struct Case {
    const char* name;
    const wchar_t* sentence;
    Strings units;
    Strings entries;
  } cases[] = {
      {"words by longest match", L"我爱中国人民", {L"我", L"爱", L"中国人民"},
       {L"我^", L"爱^", L"中国人民^Chinese people^|^n^|"}},
      {"a date template", L"2023年5月", {L"2023年5月"}, {L"2023年5月^May 2023^|^tim^|"}},
      {"a replaceable template with a word given back",
       L"根据权利要求5所述的装置",
       {L"根 据 权利要求 5 所 述 的 装置"},
       {L"根据权利要求5所述的装置^the device according to claim 5^|^Phr^|"}},
      {"a term of four characters from the term file", L"使用光刻设备",
       {L"使", L"用", L"光刻设备"},
       {L"使^", L"用^", L"光刻设备^lithographic apparatus^^ST"}},
      {"Latin and digit runs stay whole", L"型号A4的装置abc",
       {L"型", L"号", L"A4", L"的", L"装置", L"abc"},
       {L"型^", L"号^", L"A4^", L"的^of^|^aux^|", L"装置^device|apparatus^|^n^|", L"abc^"}},
      {"a user entry", L"碳纤维", {L"碳纤维"}, {L"碳纤维^carbon fiber^|^n^|"}},
      {"the end token ends the sentence", L"中国 [EOS] 人民", {L"中国"}, {L"中国^China^|^n^|"}},
      {"empty", L"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Analysis a = Translate(c.sentence);
    EXPECT_EQ(a.units, c.units);
    EXPECT_EQ(a.entries, c.entries);
  }
}

// The phrase pass takes the cut of the fewest units, then the one that leaves the fewest
// characters alone that running text seldom writes alone, then the one of the longer words,
// where the longest match from the left would take a word's head into the word before it.
TEST_F(ChineseTest, PhrasePassTakesTheBestCutOfTheSentence) {
  for (const std::wstring& head : {L"固定", L"固定座", L"座体", L"涂覆", L"涂覆有", L"有机硅", L"后排",
                                   L"排放", L"放", L"为上", L"腔室", L"上腔室", L"的确", L"确定", L"定",
                                   L"混凝", L"混凝土", L"土层", L"层", L"送", L"入", L"入球", L"磨机",
                                   L"球磨机"}) {
    Member().baseTable->Set(head, L"x^|^n^|");
    Member().AddPhrasePrefixes(Member().SpacePunctuation(head));
  }
  const std::pair<std::wstring, Strings> cases[] = {
      // fewer units: 涂覆有 / 机 / 硅 is three
      {L"涂覆有机硅", {L"涂覆", L"有机硅"}},
      // as many units, none left alone: 固定座 / 体 leaves 体, 的确 / 定 leaves 定
      {L"固定座体的", {L"固定", L"座体", L"的"}},
      {L"的确定", {L"的", L"确定"}},
      // 后 stands alone in claims (消毒后), 放 seldom
      {L"后排放", {L"后", L"排放"}},
      // as many units, none left alone: the cut that keeps the longer word
      {L"为上腔室", {L"为", L"上腔室"}},
      // a part's character after the word that says which is no character left alone
      {L"混凝土层", {L"混凝土", L"层"}},
      // 入 and 出 follow a verb as its direction (送 / 入 / 球磨机, not 送 / 入球 / 磨机)
      {L"送入球磨机", {L"送", L"入", L"球磨机"}},
      // the longest match where it is the best cut
      {L"中国人民", {L"中国人民"}},
      {L"我爱中国人民", {L"我", L"爱", L"中国人民"}},
  };
  for (const auto& [sentence, units] : cases) EXPECT_EQ(Translate(sentence).units, units) << platform::WideToUtf8(sentence);
}

TEST_F(ChineseTest, PhrasePassWritesTemplateKeysAndRemembersMisses) {
  const dict::PhrasePass pass = Member().MatchPhrases(L"在 2023 年 5 月 中 国");
  EXPECT_EQ(pass.phraseText, L"在 {\\digit1|=|2023/}年{\\digit2|=|5/}月 中国");
  // A unit that ended its growth is listed blank-free, one that ran into the end spaced.
  EXPECT_EQ(pass.phrases, (Strings{L"在", L"2023年5月", L"中 国"}));
  EXPECT_EQ(pass.secondPhrases, pass.phrases);
  EXPECT_EQ(pass.entries, (Strings{L"在^", L"2023年5月^May 2023^|^tim^|", L"中国^China^|^n^|"}));
  EXPECT_EQ(ValueOf(Member().baseTable, L"在"), L"[notfound]");
  // A remembered miss stops the next analysis early unless reanalysing.
  Member().baseTable->Set(L"在", L"[notfound]");
  Member().updateTable->Set(L"在", L"at^|^prep^|");
  EXPECT_EQ(Translate(L"在").entries, Strings{L"在^at^|^prep^|"});  // templates come first
  Member().updateTable->Remove(L"在");
  Member().baseTable->Set(L"在", L"[notfound]");
  Member().termFileTable->Set(L"在", L"");
  EXPECT_EQ(Translate(L"在").entries, Strings{L"在^"});
}

TEST_F(ChineseTest, HiddenHeadsKeepThePhraseGrowing) {
  Member().baseTable->Set(L"人民", L"[deleted]");
  Analysis a = Translate(L"中国人民");
  EXPECT_EQ(a.units, Strings{L"中国人民"});
  a = Translate(L"人民");
  EXPECT_EQ(a.entries, (Strings{L"人^", L"民^"}));
}

TEST_F(ChineseTest, CaptureAndSlotCandidates) {
  Strings keys;
  std::wstring numbers;
  Member().BuildCaptureCandidates(L"2023 年 5 月", keys, numbers);
  EXPECT_EQ(keys, (Strings{L"2023年5月", L"{\\digit1|=|2023/}年{\\digit2|=|5/}月"}));
  EXPECT_EQ(numbers, L"2023|5");
  Member().BuildCaptureCandidates(L"中国", keys, numbers);
  EXPECT_EQ(keys, (Strings{L"中 国"}));
  EXPECT_EQ(numbers, L"");
  // Number tokens with letters, points and punctuation are captured whole.
  Member().BuildCaptureCandidates(L"3-5 A4 2.5 2023/05", keys, numbers);
  EXPECT_EQ(numbers, L"3-5|A4|2.5|2023/05");

  dict::SlotCandidates slots = Member().BuildSlotCandidates(L"的 装置 权利要求 中国");
  EXPECT_EQ(slots.replaceables, L"|device|claim|China");
  EXPECT_EQ(slots.keys, (Strings{
                      L"的装置权利要求中国", L"的 装置 权利要求 中国",
                      L"的{\\replacable1/}{\\replacable2/}{\\replacable3/}",
                      L"的装置{\\replacable2/}{\\replacable3/}", L"的{\\replacable1/}权利要求{\\replacable3/}",
                      L"的装置权利要求{\\replacable3/}", L"的{\\replacable1/}{\\replacable2/}中国",
                      L"的{\\replacable1/}权利要求{\\replacable3/}", L"的装置{\\replacable2/}{\\replacable3/}",
                      L"的装置权利要求{\\replacable3/}", L"的装置{\\replacable2/}中国",
                      L"的{\\replacable1/}权利要求中国", L"的装置权利要求中国"}));
  // A one-character word becomes a slot only with a term tag.
  Member().baseTable->Set(L"钢", L"steel^|^n^|");
  slots = Member().BuildSlotCandidates(L"钢 {\\digit1|=|7/}");
  EXPECT_EQ(slots.replaceables, L"");
  // The unit's value, then the unit itself: written in ASCII only, it is a number token too.
  EXPECT_EQ(slots.numbers, L"7|{\\digit1|=|7/}");
  Member().projectTermTable->Set(L"钢", L"steel^^ST");
  slots = Member().BuildSlotCandidates(L"钢 3");
  EXPECT_EQ(slots.replaceables, L"|steel");
  EXPECT_EQ(slots.keys.back(), L"钢{\\digit1/}");
}

TEST(ChineseSlotWriters, NumbersToMonthNamesAndReplaceableWordsAsWritten) {
  struct Case {
    const wchar_t* value;
    const wchar_t* captures;
    const wchar_t* filled;
  } digits[] = {
      {L"{\\month1/} {\\mon1/} {\\digit1/}", L"05", L"May May. 05"},
      {L"{\\month1/} {\\mon1/}", L"13", L"{\\month1/} {\\mon1/}"},
      {L"{\\month1/} {\\mon1/}", L"5.0", L"{\\month1/} {\\mon1/}"},
      {L"{\\digit1/}-{\\digit2/}", L"|a||b", L"a-b"},
      {L"{\\month2/} {\\digit1/}", L"2023|12", L"December 2023"},
  };
  for (const Case& c : digits) {
    std::wstring captures = c.captures;
    EXPECT_EQ(dict::FillDigitAndMonthSlots(c.value, captures), c.filled) << platform::WideToUtf8(c.value);
    EXPECT_EQ(captures, L"");
  }
  std::wstring numbers;
  for (int i = 1; i <= 21; ++i) numbers += L"|" + std::to_wstring(i);
  EXPECT_EQ(dict::FillDigitAndMonthSlots(L"{\\digit20/} {\\digit21/}", numbers), L"20 {\\digit21/}");
  std::wstring words = L"|^x^|y";
  EXPECT_EQ(dict::FillChineseReplaceableSlots(L"{\\replacable1/} {\\replacable2/}", words), L"^x^ y");
  words = L"|a";
  EXPECT_EQ(dict::FillChineseReplaceableSlots(L"", words), L"");
  EXPECT_EQ(words, L"|a");  // an empty value takes no capture
}

TEST_F(ChineseTest, HolderTurnsUnitsIntoEntries) {
  const dict::SentenceEntries translated = holder.TranslateSentence(Member().NormalizeText(L"中文计算机"));
  const Strings& units = translated.sourceUnits;
  const std::vector<common::CDictEntry>& entries = translated.entries;
  ASSERT_EQ(units, (Strings{L"中文", L"计算机"}));
  EXPECT_EQ(entries[0].translations, L"Chinese");
  EXPECT_EQ(entries[1].head, L"计算机");
  EXPECT_EQ(entries[1].translations, L"computer");
}

}  // namespace
}  // namespace dict_test
