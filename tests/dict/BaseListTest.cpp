// Base lists: the scrambled block form of DictE, DictC and DictA, and the text forms with the
// file order of the members named after a stem.
#include <random>

#include "DictTestSupport.h"
#include "common/Cipher.h"
#include "common/Convert.h"
#include "dict/DictA.h"
#include "dict/DictC.h"
#include "dict/DictE.h"
#include "dict/EntryValues.h"
#include "dict/members/DictF.h"
#include "dict/members/DictG.h"
#include "dict/members/DictI.h"
#include "dict/members/DictJ.h"
#include "dict/members/DictT.h"

namespace dict_test {
namespace {

using dict::DictTablePtr;

// Scrambles raw text in blocks exactly as a list file holds it, without packing.
std::string ScrambleRawBlocks(std::string text) {
  // Blocks are cut by size alone, wherever a line stands, and each is scrambled by its own call;
  // the last call gets just the bytes that are left.
  for (std::size_t at = 0; at < text.size(); at += dict::kBlockSize)
    common::ScrambleBuffer(text.data() + at, std::min(dict::kBlockSize, text.size() - at));
  return text;
}

class BaseListTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
  }
  template <typename Member>
  std::unique_ptr<Member> OpenMember(const std::wstring& code) {
    // A failed Open is reported, but the member is still returned: ASSERT_TRUE cannot be used in a
    // function that returns a value. Tests must write their list files before this call, since
    // Open reads them.
    auto member = std::make_unique<Member>();
    EXPECT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(code)));
    return member;
  }
};

// Two heads "the" show that the later line wins. Carets in front of a value are dropped, so
// head^^^a^b gives a^b, and a line without a head gives no entry. "carbon" is in no line: it is
// the marker with an empty value that "carbon fiber" leaves for its first word, and it stays empty
// for a foreign target too. A carriage return before the line feed stays in the value.
TEST_F(BaseListTest, EnglishListForwardAndForeignTarget) {
  PackBnd(Prog(L"engkx.bnd"), {L"the^该^|^art^|", L"head^^^a^b", L"alone", L"^skipped",
                               L"f1^^f3^f4", L"carbon fiber^碳纤维^|^n^|", L"crlf^v\r", L"the^最后"});
  struct Case {
    const wchar_t* code;
    std::vector<std::pair<std::wstring, std::wstring>> expected;
  } cases[] = {
      {L"12",
       {{L"the", L"最后"}, {L"head", L"a^b"}, {L"alone", L""}, {L"f1", L"f3^f4"},
        {L"carbon fiber", L"碳纤维^|^n^|"}, {L"carbon", L""}, {L"crlf", L"v\r"}, {L"", L"<absent>"}}},
      {L"13",
       {{L"the", L"最后^NotThisLanguage^"}, {L"head", L"a^NotThisLanguage^"},
        {L"alone", L"^NotThisLanguage^"}, {L"f1", L"f3^NotThisLanguage^"},
        {L"carbon fiber", L"碳纤维^NotThisLanguage^n^|"}, {L"carbon", L""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    auto dict = OpenMember<dict::DictE>(c.code);
    for (const auto& [key, value] : c.expected) EXPECT_EQ(ValueOf(dict->baseTable, key), value) << platform::WideToUtf8(key);
  }
  EXPECT_TRUE(ui.Texts().empty());
}

// The knowledge base's own list (kb.Bnd) gives its direction's values as they stand, after the
// language's list: over a foreign-target value of the same head, in a member that reads no
// list for its code, and with the member's own keys; an empty one (a made knowledge base)
// changes nothing.
TEST_F(BaseListTest, TheKnowledgeBasesOwnListGivesItsDirectionsValues) {
  PackBnd(Prog(L"engkx.bnd"), {L"housing^壳体^|^n^|", L"valve^阀^|^n^|"});
  struct Case {
    const wchar_t* code;
    std::function<std::unique_ptr<dict::DictBase>()> make;
    std::vector<std::wstring> own;
    std::vector<std::pair<std::wstring, std::wstring>> expected;
  };
  // In the first case engkx.bnd alone would give housing the value 壳体^NotThisLanguage^n^|; the
  // line from kb.Bnd replaces it whole, while valve, which kb.Bnd lacks, keeps its marker. In the
  // Y1 case housing is absent because that member does not read engkx.bnd. "nach" shows that heads
  // from kb.Bnd leave prefix markers as well.
  const Case cases[] = {
      {L"15", [] { return std::make_unique<dict::DictE>(); }, {L"housing^Gehäuse^|^n^|"},
       {{L"housing", L"Gehäuse^|^n^|"}, {L"valve", L"阀^NotThisLanguage^n^|"}}},
      {L"12", [] { return std::make_unique<dict::DictE>(); }, {},
       {{L"housing", L"壳体^|^n^|"}}},
      {L"Y1", [] { return std::make_unique<dict::DictA>(); }, {L"غلاف^housing^|^n^|"},
       {{L"غلاف", L"housing^|^n^|"}, {L"housing", L"<absent>"}}},
      {L"U1", [] { return std::make_unique<dict::DictT>(); }, {L"muhafaza^housing^|^n^|"},
       {{L"muhafaza", L"housing^|^n^|"}}},
      {L"51", [] { return std::make_unique<dict::DictG>(); },
       {L"Gehäuse^housing^|^n^|", L"nach Anspruch^according to claim^|^Phr^|"},
       {{L"Gehäuse", L"housing^|^n^|"}, {L"nach", L""}}},
      {L"31", [] { return std::make_unique<dict::DictJ>(); }, {L"筐体^housing^|^n^|"},
       {{L"筐体", L"housing^|^n^|"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    // The cases share one folder, so the empty file has to be written: without it the case for
    // code 12 would still read the list of the case before.
    if (c.own.empty())
      Write(Kb(L"kb.Bnd"), "");
    else
      PackBnd(Kb(L"kb.Bnd"), c.own);
    auto member = c.make();
    ASSERT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(c.code)));
    for (const auto& [key, value] : c.expected)
      EXPECT_EQ(ValueOf(member->baseTable, key), value) << platform::WideToUtf8(key);
  }
}

TEST(ForeignTargetValue, MarkerTakesTheSecondField) {
  // The marker replaces the second field and the rest follows unchanged; its closing "^" is
  // written even when nothing follows. A run of carets counts as one separator, so in f1^^f3^f4
  // the second field is f3, and f4 is what remains.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"f1^f2^f3^f4", L"f1^NotThisLanguage^f3^f4"}, {L"f1^f2", L"f1^NotThisLanguage^"},
      {L"f1", L"f1^NotThisLanguage^"},               {L"", L"^NotThisLanguage^"},
      {L"f1^^f3^f4", L"f1^NotThisLanguage^f4"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(dict::ForeignTargetValue(value), expected) << platform::WideToUtf8(value);
}

TEST_F(BaseListTest, LineCrossingABlockLosesItsStart) {
  std::string first = "a^1\n";
  // The filler's length leaves room for its own "fill^" (5), its line feed (1) and the three bytes
  // "cro", so that the block border falls inside "cross".
  std::string filler = "fill^" + std::string(dict::kBlockSize - first.size() - 5 - 1 - 3, 'y') + "\n";
  std::string text = first + filler + "cross^value\nb^2\nz^no line feed";
  ASSERT_EQ((first + filler).size() + 3, dict::kBlockSize);  // "cro" ends the first block
  Write(Prog(L"engkx.bnd"), ScrambleRawBlocks(text));
  auto dict = OpenMember<dict::DictE>(L"12");
  EXPECT_EQ(ValueOf(dict->baseTable, L"a"), L"1");
  EXPECT_EQ(ValueOf(dict->baseTable, L"cross"), L"<absent>");
  // Each block is read by itself: "cro" has no line feed in its block and is dropped, and the next
  // block starts with "ss^value", which loads as a normal line.
  EXPECT_EQ(ValueOf(dict->baseTable, L"ss"), L"value");
  EXPECT_EQ(ValueOf(dict->baseTable, L"b"), L"2");
  EXPECT_EQ(ValueOf(dict->baseTable, L"z"), L"<absent>");
  // The four are a, fill, ss and b; z is missing because its line has no line feed.
  EXPECT_EQ(dict->baseTable->Count(), 4u);
}

TEST_F(BaseListTest, DamagedListsLoadWhatTheyCanWithoutMessages) {
  std::mt19937 random(7);
  std::string noise(3 * dict::kBlockSize + 123, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // The text with the zero byte needs its length of 9 spelled out, as a plain literal would end at
  // that byte. For the noise no content is expected, just that the member opens without a message.
  const std::pair<const char*, std::string> files[] = {
      {"binary noise", noise},
      {"zero byte ends a block", ScrambleRawBlocks(std::string("a^1\n\0b^2\n", 9))},
      {"empty", ""},
      {"invalid UTF-8", ScrambleRawBlocks("bad^\xFF\xFE\n")},
      {"line longer than a block", ScrambleRawBlocks("long^" + std::string(50000, 'x') + "\nb^2\n")},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    ui.Clear();
    Write(Prog(L"engkx.bnd"), bytes);
    auto dict = OpenMember<dict::DictE>(L"12");
    EXPECT_TRUE(ui.Texts().empty());
    if (std::string(name) == "zero byte ends a block") {
      EXPECT_EQ(ValueOf(dict->baseTable, L"a"), L"1");
      EXPECT_EQ(ValueOf(dict->baseTable, L"b"), L"<absent>");
    }
    if (std::string(name) == "line longer than a block") {
      // The long line finds no line feed in its first block, so its head is lost; reading recovers
      // at the next line feed, and b^2 loads.
      EXPECT_EQ(ValueOf(dict->baseTable, L"long"), L"<absent>");
      EXPECT_EQ(ValueOf(dict->baseTable, L"b"), L"2");
    }
    if (std::string(name) == "invalid UTF-8") {
      // Each of the two bad bytes becomes one replacement character; the line itself is kept.
      EXPECT_EQ(ValueOf(dict->baseTable, L"bad"), L"\uFFFD\uFFFD");
    }
  }
}

TEST_F(BaseListTest, MissingListGivesAnEmptyTableSilently) {
  auto dict = OpenMember<dict::DictE>(L"12");
  // The table must exist even without a file, and the check has to stop the test before the next
  // line uses the pointer.
  ASSERT_TRUE(dict->baseTable);
  EXPECT_TRUE(dict->baseTable->Empty());
  EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(BaseListTest, ChineseHeadsLoseTheirBlanks) {
  PackBnd(Prog(L"chnkx.bnd"), {L"计 算 机^computer^|^n^|", L"中国人民^Chinese people^|^n^|", L"中国^China",
                               L"   ^blanks only"});
  auto forward = OpenMember<dict::DictC>(L"21");
  // A head of nothing but blanks is empty once they are removed, and its line is skipped.
  EXPECT_EQ(ValueOf(forward->baseTable, L""), L"<absent>");  // no entry under the empty key
  EXPECT_EQ(ValueOf(forward->baseTable, L"计算机"), L"computer^|^n^|");
  EXPECT_EQ(ValueOf(forward->baseTable, L"计 算 机"), L"<absent>");
  // The character prefixes of a head, from the longest; a later head replaces its marker.
  EXPECT_EQ(ValueOf(forward->baseTable, L"中国人"), L"");
  // 中国人民 first leaves empty markers for 中国人, 中国 and 中. The later line for 中国 then puts its value
  // over the marker, so the order of the lines in the list matters here.
  EXPECT_EQ(ValueOf(forward->baseTable, L"中国"), L"China");
  EXPECT_EQ(ValueOf(forward->baseTable, L"中"), L"");
  auto foreign = OpenMember<dict::DictC>(L"23");
  EXPECT_EQ(ValueOf(foreign->baseTable, L"计算机"), L"computer^NotThisLanguage^n^|");
}

TEST_F(BaseListTest, ArabicMemberReadsAListOnlyForItsTwoCodes) {
  PackBnd(Prog(L"engkx.bnd"), {L"the^该^|^art^|"});
  PackBnd(Prog(L"chnkx.bnd"), {L"中 国^China^|^n^|"});
  // Both lists are on disk, yet the table stays empty, so it is the direction and not a missing
  // file that keeps them out.
  EXPECT_TRUE(OpenMember<dict::DictA>(L"Y1")->baseTable->Empty());
  dict::DictA english;
  ASSERT_TRUE(english.LoadBaseList(common::Direction::FromCode(L"1Y")));
  EXPECT_EQ(ValueOf(english.baseTable, L"the"), L"该^|^art^|");
  // Unlike DictC, this member keeps the blanks of a Chinese head: 中 国 stays the key, and its
  // prefix marker is cut at the blank. The Chinese list's values get the foreign-target marker,
  // while the English list's values above stay as written.
  dict::DictA chinese;
  ASSERT_TRUE(chinese.LoadBaseList(common::Direction::FromCode(L"2Y")));
  EXPECT_EQ(ValueOf(chinese.baseTable, L"中 国"), L"China^NotThisLanguage^n^|");
  EXPECT_EQ(ValueOf(chinese.baseTable, L"中"), L"");
}

TEST_F(BaseListTest, TextListIsTriedBeforeUserFormBeforeScrambled) {
  struct Case {
    const char* name;
    bool txt, usr, bnd;
    const wchar_t* expected;
  } cases[] = {{"all three", true, true, true, L"txt"},
               {"user form and scrambled", false, true, true, L"usr"},
               {"scrambled only", false, false, true, L"bnd"},
               {"none", false, false, false, L"<absent>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Files of the case before would otherwise still be found and decide the result; each value
    // names the file it came from.
    for (const wchar_t* ext : {L"frkx.txt", L"frkx.usr", L"frkx.bnd"}) platform::RemoveFile(Prog(ext));
    if (c.txt) WriteUtf16(Prog(L"frkx.txt"), {L"maison^txt"});
    if (c.usr) WriteUtf16(Prog(L"frkx.usr"), {L"maison^usr"});
    if (c.bnd) PackBnd(Prog(L"frkx.bnd"), {L"maison^bnd"});
    EXPECT_EQ(ValueOf(OpenMember<dict::DictF>(L"62")->baseTable, L"maison"), c.expected);
  }
}

TEST_F(BaseListTest, TextListLineFormsInEveryEncoding) {
  // A leading one-letter field is a flag, not the head: n^la maison^A gives "la maison" the value
  // A, and d^cache stores "[deleted]". In maison^A^B the first field is the head, since it is a
  // whole word. The line that starts with "^" gives nothing.
  const std::vector<std::wstring> lines = {L"maison^A^B", L"n^la maison^A", L"n^vide", L"d^cache",
                                           L"^sans tête", L"seul", L"porte^^A", L"o^数据^数"};
  std::wstring text;
  for (const auto& line : lines) text += line + L"\r\n";
  // Both forms end their lines with a carriage return and a line feed, and neither character may
  // reach a key or value, unlike in the scrambled lists, where the carriage return stays.
  const std::pair<const char*, std::string> encodings[] = {
      {"UTF-16LE", Utf16LeFile(lines, "\r\n")},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + platform::WideToUtf8(text)},
  };
  for (const auto& [name, bytes] : encodings) {
    SCOPED_TRACE(name);
    Write(Prog(L"frkx.txt"), bytes);
    auto dict = OpenMember<dict::DictF>(L"62");
    const DictTablePtr& base = dict->baseTable;
    EXPECT_EQ(ValueOf(base, L"maison"), L"A^B");
    EXPECT_EQ(ValueOf(base, L"la maison"), L"A");
    EXPECT_EQ(ValueOf(base, L"la"), L"");
    EXPECT_EQ(ValueOf(base, L"vide"), L"");
    EXPECT_EQ(ValueOf(base, L"cache"), L"[deleted]");
    EXPECT_EQ(ValueOf(base, L"seul"), L"");
    EXPECT_EQ(ValueOf(base, L"porte"), L"A");
    EXPECT_EQ(ValueOf(base, L"数据"), L"数");
    // Seven lines give an entry, and "la", the prefix marker of "la maison", is the eighth.
    EXPECT_EQ(base->Count(), 8u);
    EXPECT_EQ(ValueOf(OpenMember<dict::DictF>(L"61")->baseTable, L"maison"), L"A^NotThisLanguage^");
  }
}

TEST_F(BaseListTest, OverlongTextLinesLoadWhole) {
  // Narrow lines far beyond the 4095 bytes a plain line read hands back at once.
  const std::wstring longValue = std::wstring(3000, L'值') + L"^|^n^|";
  const std::pair<const char*, std::string> encodings[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF" + platform::WideToUtf8(L"long^" + longValue + L"\nafter^ok\n")},
      {"ANSI", common::CStringToAnsi(L"long^" + longValue + L"\r\nafter^ok\r\n")},
  };
  for (const auto& [name, bytes] : encodings) {
    SCOPED_TRACE(name);
    Write(Prog(L"frkx.txt"), bytes);
    auto dict = OpenMember<dict::DictF>(L"62");
    EXPECT_EQ(ValueOf(dict->baseTable, L"long"), longValue);
    EXPECT_EQ(ValueOf(dict->baseTable, L"after"), L"ok");
    // A count of two shows that no later piece of the long line was taken for a line of its own.
    EXPECT_EQ(dict->baseTable->Count(), 2u);
  }
  EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(BaseListTest, NarrowTextListUsesTheAnsiCodePage) {
  // The file has no byte order mark, so its bytes are read in the ANSI code page and not as UTF-8.
  Write(Prog(L"frkx.txt"), common::CStringToAnsi(L"中文^Chinese\r\n"));
  EXPECT_EQ(ValueOf(OpenMember<dict::DictF>(L"62")->baseTable, L"中文"), L"Chinese");
}

}  // namespace
}  // namespace dict_test
