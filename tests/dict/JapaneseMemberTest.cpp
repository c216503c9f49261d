// The Japanese member: text preparation, the ending splits and the tag test, the lookup forms,
// the single-pass sentence analysis with its remembered misses, the word look-ups, the base
// list and prefixes, the holder, and the word-list import.
#include <memory>

#include "DictTestSupport.h"
#include "HolderAnalysis.h"
#include "common/DictEntry.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "dict/members/DictJ.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

// The head runs up to the first caret, and the rest of the line is the value stored under it. 東京
// 大学 病院 is the only head with blanks, and its first word is a head of its own, which the
// longest-match tests depend on. 古語 is listed so that the user file has something to hide.
const Strings kBaseList = {
    L"本^book^|^n^|",          L"東京^Tokyo^|^Pla|n^|", L"東京 大学 病院^hospital^|^n^|",
    L"京都^Kyoto^|^n^|",        L"行く^go^|^v^|",        L"学生^student^|^n^|",
    L"大阪^Osaka^|^n^|",        L"名古屋^Nagoya^|^n^|",  L"古語^old word^|^n^|",
};

class JapaneseTest : public DictTest {
 protected:
  // The block list and the user file must be on disk before Reopen, because Open reads them. The
  // line d^古語 deletes a head that the block list supplies, which gives the tests a head that is
  // known and still yields no entry.
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"jpkx.bnd"), kBaseList);
    WriteUtf16(Kb(L"kb.usr"), {L"d^古語"});
    common::SetDirection(common::Direction::FromCode(L"32"));
    Reopen();
  }
  // The reset destroys the old member before the new one is built; the assignment alone would
  // build the new one while the old still lived. The code goes to Open only, so the global
  // direction stays as SetUp left it. When Open fails in a call from a test body, the ASSERT
  // leaves just this helper and the test runs on.
  void Reopen(const std::wstring& code = L"32") {
    member.reset();
    member = std::make_unique<dict::DictJ>();
    ASSERT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(code)));
  }
  struct Analysis {
    Strings units, sources, entries;
  };
  // The three lists share one type, so the compiler would not notice a swap: they must be given in
  // the field order of Analysis.
  Analysis Translate(const std::wstring& sentence) {
    dict::SentenceUnits t = member->TranslateSentence(sentence);
    return {std::move(t.units), std::move(t.sourceUnits), std::move(t.entries)};
  }

  // Tests that open a holder on the same files reset this first, so that the two are not open side
  // by side.
  std::unique_ptr<dict::DictJ> member;
};

// Blanks go in at marks and at some script changes: ABCとDEF becomes ABC と DEF, while レンズ系 and 実施する
// stay whole. An ASCII number is cut from what follows it (50 ℃), but a full-width ３ stays
// attached (３つ用意する). A set-apart word keeps its blanks even at the ends of the text, so など alone
// comes back with one on each side.
TEST_F(JapaneseTest, TextPreparation) {
  // Kept out of the literals because a hex escape takes in every hex digit after it: written
  // inline before B, \x0007B would be the single character 0x7B. In the table the joiner swallows
  // the blanks on both sides of it.
  const std::wstring joiner(1, L'\x0007');
  struct Case {
    std::wstring text, normalized;
  } cases[] = {
      {L"本を読む", L"本を 読む"},
      {L"これは本です。", L"これは 本です 。"},
      {L"半導体装置及びその製造方法", L"半導体装置 及び その 製造方法"},
      {L"本発明は、ＬＥＤ素子に関する。", L"本発明は 、 ＬＥＤ素子に 関する 。"},
      {L"データを３つ用意する", L"データを ３つ用意する"},
      {L"温度は50℃である。", L"温度は 50 ℃である 。"},
      {L"×印", L"× 印"},
      {L"ABCとDEF", L"ABC と DEF"},
      {L"カメラのレンズ", L"カメラの レンズ"},
      {L"レンズ系", L"レンズ系"},
      {L"実施する", L"実施する"},
      {L"など", L" など "},
      {L"また、本発明は", L" また  、 本発明は"},
      {L"A " + joiner + L" B", L"A" + joiner + L"B"},
      {L"", L""},
      {L"\r\n\t\n", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    EXPECT_EQ(member->NormalizeText(c.text), c.normalized);
  }
  // Segmentation adds nothing to text that already has its blanks.
  EXPECT_EQ(member->SegmentText(L"本を 読む"), L"本を 読む");
  EXPECT_EQ(member->SegmentText(L""), L"");
}

TEST_F(JapaneseTest, CharacterListsAndClasses) {
  EXPECT_EQ(member->hiraganaList.size(), 72u);
  EXPECT_EQ(member->asciiMarkList.size(), 25u);
  // ASCII digits only, which agrees with LookupForms: there 12 turns into a digit slot and
  // full-width １２ does not.
  EXPECT_EQ(member->digitList, L"1234567890");
  // The hiragana list is narrower than the Unicode block: small ぁ and ゃ, the old ゐ and ゑ, and ゔ
  // are outside it, while small っ is inside.
  for (wchar_t c : std::wstring(L"ぁゃゐゑゔ")) EXPECT_FALSE(member->IsHiragana(c));
  EXPECT_TRUE(member->IsHiragana(L'っ'));
  // Katakana is wider: ャ, ヰ and ヴ count although their hiragana counterparts above do not. The
  // long-vowel mark, the middle dot and the bar are refused, so ー inside a word is not katakana by
  // this test.
  for (wchar_t c : std::wstring(L"ィャヴヰ")) EXPECT_TRUE(member->IsKatakana(c));
  for (wchar_t c : std::wstring(L"ァー・|")) EXPECT_FALSE(member->IsKatakana(c));
}

// A split form is the stem, the marker |Endings| and the ending. The longer ending wins, so 東京では
// gives では and not は, and two stacked particles are parted by a blank, as in から は. A bare ending
// such as は or です has no stem and is not split. ながら comes off the kanji stem 残念 but not off 歩き,
// which ends in hiragana.
TEST_F(JapaneseTest, EndingSplitsAndTagTest) {
  // Chooses the splitter a row is given to; the same word may split under one and not under
  // another.
  enum Split { Particle, Postposition, Copula };
  struct Case {
    Split split;
    const wchar_t* word;
    const wchar_t* form;  // nullptr: no split
  } cases[] = {
      {Particle, L"東京は", L"東京|Endings|は"},
      {Particle, L"東京では", L"東京|Endings|では"},
      {Particle, L"東京からは", L"東京|Endings|から は"},
      {Particle, L"これは", nullptr},
      {Particle, L"東京 は", L"東京 |Endings|は"},
      {Particle, L"は", nullptr},
      {Particle, L"東京|", L"東京|Endings||"},
      {Postposition, L"京都から", L"京都|Endings|から"},
      {Postposition, L"残念ながら", L"残念|Endings|ながら"},
      {Postposition, L"歩きながら", nullptr},
      {Postposition, L"東京なから", nullptr},
      {Postposition, L"から", nullptr},
      {Postposition, L"ながら", nullptr},
      {Copula, L"学生だ", L"学生|Endings|だ"},
      {Copula, L"重要である", L"重要|Endings|である"},
      {Copula, L"勉強する", L"勉強|Endings|する"},
      {Copula, L"たべる", nullptr},
      {Copula, L"です", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.word));
    std::wstring form;
    bool split = c.split == Particle       ? member->SplitParticle(c.word, form)
                 : c.split == Postposition ? member->SplitPostposition(c.word, form)
                                           : member->SplitCopula(c.word, form);
    // The form is compared only after a successful split; what a failed split leaves in it is not
    // laid down here.
    EXPECT_EQ(split, c.form != nullptr);
    if (c.form) {
      EXPECT_EQ(form, c.form);
    }
  }

  // S gives a nominal tag and sets the indicator to 1, even behind Phr, whereas Phr takes the
  // nominal reading away from n. An empty tag counts as nominal with indicator 0.
  struct Tag {
    const wchar_t* tag;
    bool nominal;
    int indicator;
  } tags[] = {{L"adv", false, 0}, {L"n", true, 0},    {L"S", true, 1},      {L"Phr|S", true, 1},
              {L"", true, 0},     {L"adj|v", false, 0}, {L"no|art", true, 0}, {L"Phr|n", false, 0}};
  for (const auto& t : tags) {
    SCOPED_TRACE(platform::WideToUtf8(t.tag));
    // Starts at 7, a value no row expects, so that a row expecting 0 fails if the call leaves the
    // indicator untouched.
    int indicator = 7;
    EXPECT_EQ(dict::DictJ::IsNominalTag(L"東京", t.tag, indicator), t.nominal);
    EXPECT_EQ(indicator, t.indicator);
  }
}

// The phrase comes first, then variants without blanks in which nouns give way to numbered slots.
// The variants count in binary with the first word as the lowest bit: all slots, 東京 written out,
// 京都 written out, both, and so on. Four nouns would make sixteen variants, but the list ends after
// eight, so 大阪 never appears as itself. A word with a split ending, such as 東京は, gives its split
// form alone.
TEST_F(JapaneseTest, LookupForms) {
  struct Case {
    const wchar_t* phrase;
    Strings forms;
  } cases[] = {
      {L"未知 語", {L"未知 語"}},
      {L"12", {L"12", L"{\\digit1/}"}},
      {L"第 3 章", {L"第 3 章", L"第{\\digit1/}章"}},
      {L"東京 に 行く",
       {L"東京 に 行く", L"{\\replacable1/}に{\\replacable2/}", L"東京に{\\replacable2/}",
        L"{\\replacable1/}に行く", L"東京に行く"}},
      {L"東京は", {L"東京|Endings|は"}},
      {L"{\\digit1|=|5/}", {L"{\\digit1|=|5/}", L"{\\digit2/}"}},
      // A one-character word stays; the hidden head is no dictionary word.
      {L"本 古語", {L"本 古語"}},
      {L"東京 京都 学生 大阪",
       {L"東京 京都 学生 大阪", L"{\\replacable1/}{\\replacable2/}{\\replacable3/}{\\replacable4/}",
        L"東京{\\replacable2/}{\\replacable3/}{\\replacable4/}",
        L"{\\replacable1/}京都{\\replacable3/}{\\replacable4/}",
        L"東京京都{\\replacable3/}{\\replacable4/}",
        L"{\\replacable1/}{\\replacable2/}学生{\\replacable4/}",
        L"東京{\\replacable2/}学生{\\replacable4/}",
        L"{\\replacable1/}京都学生{\\replacable4/}",
        L"東京京都学生{\\replacable4/}"}},
      {L"ab  cd", {L"ab  cd", L"abcd"}},
      {L" ab", {L" ab", L"ab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.phrase));
    // The leftover element proves that the call replaces the list and does not append to it.
    Strings forms{L"stale"};
    member->BuildLookupForms(c.phrase, forms);
    EXPECT_EQ(forms, c.forms);
  }
  struct Word {
    const wchar_t* word;
    bool number;
  } words[] = {{L"A4", true},   {L"1,000", true}, {L"10%", true},   {L"1-5", true},  {L"(3)", true},
               {L"No.5", true}, {L"１２", false},  {L"三", false},   {L"5ｍｍ", false}, {L"abc", false}};
  for (const auto& w : words) {
    SCOPED_TRACE(platform::WideToUtf8(w.word));
    Strings forms;
    member->BuildLookupForms(w.word, forms);
    // A word passes as a number when its second and last form is one digit slot covering the whole
    // word. Letters and marks around ASCII digits are allowed, as in A4 or No.5; 5ｍｍ with
    // full-width letters is not.
    EXPECT_EQ(forms.size() == 2 && forms[1] == L"{\\digit1/}", w.number);
  }
}

TEST_F(JapaneseTest, SentenceAnalysis) {
  {
    // A matched unit keeps its particle (本を) while its entry carries the bare head. 読む is in no
    // list, so its entry is the head with four carets, and the miss is written into the base table
    // as [notfound].
    Analysis a = Translate(L"本を 読む");
    EXPECT_EQ(a.units, (Strings{L"本を", L"読む"}));
    EXPECT_EQ(a.sources, (Strings{L"本を", L"読む"}));
    EXPECT_EQ(a.entries, (Strings{L"本^book^|^n^|", L"読む^^^^"}));
    EXPECT_EQ(ValueOf(member->baseTable, L"読む"), L"[notfound]");
  }
  {
    // For a miss the particle is dropped from the unit and stays only in the source: 未知語を is
    // reported as 未知語.
    Analysis a = Translate(L"未知語を");
    EXPECT_EQ(a.sources, Strings{L"未知語を"});
    EXPECT_EQ(a.units, Strings{L"未知語"});
    EXPECT_EQ(a.entries, Strings{L"未知語^^^^"});
  }
  {
    // The match grows over three words. The unit keeps the blanks between them, and the head in
    // the entry loses them.
    Analysis a = Translate(L"東京 大学 病院 前");
    EXPECT_EQ(a.units, (Strings{L"東京 大学 病院", L"前"}));
    EXPECT_EQ(a.entries, (Strings{L"東京大学病院^hospital^|^n^|", L"前^^^^"}));
  }
  EXPECT_EQ(Translate(L"").units, Strings{});
  // The end token inside a sentence ends it there.
  EXPECT_EQ(Translate(L"本 [EOS] 東京").units, Strings{L"本"});
}

// An empty value marks a prefix: it lets a match grow but is no match itself. In the first half 東京
// 大学 is only such a prefix, so the analysis falls back to 東京 and takes the other words one by one.
TEST_F(JapaneseTest, LongestMatchGrowsThroughPrefixesAndHiddenHeads) {
  member->baseTable->Remove(L"東京 大学 病院");
  member->baseTable->Remove(L"東京大学");
  member->baseTable->Set(L"東京 大学", L"");
  Analysis a = Translate(L"東京 大学 病院 前");
  EXPECT_EQ(a.units, (Strings{L"東京", L"大学", L"病院", L"前"}));
  EXPECT_EQ(a.entries.front(), L"東京^Tokyo^|^Pla|n^|");

  member->baseTable->Set(L"東京 大学", L"university^|^n^|");
  // With a value on 東京 大学, deleting 東京 must not stop the growth: the hidden head still leads on to
  // the longer one.
  member->DeleteEntry(L"東京", true);
  a = Translate(L"東京 大学 前");
  EXPECT_EQ(a.units, (Strings{L"東京 大学", L"前"}));
  EXPECT_EQ(a.entries.front(), L"東京大学^university^|^n^|");
}

TEST_F(JapaneseTest, RememberedMissesEndTheNextLookupUnlessReanalysing) {
  Analysis first = Translate(L"未知 本");
  EXPECT_EQ(ValueOf(member->baseTable, L"未知"), L"[notfound]");
  // The first run left [notfound] under 未知; the second run meets that marker and must still give
  // the same entries.
  EXPECT_EQ(Translate(L"未知 本").entries, first.entries);
  // A remembered miss under the first form ends the look-up; reanalysing goes on past it.
  member->baseTable->Set(L"京都 学生", L"[notfound]");
  member->baseTable->Set(L"京都学生", L"Kyoto student");
  EXPECT_EQ(Translate(L"京都 学生").entries, (Strings{L"京都^Kyoto^|^n^|", L"学生^student^|^n^|"}));
  dict::SetReanalysisFlag(true);
  EXPECT_EQ(Translate(L"京都 学生").entries, Strings{L"京都学生^Kyoto student"});
}

// The phrase pass works on phrases without blanks and rebuilds the text from them: 東京 大学 becomes
// 東京大学, and the leading blanks vanish. Its misses end in one caret, not in the four that
// TranslateSentence writes, but they are remembered in the same base table.
TEST_F(JapaneseTest, PhrasePassLooksUpBlankFreePhrases) {
  member->baseTable->Set(L"東京大学", L"University of Tokyo");
  dict::PhrasePass pass = member->MatchPhrases(L"  東京 大学 病院 前");
  EXPECT_EQ(pass.phraseText, L"東京大学 病院 前");
  EXPECT_EQ(pass.phrases, (Strings{L"東京大学", L"病院", L"前"}));
  EXPECT_EQ(pass.secondPhrases, (Strings{L"東京大学", L"病院", L"前"}));
  EXPECT_EQ(pass.entries, (Strings{L"東京大学^University of Tokyo", L"病院^", L"前^"}));
  EXPECT_EQ(ValueOf(member->baseTable, L"病院"), L"[notfound]");
  // A phrase that matches up to the end keeps its blanks; the joined units get its head.
  pass = member->MatchPhrases(L"東京 大学");
  EXPECT_EQ(pass.phraseText, L"東京大学");
  EXPECT_EQ(pass.phrases, Strings{L"東京 大学"});
  EXPECT_EQ(pass.entries.back(), L"東京大学^University of Tokyo");
}

TEST_F(JapaneseTest, SetApartWordsMakeNoEmptyUnit) {
  const std::wstring normalized = member->NormalizeText(L"また、本発明は");
  // An ASSERT, because the rest of the test means something only if the text really has the
  // leading and the doubled blank.
  ASSERT_EQ(normalized, L" また  、 本発明は");
  Analysis a = Translate(normalized);
  EXPECT_EQ(a.sources, (Strings{L"また", L"、", L"本発明は"}));
  EXPECT_EQ(a.units, (Strings{L"また", L"、", L"本発明"}));
  // ValueOf tells a missing key from an empty value; here the empty string must not have become a
  // key, as it would if a gap between two blanks were looked up as a word.
  EXPECT_EQ(ValueOf(member->baseTable, L""), L"<absent>");
  EXPECT_EQ(ValueOf(member->baseTable, L"また"), L"[notfound]");
  // A match over the doubled blank is cut after its own words.
  member->baseTable->Set(L"また", L"");
  // The line before turned the remembered miss on また into a prefix, so the look-up can grow to
  // this head. It matches although the sentence has two blanks there, and the source comes back
  // with one.
  member->baseTable->Set(L"また 、", L"moreover");
  a = Translate(normalized);
  EXPECT_EQ(a.sources, (Strings{L"また 、", L"本発明は"}));
  EXPECT_EQ(a.entries.front(), L"また、^moreover");
}

// The result tells three cases apart. An unknown word is neither matched nor known and yields its
// head with a caret; a found word is both; a deleted word is known but not matched, and its result
// is empty.
TEST_F(JapaneseTest, WordLookups) {
  struct Case {
    const wchar_t* word;
    bool found;
    const wchar_t* entry;
    int indicator;
  } cases[] = {
      {L"未登録", false, L"未登録^", 0},
      {L"東京 大学 病院", true, L"東京大学病院^hospital^|^n^|", 1},
      {L"古語", false, L"", 1},
  };
  member->baseTable->Set(L"無い", L"[notfound]");
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.word));
    const dict::WordLookup lookup = member->LookupWord(c.word);
    EXPECT_EQ(lookup.matched, c.found);
    EXPECT_EQ(lookup.result, c.entry);
    EXPECT_EQ(lookup.known ? 1 : 0, c.indicator);
  }
  const dict::WordLookup missed = member->LookupWord(L"無い");
  EXPECT_FALSE(missed.matched);
  EXPECT_EQ(missed.result, L"");

  Strings forms;
  // The order is the order of preference: without blanks, as given, then with the marks set apart.
  // FindBaseForm below returns the first form that has a real value.
  member->GetBaseForms(L"東京 は、", forms);
  EXPECT_EQ(forms, (Strings{L"東京は、", L"東京 は、", L"東京 は 、"}));
  std::wstring base;
  member->baseTable->Set(L"東京 大学", L"university");
  EXPECT_TRUE(member->FindBaseForm(L"東京 大学", base));
  EXPECT_EQ(base, L"東京 大学");  // the blank-free form is only a prefix
  member->baseTable->Set(L"東京大学", L"univ");
  EXPECT_TRUE(member->FindBaseForm(L"東京 大学", base));
  EXPECT_EQ(base, L"東京大学");
  // Only the third form reaches this head, since it puts a blank before the stop.
  member->baseTable->Set(L"京都 。", L"Kyoto.");
  EXPECT_TRUE(member->FindBaseForm(L"京都。", base));
  EXPECT_EQ(base, L"京都 。");
  // The block list kept the blanks of 東京 大学 病院, and no form puts blanks between words, so the
  // joined spelling fails. The output is cleared and does not keep the last hit.
  EXPECT_FALSE(member->FindBaseForm(L"東京大学病院", base));
  EXPECT_EQ(base, L"");
  EXPECT_FALSE(member->FindBaseForm(L"古語", base));

  // In the project terms an empty value is a hit, unlike in the base table, where it marks a
  // prefix.
  member->projectTermTable->Set(L"光 学", L"");
  std::wstring entry;
  EXPECT_TRUE(member->LookupEntry(L"光 学", entry));
  EXPECT_EQ(entry, L"光 学^");
  EXPECT_FALSE(member->LookupEntry(L"古語", entry));
  EXPECT_EQ(entry, L"");
  EXPECT_FALSE(member->LookupEntry(L"未登録", entry));
  EXPECT_EQ(entry, L"未登録^");
  // A refused number leaves the output as it was, while FindBaseForm and LookupEntry overwrite
  // theirs on failure.
  std::wstring value = L"kept";
  EXPECT_FALSE(member->TryNumberEntry(L"12", value));
  EXPECT_EQ(value, L"kept");

  // Deleting a head that was never stored succeeds too, and leaves both the marker and the flag.
  EXPECT_TRUE(member->DeleteEntry(L"どこにもない", true));
  EXPECT_EQ(ValueOf(member->baseTable, L"どこにもない"), L"[deleted]");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"どこにもない"), L"d");
}

TEST_F(JapaneseTest, BaseListsAndPrefixes) {
  // Forward for "32" only; every other Japanese code reads the list as another language's.
  PackBnd(Prog(L"jpkx.bnd"), {L"語^n^日本語^x"});
  Reopen(L"31");
  EXPECT_EQ(ValueOf(member->baseTable, L"語"), L"n^NotThisLanguage^x");
  Reopen(L"32");
  EXPECT_EQ(ValueOf(member->baseTable, L"語"), L"n^日本語^x");
  // A text list wins over the block list; its plain heads lose their blanks, flagged ones keep them.
  WriteUtf16(Prog(L"jpkx.txt"), {L"東 京^x", L"n^大 学^y", L"単語"});
  Reopen(L"32");
  EXPECT_EQ(ValueOf(member->baseTable, L"語"), L"<absent>");
  EXPECT_EQ(ValueOf(member->baseTable, L"東京"), L"x");
  EXPECT_EQ(ValueOf(member->baseTable, L"大 学"), L"y");
  EXPECT_EQ(ValueOf(member->baseTable, L"大学"), L"");
  EXPECT_EQ(ValueOf(member->baseTable, L"単語"), L"");

  // Prefixes are made from the phrase without blanks, here up to abcd. A real entry keeps its
  // value, and a remembered miss is emptied so that a later match can grow past it. Only the exact
  // marker counts as a miss: the value on a merely contains it and survives.
  member->baseTable->Set(L"ab", L"entry");
  member->baseTable->Set(L"abc", L"[notfound]");
  member->baseTable->Set(L"a", L"x [notfound] y");
  member->AddPhrasePrefixes(L"ab cd");
  EXPECT_EQ(ValueOf(member->baseTable, L"a"), L"x [notfound] y");
  EXPECT_EQ(ValueOf(member->baseTable, L"ab"), L"entry");
  EXPECT_EQ(ValueOf(member->baseTable, L"abc"), L"");
  EXPECT_EQ(ValueOf(member->baseTable, L"abcd"), L"");
  member->baseTable->Set(L"字", L"character");
  member->AddPhrasePrefixes(L"字");
  EXPECT_EQ(ValueOf(member->baseTable, L"字"), L"character");
  std::size_t count = member->baseTable->Count();
  member->AddPhrasePrefixes(L"   ");
  EXPECT_EQ(member->baseTable->Count(), count);

  // Update prefixes go by whole words, in lower case and with their blanks, into the update table
  // and not the base table.
  member->AddUpdatePrefixes(L"Tokyo Tower Top");
  EXPECT_EQ(ValueOf(member->updateTable, L"tokyo"), L"");
  EXPECT_EQ(ValueOf(member->updateTable, L"tokyo tower"), L"");
  EXPECT_EQ(ValueOf(member->baseTable, L"tokyo"), L"<absent>");
}

TEST_F(JapaneseTest, UserEntriesOfOneCharacterRegisterNoPrefixes) {
  // The only prefix of 字 is 字 itself, so registering it could wipe the entry; 新語集 still registers
  // 新 and 新語.
  WriteUtf16(Kb(L"kb.usr"), {L"n^字^character", L"n^新語集^glossary"});
  Reopen();
  EXPECT_EQ(ValueOf(member->baseTable, L"字"), L"character");
  EXPECT_EQ(ValueOf(member->baseTable, L"新"), L"");
  EXPECT_EQ(ValueOf(member->baseTable, L"新語"), L"");
}

TEST_F(JapaneseTest, HolderOpensTheMemberAndCountsUnmatchedUnitsAsNotFound) {
  member.reset();
  for (const wchar_t* code : {L"3", L"31", L"32"}) {
    SCOPED_TRACE(platform::WideToUtf8(code));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(code)));
    EXPECT_NE(dynamic_cast<dict::DictJ*>(holder.member.get()), nullptr);
  }
  dict::CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"32")));
  // Through the holder an unmatched unit still makes an entry, with hasValue 0, so the two units
  // of 本を 読む give two entries.
  const std::vector<common::CDictEntry> entries =
      holder.TranslateSentence(holder.member->NormalizeText(L"本を読む")).entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].hasValue, 1);
  EXPECT_EQ(entries[0].translations, L"book");
  EXPECT_EQ(entries[1].hasValue, 0);
  EXPECT_EQ(entries[1].unit, L"読む");
  EXPECT_EQ(AnalyseThroughHolder(holder, L"東京の本"), (Strings{L"東京の=東京^Tokyo", L"本=本^book"}));
}

TEST_F(JapaneseTest, AnalysisLeavesTheKnowledgeBaseFilesAsTheyWere) {
  member.reset();
  Write(Kb(L"kb.usr"), Utf16LeFile({L"n^読む^read", L"d^古語", L"n^未知 語^unknown"}, "\r\n"));
  Write(Kb(L"kb.Kxu"), Utf16LeFile({L"語^word"}, "\r\n"));
  const std::string user = ReadBytes(Kb(L"kb.usr"));
  const std::string update = ReadBytes(Kb(L"kb.Kxu"));
  {
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"32")));
    // The second pass meets the misses that the first one remembered. The holder closes at the end
    // of this block, before the files are read, so anything written on closing would show in the
    // comparison.
    for (int i = 0; i < 2; ++i) AnalyseThroughHolder(holder, L"未知語を読む。古語と新語、また読む");
    EXPECT_EQ(ValueOf(holder.member->baseTable, L"読む"), L"read");
  }
  EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), user);
  EXPECT_EQ(ReadBytes(Kb(L"kb.Kxu")), update);
}

TEST_F(JapaneseTest, WordListImport) {
  const std::wstring list = Kb(L"words.txt");
  WriteUtf16(list, {L"東京 タワー^Tokyo Tower", L"Ａ．Ｂ^ab", L"d^本"});
  // In this mode each line is a head and a value, so d^本 stores a head named d. Further down, with
  // 1 as the second argument, the same line deletes 本 and is not counted.
  member->ImportWordList(list, 0, 0);
  EXPECT_EQ(ui.LastText(), L"标准词条导入成功，共导入词条：3");
  EXPECT_EQ(ValueOf(member->baseTable, L"東京タワー"), L"Tokyo Tower");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"東京タワー"), L"n");
  EXPECT_EQ(ValueOf(member->baseTable, L"東京タ"), L"");
  // The variant of a head with a full-width stop equals it: stored again, merged with itself.
  EXPECT_EQ(ValueOf(member->baseTable, L"Ａ．Ｂ"), L"ab^|^^|");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"Ａ．Ｂ"), L"m");
  EXPECT_EQ(ValueOf(member->baseTable, L"d"), L"本");

  WriteUtf16(list, {L"d^本", L"n^学 生^pupil"});
  member->ImportWordList(list, 1, 2);
  EXPECT_EQ(ui.LastText(), L"用户词条导入成功，共导入词条：1");
  EXPECT_EQ(ValueOf(member->baseTable, L"本"), L"[deleted]");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"本"), L"d");
  // The head loses its blank and meets the 学生 of the block list. Policy 2 puts the new translation
  // after the old one, and the flag m marks a changed head.
  EXPECT_EQ(ValueOf(member->baseTable, L"学生"), L"student|pupil^|^n^|");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"学生"), L"m");
}

}  // namespace
}  // namespace dict_test
