/*
 * Tests two text builders: InflectEnglish, which derives English word forms from word-class tags,
 * and BuildPhraseByWordClass, which proposes translations and companion words. Both get a fake
 * dictionary that answers from maps and logs each question, so the tests can check the lookup key
 * and also that no lookup took place. Output strings are mostly filled with "old" beforehand,
 * which exposes a path that forgets to reset them.
 */
#include "common/Inflection.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/Utf.h"

namespace common {
namespace {

// A dictionary of a few words that records what it was asked.
class FakeDictionary : public InflectionDictionary {
 public:
  std::map<std::wstring, std::wstring> sao, lines;
  // Mutable because the lookups are const in the interface but still have to log their questions.
  mutable std::vector<std::wstring> saoAsked, wordsAsked;

  bool LookupSao(const std::wstring& lowerWord, std::wstring& value) const override {
    // Logged before the search, so a miss is recorded too. A miss leaves the output argument
    // untouched.
    saoAsked.push_back(lowerWord);
    auto it = sao.find(lowerWord);
    if (it == sao.end()) return false;
    value = it->second;
    return true;
  }
  bool LookupWord(const std::wstring& word, std::wstring& line) const override {
    wordsAsked.push_back(word);
    auto it = lines.find(word);
    if (it == lines.end()) return false;
    line = it->second;
    return true;
  }
};

std::string Narrow(const std::wstring& text) { return platform::WideToUtf8(text); }

// ---- InflectEnglish ----

struct InflectCase {
  const wchar_t* word;
  const wchar_t* tags;
  const wchar_t* forms;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of InflectCase.
void PrintTo(const InflectCase& c, std::ostream* os) {
  *os << Narrow(c.word) << " [" << Narrow(c.tags) << "]";
}

class InflectEnglishRules : public ::testing::TestWithParam<InflectCase> {};

// The rules are deliberately plain: no consonant doubling, no silent-e care.
TEST_P(InflectEnglishRules, MakesTheFormsOfTheTags) {
  const auto& c = GetParam();
  FakeDictionary dictionary;
  // Both strings are passed as modifiable arguments, hence the local copies of the case data.
  std::wstring tags = c.tags, forms = L"old";
  InflectEnglish(tags, c.word, Direction::FromCode(L"21"), forms, &dictionary);
  EXPECT_EQ(forms, c.forms) << Narrow(forms);
}

// A verb yields past, -s and -ing forms in that order, a noun its plural, each closed by a bar.
// The verb wins wherever it stands: "n|v" and "v|n" both give verb forms. Tags are compared whole,
// so "vt" gives nothing, and "S" counts as a noun.
INSTANTIATE_TEST_SUITE_P(
    Words, InflectEnglishRules,
    ::testing::Values(InflectCase{L"play", L"v", L"played|plays|playing|"},
                      InflectCase{L"study", L"v", L"studied|studies|studing|"},
                      InflectCase{L"watch", L"v", L"watched|watches|watching|"},
                      InflectCase{L"wish", L"v", L"wished|wishes|wishing|"},
                      InflectCase{L"carry", L"v", L"carried|carries|carring|"},
                      InflectCase{L"see", L"v", L"seed|sees|sing|"},
                      InflectCase{L"run", L"v", L"runed|runs|runing|"},
                      InflectCase{L"PLAY", L"v", L"PLAYed|PLAYs|PLAYing|"},
                      InflectCase{L"make", L"v|n", L"maked|makes|making|"},
                      InflectCase{L"knife", L"n", L"knives|"},
                      InflectCase{L"leaf", L"n", L"leaves|"},
                      InflectCase{L"box", L"n", L"boxes|"},
                      InflectCase{L"day", L"n", L"days|"},
                      InflectCase{L"fly", L"S", L"flies|"},
                      InflectCase{L"walk", L"adj", L""},
                      InflectCase{L"walk", L"n|v", L"walked|walks|walking|"},
                      InflectCase{L"walk", L"adj|v|adv", L"walked|walks|walking|"},
                      InflectCase{L"walk", L"v||", L"walked|walks|walking|"},
                      InflectCase{L"walk", L"vt", L""}));

TEST(InflectEnglish, SaoMarksSuppressTheirFormsAndTheEntryLeads) {
  FakeDictionary dictionary;
  // A mark in braces names a form that the rules must not make: {past} drops "goed" and leaves
  // "gos|going|". Other text in the entry leads the result: "ran|{past}|" loses its mark but keeps
  // both bars, which gives "ran||" before "runs|runing|".
  dictionary.sao[L"go"] = L"{past}{pp}|";
  dictionary.sao[L"run"] = L"ran|{past}|";
  dictionary.sao[L"knife"] = L"{plu}|";
  struct Case {
    const wchar_t* word;
    const wchar_t* tags;
    const wchar_t* forms;
  } cases[] = {
      {L"go", L"v", L"gos|going|"},
      {L"Go", L"v", L"Gos|Going|"},  // looked up lower-cased, inflected as given
      {L"run", L"v", L"ran||runs|runing|"},
      {L"knife", L"n", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.word));
    std::wstring tags = c.tags, forms;
    InflectEnglish(tags, c.word, Direction::FromCode(L"21"), forms, &dictionary);
    EXPECT_EQ(forms, c.forms) << Narrow(forms);
  }
  // With one lookup per row, index 1 belongs to "Go", which must be asked for in lower case.
  EXPECT_EQ(dictionary.saoAsked[1], L"go");
}

TEST(InflectEnglish, OnlyForChineseToEnglish) {
  FakeDictionary dictionary;
  std::wstring tags = L"v|", forms = L"old";
  // In another direction the old forms are cleared, but the tags keep their bar and the dictionary
  // is not asked.
  InflectEnglish(tags, L"play", Direction::FromCode(L"12"), forms, &dictionary);
  EXPECT_EQ(forms, L"");
  EXPECT_EQ(tags, L"v|");
  EXPECT_TRUE(dictionary.saoAsked.empty());

  InflectEnglish(tags, L"play", Direction::FromCode(L"21"), forms, &dictionary);
  EXPECT_EQ(tags, L"v");  // trailing bars go as a side effect
}

TEST(InflectEnglish, WithoutDictionaryUsesTheRulesAlone) {
  std::wstring tags = L"v", forms;
  // A null dictionary is allowed. Without the entry that suppresses it, the regular "goed"
  // appears.
  InflectEnglish(tags, L"go", Direction::FromCode(L"21"), forms, nullptr);
  EXPECT_EQ(forms, L"goed|gos|going|");
}

// ---- BuildPhraseByWordClass ----

TEST(BuildPhraseByWordClass, EnglishSourceGetsChineseParticlesByWordClass) {
  struct Case {
    const wchar_t* tags;
    const wchar_t* companions;
  } cases[] = {
      {L"adj|n", L"|的|将|以|在|向||的|地|得|很|可|"},
      {L"v", L"|将|来|就|了|以|以便|正在|已经|因此|所以"},
      {L"", L"|的|将|以|在|向|"},
      {L"ST", L"|的|将|以|在|向|"},
      {L"adv", L"|的|地|得|很|将|以|在|并|可|向|"},
      {L"prep", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.tags));
    FakeDictionary dictionary;
    std::wstring translation = L"old", companions = L"old";
    BuildPhraseByWordClass(L"word", c.tags, Direction::FromCode(L"12"), translation, companions,
                           &dictionary);
    EXPECT_EQ(translation, L"");
    EXPECT_EQ(companions, c.companions) << Narrow(companions);
    // With an English source the companions come from the tags alone, so no lookup may happen.
    EXPECT_TRUE(dictionary.wordsAsked.empty());
  }
}

class ChineseSourcePhrase : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary_.lines[L"美丽"] = L"美丽^beautiful|pretty^nice^adj^x";
    // Here "adj" is the last text on the line with no '^' after it, and it is not taken as an
    // association: the companions expected for this entry start directly with "|of".
    dictionary_.lines[L"中国 的"] = L"中国 的^Chinese^adj";  // no association field
  }
  void Build(const std::wstring& unit, const std::wstring& tags,
             std::wstring_view direction = L"21") {
    // Stale text in both outputs makes a Build that returns early without clearing them fail.
    translation_ = L"old";
    companions_ = L"old";
    BuildPhraseByWordClass(unit, tags, Direction::FromCode(direction), translation_, companions_,
                           &dictionary_);
  }
  FakeDictionary dictionary_;
  std::wstring translation_, companions_;
};

TEST_F(ChineseSourcePhrase, LooksUpTheOtherFormOfTheParticle) {
  // For "美丽  的" the particle and both blanks go, "美丽" is found, and its association "nice" is
  // followed by "|of"; the adjective tag adds no articles. For "的" the key "的 的" is not found, so
  // "|of" is missing too and only the articles of the noun tag remain.
  struct Case {
    const wchar_t* unit;
    const wchar_t* tags;
    const wchar_t* direction;
    const wchar_t* asked;
    const wchar_t* translation;
    const wchar_t* companions;
  } cases[] = {
      // with the particle: the form without it, trailing blanks trimmed
      {L"美丽  的", L"adj", L"21", L"美丽", L"beautiful|pretty", L"nice|of"},
      // without it: the form with it; no association field before "|of"
      {L"中国", L"n", L"23", L"中国 的", L"Chinese", L"|of|a|an|the"},
      // the particle alone is not stripped
      {L"的", L"n", L"21", L"的 的", L"", L"|a|an|the"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.unit));
    Build(c.unit, c.tags, c.direction);
    // Fatal on purpose, since back() on an empty vector is undefined. The log grows over all rows,
    // so the last entry is the one for this row.
    ASSERT_FALSE(dictionary_.wordsAsked.empty());
    EXPECT_EQ(dictionary_.wordsAsked.back(), c.asked);
    EXPECT_EQ(translation_, c.translation);
    EXPECT_EQ(companions_, c.companions) << Narrow(companions_);
  }
}

TEST_F(ChineseSourcePhrase, NothingIsLeftAfterTheParticle) {
  // Stripping the particle and the blank leaves no word, so the call ends before the lookup and
  // even the noun tag brings no articles.
  Build(L" 的", L"n");
  EXPECT_TRUE(dictionary_.wordsAsked.empty());
  EXPECT_EQ(translation_, L"");
  EXPECT_EQ(companions_, L"");
}

TEST_F(ChineseSourcePhrase, ArticlesFollowNominalTags) {
  struct Case {
    const wchar_t* tags;
    bool articles;
  } cases[] = {{L"n", true},   {L"n|v", true},  {L"v|n|a", true}, {L"v|n", true},
               {L"", true},    {L"S", true},    {L"ST", true},    {L"SS", true},
               {L"adj", false}, {L"nx", false}, {L"STS", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.tags));
    // This word is not in the fake dictionary, so the companions hold the articles or nothing.
    // Tags must match whole: "ST" brings articles, "STS" and "nx" do not.
    Build(L"没有", c.tags);
    EXPECT_EQ(companions_, c.articles ? L"|a|an|the" : L"");
  }
}

TEST_F(ChineseSourcePhrase, OtherDirectionsAndNoDictionaryGiveNothingToLookUp) {
  Build(L"美丽", L"n", L"13");
  EXPECT_EQ(translation_, L"");
  EXPECT_EQ(companions_, L"");
  EXPECT_TRUE(dictionary_.wordsAsked.empty());

  std::wstring translation, companions;
  // Without a dictionary the lookup and its "|of" fall away, but the articles depend on the tag
  // alone and still come.
  BuildPhraseByWordClass(L"美丽 的", L"n", Direction::FromCode(L"21"), translation, companions,
                         nullptr);
  EXPECT_EQ(translation, L"");
  EXPECT_EQ(companions, L"|a|an|the");
}

}  // namespace
}  // namespace common
