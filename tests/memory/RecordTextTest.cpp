/*
 * Checks the SentLib functions that read and build the text of library records, using literal
 * lines and no loaded library. A record is a header of fields parted by "|", then either source
 * and target around "|^|", or a pair marked {0>source<}rate{>target<0}. The first tests take
 * parts, rates and counts out of such lines; the later ones split sources into words, build
 * headers and join units. Splitting follows the global direction and headers follow the global
 * account settings, so the two fixtures reset these after each test.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "memory/SentLib.h"
#include "platform/Utf.h"

using memory::SentLib;

namespace {

// Appended as a character because a hex escape in a literal takes in every hex digit after it:
// L"\x07four" would read as U+007F and "our".
constexpr wchar_t kBel = 0x07;

// The digits of part name what is wanted: 0 the header, 1 the source, 2 the rate, 3 the target, 7
// the whole record. Several digits give those parts in that order with a line break between them,
// so 213 is rate, source, target.
struct PartCase {
  std::wstring record;
  int part;
  std::wstring expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PartCase.
void PrintTo(const PartCase& c, std::ostream* os) {
  *os << "part " << c.part << " of " << platform::WideToUtf8(c.record);
}

class RecordParts : public ::testing::TestWithParam<PartCase> {};

TEST_P(RecordParts, GetRecordPart) {
  const PartCase& c = GetParam();
  EXPECT_EQ(SentLib::GetRecordPart(c.record, c.part), c.expected);
}

const std::wstring kRecord = L"007-2|0|1|Velumir||240115| the power\x07supply|^|电源";
const std::wstring kTextImported = L"003-0|0|1|Velumir||240115|  Hallo!^^你好！";
const std::wstring kPair = L"002-0|0|1|Velumir||240115| {0>x^2 plus<}95K{>x^2 加<0}";

// A missing part asked for alone falls back to the whole line, but within a combination it is
// empty and its line break stays: 13 on a pair with an unclosed target gives "src\n".
INSTANTIATE_TEST_SUITE_P(
    Lines, RecordParts,
    ::testing::Values(
        PartCase{kRecord, 0, L"007-2|0|1|Velumir||240115"},
        PartCase{kRecord, 1, L"the power\x07supply"}, PartCase{kRecord, 2, L""},
        PartCase{kRecord, 3, L"电源"}, PartCase{kRecord, 13, L"the power\x07supply\n电源"},
        PartCase{kRecord, 7, kRecord},
        // Imported records: two blanks after the header and "^"; only the separator goes.
        PartCase{kTextImported, 1, L"Hallo!"}, PartCase{kTextImported, 3, L"^你好！"},
        PartCase{L"h|  Quelle^| Ziel", 3, L"| Ziel"}, PartCase{L"h| a|^||b", 3, L"|b"},
        // Pair lines are read by their marks, also when their texts hold a "^".
        PartCase{kPair, 1, L"x^2 plus"}, PartCase{kPair, 2, L"95K"}, PartCase{kPair, 3, L"x^2 加"},
        PartCase{kPair, 123, L"x^2 plus\n95K\nx^2 加"},
        PartCase{kPair, 213, L"95K\nx^2 plus\nx^2 加"},
        // "|^|" in a pair's target is no separator; a record whose source merely starts like a
        // pair still ends its source at "|^|".
        PartCase{L"h| {0>a<}00{>b|^|c<0}", 3, L"b|^|c"},
        PartCase{L"h| {0>a|^|b", 1, L"{0>a"}, PartCase{L"h| {0>a|^|b", 3, L"b"},
        PartCase{L"h| {0>a<}0{>x<0} b|^|t", 3, L"t"},
        // Missing or misplaced marks give the whole line for a single part.
        PartCase{L"h| {0>src<}00", 1, L"src"}, PartCase{L"h| {0>src<}00", 2, L"h| {0>src<}00"},
        PartCase{L"h| {0>src<}00{>tgt", 3, L"h| {0>src<}00{>tgt"},
        PartCase{L"h| {0>src<}00{>tgt", 13, L"src\n"},
        PartCase{L"h| {>a<}{0>b<}c<0}", 3, L"h| {>a<}{0>b<}c<0}"},
        PartCase{L"no marks at all", 3, L"no marks at all"}, PartCase{L"no marks at all", 0, L""},
        PartCase{L"", 3, L""}));

// A project pair's rate tells whether its target was confirmed (a rate ending "K"); one that
// was not is offered with the rate it was stored with.
TEST(UnconfirmedRate, OfProjectPairsOnly) {
  // A pair with nothing between its marks gives "00", so an empty result means either a confirmed
  // rate or no pair at all. Marks that first appear after "|^|" belong to a target and give no
  // rate.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"026-0|0|1|Velumir||261216| {0>a b<}92{>甲乙<0}", L"92"},
      {L"026-0|0|1|Velumir||261216| {0>a b<}MT{>甲乙<0}", L"MT"},
      {L"026-0|0|1|Velumir||261216| {0>a b<}{>甲乙<0}", L"00"},
      {L"026-0|0|1|Velumir||261216| {0>a b<}92K{>甲乙<0}", L""},
      {L"026-0|0|1|Velumir||261216| {0>a b<}100K{>甲乙<0}", L""},
      {L"{0>a b<}100{>甲乙<0}", L"100"},
      {L"026-0|0|1|Velumir||261216| a b|^|甲乙", L""},
      {L"026-0|0|1|Velumir||261216| a b|^|{0>x<}5{>y<0}", L""},
      {L"", L""},
  };
  for (const auto& [record, rate] : cases)
    EXPECT_EQ(SentLib::UnconfirmedRate(record), rate) << platform::WideToUtf8(record);
}

// The header's first field holds words and joins, and units are their difference: "012-2" is 12 -
// 2 = 10. Without a "-" there are no joins.
TEST(RecordCounts, UnitCountIsWordsLessJoins) {
  std::wstring count, words, units;
  EXPECT_EQ(SentLib::GetRecordUnitCount(L"012-2|0|1|u||240101", count), 10);
  EXPECT_EQ(count, L"10");
  EXPECT_EQ(SentLib::GetRecordUnitCount(L"15|0|1", count), 15);
  EXPECT_EQ(count, L"15");
  // The doubled sign still subtracts: 12 - 3, not 12 + 3.
  EXPECT_EQ(SentLib::GetRecordUnitCount(L"012--3|0", count), 9);
  EXPECT_EQ(SentLib::GetRecordCounts(L"012-2|0|1", words, units), 10);
  // The words come back as written, zeros included, while the units are formatted from the number.
  EXPECT_EQ(words, L"012");
  EXPECT_EQ(units, L"10");
  EXPECT_EQ(SentLib::GetRecordCounts(L"7|0|1", words, units), 7);
  EXPECT_EQ(words, L"7");
  EXPECT_EQ(units, L"7");
}

class SplitTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a direction never leaks into the next test.
  void TearDown() override { common::SetDirection({}); }
};

// A joiner binds its neighbours into one word. It turns into a blank for an English source (code 1
// first) and vanishes for a Chinese one (code 2 first).
TEST_F(SplitTest, SourceWordsOfSpacedAndUnspacedLanguages) {
  const std::wstring source = std::wstring(L"the power") + kBel + L"supply unit";
  // The word already there shows that splitting appends and does not clear.
  std::vector<std::wstring> words{L"kept"};
  common::SetDirection(common::Direction::FromCode(L"12"));
  SentLib::SplitSourceWords(source, words);
  EXPECT_EQ(words, (std::vector<std::wstring>{L"kept", L"the", L"power supply", L"unit"}));
  words.clear();
  common::SetDirection(common::Direction::FromCode(L"21"));
  SentLib::SplitSourceWords(std::wstring(L"电源 控制") + kBel + L"单元", words);
  EXPECT_EQ(words, (std::vector<std::wstring>{L"电源", L"控制单元"}));
  words.clear();
  SentLib::SplitSourceWords(L"a  b ", words);  // empty pieces are not words
  EXPECT_EQ(words, (std::vector<std::wstring>{L"a", L"b"}));
}

TEST_F(SplitTest, FilledWordsReuseTheStringsLeftFromALongerSource) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  // More slots than any source below needs, all holding old text, so a slot that was not
  // overwritten would show.
  std::vector<std::wstring> words(6, L"left from before");
  const std::vector<std::wstring> sources = {std::wstring(L"the power") + kBel + L"supply unit",
                                             L"a  b ", L" ", std::wstring(L"x ") + kBel, L""};
  for (const std::wstring& source : sources) {
    std::vector<std::wstring> fresh;
    SentLib::SplitSourceWords(source, fresh);
    // Writing starts at slot 1, and the result is the index after the last word written: three
    // words give 4. Only slots before that index are valid.
    const std::size_t count = SentLib::FillSourceWords(source, words, 1);
    // Has to stop the test on failure, because count bounds the iterators below.
    ASSERT_EQ(count, fresh.size() + 1);
    EXPECT_EQ(std::vector<std::wstring>(words.begin() + 1,
                                        words.begin() + static_cast<std::ptrdiff_t>(count)),
              fresh);
    EXPECT_EQ(words[0], L"left from before");
  }
}

// Words end at blanks and joiners, units at blanks alone. The result is the last argument plus the
// joiners found: here five words less two joins leave three units.
TEST_F(SplitTest, WordsUnitsAndJoins) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  std::vector<std::wstring> words, units;
  const std::wstring text = std::wstring(L"one two") + kBel + L"three" + kBel + L"four five";
  EXPECT_EQ(SentLib::SplitWordsAndUnits(text, words, units, 0), 2);
  EXPECT_EQ(words, (std::vector<std::wstring>{L"one", L"two", L"three", L"four", L"five"}));
  EXPECT_EQ(units, (std::vector<std::wstring>{L"one", L"two three four", L"five"}));
  EXPECT_EQ(SentLib::SplitWordsAndUnits(L" lead", words, units, 5), 5);
  // Both lists are replaced on each call. Unlike SplitSourceWords, a leading blank yields an empty
  // first word.
  EXPECT_EQ(words, (std::vector<std::wstring>{L"", L"lead"}));
  common::SetDirection(common::Direction::FromCode(L"21"));
  EXPECT_EQ(SentLib::SplitWordsAndUnits(std::wstring(L"甲") + kBel + L"乙 丙", words, units, 0), 1);
  EXPECT_EQ(units, (std::vector<std::wstring>{L"甲乙", L"丙"}));
  EXPECT_EQ(words, (std::vector<std::wstring>{L"甲", L"乙", L"丙"}));
}

class HeaderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    common::TheSettings().account.userName.clear();
    common::TheSettings().account.userCode.clear();
  }
};

// Without a user name or code, a built-in name fills the user field and the code field stays
// empty. A code alone fills both fields, and blanks are taken out of either.
TEST_F(HeaderTest, CountsUserAndDate) {
  const std::wstring today = common::TodayYymmdd();
  EXPECT_EQ(SentLib::MakeHeader(7, 2), L"007-2|0|1|Velumir||" + today);
  // The values fit adding 1000 and dropping the first digit: 7 gives 1007 and so "007", 1234 gives
  // 2234 and so "234".
  EXPECT_EQ(SentLib::MakeHeader(1234, 0).substr(0, 6), L"234-0|");
  EXPECT_EQ(SentLib::MakeHeader(9000, 1).substr(0, 7), L"0000-1|");  // 10000 less its first digit
  common::TheSettings().account.userCode = L"U 17";
  EXPECT_EQ(SentLib::MakeHeader(3, 0), L"003-0|0|1|U17|U17|" + today);
  common::TheSettings().account.userName = L"Li Ming";
  EXPECT_EQ(SentLib::MakeHeader(3, 0), L"003-0|0|1|LiMing|U17|" + today);
}

TEST(JoinUnits, BlanksInsideUnitsBecomeJoiners) {
  int joins = 1;
  const std::vector<std::wstring> units{L" power supply", L"unit", L"is  on"};
  // Each blank becomes one joiner, but a run counts once: two runs in the first unit and one in
  // the last, added to the initial 1, make 4.
  EXPECT_EQ(SentLib::JoinUnits(units, joins),
            std::wstring(L"\x07power\x07supply unit is\x07\x07on"));
  EXPECT_EQ(joins, 4);  // runs of U+0007, added to the count given
}

TEST(OneLine, LineBreaksBecomeBlanks) {
  // "\r\n" counts as one break and gives a single blank.
  EXPECT_EQ(SentLib::OneLine(L"a\r\nb\nc\rd"), L"a b c d");
  // The explicit length keeps the text from ending at the null character, which is dropped without
  // leaving a blank.
  EXPECT_EQ(SentLib::OneLine(std::wstring(L"x\0y", 3)), L"xy");
  EXPECT_EQ(SentLib::OneLine(L"plain"), L"plain");
}

}  // namespace
