// The holder: choosing the member by direction code, opening and closing, and turning the
// member's sentence translation into entry records.
#include <typeinfo>

#include "DictTestSupport.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "services/IDictClient.h"
#include "dict/DictA.h"
#include "dict/DictC.h"
#include "dict/DictE.h"
#include "dict/members/DictF.h"
#include "dict/members/DictG.h"
#include "dict/members/DictI.h"
#include "dict/members/DictJ.h"
#include "dict/members/DictK.h"
#include "dict/members/DictP.h"
#include "dict/members/DictR.h"
#include "dict/members/DictS.h"
#include "dict/members/DictT.h"
#include "platform/Paths.h"

namespace dict_test {
namespace {

using dict::CDict;

// A member whose base list fails, for the open's failure path.
class FailingMember : public dict::SpacedDict {
 public:
  // A false result here makes the holder's Open fail and drop the member.
  bool LoadBaseList(common::Direction) override { return false; }
};

// A member that answers a scripted translation.
class ScriptedMember : public dict::SpacedDict {
 public:
  // Static because the factory builds the member inside Open, where a test cannot reach it
  // beforehand. The values outlast a test, so each test that translates sets its own.
  static inline std::vector<std::wstring> units, entries;
  bool LoadBaseList(common::Direction) override {
    // The table is made but left empty, so no base list file is needed.
    MakeBaseTable();
    return true;
  }
  // The same units serve as source units and as units; the entries are the raw lines that the
  // holder splits into records.
  dict::SentenceUnits TranslateSentence(const std::wstring&) override {
    return {units, units, entries};
  }
};

// A member of the test's own in place of the built-in one while the object lives.
class ScopedMember {
 public:
  ScopedMember(wchar_t code, CDict::MemberFactory factory) : code_(code) {
    CDict::RegisterMember(code, std::move(factory));
  }
  // A null factory takes the registration away, and the built-in member serves the code again.
  ~ScopedMember() { CDict::RegisterMember(code_, nullptr); }
  // A copy would remove the registration when it is destroyed, while the first object still relies
  // on it.
  ScopedMember(const ScopedMember&) = delete;
  ScopedMember& operator=(const ScopedMember&) = delete;

 private:
  wchar_t code_;
};

class HolderTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
  }
  // The object is built directly in the caller's variable, so the deleted copy is not needed. Code
  // 6 is the one the built-in DictF otherwise serves.
  ScopedMember Scripted() { return ScopedMember(L'6', [] { return std::make_unique<ScriptedMember>(); }); }
};

struct CodeCase {
  const wchar_t* code;
  const char* member;  // "" for none
};

// The first character decides: "1Y" gives E but "Y1" gives A, and "6" alone is enough for F. Case
// counts, so "A1" gives P while "a1" gives no member. The fixture writes no base list, and the
// opens still succeed without a message.
TEST_F(HolderTest, DirectionCodeChoosesTheMember) {
  const CodeCase cases[] = {{L"12", "E"}, {L"1Y", "E"}, {L"21", "C"}, {L"Y1", "A"}, {L"62", "F"},
                            {L"6", "F"},  {L"52", "G"}, {L"81", "I"}, {L"8A", "I"}, {L"a1", ""},
                            {L"B2", ""},  {L"", ""},    {L"91", "R"}, {L"71", "S"}, {L"U1", "T"},
                            {L"A1", "P"}, {L"3", "J"},  {L"31", "J"}, {L"42", "K"}, {L"4", "K"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    ui.Clear();
    CDict holder;
    bool opened = holder.Open(IndexPath(), common::Direction::FromCode(c.code));
    // A dynamic_cast also succeeds for an object of a derived class, so a class has to be tried
    // before any class it derives from.
    std::string kind = !holder.member                                      ? ""
                       : dynamic_cast<dict::DictT*>(holder.member.get())   ? "T"
                       : dynamic_cast<dict::DictA*>(holder.member.get())   ? "A"
                       : dynamic_cast<dict::DictC*>(holder.member.get())   ? "C"
                       : dynamic_cast<dict::DictE*>(holder.member.get())   ? "E"
                       : dynamic_cast<dict::DictF*>(holder.member.get())   ? "F"
                       : dynamic_cast<dict::DictG*>(holder.member.get())   ? "G"
                       : dynamic_cast<dict::DictI*>(holder.member.get())   ? "I"
                       : dynamic_cast<dict::DictJ*>(holder.member.get())   ? "J"
                       : dynamic_cast<dict::DictK*>(holder.member.get())   ? "K"
                       : dynamic_cast<dict::DictP*>(holder.member.get())   ? "P"
                       : dynamic_cast<dict::DictR*>(holder.member.get())   ? "R"
                       : dynamic_cast<dict::DictS*>(holder.member.get())   ? "S"
                                                                           : "?";
    EXPECT_EQ(kind, c.member);
    // An empty kind stands for no member, and then the open must fail with exactly one message.
    EXPECT_EQ(opened, *c.member != '\0');
    if (!opened) {
      EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"打开词库失败！"});
    } else {
      EXPECT_TRUE(ui.Texts().empty());
    }
  }
}

// B and lower-case a are not in the member table and are refused. Removing a registration for U
// succeeds even though this test made none.
TEST_F(HolderTest, OnlyCodesOfTheMemberTableRegister) {
  EXPECT_FALSE(CDict::RegisterMember(L'B', [] { return std::make_unique<dict::DictE>(); }));
  EXPECT_FALSE(CDict::RegisterMember(L'a', [] { return std::make_unique<dict::DictE>(); }));
  EXPECT_TRUE(CDict::RegisterMember(L'U', nullptr));
}

TEST_F(HolderTest, RegisteredMemberGivesWayToTheBuiltInOneWhenRemoved) {
  CDict holder;
  {
    ScopedMember scripted = Scripted();
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"62")));
    // The holder keeps this scripted member when the block ends. The end of the registration shows
    // only at the next Open, which asks for a member anew.
    EXPECT_NE(dynamic_cast<ScriptedMember*>(holder.member.get()), nullptr);
  }
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"62")));
  EXPECT_NE(dynamic_cast<dict::DictF*>(holder.member.get()), nullptr);
}

// Two messages are expected in this order, first the one for the base list and then the general
// one for the failed open.
TEST_F(HolderTest, FailedBaseListLeavesNoMember) {
  ScopedMember failing(L'5', [] { return std::make_unique<FailingMember>(); });
  CDict holder;
  EXPECT_FALSE(holder.Open(IndexPath(), common::Direction::FromCode(L"52")));
  EXPECT_EQ(holder.member, nullptr);
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{L"导入词库信息失败！", L"打开词库失败！"}));
}

TEST_F(HolderTest, KnowledgeBaseWithoutItsFilesStillOpens) {
  platform::RemoveFile(Kb(L"kb.usr"));
  platform::RemoveFile(Kb(L"kb.Kxu"));
  platform::RemoveFile(Prog(L"KXtrans.APS"));
  platform::RemoveFile(Prog(L"KX-ChnAOI.sao"));
  // The six OKs answer the paired messages for the user list, the update list and the SWL/APS
  // list. The seventh answer goes to the question whether to create the SAO file.
  ui.answers.assign(6, platform::Answer::Ok);
  ui.answers.push_back(platform::Answer::No);  // do not create the SAO list
  CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"12")));
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{
                            L"无法打开指定的usr/Kxu文件，请重新指定！", L"导入用户词库失败！",
                            L"无法打开指定的usr/Kxu文件，请重新指定！", L"导入更新词条失败！",
                            L"指定的SWL/APS文件不存在，导入失败！", L"导入SWL/APS信息失败！",
                            L"指定的sao文件不存在，要创建该文件吗？", L"导入SAO信息失败！"}));
  auto& m = *holder.member;
  // Failed lists still leave their tables in place, empty but not null, so callers can look things
  // up without a check.
  ASSERT_TRUE(m.userFlagTable && m.termFileTable && m.projectTermTable && m.baseTable);
  EXPECT_TRUE(m.userFlagTable->Empty());
  EXPECT_TRUE(m.termFileTable->Empty());
  EXPECT_TRUE(m.baseTable->Empty());
  // This entry is in the update table even though kb.Kxu was removed.
  EXPECT_EQ(ValueOf(m.updateTable, L"test"), L"测试");
  // Without a user file, the name a made knowledge base gives it.
  EXPECT_EQ(m.userFilePath, Kb(L"kb.Usr"));
  EXPECT_EQ(m.updateFilePath, Kb(L"kb.Kxu"));
  EXPECT_GT(ui.maxBusyDepth, 0);
}

// Nothing closes the holder explicitly; the second Open alone must write the first member's
// changes to kb.usr before it loads the other knowledge base.
TEST_F(HolderTest, SecondOpenSavesTheFirstMembersUserFile) {
  CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"12")));
  // Borrowed from the holder, and not to be used after the second Open, which puts another member
  // in its place.
  auto* first = static_cast<dict::DictBase*>(holder.member.get());
  std::wstring value = L"更新^|^v^|";
  first->StoreUserEntry(L"update", value, 1);
  WriteUtf16(Kb(L"other.usr"), {});
  ASSERT_TRUE(holder.Open(Kb(L"other.idx"), common::Direction::FromCode(L"21")));
  // The stored entry is written with the flag n in front of its head and value.
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")), std::vector<std::wstring>{L"n^update^更新^|^v^|"});
  EXPECT_EQ(ValueOf(holder.member->baseTable, L"update"), L"<absent>");
}

// The parts of a line are head, translations, association, part of speech and remark. In the first
// line "more" is a sixth part and is dropped, so extra stays empty.
TEST_F(HolderTest, EntriesAreSplitFromTheMembersLines) {
  ScriptedMember::units = {L"Head", L"u2", L"u3", L"u4"};
  ScriptedMember::entries = {L"head^a|b^x^n^note^more", L"u2", L"u3^", L"u4^^^tag"};
  ScopedMember scripted = Scripted();
  CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"61")));
  const dict::SentenceEntries translated = holder.TranslateSentence(L"ignored");
  const std::vector<std::wstring>& units = translated.sourceUnits;
  const std::vector<std::wstring>& second = translated.units;
  const std::vector<common::CDictEntry>& entries = translated.entries;
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(units, ScriptedMember::units);
  EXPECT_EQ(second, ScriptedMember::units);
  const auto& e = entries[0];
  EXPECT_EQ(e.hasValue, 1);
  EXPECT_EQ(e.unit, L"Head");
  EXPECT_EQ(e.head, L"head");
  EXPECT_EQ(e.translations, L"a|b");
  EXPECT_EQ(e.association, L"x");
  EXPECT_EQ(e.partOfSpeech, L"n");
  EXPECT_EQ(e.remark, L"note");
  EXPECT_TRUE(e.extra.empty());
  // "u2" and "u3^" carry nothing after the head and count as having no value. "u4^^^tag" has empty
  // translations, but its part of speech is enough to give it one.
  EXPECT_EQ(entries[1].hasValue, 0);
  EXPECT_EQ(entries[2].hasValue, 0);
  EXPECT_EQ(entries[2].head, L"u3");
  EXPECT_EQ(entries[3].hasValue, 1);
  EXPECT_EQ(entries[3].partOfSpeech, L"tag");
}

// The first translations of all units come first (a from u1, c from u2), then the second ones (b),
// then the associations x and y. The uneven spaces are part of the expected text.
TEST_F(HolderTest, TranslationsBecomePreferredInputWordsForChineseTargets) {
  ScriptedMember::units = {L"u1", L"u2", L"u3"};
  ScriptedMember::entries = {L"u1^a|b^x|y^n^|", L"u2^c^^n^|", L"u3^"};
  struct Recording : dict::IDictClient {
    std::vector<std::wstring> handed;
    // Copies the words, since the view need not stay valid after the call.
    void SetPreferredInputWords(std::wstring_view words) override { handed.emplace_back(words); }
  } client;
  std::vector<std::wstring>& handed = client.handed;
  // The client is a local object, so the previous one is put back before the test ends.
  dict::IDictClient* previous = dict::SetDictClient(&client);
  ScopedMember scripted = Scripted();
  struct Case {
    const wchar_t* direction;
    bool ime;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"62", true, {L"a c  b   x y "}},
      {L"61", true, {}},
      {L"62", false, {}},
  };
  for (const auto& c : cases) {
    handed.clear();
    common::SetDirection(common::Direction::FromCode(c.direction));
    common::TheSettings().inputMethod.enabled.Set(c.ime);
    CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"62")));
    holder.TranslateSentence(L"s");
    EXPECT_EQ(handed, c.expected) << platform::WideToUtf8(c.direction) << " " << c.ime;
  }
  dict::SetDictClient(previous);
}

// A holder that was never opened answers with three empty lists, and loading a term file returns
// false.
TEST_F(HolderTest, WithoutAMemberATranslationGivesNothing) {
  CDict holder;
  const dict::SentenceEntries translated = holder.TranslateSentence(L"The device");
  const std::vector<std::wstring>& units = translated.sourceUnits;
  const std::vector<std::wstring>& second = translated.units;
  const std::vector<common::CDictEntry>& entries = translated.entries;
  EXPECT_TRUE(units.empty());
  EXPECT_TRUE(second.empty());
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(holder.LoadTermFile(Kb(L"terms.ter")));
}

// The order is by character code, with capitals before small letters: "Alpha" comes before "a",
// and "ab" before "abC". Entries flagged n and m are both listed, while the d line is left out.
TEST_F(HolderTest, UserEntriesAreListedSortedWithoutDeletedOnes) {
  WriteUtf16(Kb(L"kb.usr"), {L"n^beta^b", L"n^Alpha^a", L"d^gone", L"m^abC^2", L"n^a^1"});
  CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"12")));
  // An entry put in by hand needs both its flag and its value. "empty" has a flag but an empty
  // value, so it is not listed.
  holder.member->userFlagTable->Set(L"ab", L"n");
  holder.member->baseTable->Set(L"ab", L"v");
  holder.member->userFlagTable->Set(L"empty", L"n");
  holder.member->baseTable->Set(L"empty", L"");
  std::vector<std::wstring> lines;
  holder.ListUserEntries(lines);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"Alpha^a", L"a^1", L"ab^v", L"abC^2", L"beta^b"}));
}

}  // namespace
}  // namespace dict_test
