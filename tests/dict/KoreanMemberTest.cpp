// The Korean member: text preparation by target, the blank-free forms of its heads, the ending
// split and the tag test in the lookup forms, the sentence and phrase passes, deletion, the
// base lists, the holder, and the word-list import with its logs.
#include <memory>

#include "DictTestSupport.h"
#include "HolderAnalysis.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "dict/members/DictK.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

// The tags serve the slot test: 학교 is a two-character n, 산 a one-character n, 강 an S and 공원 an
// adv. 서울 시청 is the only head with a blank, for the tests of blank-free forms.
const Strings kKoreanBaseList = {
    L"서울 시청^City Hall^|^n^|", L"학교^school|academy^^n", L"공원^park^^adv",
    L"강^river^^S",               L"산^mountain^^n",         L"사과^apple^|^n^|",
};

class KoreanTest : public DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"krkx.bnd"), kKoreanBaseList);
    common::SetDirection(common::Direction::FromCode(L"42"));
    Reopen();
  }
  // Only Open receives the code. The global direction keeps its last value, so after Reopen with
  // 41 the lists are read for 41 while the global direction is still 42.
  void Reopen(const std::wstring& code = L"42") {
    member.reset();
    member = std::make_unique<dict::DictK>();
    ASSERT_TRUE(member->Open(IndexPath(), common::Direction::FromCode(code)));
  }
  struct Analysis {
    Strings units, sources, entries;
  };
  // The field order must follow Analysis, as all three lists have the same type.
  Analysis Translate(const std::wstring& sentence) {
    dict::SentenceUnits t = member->TranslateSentence(sentence);
    return {std::move(t.units), std::move(t.sourceUnits), std::move(t.entries)};
  }

  std::unique_ptr<dict::DictK> member;
};

// Under 41 full-width digits and № are turned into plain text (제 1 조 No3), while 42 keeps them and
// sets only № apart. Of three stops just the last is cut off. A closing round bracket is set apart
// and the opening one is not, but 【 and 】 both are.
TEST_F(KoreanTest, TextPreparationByTarget) {
  struct Case {
    const wchar_t* code;
    const wchar_t* text;
    const wchar_t* normalized;
  } cases[] = {
      {L"41", L"제１조 №3", L"제 1 조 No3"},
      {L"42", L"제１조 №3", L"제１조 № 3"},
      {L"42", L"서울, 부산.", L"서울 , 부산 ."},
      {L"42", L"10개", L"10 개"},
      {L"42", L"A4용지", L"A4 용지"},
      {L"42", L"(주)", L"(주 )"},
      {L"42", L"【참고】", L"【 참고 】"},
      {L"42", L"가ㆍ나", L"가 ㆍ 나"},
      {L"42", L"abc|", L"abc |"},
      {L"42", L"끝... 다음", L"끝.. . 다음"},
      {L"42", L"첫째\r\n둘째\t셋째", L"첫째 둘째 셋째"},
      {L"41", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text) + " " + platform::WideToUtf8(c.code));
    // The member is not reopened between rows: NormalizeText follows the global direction, not the
    // code given to Open.
    common::SetDirection(common::Direction::FromCode(c.code));
    EXPECT_EQ(member->NormalizeText(c.text), c.normalized);
  }
  EXPECT_EQ(member->SegmentText(L"서울 시청"), L"서울 시청");
}

// The form without blanks comes first. GetBaseForms gives a single form when there is no blank to
// drop, whereas PhraseForms adds the blank-free form once more at the end, even as a duplicate.
TEST_F(KoreanTest, HeadsAreFoundWithAndWithoutBlanks) {
  Strings forms;
  member->GetBaseForms(L"서울 시청", forms);
  EXPECT_EQ(forms, (Strings{L"서울시청", L"서울 시청"}));
  member->GetBaseForms(L"서울", forms);
  EXPECT_EQ(forms, Strings{L"서울"});
  member->PhraseForms(L"서울 시청", forms);
  EXPECT_EQ(forms, (Strings{L"서울시청", L"서울 시청", L"서울시청"}));
  member->PhraseForms(L"서울", forms);
  EXPECT_EQ(forms, (Strings{L"서울", L"서울"}));

  EXPECT_EQ(ValueOf(member->baseTable, L"서울시청"), L"City Hall^|^n^|");
  EXPECT_EQ(ValueOf(member->baseTable, L"서울"), L"");
  // With the blank-free twin gone, the look-up has to succeed through the head with its blank. The
  // entry and the key are still reported without blanks.
  member->baseTable->Remove(L"서울시청");
  const dict::CandidateLookup looked = member->LookupPhrase(L"서울 시청");
  EXPECT_TRUE(looked.found);
  EXPECT_EQ(looked.entry, L"서울시청^City Hall^|^n^|");
  EXPECT_EQ(looked.key, L"서울시청");
  EXPECT_EQ(looked.status, 1);
  const dict::WordLookup lookup = member->LookupWord(L"서울 시청");
  EXPECT_TRUE(lookup.matched);
  EXPECT_EQ(lookup.result, L"서울시청^City Hall^|^n^|");
}

// Here the entry keeps the blank of 서울 시청, unlike the entry from LookupPhrase or LookupWord.
TEST_F(KoreanTest, SentencePassKeepsTheBlanksOfMatchedHeads) {
  Analysis a = Translate(L"서울 시청 앞");
  EXPECT_EQ(a.units, (Strings{L"서울 시청", L"앞"}));
  EXPECT_EQ(a.entries, (Strings{L"서울 시청^City Hall^|^n^|", L"앞^^^^"}));
  a = Translate(L"학교에서 공부");
  EXPECT_EQ(a.sources, (Strings{L"학교에서", L"공부"}));
  EXPECT_EQ(a.units, (Strings{L"학교에서", L"공부"}));
  EXPECT_EQ(a.entries.front(), L"학교^school|academy^^n");
  a = Translate(L"모르는말을");
  // A miss loses its ending in the unit, but it is remembered under the full word 모르는말을.
  EXPECT_EQ(a.units, Strings{L"모르는말"});
  EXPECT_EQ(ValueOf(member->baseTable, L"모르는말을"), L"[notfound]");
}

// The ending is cut by its spelling alone, so 갑니다 gives 갑니 and 다. A word that cannot be split, the
// bare ending 다 included, comes back unchanged, with no marker.
TEST_F(KoreanTest, EndingSplitAndLookupForms) {
  struct Split {
    const wchar_t* word;
    const wchar_t* form;
  } splits[] = {{L"학교에서", L"학교|Endings|에서"}, {L"학교까지", L"학교|Endings|까지"},
                {L"갑니다", L"갑니|Endings|다"},     {L"다", L"다"},
                {L"사과나무", L"사과나무"},          {L"", L""}};
  for (const auto& s : splits) {
    SCOPED_TRACE(platform::WideToUtf8(s.word));
    EXPECT_EQ(member->SplitEnding(s.word), s.form);
  }
  EXPECT_TRUE(member->endingList.starts_with(L"|은|는|"));
  EXPECT_TRUE(member->endingList.ends_with(L"|도록|하도록|된|"));

  struct Case {
    const wchar_t* phrase;
    Strings forms;
  } cases[] = {
      {L"학교에서", {L"학교|Endings|에서", L"학교에서"}},
      // n with two characters and S with one make slots; adv and a one-character n do not.
      {L"학교 공원 강 산",
       {L"학교 공원 강 산", L"{\\replacable1/}공원{\\replacable2/}산", L"학교공원{\\replacable2/}산",
        L"{\\replacable1/}공원강산", L"학교공원강산"}},
      {L"제 3 조", {L"제 3 조", L"제{\\digit1/}조"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.phrase));
    Strings forms;
    member->BuildLookupForms(c.phrase, forms);
    EXPECT_EQ(forms, c.forms);
  }
  // Set to 7 so that the 1 written for S can be told from a value left alone.
  int indicator = 7;
  EXPECT_TRUE(dict::DictK::IsNominalTag(L"강", L"S", indicator));
  EXPECT_EQ(indicator, 1);
  EXPECT_FALSE(dict::DictK::IsNominalTag(L"공원", L"adv", indicator));
}

// Three kinds of deletion. A head flagged FromClouds vanishes from both tables; a lasting deletion
// (true) leaves [deleted] and the flag d; a temporary one (false) marks the value but leaves the
// flag n.
TEST_F(KoreanTest, DeletionByUserFlag) {
  WriteUtf16(Kb(L"kb.usr"), {L"n^사과^apple tree", L"n^배^pear"});
  Reopen();
  member->baseTable->Set(L"구름", L"cloud");
  member->userFlagTable->Set(L"구름", L"FromClouds");
  EXPECT_TRUE(member->DeleteEntry(L"구름", true));
  EXPECT_EQ(ValueOf(member->baseTable, L"구름"), L"<absent>");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"구름"), L"<absent>");
  EXPECT_TRUE(member->DeleteEntry(L"사과", true));
  EXPECT_EQ(ValueOf(member->baseTable, L"사과"), L"[deleted]");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"사과"), L"d");
  EXPECT_TRUE(member->DeleteEntry(L"배", false));
  EXPECT_EQ(ValueOf(member->baseTable, L"배"), L"[deleted]");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"배"), L"n");
  // A temporary deletion hides the entry until the next opening only.
  Reopen();
  EXPECT_EQ(ValueOf(member->baseTable, L"배"), L"pear");
  EXPECT_EQ(ValueOf(member->baseTable, L"사과"), L"[deleted]");
  // The lasting deletion replaced the n line of 사과 with a d line, 배 kept its line, and 구름 left
  // none.
  EXPECT_EQ(ReadUtf16LeLines(Kb(L"kb.usr")), (Strings{L"d^사과", L"n^배^pear"}));
}

TEST_F(KoreanTest, BaseListsStoreBlankFreeTwins) {
  // The first line has the head 학교 가다 and the value n^x^y, because only a leading flag is taken
  // off. For 41 the twin without blanks is a mere prefix with an empty value; for 42 it gets the
  // value itself. A d line marks the twin as deleted under 41 as well.
  WriteUtf16(Prog(L"krkx.txt"), {L"학교 가다^n^x^y", L"d^큰 집", L"n^작은 집^small house", L"한글"});
  Reopen(L"41");
  EXPECT_EQ(ValueOf(member->baseTable, L"학교 가다"), L"n^NotThisLanguage^y");
  EXPECT_EQ(ValueOf(member->baseTable, L"학교가다"), L"");
  EXPECT_EQ(ValueOf(member->baseTable, L"큰집"), L"[deleted]");
  EXPECT_EQ(ValueOf(member->baseTable, L"작은집"), L"");
  EXPECT_EQ(ValueOf(member->baseTable, L"서울 시청"), L"<absent>");  // the text list wins
  Reopen(L"42");
  EXPECT_EQ(ValueOf(member->baseTable, L"학교 가다"), L"n^x^y");
  EXPECT_EQ(ValueOf(member->baseTable, L"학교가다"), L"n^x^y");
  EXPECT_EQ(ValueOf(member->baseTable, L"작은집"), L"small house");
  EXPECT_EQ(ValueOf(member->baseTable, L"한글"), L"");
  EXPECT_EQ(ValueOf(member->baseTable, L"학교가"), L"");

  // The user file: the twin gets the value but no flag; a deletion marks the head only.
  WriteUtf16(Kb(L"kb.usr"), {L"n^서울 역^Seoul Station", L"d^학교 가다"});
  Reopen(L"42");
  EXPECT_EQ(ValueOf(member->baseTable, L"서울역"), L"Seoul Station");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"서울역"), L"<absent>");
  EXPECT_EQ(ValueOf(member->baseTable, L"학교 가다"), L"[deleted]");
  EXPECT_EQ(ValueOf(member->baseTable, L"학교가다"), L"n^x^y");

  const std::wstring alt = Kb(L"alt.txt");
  WriteUtf16(alt, {L"푸른 하늘^blue sky", L"n^큰 강^big river", L"d^작은 집"});
  // This loader adds to the tables that are already open. It stores the blank-free head alone, so
  // 푸른 하늘 is absent, and its d line overwrites the value 작은집 had.
  EXPECT_TRUE(member->LoadBaseTextAlt(alt, true));
  EXPECT_EQ(ValueOf(member->baseTable, L"푸른하늘"), L"blue sky");
  EXPECT_EQ(ValueOf(member->baseTable, L"푸른 하늘"), L"<absent>");
  EXPECT_EQ(ValueOf(member->baseTable, L"큰강"), L"big river");
  EXPECT_EQ(ValueOf(member->baseTable, L"작은집"), L"[deleted]");
  EXPECT_FALSE(member->LoadBaseTextAlt(Kb(L"missing.txt"), true));
}

TEST_F(KoreanTest, HolderOpensTheMemberAndAnalysisLeavesTheFiles) {
  member.reset();
  Write(Kb(L"kb.usr"), Utf16LeFile({L"n^공원 입구^park gate", L"d^산"}, "\r\n"));
  Write(Kb(L"kb.Kxu"), Utf16LeFile({L"서울^Seoul"}, "\r\n"));
  const std::string user = ReadBytes(Kb(L"kb.usr"));
  const std::string update = ReadBytes(Kb(L"kb.Kxu"));
  for (const wchar_t* code : {L"4", L"41", L"42"}) {
    SCOPED_TRACE(platform::WideToUtf8(code));
    // Set for each round because text preparation depends on it; the last round leaves 42 in force
    // for the check after the loop.
    common::SetDirection(common::Direction::FromCode(code));
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(code)));
    ASSERT_NE(dynamic_cast<dict::DictK*>(holder.member.get()), nullptr);
    // Run twice so that the second pass works with the remembered misses. Each holder closes at
    // the end of its round, before the bytes are compared.
    for (int i = 0; i < 2; ++i) AnalyseThroughHolder(holder, L"공원입구에서 산을 봅니다. 모르는 말");
  }
  EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), user);
  EXPECT_EQ(ReadBytes(Kb(L"kb.Kxu")), update);
  dict::CDict holder;
  ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"42")));
  EXPECT_EQ(AnalyseThroughHolder(holder, L"서울 시청 앞"), (Strings{L"서울 시청=서울 시청^City Hall", L"앞=앞^"}));
}

TEST_F(KoreanTest, WordListImport) {
  const std::wstring list = Kb(L"words.txt");
  // All five lines are counted as imported, even the one without a head and the one without a
  // value, though 배 is not stored.
  WriteUtf16(list, {L"부산 역^Busan Station", L"사과^x", L"가 · 나^dot", L"^x", L"배^"});
  member->ImportWordList(list, 0, 7);
  EXPECT_EQ(ui.LastText(), L"标准词条导入成功，共导入词条：5");
  EXPECT_EQ(ValueOf(member->baseTable, L"부산 역"), L"Busan Station");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"부산 역"), L"n");
  // The twin gets the value but no flag; only the head as written is flagged.
  EXPECT_EQ(ValueOf(member->baseTable, L"부산역"), L"Busan Station");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"부산역"), L"<absent>");
  EXPECT_EQ(ValueOf(member->baseTable, L"부산"), L"");
  // Any policy outside 0 to 2 replaces, and a head that was there is flagged as changed.
  EXPECT_EQ(ValueOf(member->baseTable, L"사과"), L"x");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"사과"), L"m");
  // The middle dot is part of the head: the twin drops the blanks around it and keeps the dot.
  EXPECT_EQ(ValueOf(member->baseTable, L"가 · 나"), L"dot");
  EXPECT_EQ(ValueOf(member->baseTable, L"가·나"), L"dot");
  EXPECT_EQ(ValueOf(member->baseTable, L"가 나"), L"<absent>");
  EXPECT_EQ(ValueOf(member->baseTable, L"배"), L"<absent>");

  // The bar in the head part separates two heads, each stored under its own key. Policy 0 puts the
  // new translation before the old, so 사과 becomes y|x.
  WriteUtf16(list, {L"사과|배^y"});
  member->ImportWordList(list, 0, 0);
  EXPECT_EQ(ValueOf(member->baseTable, L"사과"), L"y|x^|^^|");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"사과"), L"m");
  EXPECT_EQ(ValueOf(member->baseTable, L"배"), L"y|x^|^^|");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"배"), L"n");
  WriteUtf16(list, {L"학교^z"});
  // Policy 2 puts the new translation last. The merge keeps the tag n and rewrites the short
  // ending ^^n as ^|^n^|.
  member->ImportWordList(list, 0, 2);
  EXPECT_EQ(ValueOf(member->baseTable, L"학교"), L"school|academy|z^|^n^|");

  // A remembered miss is no value to merge with.
  Translate(L"없는말");
  WriteUtf16(list, {L"없는말^none"});
  member->ImportWordList(list, 0, 0);
  EXPECT_EQ(ValueOf(member->baseTable, L"없는말"), L"none");
  // The flag is n and not m: a head known only as a miss counts as new.
  EXPECT_EQ(ValueOf(member->userFlagTable, L"없는말"), L"n");

  const std::wstring edits = Kb(L"edits.usr");
  member->userFlagTable->Set(L"구름", L"FromClouds");
  WriteUtf16(edits, {L"d^구름", L"d^사과", L"n^큰 배^ship"});
  // In a user list d lines delete and are not counted, so the total is 1. The FromClouds flag is
  // dropped, while 사과 gets the flag d.
  member->ImportWordList(edits, 1, 1);
  EXPECT_EQ(ui.LastText(), L"用户词条导入成功，共导入词条：1");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"구름"), L"<absent>");
  EXPECT_EQ(ValueOf(member->userFlagTable, L"사과"), L"d");
  EXPECT_EQ(ValueOf(member->baseTable, L"큰배"), L"ship");
}

TEST_F(KoreanTest, RejectLogsKeepHangul) {
  // The translation has 300 characters, over the limit of 260 seen at the end of this test.
  const std::wstring longLine = L"긴 줄^" + std::wstring(300, L'가');
  const std::wstring list = Kb(L"목록.txt");
  WriteUtf16(list, {longLine, L"구분자 없는 줄"});
  member->ImportWordList(list, 0, 1);
  // The logs are named after the list with a suffix. Decoding them the way a word list is decoded
  // shows that the Hangul survived.
  EXPECT_EQ(dict::DecodeTextList(ReadBytes(Kb(L"목록.txt_long.txt"))), Strings{longLine});
  EXPECT_EQ(dict::DecodeTextList(ReadBytes(Kb(L"목록.txt_One.txt"))), Strings{L"구분자 없는 줄"});
  EXPECT_EQ(ReadBytes(Kb(L"목록.txt_err.txt")), "");
  // An overlong line is logged whole and still imported, its translation cut to 260 characters and
  // closed with two carets.
  EXPECT_EQ(ValueOf(member->baseTable, L"긴 줄"), std::wstring(260, L'가') + L"^^");
}

}  // namespace
}  // namespace dict_test
