// The spaced members named after a base list (French, Italian, Russian, Spanish) and the
// Turkish one: their base lists by pair code, their word forms, a sentence of each opened
// through the holder by its code, the built-in update entry, the user file's foreign lines and
// temporary deletions, imports, side-file paths, and knowledge-base files that analysis leaves
// untouched.
#include <memory>

#include "DictTestSupport.h"
#include "HolderAnalysis.h"
#include "common/DictEntry.h"
#include "dict/BaseListFormat.h"
#include "dict/CDict.h"
#include "dict/EngineTemplates.h"
#include "dict/members/DictF.h"
#include "dict/members/DictI.h"
#include "dict/members/DictR.h"
#include "dict/members/DictS.h"
#include "dict/members/DictT.h"
#include "platform/Paths.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

// Each line is head, translation and tag field. This list translates into Chinese and the three
// below into English, which is why code 62 suits it but 81, 91 and 71 suit the others.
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
const Strings kRussianList = {
    L"насос^pump^|^n^|", L"тепловой насос^heat pump^|^n^|", L"вода^water^|^n^|",
    L"Москва^Moscow^|^n^|", L"в^in^|^prep^|", L"и^and^|^conj^|",
};
const Strings kSpanishList = {
    L"el^the^|^art^|", L"la^the^|^art^|", L"agua^water^|^n^|", L"bomba de calor^heat pump^|^n^|",
    L"y^and^|^conj^|", L"página^page^|^n^|",
};
// One number template for each of three source languages: with {\\digit1/} taking 3, "3 pagine"
// becomes "3 pages". The list also serves as the expected content after a save, so its order must
// be the order a save writes.
const Strings kSpacedUpdateLines = {L"{\\digit1/} pages^{\\digit1/}页^|^n^|",
                              L"{\\digit1/} pagine^{\\digit1/} pages^|^n^|",
                              L"{\\digit1/} страниц^{\\digit1/} pages^|^n^|"};

// The no-split list the document gives the spaced source languages by default.
const Strings kDefaultNoSplitWords = {
    L"A.M.", L"a.m.", L"Apr.", L"Aug.", L"Dec.",  L"e.g.", L"etc.", L"Feb.",  L"Fig.",   L"fig.",
    L"FIG.", L"FIGs.", L"FIGS.", L"Figs.", L"figs.", L"figs", L"i.e.", L"Jan.", L"Jul.", L"Jun.",
    L"Mar.", L"May.", L"Mr.", L"Mrs.", L"Ms.",  L"No.",  L"Nov.", L"Oct.",  L"P.M.",   L"p.m.",
    L"PP.",  L"pp.",  L"Sep.", L"U.S.", L"U.S.A.", L"US."};

class MembersTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"frkx.bnd"), kFrenchList);
    PackBnd(Prog(L"itakx.bnd"), kItalianList);
    PackBnd(Prog(L"ruskx.bnd"), kRussianList);
    PackBnd(Prog(L"spakx.bnd"), kSpanishList);
    // Irregular forms that no ending rule would give; the "uomini" row of the word-form test
    // depends on its line here.
    WriteUtf16(Prog(L"KXtrans.APS"), {L"chevaux^cheval", L"uomini^uomo"});
    WriteUtf16(Kb(L"kb.Kxu"), kSpacedUpdateLines);
  }

  // Opens a concrete member without the holder. A failed open is recorded with EXPECT_TRUE because
  // ASSERT_TRUE cannot be used in a function that returns a value, so the member is returned even
  // then.
  template <typename Member>
  std::unique_ptr<Member> OpenMember(const std::wstring& code) {
    auto member = std::make_unique<Member>();
    EXPECT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(code)));
    return member;
  }

  // Each result joins a unit and its entry as "unit=head^translation", without the tag field:
  // "Les" found under "le" reads "Les=le^该".
  static Strings Analyse(dict::CDict& holder, const std::wstring& sentence) {
    return AnalyseThroughHolder(holder, sentence);
  }
};

// The first character of a code chooses the list, the second must fit the language of its
// translations. With 62 the French list is read as it stands; with 61, 6A or a bare 6 the field
// after the translation becomes NotThisLanguage, while the translation and the tag stay.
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
      {L"91", L"насос", L"pump^|^n^|"},
      {L"92", L"насос", L"pump^NotThisLanguage^n^|"},
      {L"71", L"agua", L"water^|^n^|"},
      {L"7A", L"agua", L"water^NotThisLanguage^n^|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(c.code)));
    EXPECT_EQ(ValueOf(holder.member->baseTable, c.head), c.value);
    EXPECT_TRUE(ui.Texts().empty());
  }
}

// The same table runs against two members, so the rules must not depend on the language. The
// phrase forms differ in one row: for "data sets" they add "Data sets", with only the first word
// capitalised, between the original and "Data Sets".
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
      // forms still holds the base forms from the call above, so this also checks that the list is
      // replaced and not extended.
      member->GetPhraseForms(c.word, forms);
      EXPECT_EQ(forms, c.phraseForms.empty() ? c.baseForms : c.phraseForms);
    }
  }
}

// Each sentence mixes an inflected or capitalised word, a phrase and punctuation, and three of
// them a number template. "moteurs" is found under "moteur", and "12 pages" fills the template
// with 12. The opening Russian phrase is reported in small letters, while "Москва" keeps its
// capital because its head has one.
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
      {L"91", L"Тепловой насос и вода в Москва, 5 страниц.",
       {L"тепловой насос=тепловой насос^heat pump", L"и=и^and", L"вода=вода^water", L"в=в^in",
        L"Москва=Москва^Moscow", L",=,^", L"5 страниц={\\digit1|=|5/} страниц^5 pages", L".=.^"}},
      {L"71", L"La bomba de calor y el agua; test.",
       {L"La=la^the", L"bomba de calor=bomba de calor^heat pump", L"y=y^and", L"el=el^the",
        L"agua=agua^water", L";=;^", L"test=test^", L".=.^"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(c.code)));
    EXPECT_EQ(Analyse(holder, c.sentence), c.units);
  }
}

// Both ways into the update table are tried: "portes" is put there by hand, and "test" is there
// from opening with a Chinese target. Each still comes back as a plain miss, the word with a bare
// caret and known false.
TEST_F(MembersTest, WordLookupDoesNotReadTheUpdateTable) {
  auto member = OpenMember<dict::DictF>(L"62");
  member->updateTable->Set(L"portes", L"门");
  for (const wchar_t* word : {L"portes", L"test"}) {
    SCOPED_TRACE(platform::WideToUtf8(word));
    const dict::WordLookup lookup = member->LookupWord(word);
    EXPECT_FALSE(lookup.matched);
    EXPECT_EQ(lookup.result, std::wstring(word) + L"^");
    EXPECT_FALSE(lookup.known);
  }
}

TEST_F(MembersTest, BuiltInTestEntryServesChineseTargetsOnlyAndIsNeverSaved) {
  struct Case {
    const wchar_t* code;
    const wchar_t* analysis;
  } cases[] = {{L"62", L"test=test^测试"}, {L"61", L"test=test^"}, {L"81", L"test=test^"},
               {L"91", L"test=test^"},      {L"71", L"test=test^"}, {L"U1", L"test=test^"},
               {L"U2", L"test=test^测试"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(c.code)));
    // The built-in value shows only where the second character of the code is 2. For the other
    // codes "test" is an unknown word.
    EXPECT_EQ(Analyse(holder, L"test"), Strings{c.analysis});
    ASSERT_TRUE(holder.member->SaveUpdateFile());
    // The built-in entry must not leak into the saved file. The file also has to come out
    // unchanged because the next code opens it again.
    EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.Kxu")), kSpacedUpdateLines);
  }
  // The file's own "test" is the entry, whole, and is written back.
  WriteUtf16(Kb(L"kb.Kxu"), {L"test^检验"});
  dict::CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"62")));
  // The file's value replaces the built-in 测试 and is not merged with it. Being the file's own, it
  // must then survive the save.
  EXPECT_EQ(ValueOf(holder.member->updateTable, L"test"), L"检验");
  ASSERT_TRUE(holder.member->SaveUpdateFile());
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.Kxu")), Strings{L"test^检验"});
}

TEST_F(MembersTest, AnalysisLeavesTheKnowledgeBaseFilesAsTheyWere) {
  // CR LF ends and this order are not what a save writes, so any rewrite would show.
  Write(Kb(L"kb.usr"), Utf16LeFile({L"n^vanne papillon^蝶阀^|^n^|", L"d^eau", L"n^acqua dolce^fresh water"}, "\r\n"));
  Write(Kb(L"kb.Kxu"), Utf16LeFile(kSpacedUpdateLines, "\r\n"));
  const std::string user = ReadBytes(Kb(L"kb.usr"));
  const std::string update = ReadBytes(Kb(L"kb.Kxu"));
  for (const wchar_t* code : {L"62", L"81", L"91", L"71", L"U2"}) {
    SCOPED_TRACE(platform::WideToUtf8(code));
    {
      // The inner block destroys the holder before the bytes are compared, so a write made while
      // closing would be caught as well.
      dict::CDict holder;
      ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(code)));
      Analyse(holder, L"La vanne papillon, eau et acqua dolce de 5 pages; test zzz.");
      // The second run meets the misses remembered by the first, zzz among them, and must not
      // cause a write either.
      Analyse(holder, L"La vanne papillon, eau et acqua dolce de 5 pages; test zzz.");
    }
    EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), user);
    EXPECT_EQ(ReadBytes(Kb(L"kb.Kxu")), update);
  }
}

TEST_F(MembersTest, UserLinesOfOtherFlagsSurviveASave) {
  for (const wchar_t* code : {L"81", L"91", L"71", L"U1"}) {
    SCOPED_TRACE(platform::WideToUtf8(code));
    // Written anew for each code, because the store below changes the file. Besides a normal line
    // it holds an unknown flag, an empty flag, a line without any caret and a capital N.
    WriteUtf16(Kb(L"kb.usr"), {L"n^casa^home", L"x^porta^door", L"^senza^flag", L"solo", L"N^grande^big"});
    {
      dict::CDict holder;
      ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(code)));
      EXPECT_EQ(ValueOf(holder.member->baseTable, L"porta"), L"<absent>");
      std::wstring value = L"window";
      // StoreUserEntry is reached through DictBase. The cast is to a reference, so a member of
      // another kind would throw here and not pass unnoticed.
      dynamic_cast<dict::DictBase&>(*holder.member).StoreUserEntry(L"finestra", value, 1);
    }
    // The save writes whole lines in character order: capital N comes before the caret, the caret
    // before small n, then s and x. The new line "n^finestra" therefore lands between "n^casa" and
    // "solo".
    EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")),
              (Strings{L"N^grande^big", L"^senza^flag", L"n^casa^home", L"n^finestra^window", L"solo",
                       L"x^porta^door"}));
  }
}

TEST_F(MembersTest, TemporaryDeleteHidesUntilReopen) {
  auto lookup = [](dict::IDict& member, const std::wstring& word) {
    return member.LookupWord(word).result;
  };
  for (const wchar_t* code : {L"62", L"81", L"A1", L"91", L"71", L"U1"}) {
    SCOPED_TRACE(platform::WideToUtf8(code));
    WriteUtf16(Kb(L"kb.usr"), {L"n^maison^家^|^n^|", L"n^vanne^阀门"});
    {
      dict::CDict holder;
      ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(code)));
      // The flag separates the two deletions: with false the entry is hidden in this member only,
      // with true the deletion is also recorded in the user file. Until the holder closes both
      // look alike, with an empty result in place of "maison^".
      holder.member->DeleteEntry(L"maison", false);
      holder.member->DeleteEntry(L"vanne", true);
      EXPECT_EQ(lookup(*holder.member, L"maison"), L"");
      EXPECT_EQ(lookup(*holder.member, L"vanne"), L"");
    }
    // "d^vanne" has taken the place of the line with the translation, while the line of "maison"
    // is as it was.
    EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")), (Strings{L"d^vanne", L"n^maison^家^|^n^|"}));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(code)));
    EXPECT_EQ(lookup(*holder.member, L"maison"), L"maison^家^|^n^|");
    // The recorded deletion also covers the base list: under code 62 the French list has its own
    // "vanne", and it must stay hidden. In the same way the user's 家 wins over the list's 房子 for
    // "maison".
    EXPECT_EQ(lookup(*holder.member, L"vanne"), L"");
  }
}

// The user file already has house for "casa", and home is imported. Replacing drops the old value
// with its tag field and sets the flag n. Adding first or last gives "home|house" or "house|home",
// keeps the tag field and sets the flag m.
TEST_F(MembersTest, FixedImportsOfEveryMember) {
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
  for (const wchar_t* code : {L"81", L"91", L"71", L"U1"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(platform::WideToUtf8(code) + " " + c.name);
      // An import changes what is stored for "casa", so each case has to start again from the
      // single old line.
      WriteUtf16(Kb(L"kb.usr"), {L"n^casa^house^|^n^|"});
      dict::CDict holder;
      ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(code)));
      dict::IDict& member = *holder.member;
      // Drops whatever opening may have shown, since the next check expects exactly one message.
      ui.Clear();
      (member.*c.import)(c.userForm ? edits : standard);
      // The edits file has three lines, but the deletion of "valvola" is not counted; the check of
      // its flag below shows that it was carried out all the same.
      EXPECT_EQ(ui.Texts(), Strings{L"标准词条导入成功，共导入词条：2"});
      EXPECT_EQ(ValueOf(member.baseTable, L"casa"), c.casa);
      EXPECT_EQ(ValueOf(member.userFlagTable, L"casa"), c.flag);
      EXPECT_EQ(ValueOf(member.userFlagTable, L"valvola"), c.userForm ? L"d" : L"<absent>");
      // Heads are stored as sentences are normalised, so the sentence finds them.
      const Strings entries = member.TranslateSentence(member.NormalizeText(L"l'acqua")).entries;
      EXPECT_EQ(entries, Strings{L"l ' acqua^the water"});
    }
  }
}

TEST_F(MembersTest, RejectLogKeepsTurkishAndRussianLetters) {
  const std::wstring list = Kb(L"liste.txt");
  WriteUtf16(list, {L"şğı", L"ёлка", L"kapı^门"});
  dict::CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"U2")));
  holder.member->ImportWordList(list, 0, 1);
  EXPECT_EQ(ui.LastText(), L"标准词条导入成功，共导入词条：1");
  // The two lines without a caret are rejected and logged beside the list. No single 8-bit code
  // page holds both ğ and ё, so a log written in one would lose letters.
  EXPECT_EQ(dict::DecodeTextList(ReadBytes(Kb(L"liste.txt_One.txt"))), (Strings{L"şğı", L"ёлка"}));
}

// For a head of three words the beginnings of one and two words are stored with empty values,
// which lets a run grow through them. Lower-casing follows the member: "IŞIK" gives "ışık" in
// Turkish but "işik" in Russian.
TEST_F(MembersTest, LowerCasePrefixesOfEveryScript) {
  struct Case {
    const wchar_t* code;
    const wchar_t* head;
    // The order matters: the first two are in small letters, the last two as written in the head.
    // The update table checks rely on it, taking index 0 as present and index 2 as absent.
    Strings prefixes;
  } cases[] = {
      {L"91", L"Река Волга Север", {L"река", L"река волга", L"Река", L"Река Волга"}},
      {L"U1", L"Şehir Merkezi Yolu", {L"şehir", L"şehir merkezi", L"Şehir", L"Şehir Merkezi"}},
      // Turkish pairs I with ı and İ with i.
      {L"U1", L"IŞIK İstanbul Limanı", {L"ışık", L"ışık istanbul", L"IŞIK", L"IŞIK İstanbul"}},
      {L"91", L"IŞIK İstanbul Limanı", {L"işik", L"işik istanbul", L"IŞIK", L"IŞIK İstanbul"}},
      {L"62", L"Été Indien Chaud", {L"été", L"été indien", L"Été", L"Été Indien"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.head));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(c.code)));
    holder.member->AddPhrasePrefixes(c.head);
    for (const std::wstring& prefix : c.prefixes) EXPECT_EQ(ValueOf(holder.member->baseTable, prefix), L"") << platform::WideToUtf8(prefix);
    holder.member->AddUpdatePrefixes(c.head);
    EXPECT_EQ(ValueOf(holder.member->updateTable, c.prefixes[0]), L"");
    EXPECT_EQ(ValueOf(holder.member->updateTable, c.prefixes[2]), L"<absent>");
  }
}

// Only the extension of the file name may be exchanged. For "lib.idx/base.idx" a plain text
// replacement could change the folder, and for "KB.IDX" a comparison that minds capitals would
// find no extension to change.
TEST_F(MembersTest, SideFilesFollowTheIndexFileOnly) {
  struct Case {
    const char* name;
    std::wstring folder, index, user, update;
  } cases[] = {
      {"a folder named like an index", Kb(L"lib.idx"), Kb(L"lib.idx/base.idx"), Kb(L"lib.idx/base.Usr"),
       Kb(L"lib.idx/base.Kxu")},
      {"an extension in capitals", Kb(), Kb(L"KB.IDX"), Kb(L"KB.Usr"), Kb(L"KB.Kxu")},
  };
  // The knowledge base of kb.usr lies beside the ones under test.
  Write(IndexPath(), "the other index");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::CreateFolders(c.folder);
    Write(c.index, "index bytes");
    for (const wchar_t* code : {L"91", L"71", L"U1"}) {
      SCOPED_TRACE(platform::WideToUtf8(code));
      {
        dict::CDict holder;
        ASSERT_TRUE(holder.Open(c.index, common::Direction::FromCode(code)));
        EXPECT_EQ(holder.member->userFilePath, c.user);
        EXPECT_EQ(holder.member->updateFilePath, c.update);
        dict::DictBase& member = dynamic_cast<dict::DictBase&>(*holder.member);
        std::wstring value = L"x";
        member.StoreUserEntry(L"kedi", value, 1);
        member.SaveUpdateFile();
      }
      // Had the extension not been exchanged, a side-file path would be the index path itself, and
      // the saves above would overwrite it.
      EXPECT_EQ(ReadBytes(c.index), "index bytes");
      EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")), Strings{});  // the other knowledge base's file
      EXPECT_EQ(ReadUtf16LeLines(c.user), Strings{L"n^kedi^x"});
      // Removes the stored line so that the next code has to write its own and cannot pass on this
      // one.
      platform::RemoveFile(c.user);
    }
  }
}

// Full stops follow the no-split list: "Fig.3" gains a blank and "U.S.A." stays whole at the end,
// while "ends. Next" closes up to "ends.Next". "Supp." is not listed but ends in the listed "pp."
// and keeps its blank. "'m" stays together before more text but is split at the end. {Picture#12}
// is kept whole, {Object#101} is taken apart.
TEST_F(MembersTest, NormalisationOfTheSpacedMembers) {
  struct Case {
    const wchar_t* text;
    const wchar_t* normalised;
    bool defaultList;
  } cases[] = {
      {L"I'm sure it's fine.", L"I 'm sure it 's fine .", true},
      {L"It is I'm", L"It is I ' m", true},
      {L"See Fig. 3 and FIG. 4.", L"See Fig. 3 and FIG. 4 .", true},
      {L"Fig.3", L"Fig. 3", true},
      {L"See Fig. 3", L"See Fig.3", false},
      {L"made in the U.S.A.", L"made in the U.S.A.", true},
      {L"Supp. 2", L"Supp. 2", true},
      {L"The gap is 3.5 mm.", L"The gap is 3.5 mm .", true},
      {L"It ends. Next one.", L"It ends.Next one .", true},
      {L"the device(s)", L"the device ( s )", true},
      {L"See {Object#1} and {Picture#12}.", L"See {Object#1} and {Picture#12} .", true},
      {L"{Object#101}", L"{ Object # 101 }", true},
      {L"a\tb\r\nc  ,d", L"a b c , d", true},
      {L"", L"", true},
  };
  for (const wchar_t* code : {L"91", L"71", L"U1", L"81"}) {
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(code)));
    for (const auto& c : cases) {
      SCOPED_TRACE(platform::WideToUtf8(std::wstring(code) + L" " + c.text));
      // The list is set outside the member and lasts beyond the row, so it is set again each time;
      // otherwise the row with an empty list would affect those after it.
      dict::SetNspList(c.defaultList ? kDefaultNoSplitWords : Strings{});
      EXPECT_EQ(holder.member->NormalizeText(c.text), c.normalised);
    }
  }
}

TEST_F(MembersTest, TurkishMemberFillsTheClaimTemplate) {
  // The Turkish member reads no base list for this code, so the words of the phrase have to come
  // from the user file. Only "device" and "claim" are tagged as nouns, and they are the two that
  // become replaceable.
  WriteUtf16(Kb(L"kb.usr"), {L"n^device^装置^|^n^|", L"n^claim^权利要求^|^n^|", L"n^according^根据^|^v^|",
                             L"n^to^到^|^prep^|"});
  WriteUtf16(Kb(L"kb.Kxu"), {L"{\\replacable1/} according to claim {\\digit1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}"});
  dict::DictT member;
  ASSERT_TRUE(member.Open(IndexPath(), common::Direction::FromCode(L"U2")));
  const std::wstring phrase = L"device according to claim 5";
  Strings keys;
  dict::CaptureLists lists;
  // The number always turns into {\\digit1/}, while each of the two nouns is either a slot or kept
  // as text, which gives four keys. A slot keeps its number when the other noun is text, so
  // "claim" remains {\\replacable2/} behind a literal "device". The third key is the head in the
  // update file.
  member.BuildSlotCandidates(phrase, keys, lists);
  EXPECT_EQ(Strings(keys.end() - 4, keys.end()),
            (Strings{L"{\\replacable1/} according to {\\replacable2/} {\\digit1/}",
                     L"device according to {\\replacable2/} {\\digit1/}",
                     L"{\\replacable1/} according to claim {\\digit1/}",
                     L"device according to claim {\\digit1/}"}));
  // Captures are collected in sentence order, each with a bar in front. The replaceable words are
  // kept as their translations, ready to go into the value.
  EXPECT_EQ(lists.numbers, L"|5");
  EXPECT_EQ(lists.replaceables, L"|装置|权利要求");
  // The shorter runs meet the head's prefixes and may grow; the whole run fills the template.
  for (const wchar_t* run : {L"device according", L"device according to", L"device according to claim"}) {
    std::wstring entry;
    int status = 0;
    // A false return does not mean a dead end: status 1 says that a longer run may still match, so
    // a caller must look at both.
    EXPECT_FALSE(member.LookupSlotCandidate(run, entry, status, run)) << platform::WideToUtf8(run);
    EXPECT_EQ(status, 1) << platform::WideToUtf8(run);
  }
  std::wstring entry;
  int status = 0;
  ASSERT_TRUE(member.LookupSlotCandidate(phrase, entry, status, phrase));
  // digit1 takes 5 and replacable1 takes 装置, the first in its list; the captured 权利要求 is not used
  // because this head has "claim" as text. The phrase itself, not the template, becomes the head
  // of the entry.
  EXPECT_EQ(entry, phrase + L"^根据权利要求5所述的装置");
  // The Turkish word look-up reads the update table; the others do not.
  const dict::WordLookup lookup = member.LookupWord(L"test");
  EXPECT_TRUE(lookup.matched);
  EXPECT_EQ(lookup.result, L"test^测试");
  dict::DictT english;
  ASSERT_TRUE(english.Open(IndexPath(), common::Direction::FromCode(L"U1")));
  // With target 1 the built-in entry is not there, so the same look-up finds nothing even though
  // it reads the update table.
  EXPECT_FALSE(english.LookupWord(L"test").matched);
}

TEST_F(MembersTest, TurkishMemberReadsNoBaseList) {
  // Both lists exist and contain "kedi", so an empty base table shows that they were not read and
  // not merely missing.
  PackBnd(Prog(L"engkx.bnd"), {L"kedi^cat"});
  PackBnd(Prog(L"chnkx.bnd"), {L"kedi^猫"});
  for (const wchar_t* code : {L"U1", L"U2", L"U"}) {
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(code)));
    EXPECT_TRUE(holder.member->baseTable->Empty()) << platform::WideToUtf8(code);
  }
  // The codes that would read a list never reach the member from the holder.
  dict::DictT member;
  ASSERT_TRUE(member.Open(IndexPath(), common::Direction::FromCode(L"1U")));
  EXPECT_EQ(ValueOf(member.baseTable, L"kedi"), L"cat");
  dict::DictT reverse;
  ASSERT_TRUE(reverse.Open(IndexPath(), common::Direction::FromCode(L"2U")));
  // With "1U" the value comes through unmarked, while "2U" adds the NotThisLanguage field. As the
  // line has no tag field, the marked value ends in a bare caret.
  EXPECT_EQ(ValueOf(reverse.baseTable, L"kedi"), L"猫^NotThisLanguage^");
}

TEST(TemplateSignatures, NumberWordsAndHeads) {
  // Each pair is a word and its expected signature. Small differences count: "5mm" gets a
  // signature of its own, while "5ş", with a letter outside ASCII, gives "-1".
  const std::pair<const wchar_t*, const wchar_t*> signatures[] = {
      {L"-5-6", L"10005"}, {L"10-12", L"10005M-"}, {L"5mm", L"10040"}, {L"a-b", L"-1"},
      {L"a@5", L"-1"},     {L"5ş", L"-1"},         {L"A4", L"10300"},  {L"3.5", L"12000"},
  };
  for (const auto& [word, signature] : signatures) EXPECT_EQ(dict::ClassifyToken(word), signature) << platform::WideToUtf8(word);
  // Only a capture inside braces is reduced to its slot; the same "|=|" in ordinary text must be
  // left alone.
  EXPECT_EQ(dict::ReduceCaptureUnits(L"a|=|b {\\digit1|=|5/}"), L"a|=|b {\\digit1/}");
  std::wstring value, captures = L"|5|1|2";
  // Slot numbers count the captures from the first one: digit1 takes 5 at both places, digit2
  // takes 1, and the third capture, 2, has no slot and is left out.
  dict::FillDigitSlots(L"{\\digit1/}+{\\digit1/}={\\digit2/}", value, captures);
  EXPECT_EQ(value, L"5+5=1");
}

}  // namespace
}  // namespace dict_test
