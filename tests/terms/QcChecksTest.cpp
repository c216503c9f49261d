// The QC rules over hand-built unit lists, one table of cases per rule, in the three variants:
// the machine translation (which it may repair), the current target and the confirmed pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TermsTestSupport.h"
#include "memory/SentLib.h"
#include "terms/QcChecks.h"

namespace {

using terms::QcSwitch;
using terms::QcSwitches;
using terms::QcUnits;
using terms_test::Unit;

enum class V { Cloud, Current, Pair };

const wchar_t* Name(V v) { return v == V::Cloud ? L"cloud" : v == V::Current ? L"current" : L"pair"; }

QcSwitches Only(std::initializer_list<QcSwitch> on) {
  QcSwitches switches;
  for (QcSwitch s : on) switches[s] = true;
  return switches;
}

QcSwitches All() {
  QcSwitches switches;
  switches.on.fill(true);
  return switches;
}

struct Outcome {
  bool found = false;
  std::wstring qa;
  std::wstring repaired;  // the cloud variant's
};

Outcome Check(V v, const QcUnits& units, const std::wstring& text, const QcSwitches& switches,
              std::wstring_view direction = L"12") {
  Outcome out;
  switch (v) {
    case V::Cloud:
      out.found = terms::QcCloudResult(units, text, out.repaired, out.qa, switches,
                                     common::Direction::FromCode(direction));
      break;
    case V::Current:
      out.found = terms::QcCurrentSentence(units, text, out.qa, switches,
                                     common::Direction::FromCode(direction));
      break;
    case V::Pair:
      out.found = terms::QcSentencePair(units, text, out.qa, switches,
                                     common::Direction::FromCode(direction));
      break;
  }
  EXPECT_EQ(out.found, out.qa != terms::kQcClean) << Name(v);
  return out;
}

QcUnits Plain(int n) { return QcUnits(static_cast<std::size_t>(n), Unit(L"w", L"词")); }

TEST(QcChecksTest, EmptyTarget) {
  const QcUnits one = {Unit(L"valve", L"阀门|阀")};
  const QcUnits bare = {Unit(L"valve")};
  struct Case {
    V v;
    QcUnits units;
    std::wstring text;
    std::wstring qa;
    std::wstring repaired;
  };
  const Case cases[] = {
      // Leading BEL characters and then white space count as nothing.
      {V::Cloud, one, L"\x07\x07 \t", L"valve的翻译结果为空！\n系统采用本地词库中的译文代替。", L"阀门"},
      {V::Cloud, bare, L"", L"valve的翻译结果为空！", L""},
      {V::Current, one, L" ", L"valve的翻译结果为空！", L""},
      {V::Current, Plain(3), L"", L"本句（3个单元）的翻译结果为空！", L""},
      {V::Cloud, Plain(3), L"", L"本句（3个单元）的翻译结果为空！", L""},
      {V::Pair, one, L"\x07", L"翻译结果为空！\n\n", L""},
      {V::Pair, Plain(3), L"", L"翻译结果为空！\n\n", L""},
      // Without units the check reports nothing.
      {V::Cloud, {}, L"", terms::kQcClean.data(), L""},
      {V::Pair, {}, L"", terms::kQcClean.data(), L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.v));
    // Every other switch on: the empty target ends the check before them.
    const Outcome out = Check(c.v, c.units, c.text, All());
    EXPECT_EQ(out.qa, c.qa);
    if (c.v == V::Cloud) {
      EXPECT_EQ(out.repaired, c.repaired);
    }
  }
  // Off, the empty target is no finding of its own.
  EXPECT_FALSE(Check(V::Current, one, L"", Only({QcSwitch::SpaceAuto})).found);
}

TEST(QcChecksTest, ShortTargetByTheWritingOfBothLanguages) {
  struct Case {
    std::wstring_view direction;
    V v;
    int units;
    std::size_t length;
    bool reported;
  };
  const Case cases[] = {
      // Spaced to CJK: 2L < 3n. The current and pair variants measure the doubled text.
      {L"12", V::Cloud, 6, 8, true},
      {L"12", V::Cloud, 6, 9, false},
      {L"12", V::Current, 6, 8, false},  // 2·8 + 2 = 18 characters
      {L"12", V::Pair, 6, 3, true},      // 8 characters
      {L"12", V::Cloud, 5, 1, false},    // five units or fewer are never short
      // CJK to spaced: 3L < 2n.
      {L"21", V::Cloud, 6, 3, true},
      {L"21", V::Cloud, 6, 4, false},
      // Both spaced or both CJK: 2L < n.
      {L"15", V::Cloud, 6, 2, true},
      {L"15", V::Cloud, 6, 3, false},
      {L"23", V::Cloud, 7, 3, true},
      {L"23", V::Cloud, 7, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.direction) + L" " + Name(c.v) + L" " + std::to_wstring(c.length));
    const Outcome out = Check(c.v, Plain(c.units), std::wstring(c.length, L'x'),
                              Only({QcSwitch::TargetUnits}), c.direction);
    EXPECT_EQ(out.qa, c.reported ? L"译文长度不够，可能存在漏译\n\n" : terms::kQcClean);
  }
}

TEST(QcChecksTest, Templates) {
  struct Case {
    std::wstring translations;
    std::wstring target;
    std::wstring qa;
  };
  const std::wstring head = L"第1单元的模板 \"according to\" ";
  const Case cases[] = {
      {L"根据|按照", L"根据权利要求", L""},
      {L"according to|as in", L"According to claim 1", L""},  // first letter upper-cased
      {L"根据|按照|依照", L"按照权利要求依照",
       head + L"的译文不是首选释义\n\n" + head + L"的译文不是首选释义\n\n"},
      {L"根据|按照", L"权利要求", head + L"未找到相应的译文\n\n"},
      // An empty translation field counts as found.
      {L"", L"权利要求", L""},
  };
  for (V v : {V::Cloud, V::Current, V::Pair}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::wstring(Name(v)) + L" " + c.target);
      const QcUnits units = {Unit(L"according to", c.translations, L"Tem")};
      EXPECT_EQ(Check(v, units, c.target, Only({QcSwitch::TemplateMissing})).qa,
                c.qa.empty() ? terms::kQcClean : c.qa);
    }
    // A template not found skips the unit's term, number and special-word checks; one found
    // goes on to them.
    const QcSwitches all = Only({QcSwitch::TemplateMissing, QcSwitch::TermMissing,
                                 QcSwitch::DigitalCheck, QcSwitch::NoTargetUnit});
    EXPECT_EQ(Check(v, {Unit(L"according to", L"根据|按照", L"Tem|S")}, L"权利要求", all).qa,
              head + L"未找到相应的译文\n\n");
    EXPECT_NE(Check(v, {Unit(L"according to", L"根据|按照", L"Tem|S")}, L"按照", all)
                  .qa.find(L"术语 \"according to\""),
              std::wstring::npos);
  }
}

TEST(QcChecksTest, OneTermThroughTheThreeVariants) {
  const QcSwitches on = Only({QcSwitch::TermMissing});
  const std::wstring dict = L"第1单元的（由词库定义的）术语 \"device\" ";
  const std::wstring file = L"第1单元的（由术语表定义的）术语 \"device\" ";
  struct Case {
    V v;
    std::wstring tag;
    std::wstring target;
    std::wstring qa;
    std::wstring repaired;
  };
  const std::wstring replaced = dict + L"的译文（设备）不是首选词（装置）\n系统已经将该非首选项（设备）替换成首选项（装置）；\n\n";
  const Case cases[] = {
      // The second alternative twice: the cloud variant replaces each occurrence.
      {V::Cloud, L"S", L"设备A与设备B", replaced + replaced, L"装置A与装置B"},
      {V::Current, L"S", L"设备A与设备B", dict + L"的译文（设备）不是首选词（装置）\n\n", L""},
      {V::Pair, L"S", L"设备A与设备B", dict + L"的译文不是首选词\n\n", L""},
      // A term of a term file is reported, never replaced.
      {V::Cloud, L"ST", L"设备A", file + L"的译文（设备\" ）不是首选词装置）\n\n", L"设备A"},
      {V::Current, L"ST", L"设备A", file + L"的译文（设备\" ）不是首选词装置）\n\n", L""},
      {V::Pair, L"ST", L"设备A", file + L"的译文不是首选词\n\n", L""},
      // Neither alternative.
      {V::Cloud, L"SS", L"机器", dict + L"未找到相应的译文（装置）\n\n", L"机器"},
      {V::Current, L"ST", L"机器", file + L"未找到相应的译文（装置）\n\n", L""},
      {V::Pair, L"S", L"机器", dict + L"未找到相应的译文\n\n", L""},
      {V::Pair, L"ST", L"机器", file + L"未找到相应的译文\n\n", L""},
      {V::Current, L"S", L"装置", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(Name(c.v)) + L" " + c.tag + L" " + c.target);
    const Outcome out = Check(c.v, {Unit(L"device", L"装置|设备", c.tag)}, c.target, on);
    EXPECT_EQ(out.qa, c.qa.empty() ? terms::kQcClean : c.qa);
    if (c.v == V::Cloud) {
      EXPECT_EQ(out.repaired, c.repaired);
    }
  }
}

TEST(QcChecksTest, TermCaseFormsAndRepairsThatHoldTheReplacedText) {
  const QcSwitches on = Only({QcSwitch::TermMissing});
  const QcUnits valve = {Unit(L"valve", L"check valve|valve", L"S")};
  // The cloud and current variants accept lower, upper and first-upper forms; the pair
  // variant only the form as written. The sentence start is found small-lettered too.
  for (const std::wstring target : {L"a CHECK VALVE", L"Check valve opens", L"check valve"}) {
    EXPECT_FALSE(Check(V::Current, valve, target, on).found) << target;
  }
  EXPECT_TRUE(Check(V::Pair, valve, L"a CHECK VALVE", on).found);
  EXPECT_FALSE(Check(V::Pair, valve, L"Check valve opens", on).found);
  // The preferred text holds the replaced one: the search goes on after what it inserted.
  std::wstring repaired, qa;
  EXPECT_TRUE(terms::QcCloudResult(valve, L"one valve, two valve", repaired, qa, on,
                                   common::Direction(common::Lang::Chinese, common::Lang::English)));
  EXPECT_EQ(repaired, L"one check valve, two check valve");
  const std::wstring one =
      L"第1单元的（由词库定义的）术语 \"valve\" 的译文（valve）不是首选词（check valve）\n"
      L"系统已经将该非首选项（valve）替换成首选项（check valve）；\n\n";
  EXPECT_EQ(qa, one + one);
}

TEST(QcChecksTest, NumbersAndSpecialWords) {
  ASSERT_EQ(memory::ClassifyNumericToken(L"2024", L""), 1);
  ASSERT_EQ(memory::ClassifyNumericToken(L"3.5", L""), 2);
  ASSERT_EQ(memory::ClassifyNumericToken(L"A4", L""), 3);
  const QcSwitches on = Only({QcSwitch::DigitalCheck, QcSwitch::NoTargetUnit});
  struct Case {
    common::CDictEntry unit;
    std::wstring target;
    std::wstring qa;
  };
  const Case cases[] = {
      {Unit(L"2024"), L"于2025年", L"第1单元的数字 \"2024\" 在译文中未找到\n\n"},
      {Unit(L"3.5"), L"3,5毫米", L"第1单元的数字 \"3.5\" 在译文中未找到\n\n"},
      {Unit(L"A4"), L"a4纸", L"第1单元的数字字母 \"A4\" 在译文中未找到\n\n"},
      {Unit(L"2024"), L"于2024年", L""},
      // A unit with a translation is no number and no special word.
      {Unit(L"2024", L"二〇二四"), L"某年", L""},
      {Unit(L"μ"), L"微", L"第1单元的特殊词 \"μ\" 在译文中未找到\n\n"},
      {Unit(L"μ"), L"5μ", L""},
  };
  for (V v : {V::Cloud, V::Current, V::Pair}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::wstring(Name(v)) + L" " + c.unit.head + L" " + c.target);
      EXPECT_EQ(Check(v, {c.unit}, c.target, on).qa, c.qa.empty() ? terms::kQcClean : c.qa);
    }
  }
  // Numbers are numbered in unit order.
  const QcUnits units = {Unit(L"the", L"该"), Unit(L"12"), Unit(L"bolts", L"螺栓")};
  EXPECT_EQ(Check(V::Pair, units, L"该螺栓", on).qa, L"第2单元的数字 \"12\" 在译文中未找到\n\n");
}

// A special word is what the target must keep as the source wrote it: an abbreviation, a
// symbol. Punctuation and function words the dictionary leaves untranslated are none, and a
// mark counts as kept in the other width (the Chinese target's "，" for ",", and the reverse).
TEST(QcChecksTest, SpecialWordsAreNeitherPunctuationNorFunctionWords) {
  const QcSwitches on = Only({QcSwitch::NoTargetUnit});
  struct Case {
    std::wstring_view direction;
    common::CDictEntry unit;
    std::wstring target;
    bool found;
  };
  const Case cases[] = {
      {L"12", Unit(L","), L"一种电池包，包括", false},
      {L"12", Unit(L"("), L"壳体5", false},  // a lost bracket is no lost word
      {L"12", Unit(L"."), L"一种装置", false},
      {L"12", Unit(L"\""), L"所谓的盖", false},
      {L"21", Unit(L"，"), L"a housing and a cover", false},
      {L"21", Unit(L"（"), L"a housing 5", false},
      {L"12", Unit(L"is"), L"该壳体为矩形", false},
      {L"12", Unit(L"The"), L"该壳体", false},
      {L"21", Unit(L"的"), L"the housing", false},
      {L"12", Unit(L"thereof", L"", L"adv"), L"其", false},  // marked so by the dictionary
      {L"12", Unit(L"isotope"), L"同位素", true},           // a word, not part of one
      {L"12", Unit(L"CPU"), L"中央处理器", true},
      // Symbols stay special words, found in either width.
      {L"12", Unit(L"%"), L"5％", false},
      {L"12", Unit(L"wt%"), L"5wt％", false},
      {L"21", Unit(L"％"), L"5 %", false},
      {L"12", Unit(L"(a)"), L"（a）所示", false},
      {L"12", Unit(L"%"), L"百分之五", true},
      {L"12", Unit(L"±"), L"5至1", true},
      {L"21", Unit(L"Ω"), L"5 ohm", true},
  };
  for (V v : {V::Cloud, V::Current, V::Pair}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::wstring(Name(v)) + L" " + c.unit.head + L" " + c.target);
      const std::wstring finding = L"第1单元的特殊词 \"" + c.unit.head + L"\" 在译文中未找到\n\n";
      EXPECT_EQ(Check(v, {c.unit}, c.target, on, c.direction).qa,
                c.found ? finding : std::wstring(terms::kQcClean));
    }
  }
  // A claim with every check on: the lost number and reference sign, nothing of its marks.
  const QcUnits claim = {Unit(L"5."),  Unit(L"A", L"一种"), Unit(L"battery pack", L"电池包"),
                         Unit(L","),   Unit(L"comprising", L"包括"), Unit(L"housing", L"壳体"),
                         Unit(L"("),   Unit(L"60"), Unit(L")"), Unit(L"is"), Unit(L"rectangular", L"矩形"),
                         Unit(L".")};
  EXPECT_EQ(Check(V::Current, claim, L"一种电池包，包括壳体（），壳体为矩形。", All()).qa,
            L"第1单元的数字 \"5.\" 在译文中未找到\n\n第8单元的数字 \"60\" 在译文中未找到\n\n");
}

TEST(QcChecksTest, BlanksAndCapitalsNeverReadPastTheText) {
  const QcSwitches blanks = Only({QcSwitch::SpaceAuto});
  const QcSwitches capitals = Only({QcSwitch::SmallBig});
  struct Case {
    std::wstring_view direction;
    QcSwitches switches;
    std::wstring target;
    std::wstring qa;
  };
  const Case cases[] = {
      {L"21", blanks, L"ab °C", L"第3个字符（温度符°C）前出现空格"},
      {L"21", blanks, L"ab °F", L"第3个字符（温度符°F）前出现空格"},
      {L"21", blanks, L"ab °K", L""},
      {L"21", blanks, L"ab °", L""},  // the character after the sign is past the end
      {L"21", blanks, L"a  b", L"第2个字符处出现双空格\n\n"},
      {L"21", blanks, L"a .", L"第2个字符（句号）前出现空格\n\n"},
      {L"21", blanks, L"a ,", L"第2个字符（逗号）前出现空格\n\n"},
      {L"21", blanks, L"a ;", L"第2个字符（封号）前出现空格\n\n"},
      {L"21", blanks, L"a :", L"第2个字符（冒号）前出现空格\n\n"},
      {L"21", blanks, L"a %", L"第2个字符（百分比）前出现空格\n\n"},
      {L"21", blanks, L"abcd- e", L"第4个字符（连字符）后出现空格\n\n"},
      {L"21", blanks, L"a - b",
       L"第2个字符（连字符）前出现空格\n\n第2个字符（连字符）后出现空格\n\n"},
      {L"21", blanks, L"ab ", L""},  // a last blank is never the first of a pair
      // A Chinese target gets hyphen findings only.
      {L"12", blanks, L"阀  门 ，x- y", L"第7个字符（连字符）后出现空格\n\n"},
      {L"21", capitals, L"abc. d", L"第3个字符处（句号）后面第一个为字母为小字\n\n"},
      {L"21", capitals, L"abc. D", L""},
      {L"21", capitals, L"ab, Cd; Ef: G",
       L"第2个字符处（逗号、封号或冒号）后面第一个为字母为大字\n\n"
       L"第6个字符处（逗号、封号或冒号）后面第一个为字母为大字\n\n"
       L"第10个字符处（逗号、封号或冒号）后面第一个为字母为大字\n\n"},
      {L"21", capitals, L"abc. ", L""},
      {L"25", capitals, L"abc. d", L""},  // capitals are checked in English targets only
      // The target as passed: leading blanks count in the positions.
      {L"21", blanks, L"  a", L"第1个字符处出现双空格\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(Check(V::Current, {}, c.target, c.switches, c.direction).qa,
              c.qa.empty() ? terms::kQcClean : c.qa);
    const Outcome cloud = Check(V::Cloud, {}, c.target, c.switches, c.direction);
    EXPECT_EQ(cloud.qa, c.qa.empty() ? terms::kQcClean : c.qa);
    // The pair variant ends after the unit checks.
    EXPECT_FALSE(Check(V::Pair, {}, c.target, c.switches, c.direction).found);
  }
}

TEST(QcChecksTest, CleanSentenceWithEverySwitchOn) {
  const QcUnits units = {Unit(L"The", L"该", L"D"), Unit(L"valve", L"阀门|阀", L"S"),
                         Unit(L"opens", L"打开"), Unit(L"at", L"在"), Unit(L"5"),
                         Unit(L"according to", L"根据", L"Tem")};
  for (V v : {V::Cloud, V::Current, V::Pair}) {
    const Outcome out = Check(v, units, L"\x07该阀门根据5打开。", All());
    EXPECT_EQ(out.qa, terms::kQcClean) << Name(v);
    if (v == V::Cloud) {
      EXPECT_EQ(out.repaired, L"该阀门根据5打开。");
    }
  }
}

// Chinese patent sentences and their English translations as an engine gives them: the units
// a Chinese analysis makes, every switch on.
TEST(QcChecksTest, PatentPairs) {
  const common::CDictEntry plate = Unit(L"板", L"plate|board", L"S");
  const common::CDictEntry pin = Unit(L"销", L"pin|bolt", L"S");
  const std::wstring plateRepair =
      L"第1单元的（由词库定义的）术语 \"板\" 的译文（board）不是首选词（plate）\n"
      L"系统已经将该非首选项（board）替换成首选项（plate）；\n\n";
  struct Case {
    const char* name;
    QcUnits units;
    std::wstring target;
    std::wstring qa;        // of the current target ("" when clean)
    std::wstring repaired;  // of the machine translation ("" when as given)
  };
  const Case cases[] = {
      {"a word that holds another translation is left whole",
       {plate, Unit(L"键盘", L"keyboard")},
       L"The cover is fixed to the keyboard.",
       L"第1单元的（由词库定义的）术语 \"板\" 未找到相应的译文（plate）\n\n", L""},
      {"a preferred translation found",
       {plate, Unit(L"键盘", L"keyboard")},
       L"The plate is fixed to the keyboard.", L"", L""},
      {"the other translation as a word is replaced",
       {plate, Unit(L"底座", L"base")},
       L"The board is fixed to the base.",
       L"第1单元的（由词库定义的）术语 \"板\" 的译文（board）不是首选词（plate）\n\n",
       L"The plate is fixed to the base."},
      {"an inflected word is no other translation",
       {pin, Unit(L"连接", L"connected")},
       L"The pin is bolted and connected.", L"", L""},
      {"a term found nowhere as a word",
       {pin},
       L"The parts are bolted together.", L"第1单元的（由词库定义的）术语 \"销\" 未找到相应的译文（pin）\n\n",
       L""},
      {"a claim number inside a reference sign",
       {Unit(L"权利要求", L"claim"), Unit(L"1"), Unit(L"所述", L"said")},
       L"The device of claim 2, wherein the valve 10 opens.",
       L"第2单元的数字 \"1\" 在译文中未找到\n\n", L""},
      {"the claim number as a number",
       {Unit(L"权利要求", L"claim"), Unit(L"1"), Unit(L"所述", L"said")},
       L"The device of claim 1, wherein the valve 10 opens.", L"", L""},
      {"figure citations after a comma",
       {Unit(L"参见", L"see"), Unit(L"图", L"FIG."), Unit(L"1"), Unit(L"2")},
       L"see FIG. 1, FIG. 2 shows the valve, Fig. 3 the pin.", L"", L""},
      {"a capital after a comma that begins no abbreviation",
       {Unit(L"阀", L"valve")},
       L"The valve, The pin.", L"第9个字符处（逗号、封号或冒号）后面第一个为字母为大字\n\n", L""},
      {"a small letter after an abbreviation's point",
       {Unit(L"例如", L"e.g.")},
       L"A part, e.g. a valve, opens.", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Check(V::Current, c.units, c.target, All(), L"21").qa,
              c.qa.empty() ? terms::kQcClean : c.qa);
    const Outcome cloud = Check(V::Cloud, c.units, c.target, All(), L"21");
    EXPECT_EQ(cloud.repaired, c.repaired.empty() ? c.target : c.repaired);
  }
  // The repair inside a Chinese target still finds the other translation within a text.
  std::wstring repaired, qa;
  const QcUnits words = {Unit(L"plate", L"板材|板", L"S")};
  EXPECT_TRUE(terms::QcCloudResult(words, L"该板固定", repaired, qa, All(),
                                   common::Direction(common::Lang::English, common::Lang::Chinese)));
  EXPECT_EQ(repaired, L"该板材固定");
  EXPECT_EQ(Check(V::Cloud, {plate}, L"a board", All(), L"21").qa, plateRepair);
}

}  // namespace
