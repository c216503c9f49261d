// The Portuguese member: its case and base forms, both directions through the holder, the
// two passes over its traced cases, templates with numbers, months and ranges, the exact
// look-up, and its word-list import.
#include <memory>

#include "DictTestSupport.h"
#include "HolderAnalysis.h"
#include "common/DictEntry.h"
#include "dict/CDict.h"
#include "dict/EngineTemplates.h"
#include "dict/members/DictP.h"
#include "platform/Paths.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

// A slot named on both sides carries its value into the translation: "página 12" gives "page 12".
// The range slot takes text such as 10-20 as one value, and the month slot turns a name into its
// number, so "May 5" gives 5月5日.
const Strings kUpdateLines = {
    L"página {\\digit1/}^page {\\digit1/}^|^n^|",
    L"{\\digit-digit1/} mm^{\\digit-digit1/} millimetres^|^n^|",
    L"{\\month1/} {\\digit1/}^{\\month1/}月{\\digit1/}日^|^tim^|",
};

// Opens the member directly, without a holder, over a small base list. The list holds overlapping
// phrases on purpose: "de acordo" and "acordo com" compete for the same middle word.
class PortugueseTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"porkx.bnd"),
            {L"a^the^|^art^|", L"o^the^|^art^|", L"casa^house^|^n^|", L"porta^door^|^n^|",
             L"porta giratória^revolving door^|^n^|", L"página^page^|^n^|",
             L"de acordo^in agreement^|^Phr^|", L"acordo com^in accordance with^|^Phr^|",
             L"motor^engine^|^n^|", L"estudo^study^|^n^|", L"oculto^hidden^|^adj^|"});
    WriteUtf16(Kb(L"kb.Kxu"), kUpdateLines);
    // Opening comes last because the member is to find the packed list and the templates already
    // on disk.
    Reopen();
  }
  void Reopen() {
    // The old member is destroyed before the new one opens the same files. With it go its
    // remembered misses and any entries set in its tables by a test.
    member.reset();
    member = std::make_unique<dict::DictP>();
    ASSERT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(L"A1")));
  }
  struct Analysis {
    Strings units, entries;
  };
  // Passing false skips NormalizeText, so "casa," stays one word and a slot that is already filled
  // in reaches the translation untouched.
  Analysis Translate(const std::wstring& sentence, bool normalize = true) {
    dict::SentenceUnits t =
        member->TranslateSentence(normalize ? member->NormalizeText(sentence) : sentence);
    // For this member both unit lists must agree, which is why Analysis keeps only one of them.
    EXPECT_EQ(t.sourceUnits, t.units);
    return {std::move(t.units), std::move(t.entries)};
  }

  std::unique_ptr<dict::DictP> member;
};

// The exact order is compared: the word and its case forms first, then each shortened form in its
// own case and in lower case. That is why lower-case words give pairs such as "studie", "studie".
// "STUDIES" yields "STUDy" because the y put in place of IES is lower case; "stopped" loses d,
// then ed, then the doubled p. The word "ed" shrinks to empty forms, which stay in the list.
TEST_F(PortugueseTest, BaseFormsAndCaseFormsOfTheSameRules) {
  struct Case {
    const wchar_t* word;
    Strings forms;
  } cases[] = {
      {L"studies", {L"studies", L"Studies", L"STUDIES", L"studie", L"studie", L"study", L"study", L"studi", L"studi"}},
      {L"STUDIES", {L"STUDIES", L"studies", L"STUDIE", L"studie", L"STUDy", L"study", L"STUDI", L"studi"}},
      {L"stopped", {L"stopped", L"Stopped", L"STOPPED", L"stoppe", L"stoppe", L"stopp", L"stopp", L"stop", L"stop"}},
      {L"running", {L"running", L"Running", L"RUNNING", L"runn", L"runn", L"runne", L"runne", L"run", L"run"}},
      {L"ed", {L"ed", L"Ed", L"ED", L"e", L"e", L"", L""}},
      {L"bed", {L"bed", L"Bed", L"BED", L"be", L"be", L"b", L"b"}},
      {L"device(s)", {L"device(s)", L"Device(s)", L"DEVICE(S)", L"device", L"device"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.word));
    // The old content shows that the output list is replaced, not added to. The phrase call below
    // gets the list still filled by the first call and must replace it too.
    Strings forms{L"stale"};
    member->GetBaseForms(c.word, forms);
    EXPECT_EQ(forms, c.forms);
    member->GetPhraseForms(c.word, forms);
    EXPECT_EQ(forms, c.forms);
  }
  Strings forms;
  // With a blank in the text only case forms are made; no ending is cut.
  member->GetPhraseForms(L"porta giratória", forms);
  EXPECT_EQ(forms, (Strings{L"porta giratória", L"Porta giratória", L"Porta Giratória", L"PORTA GIRATÓRIA"}));
}

TEST_F(PortugueseTest, BothDirectionsThroughTheHolder) {
  struct Case {
    const wchar_t* code;
    const wchar_t* casa;
    Strings analysis;
  } cases[] = {
      {L"A1", L"house^|^n^|", {L"a=a^the", L"casa=casa^house", L"test=test^"}},
      {L"A2", L"house^NotThisLanguage^n^|", {L"a=a^the", L"casa=casa^house", L"test=test^测试"}},
  };
  // The fixture's member is closed before a holder opens the same knowledge base.
  member.reset();
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(c.code)));
    // Both codes must lead the holder to the same member class; only the contents of its base
    // table differ, as the values of "casa" show.
    ASSERT_NE(dynamic_cast<dict::DictP*>(holder.member.get()), nullptr);
    EXPECT_EQ(ValueOf(holder.member->baseTable, L"casa"), c.casa);
    EXPECT_EQ(AnalyseThroughHolder(holder, L"a casa test", false), c.analysis);
  }
}

// In "de acordo com a" both phrases fit, and the later one wins, leaving "de" alone; in "de
// acordo." nothing competes and the phrase stays. An entry found through a template keeps its head
// with the captured text after |=|, so "página 12" is reported under "página {\\digit1|=|12/}".
TEST_F(PortugueseTest, TracedSentences) {
  struct Case {
    const char* name;
    const wchar_t* sentence;
    bool normalize;
    Strings units;
    Strings entries;
  } cases[] = {
      {"a two-word head found again by the second pass", L"porta giratória fechada", true,
       {L"porta giratória", L"fechada"},
       {L"porta giratória^revolving door^|^n^|", L"fechada^"}},
      {"a phrase gives way to the phrase of its second word", L"de acordo com a", true,
       {L"de", L"acordo com", L"a"},
       {L"de^", L"acordo com^in accordance with^|^Phr^|", L"a^the^|^art^|"}},
      {"a phrase before a full stop stays whole", L"de acordo.", true,
       {L"de acordo", L"."},
       {L"de acordo^in agreement^|^Phr^|", L".^"}},
      {"a word with a comma inside the sentence", L"casa, porta", false,
       {L"casa,", L"porta"},
       {L"casa,^house^|^n^|", L"porta^door^|^n^|"}},
      {"a word with a comma at the end", L"porta casa,", false,
       {L"porta", L"casa,"},
       {L"porta^door^|^n^|", L"casa,^"}},
      {"a page number through its template", L"a página 12", true,
       {L"a", L"página 12"},
       {L"a^the^|^art^|", L"página {\\digit1|=|12/}^page 12^|^n^|"}},
      {"a month and a day", L"May 5", true,
       {L"May 5"},
       {L"{\\month1|=|May/} {\\digit1|=|5/}^5月5日^|^tim^|"}},
      {"a range unit", L"{\\digit-digit1|=|10-20/} mm", false,
       {L"10-20 mm"},
       {L"{\\digit-digit1|=|10-20/} mm^10-20 millimetres^|^n^|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a fresh member, because a miss remembered from one sentence could
    // change the next.
    Reopen();
    Analysis a = Translate(c.sentence, c.normalize);
    EXPECT_EQ(a.units, c.units);
    EXPECT_EQ(a.entries, c.entries);
  }
}

TEST_F(PortugueseTest, RememberedMissUntilReanalysis) {
  EXPECT_EQ(Translate(L"Mesas").entries, Strings{L"Mesas^"});
  // The miss is stored in the base table itself, under the word as written.
  EXPECT_EQ(ValueOf(member->baseTable, L"Mesas"), L"[notfound]");
  // Adding the base form does not lift the miss on "Mesas". Only after the reanalysis flag is set
  // is the word looked up again and found under "mesa".
  member->baseTable->Set(L"mesa", L"table^|^n^|");
  EXPECT_EQ(Translate(L"Mesas").entries, Strings{L"Mesas^"});
  dict::SetReanalysisFlag(true);
  EXPECT_EQ(Translate(L"Mesas").entries, Strings{L"mesa^table^|^n^|"});
}

TEST_F(PortugueseTest, NumberTokensOfTheTemplates) {
  Strings keys;
  dict::CaptureLists lists;
  member->BuildCaptureCandidates(L"3.5 mm", keys, lists);
  // Only the last candidate is checked, the one with the number replaced by a filled slot. The
  // captured numbers are collected in one string, each led by a bar.
  EXPECT_EQ(keys.back(), L"{\\digit1|=|3.5/} mm");
  EXPECT_EQ(lists.numbers, L"|3.5");
  // A digit may come with letters, a hyphen or a comma, but a degree sign, a currency sign or "@"
  // rules the token out, and so does having no digit.
  for (const wchar_t* token : {L"5mm", L"10-20", L"A4", L"1,000"}) EXPECT_TRUE(dict::IsNumberToken(token)) << platform::WideToUtf8(token);
  for (const wchar_t* token : {L"5°", L"5€", L"a@5", L"mm"}) EXPECT_FALSE(dict::IsNumberToken(token)) << platform::WideToUtf8(token);
}

TEST_F(PortugueseTest, ExactLookupTriesTheWordWithoutBlanks) {
  member->projectTermTable->Set(L"icecream", L"");
  // A deleted entry and a missing one both return false but differ in the output: the deleted one
  // leaves it empty, the missing one gives the word with a bare "^".
  member->baseTable->Set(L"porta oculta", L"[deleted]");
  struct Case {
    const wchar_t* word;
    bool found;
    const wchar_t* entry;
  } cases[] = {
      {L"ice cream", true, L"icecream^"},
      {L"casa", true, L"casa^house^|^n^|"},
      {L"porta oculta", false, L""},
      {L"estudos", false, L"estudos^"},  // no base forms
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.word));
    std::wstring entry = L"stale";
    EXPECT_EQ(member->LookupExactEntry(c.word, entry), c.found);
    EXPECT_EQ(entry, c.entry);
  }
}

TEST_F(PortugueseTest, WordListLinesOfBothKinds) {
  const std::wstring standard = Kb(L"words.txt");
  // In this kind of file "d^apple" is the word d with the translation apple. The second line names
  // two words for one translation and replaces the value that the first line gave to apple.
  WriteUtf16(standard, {L"apple\t苹果", L"apple|pomme^x", L"d^apple", L"x · y^z"});
  member->ImportWordList(standard, 0, 1);
  EXPECT_EQ(ui.LastText(), L"标准词条导入成功，共导入词条：4");
  EXPECT_EQ(ValueOf(member->baseTable, L"apple"), L"x");
  EXPECT_EQ(ValueOf(member->baseTable, L"pomme"), L"x");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"pomme"), L"n");
  EXPECT_EQ(ValueOf(member->baseTable, L"d"), L"apple");
  EXPECT_EQ(ValueOf(member->baseTable, L"x · y"), L"z");
  EXPECT_EQ(ValueOf(member->baseTable, L"x y"), L"z");

  const std::wstring edits = Kb(L"edits.usr");
  // Here the first field is a flag, so "d^apple" deletes apple. A translation for a known word
  // goes in front of the old one, "lar|house", and "casa" is flagged m although its line says n.
  // The message counts two, yet all three lines take effect.
  WriteUtf16(edits, {L"n^casa^lar", L"d^apple", L"x^^porta^portal"});
  member->ImportWordList(edits, 1, 0);
  EXPECT_EQ(ui.LastText(), L"用户词条导入成功，共导入词条：2");
  EXPECT_EQ(ValueOf(member->baseTable, L"casa"), L"lar|house^|^n^|");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"casa"), L"m");
  EXPECT_EQ(ValueOf(member->baseTable, L"apple"), L"[deleted]");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"apple"), L"d");
  EXPECT_EQ(ValueOf(member->baseTable, L"porta"), L"portal|door^|^n^|");
}

TEST_F(PortugueseTest, AnalysisLeavesTheKnowledgeBaseFilesAsTheyWere) {
  // The fixture's member has to be gone before kb.usr is written, since closing it later could
  // save over the test's lines.
  member.reset();
  Write(Kb(L"kb.usr"), Utf16LeFile({L"n^porta giratória^revolving door", L"d^motor"}, "\r\n"));
  const std::string user = ReadBytes(Kb(L"kb.usr"));
  const std::string update = ReadBytes(Kb(L"kb.Kxu"));
  {
    // The holder lives in its own block so that it is closed before the files are compared;
    // anything saved on closing would then show. The unknown "zzz" provides a miss that must not
    // reach either file.
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"A1")));
    for (int i = 0; i < 2; ++i) AnalyseThroughHolder(holder, L"A porta giratória do motor, página 3; zzz.");
  }
  EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), user);
  EXPECT_EQ(ReadBytes(Kb(L"kb.Kxu")), update);
}

}  // namespace
}  // namespace dict_test
