// Term files loaded into the open member, their word prefixes, and how a key is answered by
// the word tables once terms are loaded.
#include "DictTestSupport.h"
#include "common/Direction.h"
#include "dict/CDict.h"

namespace dict_test {
namespace {

using dict::WordProbe;

// Prepares the side lists and packed word lists, but leaves opening the holder to each test, since
// the direction code decides how term sources are split and which prefixes they get.
class TermFileTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"engkx.bnd"), {L"power^电源|功率^|^n^|", L"board^板^|^n^|"});
    PackBnd(Prog(L"chnkx.bnd"), {L"中^middle^|^n^|"});
  }
  // Sets the shared direction as well as passing it to Open, so the two agree. Callers assert the
  // result because they go on to use holder.member.
  bool OpenHolder(const std::wstring& code) {
    common::SetDirection(common::Direction::FromCode(code));
    return holder.Open(IndexPath(), common::Direction::FromCode(code));
  }
  dict::CDict holder;
};

// A usable line needs a source and a target; fields after the second are dropped and the tag ST is
// supplied. So "assoc^n^other" leaves no trace, and the second line for the same source merges
// into "电源单元|供电单元".
TEST_F(TermFileTest, LinesOfASpacedSource) {
  ASSERT_TRUE(OpenHolder(L"12"));
  WriteUtf16(Kb(L"terms.ter"), {L"power supply unit^电源单元^assoc^n^other", L"power supply unit^供电单元",
                                L"^no source", L"no target", L"empty target^", L"Power Board^电源板",
                                L"U.S. patent^美国专利", L"power supply^电源"});
  ASSERT_TRUE(holder.OpenTermFile(Kb(L"terms.ter")));
  const auto& terms = holder.member->termFileTable;
  EXPECT_EQ(ValueOf(terms, L"power supply unit"), L"电源单元|供电单元^|^ST^|");
  // An empty value is a prefix marker: it says that a longer term starts here. ValueOf gives
  // "<absent>" for a key that is not in the table, so the two cannot be confused.
  EXPECT_EQ(ValueOf(terms, L"power"), L"");
  // A term met as a prefix merges into the marker and registers nothing more.
  EXPECT_EQ(ValueOf(terms, L"power supply"), L"电源^|^ST^|");
  EXPECT_EQ(ValueOf(terms, L"Power Board"), L"电源板^^ST");
  EXPECT_EQ(ValueOf(terms, L"Power"), L"<absent>");
  EXPECT_EQ(ValueOf(terms, L"U.S. patent"), L"美国专利^^ST");
  EXPECT_EQ(ValueOf(terms, L"u.s."), L"");
  // Four terms plus the markers "power" and "u.s."; "power supply" was a marker first and is
  // counted once, as a term. The three lines lacking a source or target add nothing, not even a
  // prefix.
  EXPECT_EQ(terms->Count(), 6u);
  EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(TermFileTest, ASourceThatNormalisesToNothingIsNoEntry) {
  ASSERT_TRUE(OpenHolder(L"12"));
  WriteUtf16(Kb(L"terms.ter"), {L"\t^x", L"  ^y"});
  ASSERT_TRUE(holder.LoadTermFile(Kb(L"terms.ter")));
  // Empty also means that no prefix marker was registered for the blank sources.
  EXPECT_TRUE(holder.member->termFileTable->Empty());
  // "es" has empty base-form candidates; an entry under the empty key would swallow it.
  const std::vector<std::wstring> units = holder.TranslateSentence(L"power es").sourceUnits;
  EXPECT_EQ(units, (std::vector<std::wstring>{L"power", L"es"}));
}

// Loading adds to the table instead of replacing it. The meaning is not doubled, but merging
// changes the shape of the value: "电路板^^ST" after one load becomes "电路板^|^ST^|".
TEST_F(TermFileTest, LoadingTwiceMergesEachTermWithItself) {
  ASSERT_TRUE(OpenHolder(L"12"));
  WriteUtf16(Kb(L"terms.ter"), {L"board^电路板"});
  ASSERT_TRUE(holder.LoadTermFile(Kb(L"terms.ter")));
  ASSERT_TRUE(holder.LoadTermFile(Kb(L"terms.ter")));
  EXPECT_EQ(ValueOf(holder.member->termFileTable, L"board"), L"电路板^|^ST^|");
}

// An empty path fails silently, while a path that cannot be opened fails with exactly one message.
// Neither puts anything into the table.
TEST_F(TermFileTest, UnreadableOrUnnamedFile) {
  ASSERT_TRUE(OpenHolder(L"12"));
  EXPECT_FALSE(holder.LoadTermFile(L""));
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_FALSE(holder.LoadTermFile(Kb(L"missing.ter")));
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"无法打开指定的术语文件，请重新指定！"});
  EXPECT_TRUE(holder.member->termFileTable->Empty());
}

TEST_F(TermFileTest, UnspacedSourceLosesItsBlanksAndGetsReachablePrefixes) {
  ASSERT_TRUE(OpenHolder(L"21"));
  WriteUtf16(Kb(L"terms.ter"), {L"中 文^Chinese", L"计算机网^computer network"});
  ASSERT_TRUE(holder.LoadTermFile(Kb(L"terms.ter")));
  const auto& terms = holder.member->termFileTable;
  EXPECT_EQ(ValueOf(terms, L"中文"), L"Chinese^^ST");
  EXPECT_EQ(ValueOf(terms, L"计算机网"), L"computer network^^ST");
  // The spaced prefixes as the terms were spaced out, and the blank-free ones the Chinese
  // look-ups try.
  for (const wchar_t* prefix : {L"中", L"中 文", L"计", L"计 算", L"计 算 机", L"计算", L"计算机"})
    EXPECT_EQ(ValueOf(terms, prefix), L"") << platform::WideToUtf8(prefix);
  // Shortening a term must stop before nothing is left, or an empty key would get a marker.
  EXPECT_EQ(ValueOf(terms, L""), L"<absent>");
}

// Prefixes are registered in lower case only, and a prefix that already has a meaning keeps it:
// "solar" stays 太阳 and only "solar cell" becomes a marker.
TEST_F(TermFileTest, ProjectTermPrefixesInLowerCase) {
  ASSERT_TRUE(OpenHolder(L"12"));
  auto& project = *holder.member->projectTermTable;
  project.Set(L"Solar Cell Array", L"太阳能电池阵列");
  project.Set(L"solar", L"太阳");
  holder.AddTermPrefixes(L"Solar Cell Array");
  EXPECT_EQ(ValueOf(holder.member->projectTermTable, L"solar"), L"太阳");
  EXPECT_EQ(ValueOf(holder.member->projectTermTable, L"solar cell"), L"");
  EXPECT_EQ(ValueOf(holder.member->projectTermTable, L"Solar"), L"<absent>");
}

// The probe asks the project terms, then the term file, then the base table. An empty value in a
// term table is no answer: the probe notes it in termPrefix and goes on to the next table.
TEST_F(TermFileTest, TermPrefixDoesNotHideTheBaseMeaning) {
  ASSERT_TRUE(OpenHolder(L"12"));
  WriteUtf16(Kb(L"terms.ter"), {L"power supply unit^电源单元", L"board layout plan^布局图"});
  ASSERT_TRUE(holder.LoadTermFile(Kb(L"terms.ter")));
  auto& m = *holder.member;
  // These rows go straight into the tables to stage each outcome: "[notfound]" is a miss,
  // "[deleted]" a deletion, and a key in no table is absent. The empty project entry for "board"
  // must not hide its base meaning either.
  m.baseTable->Set(L"board layout", L"[notfound]");
  m.baseTable->Set(L"power supply", L"[deleted]");
  m.baseTable->Set(L"ghost", L"[notfound]");
  m.projectTermTable->Set(L"board", L"");

  struct Case {
    const wchar_t* key;
    WordProbe::Kind kind;
    WordProbe::Source source;
    bool termPrefix;
    const wchar_t* value;  // for matches
  } cases[] = {
      {L"power", WordProbe::Kind::Match, WordProbe::Source::Base, true, L"电源|功率^|^n^|"},
      {L"board", WordProbe::Kind::Match, WordProbe::Source::Base, true, L"板^|^n^|"},
      {L"power supply unit", WordProbe::Kind::Match, WordProbe::Source::TermFile, false, L"电源单元^^ST"},
      {L"power supply", WordProbe::Kind::Deleted, WordProbe::Source::Base, true, nullptr},
      // A miss remembered before the term arrived: the sentence passes grow through it.
      {L"board layout", WordProbe::Kind::Miss, WordProbe::Source::Base, true, nullptr},
      {L"ghost", WordProbe::Kind::Miss, WordProbe::Source::Base, false, nullptr},
      {L"nowhere", WordProbe::Kind::Absent, WordProbe::Source::None, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.key));
    WordProbe probe = m.ProbeWordTables(c.key);
    EXPECT_EQ(probe.kind, c.kind);
    EXPECT_EQ(probe.source, c.source);
    EXPECT_EQ(probe.termPrefix, c.termPrefix);
    // Rows without a match hold a null value and skip this check; the assertion keeps a null
    // probe.value from being dereferenced.
    if (c.value) {
      ASSERT_NE(probe.value, nullptr);
      EXPECT_EQ(*probe.value, c.value);
    }
  }
  // With a real meaning the project table wins. Passing false leaves that table out, and since the
  // term file holds only a marker for "power", the answer comes from the base table again.
  m.projectTermTable->Set(L"power", L"项目电源");
  EXPECT_EQ(m.ProbeWordTables(L"power").source, WordProbe::Source::ProjectTerms);
  EXPECT_EQ(m.ProbeWordTables(L"power", false).source, WordProbe::Source::Base);
}

}  // namespace
}  // namespace dict_test
