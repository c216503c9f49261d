// The knowledge base's user file: its line forms, when and how it is written back, and the
// store step by which imports and editors add user entries.
#include "DictTestSupport.h"
#include "dict/DictC.h"
#include "dict/DictE.h"
#include "dict/DictFiles.h"
#include "dict/members/DictF.h"
#include "common/StringUtil.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "platform/Paths.h"

namespace dict_test {
namespace {

// The packed list supplies two base entries, "carbon" and "run", so tests can tell a user entry
// from a base meaning and see what happens when a user line overrides or deletes one.
class UserFileTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"engkx.bnd"), {L"carbon^碳^|^n^|", L"run^运行^|^v^|"});
  }
  // The caller owns the member, and its lifetime matters: destroying it writes changed entries
  // back just as Close does. Tests therefore put it in an inner scope before they read the file.
  std::unique_ptr<dict::DictE> OpenE() {
    auto member = std::make_unique<dict::DictE>();
    EXPECT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(L"12")));
    return member;
  }
};

// A line is flag, head, value. Extra carets between the fields are skipped, so "n^^new^^^新" is
// read like "n^new^新", but a caret inside the value stays: "a^b". The flags n, m and o store a
// value, d marks a deletion and ignores whatever follows the head, and lines with another flag or
// none are skipped.
TEST_F(UserFileTest, LineFormsAsLoaded) {
  WriteUtf16(Kb(L"kb.usr"), {L"n^update^更新", L"d^update", L"n^^new^^^新", L"n^x^^a^b", L"m^run^跑",
                             L"o^old^旧", L"n^novalue", L"n^novalue2^", L"q^bad^坏", L"^noflag^无",
                             L"d^gone^ignored", L"n^carbon fiber board^碳纤维板", L""});
  auto dict = OpenE();
  struct Expect {
    const wchar_t* head;
    const wchar_t* value;
    // The flag marks a head as a user entry. The marker "carbon fiber" and the packed "carbon"
    // have none, which keeps them out of the saved file.
    const wchar_t* flag;
  } expected[] = {
      {L"update", L"[deleted]", L"d"}, {L"new", L"新", L"n"},        {L"x", L"a^b", L"n"},
      {L"run", L"跑", L"m"},           {L"old", L"旧", L"o"},        {L"novalue", L"<absent>", L"<absent>"},
      {L"novalue2", L"<absent>", L"<absent>"}, {L"bad", L"<absent>", L"<absent>"},
      {L"noflag", L"<absent>", L"<absent>"},   {L"gone", L"[deleted]", L"d"},
      {L"carbon fiber board", L"碳纤维板", L"n"}, {L"carbon fiber", L"", L"<absent>"},
      {L"carbon", L"碳^|^n^|", L"<absent>"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(platform::WideToUtf8(e.head));
    EXPECT_EQ(ValueOf(dict->baseTable, e.head), e.value);
    EXPECT_EQ(ValueOf(dict->userFlagTable, e.head), e.flag);
  }
  EXPECT_TRUE(ui.Texts().empty());
}

// The longer head comes first and leaves 碳纤 as a marker. The line for 碳 then stores its own value
// as it stands, with nothing merged into it.
TEST_F(UserFileTest, ChineseUserHeadsRegisterCharacterPrefixes) {
  WriteUtf16(Kb(L"kb.usr"), {L"n^碳纤维^carbon fiber^|^n^|", L"n^碳^carbon"});
  dict::DictC dict;
  ASSERT_TRUE(dict.Open(IndexPath(), common::Direction::FromCode(L"21")));
  EXPECT_EQ(ValueOf(dict.baseTable, L"碳纤"), L"");
  EXPECT_EQ(ValueOf(dict.baseTable, L"碳"), L"carbon");
}

// Loading alone must not count as a change, even when a user line overrides the packed "carbon".
// Neither the explicit save nor the close may then write, so the bytes are compared rather than
// the entries.
TEST_F(UserFileTest, UnchangedEntriesLeaveTheFileAsItWas) {
  // A line the loader skips would be lost by a rewrite.
  WriteUtf16(Kb(L"kb.usr"), {L"n^update^更新", L"x^unknown^flag", L"n^carbon^炭"});
  const std::string before = ReadBytes(Kb(L"kb.usr"));
  {
    auto dict = OpenE();
    dict->SaveUserFile();
    dict->Close();
  }
  EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), before);
}

TEST_F(UserFileTest, ChangedEntriesAreWrittenSortedAndReadBack) {
  WriteUtf16(Kb(L"kb.usr"), {L"n^update^更新", L"n^zeta^z"});
  {
    auto dict = OpenE();
    std::wstring value = L"设备^|^n^|";
    dict->StoreUserEntry(L"device", value, 1);
    // The second argument decides how long a deletion lasts: true writes a d line that still holds
    // after reopening, false hides the head only while this member is open. So "run" appears in
    // the file and "carbon" does not.
    dict->DeleteEntry(L"run", true);
    dict->DeleteEntry(L"carbon", false);
    dict->userFlagTable->Set(L"orphan", L"n");  // no base value: not written
    dict->Close();
  }
  const std::string bytes = ReadBytes(Kb(L"kb.usr"));
  // The file is rewritten as UTF-16LE with its byte order mark.
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // Lines end in a bare LF. The length 2 is needed because the string holds a null byte, at which
  // a plain literal would be cut.
  EXPECT_EQ(bytes.find(std::string("\r\0", 2)), std::string::npos);
  // Whole lines are sorted, flag included, so the d line comes before the n lines whatever the
  // heads are.
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")),
            (std::vector<std::wstring>{L"d^run", L"n^device^设备^|^n^|", L"n^update^更新", L"n^zeta^z"}));
  auto reopened = OpenE();
  EXPECT_EQ(ValueOf(reopened->baseTable, L"device"), L"设备^|^n^|");
  EXPECT_EQ(ValueOf(reopened->baseTable, L"run"), L"[deleted]");
  EXPECT_EQ(ValueOf(reopened->baseTable, L"carbon"), L"碳^|^n^|");
}

// A head with a caret or a line break, or an empty one, would be read back as something else and
// is refused. A value can be repaired: each line break becomes one blank, with CR LF counted as
// one, and a tab is left alone.
TEST_F(UserFileTest, HeadsAndValuesThatCouldNotBeReadBackAreRefusedOrCleaned) {
  {
    auto dict = OpenE();
    struct Case {
      const wchar_t* head;
      std::wstring value;
      bool stored;
      const wchar_t* kept;  // the value as stored
    } cases[] = {
        {L"car^et", L"地毯", false, L"<absent>"},
        {L"two\nlines", L"两行", false, L"<absent>"},
        {L"", L"空", false, L"<absent>"},
        {L"lines", L"第一\n第二\r\n第三\r", true, L"第一 第二 第三 "},
        {L"tab", L"a\tb", true, L"a\tb"},
    };
    // The loop variable is not const because the store step takes the value by reference and may
    // rewrite it.
    for (auto& c : cases) {
      SCOPED_TRACE(platform::WideToUtf8(c.head));
      EXPECT_EQ(dict->StoreUserEntry(c.head, c.value, 1), c.stored);
      EXPECT_EQ(ValueOf(dict->baseTable, c.head), c.kept);
    }
    // Callers that write the tables directly: the writer leaves out what it cannot give back.
    dict->baseTable->Set(L"direct^head", L"直接");
    dict->userFlagTable->Set(L"direct^head", L"n");
    dict->userFlagTable->Set(L"gone\nhead", L"d");
    dict->baseTable->Set(L"direct", L"一\n二");
    dict->userFlagTable->Set(L"direct", L"m");
  }
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")),
            (std::vector<std::wstring>{L"m^direct^一 二", L"n^lines^第一 第二 第三 ", L"n^tab^a\tb"}));
  auto reopened = OpenE();
  EXPECT_EQ(ValueOf(reopened->baseTable, L"direct"), L"一 二");
  EXPECT_EQ(ValueOf(reopened->baseTable, L"lines"), L"第一 第二 第三 ");
  // Exactly the three lines written above. The refused heads left no partial entries that a reload
  // would pick up.
  EXPECT_EQ(reopened->userFlagTable->Count(), 3u);
}

// Hiding a head replaces its value in the table with the deleted mark, so the writer has to put
// the user's original value back into the file. Otherwise a later save would lose an entry that
// was only hidden for the session.
TEST_F(UserFileTest, AHeadHiddenUntilReopenComesBack) {
  WriteUtf16(Kb(L"kb.usr"), {L"n^device^设备^|^n^|", L"n^power^电源", L"n^zeta^z"});
  const std::string before = ReadBytes(Kb(L"kb.usr"));
  {
    auto dict = OpenE();
    dict->DeleteEntry(L"device", false);
    dict->DeleteEntry(L"zeta", false);
    dict->DeleteEntry(L"carbon", false);  // a base-list head
    // A hidden head has no match but is still known, so it can be told from a word the dictionary
    // has never seen.
    const dict::WordLookup lookup = dict->LookupWord(L"device");
    EXPECT_FALSE(lookup.matched);
    EXPECT_TRUE(lookup.known);
    EXPECT_EQ(ValueOf(dict->baseTable, L"carbon"), L"[deleted]");
    // Three hidden heads are no change worth writing: the file keeps its bytes.
    dict->SaveUserFile();
    EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), before);
    // Deleted for good after all; then a hidden head that is edited is saved as edited.
    dict->DeleteEntry(L"device", true);
    dict->DeleteEntry(L"power", false);
    std::wstring value = L"功率";
    dict->StoreUserEntry(L"power", value, 1);
  }
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")),
            (std::vector<std::wstring>{L"d^device", L"n^power^功率", L"n^zeta^z"}));
  auto reopened = OpenE();
  EXPECT_EQ(ValueOf(reopened->baseTable, L"zeta"), L"z");
  EXPECT_EQ(ValueOf(reopened->baseTable, L"carbon"), L"碳^|^n^|");
  EXPECT_EQ(ValueOf(reopened->baseTable, L"device"), L"[deleted]");
}

// The long value alone is 9000 bytes in UTF-8, three for each of its 3000 characters, so a loader
// with a fixed line buffer would cut it or split it into false lines.
TEST_F(UserFileTest, LongLinesSurviveLoadEditAndSave) {
  // A narrow user file, as another program writes it, with lines far beyond 4095 bytes.
  const std::wstring longValue = std::wstring(3000, L'长') + L"^|^n^|";
  const std::wstring longHead = std::wstring(2000, L'x');
  Write(Kb(L"kb.usr"), "\xEF\xBB\xBF" + platform::WideToUtf8(L"n^long^" + longValue + L"\nn^" + longHead +
                                            L"^头\nn^after^ok\n"));
  {
    auto dict = OpenE();
    EXPECT_EQ(ValueOf(dict->baseTable, L"long"), longValue);
    EXPECT_EQ(ValueOf(dict->baseTable, longHead), L"头");
    // Three flags for three lines: no long line was broken into extra entries.
    EXPECT_EQ(dict->userFlagTable->Count(), 3u);
    // One small addition forces the whole file to be rewritten, so the long lines go through the
    // writer as well.
    std::wstring value = L"新^|^n^|";
    dict->StoreUserEntry(L"new", value, 1);
    dict->Close();
  }
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")),
            (std::vector<std::wstring>{L"n^after^ok", L"n^long^" + longValue, L"n^new^新^|^n^|",
                                       L"n^" + longHead + L"^头"}));
  auto reopened = OpenE();
  EXPECT_EQ(ValueOf(reopened->baseTable, L"long"), longValue);
  EXPECT_EQ(reopened->userFlagTable->Count(), 4u);
}

// Opening and closing without a change leaves no empty file behind. The first stored entry creates
// one.
TEST_F(UserFileTest, MissingUserFileIsCreatedOnlyForEntries) {
  platform::RemoveFile(Kb(L"kb.usr"));
  {
    auto dict = OpenE();
    dict->Close();
  }
  EXPECT_FALSE(platform::FileExists(Kb(L"kb.usr")));
  {
    auto dict = OpenE();
    std::wstring value = L"更新^|^v^|";
    dict->StoreUserEntry(L"update", value, 0);
    dict->Close();
  }
  // Under the name a made knowledge base gives it.
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.Usr")), std::vector<std::wstring>{L"n^update^更新^|^v^|"});
  // The two names differ only in case, so this check and the one for the new name need a file
  // system that tells them apart.
  EXPECT_FALSE(platform::FileExists(Kb(L"kb.usr")));
}

// For a head that is present, policy 0 puts the new meaning in front, 2 puts it behind and 1
// replaces the old one. Merged entries get flag m, new or replaced ones n. Remembered misses and
// deleted heads count as absent, while a prefix marker counts as present and takes the merge path.
TEST_F(UserFileTest, StoreStepFollowsThePolicy) {
  struct Case {
    const char* name;
    const wchar_t* present;  // nullptr: absent
    int policy;
    const wchar_t* value;
    const wchar_t* flag;
    // Prefixes are registered only when an entry is stored as new or replaced. A merge relies on
    // those made when the head first came in.
    bool prefixes;
  } cases[] = {
      {"first, present", L"旧^|^n^|", 0, L"新|旧^|^v|n^|", L"m", false},
      {"append, present", L"旧^|^n^|", 2, L"旧|新^|^n|v^|", L"m", false},
      {"replace, present", L"旧^|^n^|", 1, L"新^|^v^|", L"n", true},
      {"first, absent", nullptr, 0, L"新^|^v^|", L"n", true},
      {"first, remembered miss", L"[notfound]", 0, L"新^|^v^|", L"n", true},
      {"append, deleted head", L"[deleted]", 2, L"新^|^v^|", L"n", true},
      {"first, deleted head", L"[deleted]", 0, L"新^|^v^|", L"n", true},
      {"first, prefix marker", L"", 0, L"新^|^v^|", L"m", false},
      {"unknown policy", nullptr, 3, L"<absent>", L"<absent>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dict::DictE dict;
    ASSERT_TRUE(dict.Open(IndexPath(), common::Direction::FromCode(L"12")));
    // Set directly after opening, so the head is in the base table without a user flag and no
    // prefix is registered for it. Any flag or prefix seen later comes from the store step.
    if (c.present) dict.baseTable->Set(L"new head", c.present);
    std::wstring value = L"新^|^v^|";
    dict.StoreUserEntry(L"new head", value, c.policy);
    EXPECT_EQ(ValueOf(dict.baseTable, L"new head"), c.value);
    EXPECT_EQ(ValueOf(dict.userFlagTable, L"new head"), c.flag);
    EXPECT_EQ(ValueOf(dict.baseTable, L"new"), c.prefixes ? L"" : L"<absent>");
    if (c.policy != 3) {
      // The caller's string comes back holding what was stored, merged text included, so callers
      // can show it without another look-up. The unknown policy stores nothing and is left out
      // here.
      EXPECT_EQ(value, c.value);
    }
    dict.userFlagTable->Clear();  // keep kb.usr untouched between cases
  }
}

// "patent.idx" has no user file of its own. "Patent.usr" would match if case were ignored, but it
// belongs to the index "Patent.idx" beside it, so it must be neither read nor written.
TEST_F(UserFileTest, KnowledgeBasesWhoseNamesDifferInCaseKeepTheirOwnFiles) {
  WriteUtf16(Kb(L"Patent.idx"), {L"[KX-Lib]"});
  WriteUtf16(Kb(L"Patent.usr"), {L"n^upper^大"});
  WriteUtf16(Kb(L"Patent.Kxu"), {L"upper tpl^大"});
  WriteUtf16(Kb(L"patent.idx"), {L"[KX-Lib]"});
  const std::string upperUser = ReadBytes(Kb(L"Patent.usr"));
  {
    dict::DictE lower;
    ASSERT_TRUE(lower.Open(Kb(L"patent.idx"), common::Direction::FromCode(L"12")));
    EXPECT_EQ(ValueOf(lower.baseTable, L"upper"), L"<absent>");
    EXPECT_EQ(ValueOf(lower.updateTable, L"upper tpl"), L"<absent>");
    std::wstring value = L"小";
    lower.StoreUserEntry(L"lower", value, 1);
  }
  EXPECT_EQ(ReadBytes(Kb(L"Patent.usr")), upperUser);
  // The entry goes into a new file spelt after its own index, with the ".Usr" ending of a newly
  // made file.
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"patent.Usr")), std::vector<std::wstring>{L"n^lower^小"});
  dict::DictE upper;
  ASSERT_TRUE(upper.Open(Kb(L"Patent.idx"), common::Direction::FromCode(L"12")));
  EXPECT_EQ(ValueOf(upper.baseTable, L"upper"), L"大");
  EXPECT_EQ(ValueOf(upper.baseTable, L"lower"), L"<absent>");
}

// Here no other index claims the file, so a name differing only in case is accepted for the index
// as well as for the user file. The save then goes to the name found on disk, not to one built
// from the path passed in.
TEST_F(UserFileTest, ALoneIndexWritesTheCaseVariantItRead) {
  WriteUtf16(Kb(L"Solo.idx"), {L"[KX-Lib]"});
  WriteUtf16(Kb(L"SOLO.USR"), {L"n^copied^抄"});
  {
    dict::DictE dict;
    // An index path from a setting written where names ignore case.
    ASSERT_TRUE(dict.Open(Kb(L"solo.IDX"), common::Direction::FromCode(L"12")));
    EXPECT_EQ(dict.userFilePath, Kb(L"SOLO.USR"));
    EXPECT_EQ(ValueOf(dict.baseTable, L"copied"), L"抄");
    std::wstring value = L"新";
    dict.StoreUserEntry(L"added", value, 1);
  }
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"SOLO.USR")),
            (std::vector<std::wstring>{L"n^added^新", L"n^copied^抄"}));
  EXPECT_FALSE(platform::FileExists(Kb(L"Solo.Usr")));
  EXPECT_FALSE(platform::FileExists(Kb(L"Solo.usr")));
}

// A made knowledge base has "X.Usr"; another installation's may have "X.usr". Entries go back
// to the one file the dictionary read, so no second file differing only in case appears.
TEST_F(UserFileTest, EntriesAreSavedToTheUserFileThatWasRead) {
  struct Case {
    const char* name;
    const wchar_t* present;  // nullptr: no user file yet
    const wchar_t* written;
  } cases[] = {
      {"made knowledge base", L"Made.Usr", L"Made.Usr"},
      {"lower-case extension", L"Made.usr", L"Made.usr"},
      {"no user file yet", nullptr, L"Made.Usr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both spellings go before each row; a file left by the row before would be found and read as
    // this row's user file.
    for (const wchar_t* name : {L"Made.Usr", L"Made.usr"}) platform::RemoveFile(Kb(name));
    WriteUtf16(Kb(L"Made.idx"), {L"[KX-Lib]"});
    if (c.present) WriteUtf16(Kb(c.present), {L"n^kept^留"});
    {
      dict::DictE dict;
      ASSERT_TRUE(dict.Open(Kb(L"Made.idx"), common::Direction::FromCode(L"12")));
      // The path is settled when the dictionary opens, before anything is stored. With no file yet
      // it already names the one that the first save will create.
      EXPECT_EQ(dict.userFilePath, Kb(c.written));
      std::wstring value = L"新";
      dict.StoreUserEntry(L"added", value, 1);
      dict.SaveUserFile();
    }
    std::vector<std::wstring> expected{L"n^added^新"};
    // Pushed last because "n^kept" sorts after "n^added".
    if (c.present) expected.push_back(L"n^kept^留");
    EXPECT_EQ(ReadUtf16LeLines(Kb(c.written)), expected);
    // The folder listing ignores case, so a second file with the other spelling would show up here
    // as an extra name.
    EXPECT_EQ(platform::ListFolder(Kb(), L"Made.usr"), std::vector<std::wstring>{c.written});
  }
}

// The user file's name comes from swapping the index's extension, which here would lead back to
// the index itself. The path is left empty instead, and an entry stored afterwards has no file to
// go to, so the index keeps its bytes.
TEST_F(UserFileTest, AnIndexNamedLikeAUserFileIsNeverWritten) {
  WriteUtf16(Kb(L"lib.USR"), {L"[KX-Lib]", L"LibName=lib"});
  const std::string index = ReadBytes(Kb(L"lib.USR"));
  {
    dict::DictE dict;
    ASSERT_TRUE(dict.Open(Kb(L"lib.USR"), common::Direction::FromCode(L"12")));
    EXPECT_EQ(dict.userFilePath, L"");
    std::wstring value = L"新";
    dict.StoreUserEntry(L"added", value, 1);
  }
  EXPECT_EQ(ReadBytes(Kb(L"lib.USR")), index);
  EXPECT_FALSE(platform::FileExists(Kb(L"lib.usr")));
}

// ---------------------------------------------------------------- user files other programs wrote

std::string Swapped(std::string bytes) {
  // Swaps the bytes of each pair to turn UTF-16LE into UTF-16BE. The test i + 1 < size leaves an
  // odd last byte in place and also holds for an empty string.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> lines) {
  // Plain code order, the order in which the writer puts its lines, so expected lines can be
  // listed in any order.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Each row holds the same entries in other bytes. Adding one entry forces a rewrite, so a wrong
// guess of the encoding would show up twice: in the flags after loading and in the rewritten file,
// which is UTF-16LE whatever was read.
TEST_F(UserFileTest, AUserFileInAnyEncodingKeepsItsEntriesThroughAnAddedOne) {
  PackBnd(Prog(L"frkx.bnd"), {L"maison^房子^|^n^|"});
  const std::wstring chinese = L"n^update^更新\r\nm^run^跑\r\nd^gone\r\n";
  const std::wstring french = L"n^clé à molette^wrench\nn^pièce^part\n";
  struct Case {
    const char* name;
    std::wstring direction;
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {"UTF-16BE with its mark", L"12", "\xFE\xFF" + Swapped(platform::WideToUtf16LE(chinese)), chinese},
      {"UTF-16LE without a mark", L"12", platform::WideToUtf16LE(chinese), chinese},
      {"UTF-16BE without a mark", L"12", Swapped(platform::WideToUtf16LE(chinese)), chinese},
      {"GBK", L"12", platform::WideToCodePage(chinese, 936), chinese},
      {"Latin-1 of the French member", L"61", platform::WideToCodePage(french, 1252), french},
      {"Latin-1 of the French member, Chinese target", L"62", platform::WideToCodePage(french, 1252), french},
      {"UTF-8 of the French member", L"62", platform::WideToUtf8(french), french},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(Kb(L"kb.usr"), c.bytes);
    std::unique_ptr<dict::IDict> dict;
    // Codes starting with 6 have French as their source and need the French member. With 62 the
    // target is Chinese, yet the text is still read as Latin-1 and not as GBK.
    if (c.direction[0] == L'6') {
      dict = std::make_unique<dict::DictF>();
    } else {
      dict = std::make_unique<dict::DictE>();
    }
    ASSERT_TRUE(dict->Open(IndexPath(), common::Direction::FromCode(c.direction)));
    std::vector<std::wstring> lines;
    common::SplitToArray(c.text, L"\n", lines, 0);
    // Splitting at LF leaves the CR of the Chinese text at the end of each line; without the trim,
    // neither the heads nor the final comparison would match.
    for (std::wstring& line : lines) common::TrimWhiteSpaceRight(line);
    for (const std::wstring& line : lines) {
      // The head starts at index 2, after the flag and its caret. In "n^update^更新" the next caret
      // is at 8, so 6 characters are taken. "d^gone" has no second caret; the huge count that
      // results is clipped by substr to the rest of the line. An empty line would make substr
      // throw.
      const std::wstring head = line.substr(2, line.find(L'^', 2) - 2);
      EXPECT_EQ(ValueOf(dict->userFlagTable, head), line.substr(0, 1)) << platform::WideToUtf8(head);
    }
    std::wstring value = L"新";
    // The pointer is of the interface type, so the store step is reached by a cast to the common
    // base. It is unchecked and holds because both members created above derive from that base.
    ASSERT_TRUE(static_cast<dict::DictBase&>(*dict).StoreUserEntry(L"added", value, 1));
    dict->SaveUserFile();
    lines.push_back(L"n^added^新");
    EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")), Sorted(lines));
    dict->Close();
    EXPECT_TRUE(ui.Texts().empty());
  }
}

// Rewriting would replace text that was not understood, so the old file is kept and the added
// entry stays in memory only. Two saves and a close all run into this, but the message comes once.
TEST_F(UserFileTest, AUserFileThatDidNotReadCleanlyIsKeptAndTheSaveSaysSo) {
  // Latin-1 in an English-Chinese knowledge base: neither GBK nor UTF-8.
  const std::string bytes = platform::WideToCodePage(L"n^clé à molette^扳手\n", 1252);
  Write(Kb(L"kb.usr"), bytes);
  auto dict = OpenE();
  std::wstring value = L"新";
  ASSERT_TRUE(dict->StoreUserEntry(L"added", value, 1));
  dict->SaveUserFile();
  dict->SaveUserFile();
  dict->Close();
  EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), bytes);
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{dict::KeptUnreadFileMessage(Kb(L"kb.usr"))});
}

// ---------------------------------------------------------------- a user file that cannot be written

std::wstring MessageStart(const std::wstring& path, bool closing = false) {
  // The message is built with a placeholder as its reason and cut off just before it. Tests can
  // then compare the fixed part, path included, without knowing the system's wording.
  const std::wstring message = closing ? dict::LostUserEntriesMessage(path, L"<reason>")
                                       : dict::UnwrittenUserFileMessage(path, L"<reason>");
  return message.substr(0, message.find(L"<reason>"));
}

// A full disk: the user is told once, naming the file and the system's reason; the entries
// stay, the old file stays whole, and the first save that can write writes them all.
TEST_F(UserFileTest, AFailedWriteIsToldOnceAndTheEntriesWaitForTheNextSave) {
  WriteUtf16(Kb(L"kb.usr"), {L"n^kept^留"});
  const std::string before = ReadBytes(Kb(L"kb.usr"));
  auto dict = OpenE();
  {
    // The limit lasts only as long as this block, so the save after it can write again.
    platform_test::ScopedFileSizeLimit full(8);
    ASSERT_TRUE(full.Ok());
    // Two stores and two failed saves, but a single message is expected: the second failure in a
    // row is silent.
    for (const wchar_t* head : {L"first", L"second"}) {
      std::wstring value = L"新";
      ASSERT_TRUE(dict->StoreUserEntry(head, value, 1));
      dict->SaveUserFile();
    }
  }
  ASSERT_EQ(ui.Texts().size(), 1u);
  const std::wstring told = ui.Texts()[0];
  EXPECT_TRUE(told.starts_with(MessageStart(Kb(L"kb.usr")))) << platform::WideToUtf8(told);
  // The system's own text for a write beyond the size limit, which shows that the real reason
  // reaches the user.
  EXPECT_NE(told.find(L"File too large"), std::wstring::npos) << platform::WideToUtf8(told);
  // A failed write must not leave a shortened file: the old bytes are all there, while the new
  // entries are still in the table.
  EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), before);
  EXPECT_EQ(ValueOf(dict->baseTable, L"first"), L"新");

  // Nothing was stored since the failures, so the entries must still count as unsaved for this
  // save to write them. It also resets the rule of telling once, on which the next part depends.
  dict->SaveUserFile();
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")),
            (std::vector<std::wstring>{L"n^first^新", L"n^kept^留", L"n^second^新"}));

  // A failure after a save that succeeded is told again; the close, after which no save can
  // write the entries, tells its own failure even when the one before it was told.
  ui.Clear();
  std::wstring value = L"三";
  dict->StoreUserEntry(L"third", value, 1);
  const std::string saved = ReadBytes(Kb(L"kb.usr"));
  {
    platform_test::ScopedFileSizeLimit full(8);
    dict->SaveUserFile();
    // The last chance to write: the close tries again and fails, and its message is the one about
    // lost entries, not a repeat of the one just shown.
    dict->Close();
  }
  ASSERT_EQ(ui.Texts().size(), 2u);
  EXPECT_TRUE(ui.Texts()[0].starts_with(MessageStart(Kb(L"kb.usr"))));
  EXPECT_TRUE(ui.Texts()[1].starts_with(MessageStart(Kb(L"kb.usr"), true)))
      << platform::WideToUtf8(ui.Texts()[1]);
  EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), saved);
}

// Only an extension of the last path part is replaced, so dots in folder names do not count and a
// name without an extension gets one added. ".idx" alone is a name, not an extension, and becomes
// ".idx.usr". An index that already ends in the wanted extension, in any case, gives an empty
// path, which keeps it from being its own user file.
TEST(DerivedKbPath, OnlyTheFileNamesExtensionChanges) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"/kb/lib.idx", L"/kb/lib.usr"},       {L"/a.idx/lib.idx", L"/a.idx/lib.usr"},
      {L"/kb/lib.IDX", L"/kb/lib.usr"},       {L"/kb/lib", L"/kb/lib.usr"},
      {L"/kb.d/lib", L"/kb.d/lib.usr"},       {L"/kb/.idx", L"/kb/.idx.usr"},
      {L"/kb/lib.usr", L""},                  {L"/kb/lib.USR", L""},
      {L"", L""},
  };
  for (const auto& [index, expected] : cases) EXPECT_EQ(dict::DerivedKbPath(index, L".usr"), expected) << platform::WideToUtf8(index);
  // The new extension is added exactly as passed, capital letter included.
  EXPECT_EQ(dict::DerivedKbPath(L"/kb/lib.idx", L".Kxu"), L"/kb/lib.Kxu");
}

// Case is ignored, but the extension has to be the last one of the file name: "a.usr.txt" is no
// user list, nor is a text file in a folder called "old.usr".
TEST(IsUserListPath, LooksAtTheExtensionOnly) {
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"/lists/edits.usr", true}, {L"/lists/EDITS.USR", true}, {L"/old.usr/words.txt", false},
      {L"/lists/a.usr.txt", false}, {L"words", false},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(dict::IsUserListPath(path), expected) << platform::WideToUtf8(path);
}

}  // namespace
}  // namespace dict_test
