// The word-list import: line forms, the three reject logs, the duplicate policies, deletion
// lines of user lists, re-import of deleted heads, and the messages.
#include <random>

#include "SpacedEngineFixture.h"
#include "common/Convert.h"
#include "common/Direction.h"
#include "dict/EngineWordListImport.h"
#include "dict/EntryValues.h"
#include "platform/CodePage.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

// Each test runs an import and then reads the tables of member directly, so the flags are checked
// as well as the values. Lists lie in a folder of their own, while the reject logs are looked for
// beside the knowledge base, named after the list with _err, _One or _long added.
class ImportTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::CreateFolders(Lists());
  }
  // Without a name this is the folder itself, which SetUp creates; the slash is added only in
  // front of a name.
  std::wstring Lists(const std::wstring& name = {}) const {
    return Prog(L"lists") + (name.empty() ? L"" : L"/" + name);
  }
  // Writes a UTF-16LE list and imports it into the member.
  std::wstring Import(const std::wstring& name, const Strings& lines, int kind, int policy) {
    std::wstring path = Lists(name);
    WriteUtf16(path, lines);
    // Kind 0 is a standard list and kind 1 a user list with a leading flag field. Kind 2 is
    // neither and is used to check that nothing happens.
    dict::RunWordListImport(*member, path, kind, policy);
    return path;
  }
  // A missing head reads as <absent>, which keeps it apart from a head that is stored with an
  // empty value, such as the prefix Power.
  std::wstring Base(const std::wstring& head) const { return ValueOf(member->baseTable, head); }
  std::wstring Flag(const std::wstring& head) const { return ValueOf(member->userFlagTable, head); }
};

TEST_F(ImportTest, StandardListWithEveryRejectLog) {
  const std::wstring longValue(300, L'长');
  const std::wstring longNoSeparator(310, L'z');
  Import(L"words.txt",
         {L"update^更新", L"", L"single", L"tab\t表", L"x^a\tb", L"long^" + longValue,
          longNoSeparator, L"^nohead", L"endsempty^", L"power|Power Supply^电力", L"A·B^甲乙"},
         0, 0);
  // The number reported does not tell how many heads were stored: endsempty^ leaves no entry, the
  // power line makes two, and under policy 3 lines are counted though nothing is stored.
  EXPECT_EQ(ui.Texts(), Strings{L"标准词条导入成功，共导入词条：9"});

  EXPECT_EQ(Base(L"update"), L"更新");
  EXPECT_EQ(Flag(L"update"), L"n");
  EXPECT_EQ(Base(L"tab"), L"表");
  EXPECT_EQ(Base(L"x"), L"a\tb");  // a line with "^" keeps its tabs
  // The value of 300 characters is cut to 260 and closed with ^^. The line is stored in this form
  // and also goes whole to the _long log.
  EXPECT_EQ(Base(L"long"), std::wstring(260, L'长') + L"^^");
  EXPECT_EQ(Base(L"single"), L"<absent>");
  EXPECT_EQ(Base(L"endsempty"), L"<absent>");
  // First policy: the imported meaning leads, and the merged value goes on to the next head.
  EXPECT_EQ(Base(L"power"), L"电力|电源|功率^|^n^|");
  EXPECT_EQ(Flag(L"power"), L"m");
  EXPECT_EQ(Base(L"Power Supply"), L"电力|电源|功率^|^n^|");
  EXPECT_EQ(Flag(L"Power Supply"), L"n");
  EXPECT_EQ(Base(L"Power"), L"");  // its prefix, as written
  // "·" without blanks: the variant is the head itself, stored a second time.
  EXPECT_EQ(Flag(L"A·B"), L"m");

  // The _err log is created even when it stays empty; neither the line without a head nor the one
  // without a value is written to it.
  EXPECT_EQ(ReadBytes(Kb(L"words.txt_err.txt")), "");
  EXPECT_TRUE(platform::FileExists(Kb(L"words.txt_err.txt")));
  // The empty line of the list is logged as a line without a separator too, hence the leading line
  // break.
  EXPECT_EQ(ReadBytes(Kb(L"words.txt_One.txt")), "\r\nsingle\r\n");
  EXPECT_EQ(ReadBytes(Kb(L"words.txt_long.txt")),
            platform::WideToAnsi(L"long^" + longValue + L"\r\n" + longNoSeparator + L"\r\n"));
}

// The knowledge base already has device with 装置|设备, while gadget is new. Policy 0 puts the
// imported meaning in front, 1 replaces the old ones, 2 puts it behind them and 3 leaves the entry
// alone. A merged entry gets the flag m, a replaced or new one n.
TEST_F(ImportTest, DuplicatePolicies) {
  struct Case {
    int policy;
    const wchar_t* present;
    const wchar_t* presentFlag;
    const wchar_t* added;
  };
  const Case cases[] = {
      {0, L"仪器|装置|设备^|^n^|", L"m", L"小物件"},
      {1, L"仪器", L"n", L"小物件"},
      {2, L"装置|设备|仪器^|^n^|", L"m", L"小物件"},
      {3, L"装置|设备^|^n^|", L"<absent>", L"<absent>"},  // counted, nothing stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    // Every policy has to start from the original two meanings of device, or the result of the
    // round before would be merged in.
    FreshKnowledgeBase();
    Import(L"p.txt", {L"device^仪器", L"gadget^小物件"}, 0, c.policy);
    EXPECT_EQ(Base(L"device"), c.present);
    EXPECT_EQ(Flag(L"device"), c.presentFlag);
    EXPECT_EQ(Base(L"gadget"), c.added);
    EXPECT_EQ(ui.LastText(), L"标准词条导入成功，共导入词条：2");
  }
}

TEST_F(ImportTest, SecondImportUnderFirstMarksHeadsMerged) {
  Import(L"again.txt", {L"gadget^小物件", L"carbon fiber board^碳纤维板"}, 0, 0);
  EXPECT_EQ(Flag(L"gadget"), L"n");
  EXPECT_EQ(Base(L"carbon fiber"), L"碳纤维^|^n^|");  // a real entry keeps its value
  Import(L"again.txt", {L"gadget^小物件", L"carbon fiber board^碳纤维板"}, 0, 0);
  // Even an identical meaning counts as a merge: the value is not doubled, but the flag turns to m
  // and the value gains its tag fields, here with an empty tag. Policy 1 below sets both back.
  EXPECT_EQ(Flag(L"gadget"), L"m");
  EXPECT_EQ(Base(L"gadget"), L"小物件^|^^|");
  Import(L"again.txt", {L"gadget^小物件"}, 0, 1);
  EXPECT_EQ(Flag(L"gadget"), L"n");
  EXPECT_EQ(Base(L"gadget"), L"小物件");
}

TEST_F(ImportTest, UserListDeletesAndDropsFlags) {
  Import(L"edits.usr",
         {L"n^update^更新", L"d^device", L"D^x", L" d^y", L"d^a^b", L"n\tthing\t东西"}, 1, 1);
  // The two deletions, device and a, are not in the count, nor are the two lines that end up in
  // the _One log.
  EXPECT_EQ(ui.Texts(), Strings{L"用户词条导入成功，共导入词条：2"});
  EXPECT_EQ(Base(L"update"), L"更新");
  EXPECT_EQ(Base(L"device"), L"[deleted]");
  EXPECT_EQ(Flag(L"device"), L"d");
  // The head of a deletion line ends at its next "^", as in the user file.
  EXPECT_EQ(Flag(L"a"), L"d");
  EXPECT_EQ(Flag(L"a^b"), L"<absent>");
  // Separated by tabs only, the flag field stays: it becomes the head.
  EXPECT_EQ(Base(L"n"), L"thing^东西");
  // Only a lower-case d at the very start of the line deletes. D^x and the line with a blank
  // before d lose their first field like any other flag, and what is left, x or y, has no
  // separator.
  EXPECT_EQ(ReadBytes(Kb(L"edits.usr_One.txt")), "x\r\ny\r\n");
}

TEST_F(ImportTest, DeletedHeadComesBackByReimport) {
  Import(L"del.usr", {L"d^device"}, 1, 0);
  EXPECT_FALSE(member->LookupWord(L"device").matched);
  for (int policy : {0, 2}) {
    SCOPED_TRACE(policy);
    // The import of the round before has brought the head back, so it must be hidden again for
    // each policy. Policies 0 and 2 are the ones that merge with an existing value.
    member->DeleteEntry(L"device", true);
    Import(L"back.txt", {L"device^器件"}, 0, policy);
    // A hidden head counts as new: its mark never becomes a translation.
    EXPECT_EQ(Base(L"device"), L"器件");
    EXPECT_EQ(Flag(L"device"), L"n");
  }
  member->SaveUserFile();
  // Reading the saved file again shows that the restored entry replaces the deletion there too,
  // and not just in memory.
  Reopen();
  const dict::WordLookup lookup = member->LookupWord(L"device");
  ASSERT_TRUE(lookup.matched);
  EXPECT_EQ(lookup.result, L"device^器件");
}

TEST_F(ImportTest, HeadsOfASourceWithoutSpacesLoseTheirBlanks) {
  common::SetDirection(common::Direction::FromCode(L"21"));
  // The field before ^ is split at | and each part loses its inner blanks, so one line gives the
  // two heads 中文 and 汉语.
  Import(L"zh.txt", {L"中 文 | 汉 语^Chinese"}, 0, 1);
  EXPECT_EQ(Base(L"中文"), L"Chinese");
  EXPECT_EQ(Base(L"汉语"), L"Chinese");
}

TEST_F(ImportTest, HeadsAreNormalisedLikeSentences) {
  // Outer blanks go, runs of blanks shrink to one, and the hyphen and the comma are set off by
  // blanks.
  Import(L"norm.txt", {L"  carbon-fibre,  board | | ^碳板"}, 0, 1);
  EXPECT_EQ(Base(L"carbon - fibre , board"), L"碳板");
  EXPECT_EQ(Base(L""), L"<absent>");  // the empty second head stores nothing
}

// Random lines as people's lists hold them: every head that the import stores comes back under
// its own key, with its flag and value, after the user file is saved and read again.
TEST_F(ImportTest, RandomListsReloadEveryHeadUnderItsOwnKey) {
  // The pieces favour what the import treats specially: separators, blanks, lone carriage returns,
  // the middle dot, flag fields and the text of the deletion mark itself.
  const std::vector<std::wstring> pieces = {
      L"a", L"b", L"Power", L"unit", L" ", L"  ", L"^", L"^^", L"|", L"\t", L"\r", L"·", L" · ",
      L"．", L",", L"-", L"中", L"文", L"电源", L"{\\digit1/}", L"d^", L"n^", L"[deleted]", L"x"};
  for (const wchar_t* direction : {L"12", L"21"}) {
    SCOPED_TRACE(platform::WideToUtf8(direction));
    common::SetDirection(common::Direction::FromCode(direction));
    // The fixed seed gives both directions the same lines.
    std::mt19937 random(2070);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), length(0, 14);
    Strings lines;
    for (int i = 0; i < 2070; ++i) {
      std::wstring line;
      for (std::size_t n = length(random); n > 0; --n) line += pieces[pick(random)];
      // This hits i = 0, 97, 194 and so on up to 2037, which makes 22 lines too long to be stored
      // whole.
      if (i % 97 == 0) line += std::wstring(400, L'长');
      lines.push_back(line);
    }
    // Policies 0 and 2 read the lines as a standard list, policy 1 as a user list. The later
    // passes meet heads that the earlier ones stored or deleted.
    for (int policy = 0; policy < 3; ++policy) Import(L"random.txt", lines, policy % 2, policy);
    member->SaveUserFile();
    std::vector<std::pair<std::wstring, std::wstring>> saved;
    for (const auto& [head, flag] : *member->userFlagTable) {
      ASSERT_TRUE(dict::IsStorableHead(head)) << testing::PrintToString(head);
      // A deleted head is compared by its flag alone, any other by flag and value.
      saved.emplace_back(head, flag == L"d" ? L"d" : flag + L"^" + Base(head));
    }
    // Without this the loop below could pass on a nearly empty table.
    ASSERT_GT(saved.size(), 300u);
    Reopen();
    for (const auto& [head, line] : saved) {
      const std::wstring flag = Flag(head);
      EXPECT_EQ(flag == L"d" ? flag : flag + L"^" + Base(head), line) << testing::PrintToString(head);
    }
    // Equal counts show that reloading added no head beyond the saved ones.
    EXPECT_EQ(member->userFlagTable->Count(), saved.size());
    platform::RemoveFile(Kb(L"kb.usr"));
    FreshKnowledgeBase();
  }
}

TEST_F(ImportTest, AHeadHoldingALoneCarriageReturnIsCleaned) {
  common::SetDirection(common::Direction::FromCode(L"21"));
  // In the head the carriage return vanishes with the blanks; in the value it becomes a blank.
  Import(L"cr.txt", {L"电\r源^power\rsupply"}, 0, 1);
  EXPECT_EQ(Base(L"电源"), L"power supply");
}

TEST_F(ImportTest, LongNarrowLinesStayWhole) {
  std::wstring line = L"huge^" + std::wstring(5000, L'b');
  // Import would write UTF-16, so the narrow list is written here. Its first line has 5005
  // characters, and the count of 2 shows that it was not broken up.
  Write(Lists(L"huge.txt"), common::CStringToUtf8(line + L"\nnext^下一个\n"));
  dict::RunWordListImport(*member, Lists(L"huge.txt"), 0, 1);
  EXPECT_EQ(ui.LastText(), L"标准词条导入成功，共导入词条：2");
  EXPECT_EQ(Base(L"huge"), std::wstring(260, L'b') + L"^^");
  EXPECT_EQ(Base(L"next"), L"下一个");
}

TEST_F(ImportTest, LogKeepsCharactersTheCodePageLacks) {
  Import(L"ar.txt", {L"مرحبا", L"中文"}, 0, 0);
  // One line outside the code page turns the whole log into UTF-8 with a byte-order mark, the
  // Chinese line included. The second list fits the code page and is logged in it.
  EXPECT_EQ(ReadBytes(Kb(L"ar.txt_One.txt")), "\xEF\xBB\xBF" + common::CStringToUtf8(L"مرحبا\r\n中文\r\n"));
  Import(L"zh.txt", {L"中文"}, 0, 0);
  EXPECT_EQ(ReadBytes(Kb(L"zh.txt_One.txt")), platform::WideToAnsi(L"中文\r\n"));
}

TEST_F(ImportTest, LogThatCannotBeCreatedIsReportedAndTheImportGoesOn) {
  platform::CreateFolders(Kb(L"w.txt_long.txt"));  // a folder where the log should go
  Import(L"w.txt", {L"update^更新"}, 0, 0);
  // The failure is reported first, and the count still includes the line.
  EXPECT_EQ(ui.Texts(), (Strings{L"无法创建文件" + Kb(L"w.txt_long.txt") +
                                     L"，请检查是否为只读介质或磁盘已满。",
                                 L"标准词条导入成功，共导入词条：1"}));
  EXPECT_EQ(Base(L"update"), L"更新");
}

TEST_F(ImportTest, MissingInputAndUnknownKind) {
  dict::RunWordListImport(*member, Lists(L"none.txt"), 0, 0);
  dict::RunWordListImport(*member, L"", 0, 0);
  EXPECT_EQ(ui.Texts(), (Strings{L"无法打开指定文件!", L"无法打开指定文件!"}));
  EXPECT_FALSE(platform::FileExists(Kb(L"none.txt_err.txt")));
  // The messages collected so far must go, or the check for silence below would see them.
  ui.Clear();
  Import(L"k.txt", {L"update^更新"}, 2, 0);
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_EQ(Base(L"update"), L"<absent>");
  EXPECT_FALSE(platform::FileExists(Kb(L"k.txt_err.txt")));
}

TEST_F(ImportTest, StandardMessageForUserListsWhenAsked) {
  WriteUtf16(Lists(L"e.usr"), {L"n^update^更新"});
  // The last argument changes only the wording; kind 1 still makes this a user list.
  dict::RunWordListImport(*member, Lists(L"e.usr"), 1, 1, dict::ImportMessage::Standard);
  EXPECT_EQ(ui.Texts(), Strings{L"标准词条导入成功，共导入词条：1"});
}

}  // namespace
}  // namespace dict_test
