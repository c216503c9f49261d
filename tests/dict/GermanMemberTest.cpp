// The German member: its phrase variants, update prefixes kept as written, a German sentence
// through the holder, word look-ups that keep the English rules, and a reject log with ß.
#include <memory>

#include "DictTestSupport.h"
#include "HolderAnalysis.h"
#include "common/DictEntry.h"
#include "dict/BaseListFormat.h"
#include "dict/CDict.h"
#include "dict/members/DictG.h"
#include "platform/Paths.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

// Opens the German member directly, without a holder, on a small base list, one irregular form and
// two update entries. All the files must be written before Open reads them.
class GermanTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"gekx.bnd"), {L"die^该^|^art^|", L"Hund^狗^|^n^|", L"Kinder^孩子^|^n^|",
                                L"und^和^|^conj^|", L"Katze^猫^|^n^|", L"Stück^件^|^n^|",
                                L"Straße^街道^|^n^|", L"groß^大^|^adj^|"});
    // Replaces the empty list from WriteSideLists, so it has to come after that call. It supplies
    // "gehen" as the last form of "ging".
    WriteUtf16(Prog(L"KXtrans.APS"), {L"ging^gehen"});
    // The first head is a pattern with a number slot, matched later by "3 Stück". The second has
    // three words, so that loading it must register the prefixes "Die" and "Die neue".
    WriteUtf16(Kb(L"kb.Kxu"), {L"{\\digit1/} Stück^{\\digit1/}件^|^n^|", L"Die neue Anlage^新设备"});
    member = std::make_unique<dict::DictG>();
    ASSERT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(L"52")));
  }

  std::unique_ptr<dict::DictG> member;
};

// Order and repeats are both part of the result. "Hunde" gives the word as written, its lower and
// upper case, the umlaut form "Hünde", and then the forms without the final e, where "Hund" comes
// up three times.
TEST_F(GermanTest, PhraseVariantsInTheirOrderWithRepeats) {
  struct Case {
    const wchar_t* word;
    Strings forms;
  } cases[] = {
      {L"Hunde", {L"Hunde", L"hunde", L"HUNDE", L"Hünde", L"Hund", L"hund", L"HUND", L"Hund", L"Hund", L"Hünd"}},
      {L"Frauen", {L"Frauen", L"frauen", L"FRAUEN", L"Fräuen", L"Frau", L"frau", L"FRAU", L"Frau", L"Frau"}},
      {L"Kindern", {L"Kindern", L"kindern", L"KINDERN", L"Kinder", L"kinder", L"KINDER", L"Kinder", L"Kinder"}},
      {L"Bücher", {L"Bücher", L"bücher", L"BÜCHER", L"Büch", L"büch", L"BÜCH", L"Büch", L"Büch", L"Büch"}},
      {L"Haus", {L"Haus", L"haus", L"HAUS", L"Häus", L"Hau", L"hau", L"HAU", L"Hau", L"Hau"}},
      {L"laufen", {L"laufen", L"LAUFEN", L"Laufen", L"läufen", L"lauf", L"lauf", L"LAUF", L"Lauf", L"Lauf"}},
      {L"die Katzen",
       {L"die Katzen", L"die katzen", L"DIE KATZEN", L"Die Katzen", L"die Kätzen", L"die Katz",
        L"die katz", L"DIE KATZ", L"Die Katz", L"Die Katz"}},
      {L"gesagt", {L"gesagt", L"GESAGT", L"Gesagt", L"gesägt"}},
      {L"testing", {L"testing", L"TESTING", L"Testing", L"test", L"test", L"teste", L"teste"}},
      {L"Zeit(s)", {L"Zeit(s)", L"zeit(s)", L"ZEIT(S)", L"Zeit", L"zeit"}},
      {L"ging", {L"ging", L"GING", L"Ging", L"gehen"}},  // the SWL/APS form ends the list
      {L"a", {L"a", L"A", L"A", L"ä"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.word));
    // The stale entry shows that GetPhraseForms replaces the content of the list and does not
    // append to it.
    Strings forms{L"stale"};
    member->GetPhraseForms(c.word, forms);
    EXPECT_EQ(forms, c.forms);
  }
}

// A prefix is stored with an empty value and in the case of its head, so "Die" is found while
// "die" is absent. Adding "Die Katze schläft" later registers "Die Katze" by the same rule.
TEST_F(GermanTest, UpdateHeadsRegisterPrefixesAsWritten) {
  EXPECT_EQ(ValueOf(member->updateTable, L"Die"), L"");
  EXPECT_EQ(ValueOf(member->updateTable, L"Die neue"), L"");
  EXPECT_EQ(ValueOf(member->updateTable, L"die"), L"<absent>");
  member->AddUpdatePrefixes(L"Die Katze schläft");
  EXPECT_EQ(ValueOf(member->updateTable, L"Die Katze"), L"");
  EXPECT_EQ(ValueOf(member->updateTable, L"die katze"), L"<absent>");
}

TEST_F(GermanTest, SentenceThroughTheHolderFindsInflectedWords) {
  // Lets go of the fixture's member first, so that the holder's own member is the only one open on
  // these files.
  member.reset();
  dict::CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"52")));
  // The number slot takes the 3 of "3 Stück" and carries it into the translation "3件". The full
  // stop has no entry and comes back as its own head with an empty translation.
  EXPECT_EQ(AnalyseThroughHolder(holder, L"Die Hunde und 3 Stück Kindern großer."), (Strings{L"Die=die^该", L"Hunde=Hund^狗", L"und=und^和",
                               L"3 Stück={\\digit1|=|3/} Stück^3件", L"Kindern=Kinder^孩子",
                               L"großer=groß^大", L".=.^"}));
}

// "Hund" is in the base list, yet LookupWord does not reach it from "Hunde": the German endings
// belong to GetPhraseForms alone. An unmatched word comes back with a bare "^" after it.
TEST_F(GermanTest, WordLookupsKeepTheEnglishRules) {
  std::wstring form;
  dict::WordLookup lookup = member->LookupWord(L"Hunde");
  EXPECT_FALSE(lookup.matched);
  EXPECT_EQ(lookup.result, L"Hunde^");
  EXPECT_FALSE(member->FindBaseForm(L"Kindern", form));
  Strings forms;
  member->GetBaseForms(L"Hunde", forms);
  EXPECT_EQ(forms, (Strings{L"Hunde", L"hunde", L"HUNDE"}));
  // The English "er" rule still reaches "groß" from "großer".
  lookup = member->LookupWord(L"großer");
  ASSERT_TRUE(lookup.matched);
  EXPECT_EQ(lookup.result, L"groß^大^|^adj^|");
}

// "Straßenbahn" has no translation, so it goes to the log named after the list with "_One.txt"
// added. "Fuß^脚" is imported, which makes the count 1.
TEST_F(GermanTest, RejectLogKeepsGermanLetters) {
  const std::wstring list = Kb(L"wörter.txt");
  WriteUtf16(list, {L"Straßenbahn", L"Fuß^脚"});
  member->ImportWordList(list, 0, 0);
  EXPECT_EQ(ui.LastText(), L"标准词条导入成功，共导入词条：1");
  EXPECT_EQ(dict::DecodeTextList(ReadBytes(Kb(L"wörter.txt_One.txt"))), Strings{L"Straßenbahn"});
  EXPECT_EQ(ValueOf(member->baseTable, L"Fuß"), L"脚");
}

}  // namespace
}  // namespace dict_test
