// The candidates of a typed code: the preferred words under each method's code, the key rows,
// the phrase tables, and what the target editor lists from them in the scheme's order.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "ImeTestTables.h"
#include "aids/ImeVelumir.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "dict/BaseListFormat.h"
#include "editor/TypingAids.h"

namespace {

using aids::CImeVelumir;

class ImeCandidatesTest : public aids_test::ImeTablesTest {
 protected:
  // A table of key TAB value lines in byte order, with its index.
  void WritePhrases(const std::wstring& stem, const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const auto& line : lines) text += line + L"\r\n";
    const std::string bytes = platform::WideToCodePage(text, 936);
    ASSERT_TRUE(platform::WriteFileAtomic(folder_.Wide(stem + L".lxm"), bytes));
    ASSERT_TRUE(platform::WriteFileAtomic(folder_.Wide(stem + L".idx"),
                                          aids::CImePhraseTable::MakeIndex(bytes, 100)));
  }
  struct Case {
    std::wstring code, list;
  };
  using Method = std::wstring (CImeVelumir::*)(std::wstring_view);
  void ExpectLists(const std::wstring& words, Method method, const std::vector<Case>& cases) {
    CImeVelumir ime(Load());
    ime.SetPreferredWords(words);
    for (const Case& c : cases) EXPECT_EQ((ime.*method)(c.code), c.list) << "code " << c.code;
  }
  // A code's phrase lines, and how many of its letters each listed candidate takes.
  static constexpr std::size_t kWhole = std::wstring_view::npos;
  struct Split {
    std::wstring code, lines;
    std::vector<std::pair<std::wstring, std::size_t>> letters;
  };
  static void ExpectSplits(CImeVelumir& ime, const std::vector<Split>& cases) {
    for (const Split& c : cases) {
      SCOPED_TRACE(c.code);
      EXPECT_EQ(ime.LookupPinyinPhrases(c.code, 10), c.lines);
      for (const auto& [candidate, letters] : c.letters)
        EXPECT_EQ(ime.CodeLettersOf(candidate), letters) << candidate;
    }
  }
};

TEST_F(ImeCandidatesTest, FullPinyinMatchesSyllableByCharacter) {
  // g is no syllable of the table: zhongg is zhong and g.
  ExpectLists(L"中国 重", &CImeVelumir::GetPreferredQuanpinCandidates,
              {{L"zhongg", L"|中国|"},
               {L"zhong", L"|中国|重|"},
               {L"chong", L"|重|"},
               {L"zhongguo", L"|中国|"},
               {L"zh", L"|"},
               {L"zhonggu", L"|"},
               {L"guo", L"|"},
               {L" ", L""}});
  // Five syllables refuse the code, also when a word would match its first four.
  ExpectLists(L"控制装置 中国", &CImeVelumir::GetPreferredQuanpinCandidates,
              {{L"kongzhizhuangzhi", L"|控制装置|"},
               {L"kongzhizhuangzhizhong", L""},
               {L"zhongguozhongguozhong", L""}});
  // last is no syllable (four letters alone), but a whole reading of 长: short codes find it.
  ExpectLists(L"长 中国", &CImeVelumir::GetPreferredQuanpinCandidates,
              {{L"last", L"|长|"}, {L"zhang", L"|长|"}, {L"lastx", L""}});
}

TEST_F(ImeCandidatesTest, SyllablesAreTakenLongestFirst) {
  CImeVelumir ime(Load());
  using List = std::vector<std::wstring>;
  EXPECT_EQ(ime.SplitSyllables(L"xianggang"), (List{L"xiang", L"gang"}));
  EXPECT_EQ(ime.SplitSyllables(L"zhongg"), (List{L"zhong", L"g"}));
  EXPECT_EQ(ime.SplitSyllables(L"zhuangzhi"), (List{L"zhuang", L"zhi"}));
  EXPECT_EQ(ime.SplitSyllables(L"qz"), (List{L"q", L"z"}));
  EXPECT_EQ(ime.SplitSyllables(L""), List{});
  std::wstring_view code = L"hangx";
  EXPECT_EQ(ime.TakeSyllable(code), L"hang");
  EXPECT_EQ(code, L"x");
}

TEST_F(ImeCandidatesTest, AbbreviatedPinyinNeedsACharacterPerLetter) {
  ExpectLists(L"中国 重 控制装置", &CImeVelumir::GetPreferredJianpinCandidates,
              {{L"zg", L"|中国|"},
               {L"zgr", L"|"},
               {L"z", L"|中国|重|"},
               {L"c", L"|重|"},
               {L"kzzz", L"|控制装置|"},
               {L"kzzzz", L"|控制装置|"},  // only the first four letters count
               {L" ", L""}});
}

TEST_F(ImeCandidatesTest, WubiMatchesTheBeginningOfTheWordsCode) {
  // 甲 abcd and 乙 efgh make the word code abef.
  ExpectLists(L"甲乙 中", &CImeVelumir::GetPreferredWubiCandidates,
              {{L"a", L"|甲乙|"},
               {L"ab", L"|甲乙|"},
               {L"abe", L"|甲乙|"},
               {L"abef", L"|甲乙|"},
               {L"abeg", L"|"},
               {L"abefg", L""},
               {L"khk", L"|中|"},
               {L"k", L"|中|"},
               {L" ", L""}});
}

TEST_F(ImeCandidatesTest, BeforeAnyPreferredWordsEveryAcceptedCodeHasNone) {
  CImeVelumir ime(Load());
  for (const wchar_t* code : {L"zhon", L"z", L"abef", L"1"}) {
    EXPECT_EQ(ime.GetPreferredQuanpinCandidates(code), L"|") << code;
    EXPECT_EQ(ime.GetPreferredJianpinCandidates(code), L"|") << code;
    EXPECT_EQ(ime.GetPreferredWubiCandidates(code), L"|") << code;
  }
  EXPECT_EQ(ime.GetPreferredWubiCandidates(L"abcde"), L"");
}

TEST_F(ImeCandidatesTest, KeyRowsOfTheFirstKey) {
  struct Row {
    std::wstring code, pinyin, wubi;
  };
  const Row rows[] = {
      {L",", L"|，|,|", L"|，|,|"},
      {L"1", L"|１|一|壹|1|", L"|１|一|壹|1|"},
      {L"\"", L"|“|”|\"|", L"|“|”|\"|"},
      {L"\\", L"|、|＼|\\|", L"|、|＼|\\|"},
      {L"^", L"|＾|…|……|^|", L"|＾|…|……|^|"},
      {L"zh", L"|在|中|制|字|这|", L"|"},
      {L"i", L"|", L"|不|江|湛|"},
      {L"e", L"|额|俄|饿|饿|呃|", L"|有|月|及|肛|腻|"},
      {L"A", L"|", L"|"},
      {L"", L"|", L"|"},
  };
  CImeVelumir ime(Load());
  for (const Row& row : rows) {
    EXPECT_EQ(ime.GetPinyinKeyCandidates(row.code), row.pinyin) << row.code;
    EXPECT_EQ(ime.GetWubiKeyCandidates(row.code), row.wubi) << row.code;
  }
}

TEST_F(ImeCandidatesTest, PhraseTablesAnswerInWideText) {
  WritePhrases(L"pyhb", {L"a\t|啊|", L"zhong\t|中|重|", L"zhongguo\t|中国|", L"zhuang\t|装|"});
  WritePhrases(L"wbhb", {L"a\t|工|", L"khk\t|中|", L"khlg\t|中国|"});
  CImeVelumir ime(Load());
  EXPECT_EQ(ime.LookupPinyinPhrases(L"zhong", 10), L"zhong\t|中|重|\r\nzhongguo\t|中国|");
  EXPECT_EQ(ime.LookupPinyinPhrases(L"zhong", 1), L"zhong\t|中|重|");
  EXPECT_EQ(ime.LookupPinyinPhrases(L"zhong", 10, false), L"zhong\t|中|重|");
  EXPECT_EQ(ime.LookupPinyinPhrases(L"a", 10), L"a\t|啊|");
  EXPECT_EQ(ime.LookupPinyinPhrases(L"", 10), L"");
  EXPECT_EQ(ime.LookupPinyinPhrases(L"中", 10), L"");
  EXPECT_EQ(ime.LookupWubiPhrases(L"kh", 10), L"khk\t|中|\r\nkhlg\t|中国|");
  EXPECT_EQ(ime.LookupWubiPhrases(L"zhong", 10), L"");
}

// Full pinyin the phrase table does not hold whole is offered by its syllables: the sentence of
// the table's longest phrases from the left, then the phrases of its leading syllables, which
// stand for those letters alone, as do those of the whole syllables before letters still being
// typed; a code the table holds, or one with letters that begin no syllable, is looked up as
// before.
TEST_F(ImeCandidatesTest, ACodeTheTableLacksWholeIsOfferedByItsSyllables) {
  Write(L"pinyintable.txt", {L"bian", L"huan", L"qi", L"zhuan", L"zhong", L"guo", L"xiang"});
  WritePhrases(L"pyhb", {L"bian\t|变|边|", L"bianhuan\t|变换|编换|", L"huan\t|换|", L"huanqi\t|换气|",
                         L"qi\t|器|起|", L"zhong\t|中|", L"zhongguo\t|中国|", L"zhuan\t|转|",
                         L"zhuanhuan\t|转换|"});
  const std::vector<Split> cases = {
      {L"bianhuanqi", L"bianhuanqi\t|变换器|\r\nbianhuan\t|变换|编换|\r\nbian\t|变|边|",
       {{L"变换器", kWhole}, {L"变换", 8}, {L"编换", 8}, {L"变", 4}, {L"边", 4}}},
      {L"zhuanhuanqi", L"zhuanhuanqi\t|转换器|\r\nzhuanhuan\t|转换|\r\nzhuan\t|转|",
       {{L"转换器", kWhole}, {L"转换", 9}, {L"转", 5}}},
      // The longest phrase from the left wins: bian and huanqi would be two keys too.
      {L"zhongguoqi", L"zhongguoqi\t|中国器|\r\nzhongguo\t|中国|\r\nzhong\t|中|",
       {{L"中国", 8}, {L"中", 5}}},
      {L"qiqi", L"qiqi\t|器器|\r\nqi\t|器|起|", {{L"器", 2}, {L"起", 2}}},
      // A syllable without a phrase gives no sentence; its leading phrases still stand.
      {L"bianxiang", L"bian\t|变|边|", {{L"变", 4}}},
      {L"bianhuan", L"bianhuan\t|变换|编换|", {{L"变换", kWhole}}},
      {L"bian", L"bian\t|变|边|\r\nbianhuan\t|变换|编换|", {{L"变", kWhole}}},
      // Letters that begin a syllable after whole ones: the words of those, for their letters.
      {L"bianhuanq", L"bianhuan\t|变换|编换|\r\nbian\t|变|边|", {{L"变换", 8}, {L"变", 4}}},
      {L"bianhuanqiv", L"", {}},  // v begins no syllable
      {L"qz", L"", {}},
      {L"BIANHUANQI", L"", {}},
  };
  CImeVelumir ime(Load());
  ExpectSplits(ime, cases);
  EXPECT_EQ(ime.LookupPinyinPhrases(L"bianhuanqi", 10, false), L"");
  EXPECT_EQ(ime.CodeLettersOf(L"变换"), kWhole);  // each look-up forgets the last one's parts
  // The editor lists the sentence first, then the phrases, longest first.
  const int saved = common::TheSettings().inputMethod.scheme;
  common::TheSettings().inputMethod.scheme = 3;
  EXPECT_EQ(editor::SplitCandidates(editor::JoinCandidateSources(ime, L"bianhuanqi"), L"bianhuanqi"),
            (std::vector<std::wstring>{L"变换器", L"变换", L"编换", L"变", L"边"}));
  common::TheSettings().inputMethod.scheme = saved;
}

// The dictionary's words rank a split code's readings: a word whose characters read the code's
// syllables comes before the sentence of the table's first words (变换器, not 变换其, where the
// table lists the function word 其 first for qi), and stands for the whole code; within the
// sentence and among the leading syllables' words a dictionary word is one word too. Without
// the dictionary, or where it knows no word, the table's first characters stand.
TEST_F(ImeCandidatesTest, TheDictionarysWordsComeFirstForACodeTheTableLacks) {
  Write(L"pinyintable.txt", {L"bian", L"huan", L"qi", L"zhuan", L"zhong", L"guo", L"shu", L"chu"});
  WritePhrases(L"pyhb", {L"bian\t|变|边|", L"bianhuan\t|变换|编换|", L"chu\t|出|", L"guo\t|国|",
                         L"huan\t|换|", L"qi\t|其|起|器|", L"shu\t|书|输|", L"shuchu\t|输出|",
                         L"zhong\t|中|", L"zhongguo\t|中国|", L"zhuan\t|转|", L"zhuanhuan\t|转换|"});
  // Heads as the dictionary's base list holds them: blanks are no part of a word, and heads of
  // one character or with other letters are none.
  std::string list;
  ASSERT_TRUE(dict::PackBaseList({L"变换器^converter", L"转 换 器^converter", L"器^device",
                                  L"converter^变换器", L"其他^other", L"变换器A^x"},
                                 list, nullptr));
  ASSERT_TRUE(platform::WriteFileAtomic(folder_.Wide(L"chnkx.bnd"), list));
  const std::vector<Split> cases = {
      {L"bianhuanqi", L"bianhuanqi\t|变换器|\r\nbianhuan\t|变换|编换|\r\nbian\t|变|边|",
       {{L"变换器", kWhole}, {L"变换", 8}, {L"变", 4}}},
      {L"zhuanhuanqi", L"zhuanhuanqi\t|转换器|\r\nzhuanhuan\t|转换|\r\nzhuan\t|转|",
       {{L"转换器", kWhole}, {L"转换", 9}}},
      // The fewest words: the dictionary's word and the table's phrase.
      {L"zhuanhuanqishuchu",
       L"zhuanhuanqishuchu\t|转换器输出|\r\nzhuanhuanqi\t|转换器|\r\n"
       L"zhuanhuan\t|转换|\r\nzhuan\t|转|",
       {{L"转换器输出", kWhole}, {L"转换器", 11}, {L"转换", 9}}},
      // No word of the dictionary reads it: the table's first character.
      {L"zhongguoqi", L"zhongguoqi\t|中国其|\r\nzhongguo\t|中国|\r\nzhong\t|中|", {{L"中国", 8}}},
      {L"bianhuanqiqi", L"bianhuanqiqi\t|变换器其|\r\nbianhuanqi\t|变换器|\r\nbianhuan\t|变换|编换|"
                        L"\r\nbian\t|变|边|",
       {{L"变换器其", kWhole}, {L"变换器", 10}}},
  };
  CImeVelumir ime(aids::LoadImeTables(folder_.Wide() + L"/", folder_.Wide(L"chnkx.bnd")));
  ExpectSplits(ime, cases);
  EXPECT_EQ(ime.Tables().Words().words, (std::unordered_set<std::wstring>{L"变换器", L"转换器", L"其他"}));
  // The same tables without the dictionary: the sentence of the table's first words.
  CImeVelumir plain(Load());
  EXPECT_EQ(plain.LookupPinyinPhrases(L"bianhuanqi", 10),
            L"bianhuanqi\t|变换其|\r\nbianhuan\t|变换|编换|\r\nbian\t|变|边|");
  // A list that cannot be read is no dictionary; nothing is reported.
  CImeVelumir missing(aids::LoadImeTables(folder_.Wide() + L"/", folder_.Wide(L"none.bnd")));
  EXPECT_EQ(missing.LookupPinyinPhrases(L"bianhuanqi", 10), plain.LookupPinyinPhrases(L"bianhuanqi", 10));
  EXPECT_TRUE(ui_.shown.empty());
}

// What the target editor lists: each method's preferred words before its phrase lines, the
// methods in the scheme's order, each candidate once at its first place.
TEST_F(ImeCandidatesTest, TheEditorListsTheSentencesWordsBeforeThePhraseTables) {
  WritePhrases(L"pyhb", {L"a\t|啊|", L"zhong\t|中|重|种|", L"zhongguo\t|中国|"});
  WritePhrases(L"wbhb", {L"a\t|工|", L"khk\t|中|"});
  const common::InputMethodSettings saved = common::TheSettings().inputMethod;
  common::TheSettings().inputMethod.fullPinyin.Set(true);
  common::TheSettings().inputMethod.abbreviatedPinyin.Set(true);
  common::TheSettings().inputMethod.wubi.Set(true);
  CImeVelumir ime(Load());
  ime.SetPreferredWords(L"重 中国 控制装置");
  struct Case {
    std::wstring scheme, code;
    std::vector<std::wstring> listed;
  };
  const Case cases[] = {
      {L"Option3", L"zhong", {L"重", L"中国", L"中", L"种"}},
      {L"Option1", L"zhong", {L"重", L"中国", L"中", L"种"}},
      // Abbreviated first: the key row of z, its preferred words, then full pinyin's phrases.
      {L"Option1", L"z", {L"在", L"中", L"制", L"字", L"这", L"重", L"中国", L"种"}},
      // Wubi first: its key row of k and 中国 (khlg); its phrase 中 is listed already.
      {L"Option5", L"k", {L"中", L"口", L"只", L"呀", L"哎", L"中国", L"可", L"看", L"库", L"块",
                          L"快", L"控制装置"}},
      {L"Option4", L"kzzz", {L"控制装置"}},
  };
  for (const Case& c : cases) {
    common::TheSettings().inputMethod.scheme = common::ImeSchemeNumber(c.scheme);
    EXPECT_EQ(editor::SplitCandidates(editor::JoinCandidateSources(ime, c.code), c.code), c.listed)
        << c.scheme << " " << c.code;
  }
  common::TheSettings().inputMethod = saved;
}

}  // namespace
