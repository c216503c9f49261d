// The French and Italian members on the spaced engine: their base lists by pair code, their
// word forms, a sentence of each opened through the holder by its code, the built-in update
// entry, the user file's foreign lines and temporary deletions, imports, and knowledge-base
// files that analysis leaves untouched.
#include <memory>

#include "DictTestSupport.h"
#include "common/DictEntry.h"
#include "dict/CDict.h"
#include "dict/members/DictF.h"
#include "dict/members/DictI.h"
#include "platform/Paths.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

const Strings kFrenchList = {
    L"le^该^|^art^|",          L"la^该^|^art^|",           L"maison^房子^|^n^|",
    L"moteur^发动机^|^n^|",    L"pompe à chaleur^热泵^|^n^|", L"vanne^阀^|^n^|",
    L"eau^水^|^n^|",           L"électrique^电的^|^adj^|", L"page^页^|^n^|",
    L"revendication^权利要求^|^n^|", L"dispositif^装置^|^n^|", L"selon^根据^|^Phr^|",
};
const Strings kItalianList = {
    L"il^the^|^art^|",       L"la^the^|^art^|",          L"casa^house^|^n^|",
    L"motore^engine^|^n^|",  L"pompa di calore^heat pump^|^n^|", L"valvola^valve^|^n^|",
    L"acqua^water^|^n^|",    L"elettrico^electric^|^adj^|", L"pagina^page^|^n^|",
    L"rivendicazione^claim^|^n^|", L"dispositivo^device^|^n^|", L"secondo^according to^|^Phr^|",
};
const Strings kUpdateLines = {L"{\\digit1/} pages^{\\digit1/}页^|^n^|",
                              L"{\\digit1/} pagine^{\\digit1/} pages^|^n^|"};

class MembersTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"frkx.bnd"), kFrenchList);
    PackBnd(Prog(L"itakx.bnd"), kItalianList);
    WriteUtf16(Prog(L"KXtrans.APS"), {L"chevaux^cheval", L"uomini^uomo"});
    WriteUtf16(Kb(L"kb.Kxu"), kUpdateLines);
  }

  template <typename Member>
  std::unique_ptr<Member> OpenMember(const std::wstring& code) {
    auto member = std::make_unique<Member>();
    EXPECT_TRUE(member->Open(IndexPath(), code));
    return member;
  }

  // The knowledge base's analysis of one sentence: normalised by the member, translated
  // through the holder, each unit written as "unit=head^translations".
  static Strings Analyse(dict::CDict& holder, const std::wstring& sentence) {
    std::vector<std::wstring> units, secondUnits;
    std::vector<common::CDictEntry> entries;
    holder.TranslateSentence(holder.member->NormalizeText(sentence), units, secondUnits, entries);
    Strings out;
    for (const auto& e : entries) out.push_back(e.unit + L"=" + e.head + L"^" + e.translations);
    return out;
  }
};

TEST_F(MembersTest, PairCodeDecidesWhetherTheListIsAnotherLanguages) {
  struct Case {
    const wchar_t* code;
    const wchar_t* head;
    const wchar_t* value;
  } cases[] = {
      {L"62", L"maison", L"房子^|^n^|"},
      {L"61", L"maison", L"房子^NotThisLanguage^n^|"},
      {L"6", L"maison", L"房子^NotThisLanguage^n^|"},
      {L"6A", L"maison", L"房子^NotThisLanguage^n^|"},
      {L"81", L"casa", L"house^|^n^|"},
      {L"82", L"casa", L"house^NotThisLanguage^n^|"},
      {L"8", L"casa", L"house^NotThisLanguage^n^|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), c.code));
    EXPECT_EQ(ValueOf(holder.member->baseTable, c.head), c.value);
    EXPECT_EQ(ValueOf(holder.member->baseTable, L"pompe"), c.code[0] == L'6' ? L"" : L"<absent>");
    EXPECT_TRUE(ui.Texts().empty());
  }
}

TEST_F(MembersTest, WordFormsOfBothMembers) {
  struct Case {
    const wchar_t* word;
    Strings baseForms;
    Strings phraseForms;  // "" when they equal the base forms
  };
  const Case cases[] = {
      {L"Bodies",
       {L"Bodies", L"bodies", L"BODIES", L"Bodie", L"bodie", L"Body", L"body", L"Bodi", L"bodi"},
       {}},
      {L"stopped",
       {L"stopped", L"Stopped", L"STOPPED", L"stoppe", L"stoppe", L"stopp", L"stopp", L"stop", L"stop"},
       {}},
      {L"running",
       {L"running", L"Running", L"RUNNING", L"runn", L"runn", L"runne", L"runne", L"run", L"run"},
       {}},
      {L"happier", {L"happier", L"Happier", L"HAPPIER", L"happy", L"happy", L"happi", L"happi"}, {}},
      // The "ed" rule stops before the doubled-letter test: no empty forms.
      {L"bed", {L"bed", L"Bed", L"BED", L"be", L"be", L"b", L"b"}, {}},
      {L"ed", {L"ed", L"Ed", L"ED", L"e", L"e", L"", L""}, {}},
      {L"data sets",
       {L"data sets", L"Data Sets", L"DATA SETS", L"data set", L"data set"},
       {L"data sets", L"Data sets", L"Data Sets", L"DATA SETS", L"data set", L"data set"}},
      {L"e-mails", {L"e-mails", L"E-mails", L"E-MAILS", L"e mails", L"e-mail", L"e-mail"}, {}},
      {L"Élan", {L"Élan", L"élan", L"ÉLAN"}, {}},
      {L"uomini", {L"uomini", L"Uomini", L"UOMINI", L"uomo"}, {}},
  };
  std::unique_ptr<dict::SpacedMember> members[] = {OpenMember<dict::DictF>(L"62"),
                                                    OpenMember<dict::DictI>(L"81")};
  for (auto& member : members) {
    for (const Case& c : cases) {
      SCOPED_TRACE(platform::WideToUtf8(std::wstring(member->BaseList().stem) + L" " + c.word));
      Strings forms{L"stale"};
      member->GetBaseForms(c.word, forms);
      EXPECT_EQ(forms, c.baseForms);
      member->GetPhraseForms(c.word, forms);
      EXPECT_EQ(forms, c.phraseForms.empty() ? c.baseForms : c.phraseForms);
    }
  }
}

TEST_F(MembersTest, SentenceOfEachMemberThroughTheHolder) {
  struct Case {
    const wchar_t* code;
    const wchar_t* sentence;
    Strings units;
  } cases[] = {
      {L"62", L"Les moteurs de la pompe à chaleur, 12 pages.",
       {L"Les=le^该", L"moteurs=moteur^发动机", L"de=de^", L"la=la^该", L"pompe à chaleur=pompe à chaleur^热泵",
        L",=,^", L"12 pages={\\digit1|=|12/} pages^12页", L".=.^"}},
      {L"81", L"Il test della pompa di calore, 3 pagine.",
       {L"Il=il^the", L"test=test^", L"della=della^", L"pompa di calore=pompa di calore^heat pump",
        L",=,^", L"3 pagine={\\digit1|=|3/} pagine^3 pages", L".=.^"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), c.code));
    EXPECT_EQ(Analyse(holder, c.sentence), c.units);
  }
}

TEST_F(MembersTest, WordLookupDoesNotReadTheUpdateTable) {
  auto member = OpenMember<dict::DictF>(L"62");
  member->updateTable->Set(L"portes", L"门");
  for (const wchar_t* word : {L"portes", L"test"}) {
    SCOPED_TRACE(platform::WideToUtf8(word));
    std::wstring result;
    int found = 7;
    EXPECT_FALSE(member->LookupWord(word, result, found));
    EXPECT_EQ(result, std::wstring(word) + L"^");
    EXPECT_EQ(found, 0);
  }
}

TEST_F(MembersTest, BuiltInTestEntryServesChineseTargetsOnlyAndIsNeverSaved) {
  struct Case {
    const wchar_t* code;
    const wchar_t* analysis;
  } cases[] = {{L"62", L"test=test^测试"}, {L"61", L"test=test^"}, {L"81", L"test=test^"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), c.code));
    EXPECT_EQ(Analyse(holder, L"test"), Strings{c.analysis});
    ASSERT_TRUE(holder.member->SaveUpdateFile());
    EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.Kxu")), kUpdateLines);
  }
  // The file's own "test" is the entry, whole, and is written back.
  WriteUtf16(Kb(L"kb.Kxu"), {L"test^检验"});
  dict::CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), L"62"));
  EXPECT_EQ(ValueOf(holder.member->updateTable, L"test"), L"检验");
  ASSERT_TRUE(holder.member->SaveUpdateFile());
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.Kxu")), Strings{L"test^检验"});
}

TEST_F(MembersTest, AnalysisLeavesTheKnowledgeBaseFilesAsTheyWere) {
  // CR LF ends and this order are not what a save writes, so any rewrite would show.
  Write(Kb(L"kb.usr"), Utf16LeFile({L"n^vanne papillon^蝶阀^|^n^|", L"d^eau", L"n^acqua dolce^fresh water"}, "\r\n"));
  Write(Kb(L"kb.Kxu"), Utf16LeFile(kUpdateLines, "\r\n"));
  const std::string user = ReadBytes(Kb(L"kb.usr"));
  const std::string update = ReadBytes(Kb(L"kb.Kxu"));
  for (const wchar_t* code : {L"62", L"81"}) {
    SCOPED_TRACE(platform::WideToUtf8(code));
    {
      dict::CDict holder;
      ASSERT_TRUE(holder.Open(IndexPath(), code));
      Analyse(holder, L"La vanne papillon, eau et acqua dolce de 5 pages; test zzz.");
      Analyse(holder, L"La vanne papillon, eau et acqua dolce de 5 pages; test zzz.");
    }
    EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), user);
    EXPECT_EQ(ReadBytes(Kb(L"kb.Kxu")), update);
  }
}

TEST_F(MembersTest, UserLinesOfOtherFlagsSurviveASave) {
  WriteUtf16(Kb(L"kb.usr"), {L"n^casa^home", L"x^porta^door", L"^senza^flag", L"solo", L"N^grande^big"});
  {
    auto member = OpenMember<dict::DictI>(L"81");
    EXPECT_EQ(ValueOf(member->baseTable, L"porta"), L"<absent>");
    std::wstring value = L"window";
    member->StoreUserEntry(L"finestra", value, 1);
  }
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")),
            (Strings{L"N^grande^big", L"^senza^flag", L"n^casa^home", L"n^finestra^window", L"solo",
                     L"x^porta^door"}));
}

TEST_F(MembersTest, TemporaryDeleteHidesUntilReopen) {
  auto lookup = [](dict::IDict& member, const std::wstring& word) {
    std::wstring result;
    int found = 0;
    member.LookupWord(word, result, found);
    return result;
  };
  for (const wchar_t* code : {L"62", L"81", L"A1"}) {
    SCOPED_TRACE(platform::WideToUtf8(code));
    WriteUtf16(Kb(L"kb.usr"), {L"n^maison^家^|^n^|", L"n^vanne^阀门"});
    {
      dict::CDict holder;
      ASSERT_TRUE(holder.Open(IndexPath(), code));
      holder.member->DeleteEntry(L"maison", false);
      holder.member->DeleteEntry(L"vanne", true);
      EXPECT_EQ(lookup(*holder.member, L"maison"), L"");
      EXPECT_EQ(lookup(*holder.member, L"vanne"), L"");
    }
    EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")), (Strings{L"d^vanne", L"n^maison^家^|^n^|"}));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), code));
    EXPECT_EQ(lookup(*holder.member, L"maison"), L"maison^家^|^n^|");
    EXPECT_EQ(lookup(*holder.member, L"vanne"), L"");
  }
}

TEST_F(MembersTest, FixedImportsOfTheItalianMember) {
  const std::wstring standard = Kb(L"standard.txt");
  const std::wstring edits = Kb(L"edits.usr");
  WriteUtf16(standard, {L"casa^home", L"l'acqua^the water"});
  WriteUtf16(edits, {L"n^casa^home", L"n^l'acqua^the water", L"d^valvola"});
  using Import = void (dict::IDict::*)(const std::wstring&);
  struct Case {
    const char* name;
    Import import;
    bool userForm;
    const wchar_t* casa;
    const wchar_t* flag;
  } cases[] = {
      {"standard replace", &dict::IDict::ImportStandardReplace, false, L"home", L"n"},
      {"standard first", &dict::IDict::ImportStandardFirst, false, L"home|house^|^n^|", L"m"},
      {"standard append", &dict::IDict::ImportStandardAppend, false, L"house|home^|^n^|", L"m"},
      {"edits replace", &dict::IDict::ImportEditsReplace, true, L"home", L"n"},
      {"edits first", &dict::IDict::ImportEditsFirst, true, L"home|house^|^n^|", L"m"},
      {"edits append", &dict::IDict::ImportEditsAppend, true, L"house|home^|^n^|", L"m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto member = OpenMember<dict::DictI>(L"81");
    ui.Clear();
    ((*member).*c.import)(c.userForm ? edits : standard);
    EXPECT_EQ(ui.Texts(), Strings{L"标准词条导入成功，共导入词条：2"});
    EXPECT_EQ(ValueOf(member->baseTable, L"casa"), c.casa);
    EXPECT_EQ(ValueOf(member->userFlagTable, L"casa"), c.flag);
    EXPECT_EQ(ValueOf(member->userFlagTable, L"valvola"), c.userForm ? L"d" : L"<absent>");
    // Heads are stored as sentences are normalised, so the sentence finds them.
    std::vector<std::wstring> units, second, entries;
    member->TranslateSentence(member->NormalizeText(L"l'acqua"), units, second, entries);
    EXPECT_EQ(entries, Strings{L"l ' acqua^the water"});
    member.reset();
    platform::RemoveFile(Kb(L"kb.usr"));
    WriteUtf16(Kb(L"kb.usr"), {});
  }
}

}  // namespace
}  // namespace dict_test
