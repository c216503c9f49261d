// The update file with its templates, the SWL/APS list, the SAO list, prefix registration and
// value merging.
#include "DictTestSupport.h"
#include "common/Direction.h"
#include "dict/DictC.h"
#include "dict/DictE.h"
#include "dict/InflectionSource.h"
#include "platform/Paths.h"

namespace dict_test {
namespace {

// The side lists are written before any member opens. A test that needs its own version of a list
// writes it first and then calls Open, which loads it.
class SideListsTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
  }
  template <typename Member = dict::DictE>
  std::unique_ptr<Member> Open(const std::wstring& code = L"12") {
    auto member = std::make_unique<Member>();
    // A failed open is reported, but the member is still returned, so the checks after it also
    // run.
    EXPECT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(code)));
    return member;
  }
};

// Only the first caret splits head from value, so "x^^y" stores "^y". Lines lacking a head or a
// value are skipped. Template heads get lower-case prefixes, and a slot counts as one word:
// "within", then "within {\digit1/}".
TEST_F(SideListsTest, UpdateFileMergesRepeatedHeadsAndRegistersTemplatePrefixes) {
  WriteUtf16(Kb(L"kb.Kxu"), {L"twice^a", L"twice^b", L"x^^y", L"test^tested", L"^nohead",
                             L"novalue^", L"Within {\\digit1/} days^在{\\digit1/}天内^|^Phr^|"});
  auto dict = Open();
  const auto& update = dict->updateTable;
  EXPECT_EQ(ValueOf(update, L"twice"), L"a|b^|^^|");
  EXPECT_EQ(ValueOf(update, L"x"), L"^y");
  EXPECT_EQ(ValueOf(update, L"test"), L"tested");  // the file's own entry, not the built-in one
  EXPECT_EQ(ValueOf(update, L"novalue"), L"<absent>");
  EXPECT_EQ(ValueOf(update, L"Within {\\digit1/} days"), L"在{\\digit1/}天内^|^Phr^|");
  EXPECT_EQ(ValueOf(update, L"within"), L"");
  EXPECT_EQ(ValueOf(update, L"within {\\digit1/}"), L"");
  EXPECT_EQ(ValueOf(update, L"Within"), L"<absent>");
  // Four heads and two prefix markers. The markers stay in the update table; the base table gets
  // none.
  EXPECT_EQ(update->Count(), 6u);
  EXPECT_EQ(ValueOf(dict->baseTable, L"within"), L"<absent>");
}

// Without the file the built-in "test" entry is still loaded, and two messages appear. Saving does
// not create the missing file: it fails and says so.
TEST_F(SideListsTest, UpdateFileWithoutPathOrFile) {
  platform::RemoveFile(Kb(L"kb.Kxu"));
  auto dict = Open();
  EXPECT_EQ(ValueOf(dict->updateTable, L"test"), L"测试");
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{L"无法打开指定的usr/Kxu文件，请重新指定！", L"导入更新词条失败！"}));
  EXPECT_FALSE(dict->SaveUpdateFile());
  EXPECT_EQ(ui.LastText(), L"无法打开Kxu文件！");
  EXPECT_FALSE(platform::FileExists(Kb(L"kb.Kxu")));
  // With no path at all the load fails before it adds the built-in entry, so the cleared table has
  // no "test".
  dict->updateFilePath.clear();
  dict->updateTable->Clear();
  EXPECT_FALSE(dict->LoadUpdateFile());
  EXPECT_EQ(ValueOf(dict->updateTable, L"test"), L"<absent>");
}

// Only the head is renamed to CDigit; the value keeps its slot spelling. A look-up under the
// spelling used in the file finds nothing.
TEST_F(SideListsTest, ChineseNumberSlotsAreStoredUnderTheirOwnName) {
  WriteUtf16(Kb(L"kb.Kxu"), {L"{\\数1/}个^{\\数1/} pieces"});
  auto dict = Open<dict::DictC>(L"21");
  EXPECT_EQ(ValueOf(dict->updateTable, L"{\\CDigit1/}个"), L"{\\数1/} pieces");
  EXPECT_EQ(ValueOf(dict->updateTable, L"{\\数1/}个"), L"<absent>");
}

// The order of the input lines matters: "carbon fiber" comes first and leaves an empty marker for
// "carbon", which then takes the merged shape "碳^|^^|". Pure markers such as "b" and "b c" are not
// written.
TEST_F(SideListsTest, UpdateFileIsWrittenSortedWithoutPrefixMarkers) {
  WriteUtf16(Kb(L"kb.Kxu"), {L"carbon fiber^碳纤维", L"carbon^碳", L"b c d^x"});
  auto dict = Open();
  // "carbon" was a prefix marker when its own line came, so the two merged.
  ASSERT_TRUE(dict->SaveUpdateFile());
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.Kxu")),
            (std::vector<std::wstring>{L"b c d^x", L"carbon^碳^|^^|", L"carbon fiber^碳纤维"}));
}

// The last line for a form wins, unlike the update file, where repeated heads merge. A form
// without a second field is kept with an empty value, and a third field is ignored.
TEST_F(SideListsTest, ApsListMapsFormToItsSecondField) {
  WriteUtf16(Prog(L"KXtrans.APS"), {L"went^go^x", L"alone", L"", L"ran^run", L"ran^ran2"});
  auto dict = Open();
  EXPECT_EQ(ValueOf(dict->apsTable, L"went"), L"go");
  EXPECT_EQ(ValueOf(dict->apsTable, L"alone"), L"");
  // No entry under the empty key: an empty base-form candidate would meet it.
  EXPECT_EQ(ValueOf(dict->apsTable, L""), L"<absent>");
  EXPECT_EQ(ValueOf(dict->apsTable, L"ran"), L"ran2");
}

// Groups from repeated lines are joined without repeats: {pp} is already there, so the second line
// adds only {ing}. Each line's share ends with a bar. A line without a caret or without a word is
// dropped.
TEST_F(SideListsTest, SaoGroupsOfOneWordAreMerged) {
  WriteUtf16(Prog(L"KX-ChnAOI.sao"), {L"go^{past}{pp}", L"go^{pp}{ing}", L"^{s}", L"", L"lonely"});
  auto dict = Open();
  EXPECT_EQ(ValueOf(dict->saoTable, L"go"), L"{past}{pp}|{ing}|");
  EXPECT_EQ(ValueOf(dict->saoTable, L""), L"<absent>");
  EXPECT_EQ(dict->saoTable->Count(), 1u);
}

TEST_F(SideListsTest, InflectionReadsTheSaoTableOfTheMember) {
  WriteUtf16(Prog(L"KX-EngAOI.sao"), {L"go^went{past}{pp}"});
  auto dict = Open<dict::DictC>(L"21");
  // The source works on the member's own table through a plain pointer, so the member has to stay
  // alive while it is used. A null member answers every look-up with false.
  dict::InflectionSource source(dict.get());
  std::wstring value;
  EXPECT_TRUE(source.LookupSao(L"go", value));
  EXPECT_EQ(value, L"went{past}{pp}|");
  EXPECT_FALSE(source.LookupSao(L"come", value));
  EXPECT_FALSE(dict::InflectionSource(nullptr).LookupSao(L"go", value));
}

TEST_F(SideListsTest, MissingSaoListIsCreatedOnRequest) {
  struct Case {
    platform::Answer answer;
    bool created;
  } cases[] = {{platform::Answer::Yes, true}, {platform::Answer::No, false}};
  for (const auto& c : cases) {
    // Removed on each round, because the Yes round leaves a file behind and the No round would
    // then ask nothing.
    platform::RemoveFile(Prog(L"KX-EngAOI.sao"));
    ui.Clear();
    ui.answers = {c.answer};
    dict::DictC dict;
    EXPECT_EQ(dict.LoadSaoFile(Prog(L"KX-EngAOI.sao")), c.created);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, L"指定的sao文件不存在，要创建该文件吗？");
    EXPECT_EQ(ui.shown[0].caption, L"创建文件");
    EXPECT_EQ(ui.shown[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(platform::FileExists(Prog(L"KX-EngAOI.sao")), c.created);
    // The table must exist even after a No, so that later look-ups find it empty rather than null.
    ASSERT_TRUE(dict.saoTable);
    EXPECT_TRUE(dict.saoTable->Empty());
  }
}

// A real meaning such as that of "carbon" survives, but a remembered miss is overwritten with a
// marker; otherwise it would keep the longer phrase from being reached. The full phrase is not
// registered.
TEST_F(SideListsTest, SpacedPrefixesInLowerCaseAndAsWritten) {
  auto dict = Open();
  dict->baseTable->Set(L"carbon", L"碳");
  dict->baseTable->Set(L"Carbon Fiber", L"[notfound]");
  dict->AddPhrasePrefixes(L"Carbon Fiber Board");
  EXPECT_EQ(ValueOf(dict->baseTable, L"carbon"), L"碳");
  EXPECT_EQ(ValueOf(dict->baseTable, L"carbon fiber"), L"");
  EXPECT_EQ(ValueOf(dict->baseTable, L"Carbon"), L"");
  EXPECT_EQ(ValueOf(dict->baseTable, L"Carbon Fiber"), L"");
  EXPECT_EQ(ValueOf(dict->baseTable, L"Carbon Fiber Board"), L"<absent>");
  // A word without a blank has no prefix, so the count stays the same. A trailing blank does make
  // the word a prefix, and runs of blanks shrink to one without registering an empty key for a
  // leading blank.
  const std::size_t before = dict->baseTable->Count();
  dict->AddPhrasePrefixes(L"single");
  EXPECT_EQ(dict->baseTable->Count(), before);
  dict->AddPhrasePrefixes(L"trailing ");
  EXPECT_EQ(ValueOf(dict->baseTable, L"trailing"), L"");
  dict->AddPhrasePrefixes(L" leading  blank  runs");
  EXPECT_EQ(ValueOf(dict->baseTable, L""), L"<absent>");
  EXPECT_EQ(ValueOf(dict->baseTable, L"leading blank"), L"");
}

TEST_F(SideListsTest, ChinesePrefixesFromTheLongestDown) {
  auto dict = Open<dict::DictC>(L"21");
  // A miss in the middle of the walk: it becomes a marker, and the walk goes no further down.
  dict->baseTable->Set(L"计算", L"[notfound]");
  dict->AddPhrasePrefixes(L"计算机网络");
  EXPECT_EQ(ValueOf(dict->baseTable, L"计算机网"), L"");
  EXPECT_EQ(ValueOf(dict->baseTable, L"计算机"), L"");
  EXPECT_EQ(ValueOf(dict->baseTable, L"计算"), L"");
  EXPECT_EQ(ValueOf(dict->baseTable, L"计"), L"<absent>");  // the walk stopped at 计算
  dict->AddPhrasePrefixes(L"ABC公司");
  EXPECT_EQ(ValueOf(dict->baseTable, L"ABC公"), L"");
  EXPECT_EQ(ValueOf(dict->baseTable, L"ABC"), L"");
  common::SetDirection(common::Direction::FromCode(L"21"));
  // Heads of templates get their prefixes in two spellings, with and without the blank after a
  // slot. A slot is kept whole and is never cut in the middle.
  dict->AddUpdatePrefixes(L"{\\digit1/}年{\\digit2/}月");
  EXPECT_EQ(ValueOf(dict->updateTable, L"{\\digit1/} 年"), L"");
  EXPECT_EQ(ValueOf(dict->updateTable, L"{\\digit1/}年"), L"");
  EXPECT_EQ(ValueOf(dict->updateTable, L"{\\digit1/}年{\\digit2/}"), L"");
}

// Four caret fields are joined one by one: items of the second value are added when the first
// lacks them, so "a|b" with "b|c" gives "a|b|c". Where fields 2 or 4 are empty on both sides a
// lone bar remains, field 3 stays empty, and a fifth field is dropped. Repeats inside the first
// value are kept.
TEST_F(SideListsTest, MergeValuesFieldByField) {
  dict::DictE dict;
  const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
      {L"a|b^^n^", L"b|c^x^v^r", L"a|b|c^x^n|v^r"},
      {L"a", L"b", L"a|b^|^^|"},
      {L"a^|x^n^r^fifth", L"a^y^n^s^sixth", L"a^x|y^n^r|s"},
      {L"", L"", L"^|^^|"},
      {L"a|a", L"a|b|b", L"a|a|b^|^^|"},
  };
  for (const auto& [first, second, expected] : cases)
    EXPECT_EQ(dict.MergeValues(first, second), expected) << platform::WideToUtf8(first) << " + " << platform::WideToUtf8(second);
}

}  // namespace
}  // namespace dict_test
