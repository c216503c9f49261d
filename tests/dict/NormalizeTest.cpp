// Text preparation before look-up: the spaced members' normalisation and the Chinese
// member's spacing of wide characters.
#include "DictTestSupport.h"
#include "dict/CDict.h"
#include "dict/DictC.h"
#include "dict/DictE.h"

namespace dict_test {
namespace {

// Feeds tables of raw text to the text preparation of the English and the Chinese member and
// compares the whole returned string, so one missing or extra blank fails a row. NormalizeText and
// SpacePunctuation are checked on both members, and SpaceOutWideChars is called directly as a
// static helper. The spaced normalisation test installs a row's nsp list before the call; the
// Chinese loops use only input and expected text.
struct TextCase {
  const wchar_t* input;
  const wchar_t* expected;
  // Abbreviations for SetNspList, which can decide whether a blank after a full stop survives:
  // "Fig. 3" gives "Fig.3" with an empty list and "Fig. 3" when the list holds "Fig.".
  std::vector<std::wstring> nsp = {};
};

TEST_F(DictTest, SpacedNormalisation) {
  const TextCase cases[] = {
      {L"I'm here, e.g. {Object#1} in Fig. 3.", L"I 'm here , e.g. {Object#1} in Fig. 3 .", {L"Fig.", L"Fig"}},
      {L"", L""},
      {L"   ", L""},
      {L"a\r\nb\n\rc\td\ve", L"a b c d e"},
      {L"isn't", L"isn ' t"},
      {L"we'll go, you've been, they're", L"we 'll go , you 've been , they ' re"},
      {L"I know it's", L"I know it ' s"},
      {L"tube(s)", L"tube ( s )"},
      {L"3.5 mm", L"3.5 mm"},
      {L"He left. She stayed.", L"He left.She stayed ."},
      {L"Fig. 3", L"Fig.3"},
      {L"Fig. 3", L"Fig. 3", {L"Fig."}},
      {L"U.S.A. and U.S.", L"U.S.A. and U.S."},
      {L"e.g. this", L"e.g. this"},
      {L"e.g. this", L"e.g. this", {L"e.g."}},
      {L"etc. ok", L"etc. ok"},
      {L"at 5 p.m. sharp", L"at 5 p.m. sharp"},
      {L"{Picture#12} {Link#100} {Field#3}", L"{Picture#12} {Link#100} {Field#3}"},
      {L"{Object#150} {Object#0}", L"{ Object # 150 } { Object # 0 }"},
      {L"中文，完成。", L"中文，完成。"},
      {L"user@example", L"user@example"},
      {L"2. The device (10) is 0.5 mm to 2.0 mm. Next.", L"2. The device ( 10 ) is 0.5 mm to 2.0 mm.Next ."},
      {L"12. The device.", L"12. The device ."},
      {L"2.5 mm of the layer.", L"2.5 mm of the layer ."},
      {L"12345. The device.", L"12345.The device ."},
      // a full stop before a number ends what stands before it: two numbers, never one decimal
      {L"Example 1. 10 g of it.", L"Example 1 . 10 g of it ."},
      {L"Table 2. 5 samples, 2.5 g", L"Table 2 . 5 samples , 2.5 g"},
      // a unit glued to its number stands apart from it; labels and names keep their digits
      {L"for 200ms at 900°C, 2.5nm/min", L"for 200 ms at 900 °C , 2.5 nm / min"},
      {L"0.5wt% in 120g/m2 of 10μm", L"0.5 wt % in 120 g / m2 of 10 μm"},
      {L"FIG. 2A at 3.7V and 12V", L"FIG.2A at 3.7 V and 12V"},
      {L"FIG. 2A", L"FIG. 2A", {L"FIG."}},
      {L"3D printing, 5G and CF4 in 4K", L"3D printing , 5G and CF4 in 4K"},
      {L"±0.1 mm", L"± 0.1 mm"},
      // thousands are one number again; a list of numbers stays a list
      {L"from 50,000 to 1,200,000 rpm", L"from 50,000 to 1,200,000 rpm"},
      {L"claims 1, 2 and 3, 100 and 1,5-diol", L"claims 1 , 2 and 3 , 100 and 1 , 5 - diol"},
  };
  dict::DictE dict;
  for (const auto& c : cases) {
    // SetNspList is a free function, so a list outlives its row. Setting it even when empty
    // matters: the plain "Fig. 3" row expects "Fig.3" and must not meet the "Fig." installed by
    // the first row.
    dict::SetNspList(c.nsp);
    EXPECT_EQ(dict.NormalizeText(c.input), c.expected) << platform::WideToUtf8(c.input);
  }
}

TEST(SpacePunctuation, PadsTheAsciiPunctuationRanges) {
  dict::DictE dict;
  EXPECT_EQ(dict.SpacePunctuation(L"!\"#$%&'()*+,-./:;<=>?[\\]^_`{|}~"),
            L"! \" # $ % & ' ( ) * + , - . / : ; < = > ? [ \\ ] ^ _ ` { | } ~");
  // Outer blanks go and inner runs shrink to one, while "@" and the control character stay
  // attached to their neighbours.
  EXPECT_EQ(dict.SpacePunctuation(L"  a@b  09 xy\x01 "), L"a@b 09 xy\x01");
}

TEST(ChineseSpacing, WideCharactersStandAlone) {
  const TextCase spacing[] = {
      {L"中国abc,12", L"中 国 abc,12"},
      {L"中国，美国", L"中 国 ， 美 国"},
      {L"ab, cd", L"ab, cd"},
      {L" 中  国 ", L"中 国"},
      {L"中 \x07 国", L"中\x07国"},
      {L"型号A4的", L"型 号 A4 的"},
      {L"\u00FF\u0100x", L"\u00FF \u0100 x"},
      {L"", L""},
  };
  dict::DictC dict;
  for (const auto& c : spacing) EXPECT_EQ(dict.SpacePunctuation(c.input), c.expected) << platform::WideToUtf8(c.input);
  const TextCase normalising[] = {
      {L"第\r\n1号", L"第 1 号"},
      {L"\u21165", L"No5"},
      {L"\r\n\t", L""},
      {L"{Object#1}的", L"{Object#1} 的"},
      // a number and its unit are two words; a word opening with a letter keeps its digits
      {L"烘干30min，", L"烘 干 30 min ，"},
      {L"为1.5kW和3000rpm", L"为 1.5 kW 和 3000 rpm"},
      {L"厚度为12μm", L"厚 度 为 12 \u03BCm"},
      {L"小于2mΩ。", L"小 于 2 m\u03A9 。"},
      {L"为5~10μm", L"为 5 ~ 10 \u03BCm"},
      {L"碳0.1%~0.3%", L"碳 0.1 % ~ 0.3 %"},
      {L"孔隙率为40%～50%，", L"孔 隙 率 为 40 % ～ 50 % ，"},
      {L"达到85%以上", L"达 到 85 % 以 上"},
      {L"负载量为0.3wt%。", L"负 载 量 为 0.3 wt% 。"},
      {L"含量为5‰", L"含 量 为 5 \u2030"},
      {L"800m3/h的", L"800 m3/h 的"},
      {L"CF4和O2，HRB400钢筋，步骤S1", L"CF4 和 O2 ， HRB400 钢 筋 ， 步 骤 S1"},
      {L"1. 一种", L"1. 一 种"},
      {L"\u03B1粒子", L"\u03B1 粒 子"},
      {L"12 \u03BC m，k\u03A9", L"12 \u03BCm ， k\u03A9"},
      {L"精度为\u00B10.1℃", L"精 度 为 \u00B1 0.1 ℃"},
  };
  for (const auto& c : normalising) EXPECT_EQ(dict.NormalizeText(c.input), c.expected) << platform::WideToUtf8(c.input);
}

// Unlike SpacePunctuation, this helper does not trim: a lone wide character comes back with a
// blank on both sides. Runs of blanks still shrink to one.
TEST(SpaceOutWideChars, KeepsOuterBlanks) {
  EXPECT_EQ(dict::CDict::SpaceOutWideChars(L"ab中文c"), L"ab 中 文 c");
  EXPECT_EQ(dict::CDict::SpaceOutWideChars(L"中"), L" 中 ");
  EXPECT_EQ(dict::CDict::SpaceOutWideChars(L"a  b"), L"a b");
  EXPECT_EQ(dict::CDict::SpaceOutWideChars(L""), L"");
}

}  // namespace
}  // namespace dict_test
