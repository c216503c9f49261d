// Patent claim sentences of every member, analysed as an open knowledge base analyses them: a
// knowledge base with the files the creation command writes, the member's base list in the
// program folder, claim templates in the update file, opened through the holder by its
// direction code, each sentence normalised by the member and translated through the holder.
#include "DictTestSupport.h"
#include "HolderAnalysis.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "platform/Profile.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

// Everything that tells one member's set-up from another's. The code selects the member, and the
// lists become the files that OpenMember writes before it opens the holder.
struct MemberData {
  const wchar_t* code;
  // With nullptr, OpenMember writes the entries to kb.Usr instead of packing a .bnd file.
  const wchar_t* baseList;  // file stem in the program folder; nullptr for none
  Strings entries;          // base list, or user entries where the member reads no list
  Strings templates;        // update file
};

// Tests call OpenMember first and ExpectAnalyses after it, both working on the one holder.
// OpenMember closes what was open and writes the kb files anew, so a single test can walk through
// several languages.
class PatentSentencesTest : public DictTest {
 protected:
  // The files of a new knowledge base as the creation command writes them.
  void CreateKnowledgeBase(const std::wstring& code) {
    // FF FE is the UTF-16LE byte order mark: the index file exists as empty Unicode text before
    // the profile keys are written into it.
    Write(IndexPath(), "\xFF\xFE");
    platform::WriteProfileString(L"KX-Lib", L"Version", L"V6.0", IndexPath());
    platform::WriteProfileString(L"KX-Lib", L"Direction", code, IndexPath());
    platform::WriteProfileString(L"KX-Lib", L"LibName", L"kb", IndexPath());
    // These text files hold the mark and no lines, whereas the two in the next loop are zero bytes
    // long.
    for (const wchar_t* ext : {L".Kxd", L".Usr", L".Kxu", L".pws"}) Write(Kb(L"kb") + ext, "\xFF\xFE");
    for (const wchar_t* ext : {L".Bnd", L".pec"}) Write(Kb(L"kb") + ext, "");
    // The program-wide lists are left empty, so no irregular form, such as the went^go of the
    // English fixture, can influence a result.
    for (const wchar_t* name : {L"KXtrans.APS", L"KX-ChnAOI.sao", L"KX-EngAOI.sao"})
      WriteUtf16(Prog(name), {});
  }

  // Opens the member of data.code over a new knowledge base holding its lists.
  void OpenMember(const MemberData& data) {
    // Closing comes first because a closing member may save its user entries, and those must not
    // land on top of the files written below.
    holder.Close();
    // This must precede the list writes further down, since it resets kb.Usr and kb.Kxu to empty.
    CreateKnowledgeBase(data.code);
    if (data.baseList) {
      PackBnd(Prog(std::wstring(data.baseList) + L".bnd"), data.entries);
    } else {
      Strings user;
      // A user line starts with a flag field, so "cihaz^装置^|^n^|" is written as
      // "n^cihaz^装置^|^n^|".
      for (const std::wstring& entry : data.entries) user.push_back(L"n^" + entry);
      WriteUtf16(Kb(L"kb.Usr"), user);
    }
    WriteUtf16(Kb(L"kb.Kxu"), data.templates);
    // SetDirection is a free function whose setting is not tied to this holder. It gets the same
    // code as Open so that the two cannot disagree.
    common::SetDirection(common::Direction::FromCode(data.code));
    // ASSERT_TRUE returns from the enclosing function on failure, which is why this helper has to
    // return void.
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(data.code)));
  }

  // Each sentence analysed twice: the second analysis meets the misses the first remembered.
  void ExpectAnalyses(const std::vector<std::pair<std::wstring, Strings>>& cases) {
    for (const auto& [sentence, units] : cases) {
      SCOPED_TRACE(platform::WideToUtf8(sentence));
      // A unit reads as source text, "=", the form it was found under, "^" and the translation:
      // "DIE=die^该" is DIE found under die. A word without an entry has nothing after "^", as in
      // "DER=DER^".
      EXPECT_EQ(AnalyseThroughHolder(holder, sentence), units);
      EXPECT_EQ(AnalyseThroughHolder(holder, sentence), units) << "analysed again";
    }
  }

  dict::CDict holder;
};

// ---- spaced members: the claim template after the phrase pass remembered its misses

TEST_F(PatentSentencesTest, FrenchClaimTemplate) {
  // The slots change places in the translation: "Dispositif" fills replacable1 and is itself
  // translated to 装置, while 1 fills digit1 and comes first in the Chinese text. In the second
  // sentence the comma ends the template's unit and becomes a unit of its own, leaving
  // "comprenant" to be looked up alone.
  OpenMember({L"62", L"frkx",
              {L"dispositif^装置^|^n^|", L"vanne^阀^|^n^|", L"selon^根据^|^prep^|", L"la^该^|^art^|",
               L"revendication^权利要求^|^n^|", L"comprenant^包括^|^v^|"},
              {L"{\\replacable1/} selon la revendication {\\digit1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}"}});
  ExpectAnalyses({
      {L"Dispositif selon la revendication 1",
       {L"Dispositif selon la revendication 1=Dispositif selon la revendication 1^根据权利要求1所述的装置"}},
      {L"Vanne selon la revendication 12, comprenant",
       {L"Vanne selon la revendication 12=Vanne selon la revendication 12^根据权利要求12所述的阀",
        L",=,^", L"comprenant=comprenant^包括"}},
  });
}

// Each row carries its own lists and template. Codes A1 and 52 come twice, first with the fixed
// words as single entries, then with some of them joined in a phrase entry such as "de acordo
// com". The template has to win over that phrase too.
TEST_F(PatentSentencesTest, ClaimTemplatesOfTheOtherSpacedMembers) {
  struct Case {
    MemberData data;
    std::wstring sentence;
    Strings units;
  };
  const Case cases[] = {
      {{L"81", L"itakx",
        {L"dispositivo^device^|^n^|", L"secondo^according to^|^prep^|", L"la^the^|^art^|",
         L"rivendicazione^claim^|^n^|"},
        {L"{\\replacable1/} secondo la rivendicazione {\\digit1/}^{\\replacable1/} according to claim {\\digit1/}"}},
       L"Dispositivo secondo la rivendicazione 2",
       {L"Dispositivo secondo la rivendicazione 2=Dispositivo secondo la rivendicazione 2^device according to claim 2"}},
      {{L"71", L"spakx",
        {L"dispositivo^device^|^n^|", L"según^according to^|^prep^|", L"la^the^|^art^|",
         L"reivindicación^claim^|^n^|"},
        {L"{\\replacable1/} según la reivindicación {\\digit1/}^{\\replacable1/} according to claim {\\digit1/}"}},
       L"Dispositivo según la reivindicación 3",
       {L"Dispositivo según la reivindicación 3=Dispositivo según la reivindicación 3^device according to claim 3"}},
      {{L"91", L"ruskx",
        {L"устройство^device^|^n^|", L"по^by^|^prep^|", L"пункту^item^|^n^|"},
        {L"{\\replacable1/} по пункту {\\digit1/}^{\\replacable1/} according to claim {\\digit1/}"}},
       L"Устройство по пункту 4",
       {L"Устройство по пункту 4=Устройство по пункту 4^device according to claim 4"}},
      {{L"52", L"gekx",
        {L"Vorrichtung^装置^|^n^|", L"nach^根据^|^prep^|", L"Anspruch^权利要求^|^n^|"},
        {L"{\\replacable1/} nach Anspruch {\\digit1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}"}},
       L"Vorrichtung nach Anspruch 5",
       {L"Vorrichtung nach Anspruch 5=Vorrichtung nach Anspruch 5^根据权利要求5所述的装置"}},
      {{L"A1", L"porkx",
        {L"dispositivo^device^|^n^|", L"segundo^according to^|^prep^|", L"a^the^|^art^|",
         L"reivindicação^claim^|^n^|"},
        {L"{\\replacable1/} segundo a reivindicação {\\digit1/}^{\\replacable1/} according to claim {\\digit1/}"}},
       L"Dispositivo segundo a reivindicação 6",
       {L"Dispositivo segundo a reivindicação 6=Dispositivo segundo a reivindicação 6^device according to claim 6"}},
      // The words after the slot are one phrase of the dictionary.
      {{L"A1", L"porkx",
        {L"dispositivo^device^|^n^|", L"de acordo com^according to^|^prep^|", L"a^the^|^art^|",
         L"reivindicação^claim^|^n^|"},
        {L"{\\replacable1/} de acordo com a reivindicação {\\digit1/}^{\\replacable1/} according to claim {\\digit1/}"}},
       L"Dispositivo de acordo com a reivindicação 7",
       {L"Dispositivo de acordo com a reivindicação 7=Dispositivo de acordo com a reivindicação 7^device according to claim 7"}},
      {{L"52", L"gekx",
        {L"Vorrichtung^装置^|^n^|", L"gemäß einem der^根据之一^|^prep^|", L"Ansprüche^权利要求^|^n^|"},
        {L"{\\replacable1/} gemäß einem der Ansprüche {\\digit1/}^根据权利要求{\\digit1/}之一所述的{\\replacable1/}"}},
       L"Vorrichtung gemäß einem der Ansprüche 1",
       {L"Vorrichtung gemäß einem der Ansprüche 1=Vorrichtung gemäß einem der Ansprüche 1^根据权利要求1之一所述的装置"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.data.code));
    // Reopening for every row replaces the previous member together with the misses it remembered.
    OpenMember(c.data);
    ExpectAnalyses({{c.sentence, c.units}});
  }
}

// ---- Chinese: the template with some slots given back their words

TEST_F(PatentSentencesTest, ChineseClaimTemplateWithEveryWordInTheDictionary) {
  // The second template has the fixed word 包括, which neither sentence contains, so it must stay
  // unused. In the expected units the left side shows the word division with blanks, and the form
  // after "=" is the same text without them.
  OpenMember({L"21", L"chnkx",
              {L"权利要求^claim^|^n^|", L"所述^said^|^n^|", L"装置^device^|^n^|", L"根据^according to^|^p^|",
               L"包括^comprising^|^v^|"},
              {L"根据权利要求{\\digit1/}所述的{\\replacable1/}^the {\\replacable1/} according to claim {\\digit1/}",
               L"{\\replacable1/}包括{\\replacable2/}^{\\replacable1/} comprising {\\replacable2/}"}});
  ExpectAnalyses({
      {L"根据权利要求1所述的装置",
       {L"根据 权利要求 1 所述 的 装置=根据权利要求1所述的装置^the device according to claim 1"}},
      {L"根据权利要求12所述的装置，",
       {L"根据 权利要求 12 所述 的 装置=根据权利要求12所述的装置^the device according to claim 12", L"，=，^"}},
  });
}

// A template can arrive while the member is open and has already remembered misses for the very
// sentence it fits. Those misses must not hide it.
TEST_F(PatentSentencesTest, TemplateStoredAfterASentenceLeftItsMisses) {
  const std::wstring head = L"根据权利要求{\\digit1/}所述的{\\replacable1/}";
  OpenMember({L"21", L"chnkx", {L"权利要求^claim^|^n^|", L"所述^said^|^n^|", L"装置^device^|^n^|"}, {}});
  // The result is dropped on purpose; the call is made for the misses it leaves behind.
  AnalyseThroughHolder(holder, L"根据权利要求3所述的装置");
  holder.member->updateTable->Set(head, L"the {\\replacable1/} according to claim {\\digit1/}");
  // The member was opened with an empty update file, so the new head is handed over here as well
  // as stored in the table. Both calls need the identical head.
  holder.member->AddUpdatePrefixes(head);
  // 根据 has no entry in this test, so it appears as two single characters on the left. The template
  // still matches, because the form looked up has no blanks.
  ExpectAnalyses({{L"根据权利要求3所述的装置",
                   {L"根 据 权利要求 3 所述 的 装置=根据权利要求3所述的装置^the device according to claim 3"}}});
}

// ---- Japanese and Korean: claim templates through the lookup forms

TEST_F(PatentSentencesTest, JapaneseAndKoreanClaimTemplates) {
  // Here the claim template sits in the base list beside the words, and the update file stays
  // empty. The word 記載 is listed without its particle, yet 記載の comes out as one piece in the unit.
  OpenMember({L"32", L"jpkx",
              {L"請求項^权利要求^|^n^|", L"記載^记载^|^n^|", L"装置^装置^|^n^|",
               L"請求項{\\digit1/}に記載の{\\replacable1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}"},
              {}});
  ExpectAnalyses({{L"請求項2に記載の装置。",
                   {L"請求項 2 に 記載の 装置=請求項2に記載の装置^根据权利要求2所述的装置", L"。=。^"}}});
  // One Korean template has only a number slot and the other adds a replaceable one. Both write
  // the particle directly after the digit slot, while the units show it set apart, as in "3 에".
  // Unlike the Japanese form, the Korean one keeps its blanks after "=".
  OpenMember({L"42", L"krkx",
              {L"청구항^权利要求^|^n^|", L"장치^装置^|^n^|", L"따른^根据^|^v^|",
               L"청구항 {\\digit1/}에 있어서^根据权利要求{\\digit1/}",
               L"청구항 {\\digit1/}에 따른 {\\replacable1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}"},
              {}});
  ExpectAnalyses({
      {L"청구항 1에 있어서, 장치.",
       {L"청구항 1 에 있어서=청구항 1 에 있어서^根据权利要求1", L",=,^", L"장치=장치^装置", L".=.^"}},
      {L"청구항 3에 따른 장치.",
       {L"청구항 3 에 따른 장치=청구항 3 에 따른 장치^根据权利要求3所述的装置", L".=.^"}},
  });
}

// ---- letter case and punctuation of single languages

TEST_F(PatentSentencesTest, TurkishPairsTheDottedAndDotlessI) {
  OpenMember({L"U2", nullptr,
              {L"ışık^光^|^n^|", L"ışık kaynağı^光源^|^n^|", L"dış yüzey^外表面^|^n^|", L"diş^齿^|^n^|",
               L"İzmir^伊兹密尔^|^n^|", L"istem^权利要求^|^n^|", L"cihaz^装置^|^n^|"},
              {L"istem {\\digit1/} ' e göre {\\replacable1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}"}});
  ExpectAnalyses({
      // A last word is written as it was found.
      {L"Işık", {L"ışık=ışık^光"}},
      {L"Işık verir", {L"Işık=ışık^光", L"verir=verir^"}},
      {L"IŞIK KAYNAĞI ve DIŞ YÜZEY",
       {L"ışık kaynağı=ışık kaynağı^光源", L"ve=ve^", L"dış yüzey=dış yüzey^外表面"}},
      {L"DİŞ", {L"diş=diş^齿"}},
      {L"İZMİR", {L"İzmir=İzmir^伊兹密尔"}},
      {L"İstem 3'e göre cihaz", {L"İstem 3 ' e göre cihaz=İstem 3 ' e göre cihaz^根据权利要求3所述的装置"}},
  });
  // A term of the term file, written in capitals in the sentence.
  WriteUtf16(Kb(L"terms.ter"), {L"Isıtma Elemanı^加热元件"});
  ASSERT_TRUE(holder.LoadTermFile(Kb(L"terms.ter")));
  ExpectAnalyses({{L"ISITMA ELEMANI yanar", {L"Isıtma Elemanı=Isıtma Elemanı^加热元件", L"yanar=yanar^"}}});
}

// An inverted mark left on its word would make "¿Cuál" the text to look up, which has no entry.
// Set apart, the mark is a unit with an empty translation and "Cuál" is found under "cuál".
TEST_F(PatentSentencesTest, SpanishInvertedMarksStandApart) {
  OpenMember({L"71", L"spakx",
              {L"cuál^which^|^pron^|", L"la^the^|^art^|", L"válvula^valve^|^n^|", L"abre^opens^|^v^|",
               L"es^is^|^v^|"},
              {}});
  ExpectAnalyses({
      {L"¿Cuál es la válvula?",
       {L"¿=¿^", L"Cuál=cuál^which", L"es=es^is", L"la=la^the", L"válvula=válvula^valve", L"?=?^"}},
      {L"¡La válvula abre!",
       {L"¡=¡^", L"La=la^the", L"válvula=válvula^valve", L"abre=abre^opens", L"!=!^"}},
  });
}

// Capitals write ß as SS, so "STRASSE" has to be tried as "Straße" before its ending is cut;
// cutting first would reach "strass", a different word that is listed here for that purpose.
// "MASSE" has no ß entry and falls back to "Masse".
TEST_F(PatentSentencesTest, GermanCapitalsTrySharpSBeforeEndings) {
  OpenMember({L"52", L"gekx",
              {L"Größe^大小^|^n^|", L"Straße^街道^|^n^|", L"strass^水钻^|^n^|", L"die^该^|^art^|",
               L"Masse^质量^|^n^|"},
              {}});
  // The closing DER keeps the tested word from standing last, since a last word is written in the
  // form it was found under and its capitals would not show on the left.
  ExpectAnalyses({
      {L"DIE GRÖSSE DER", {L"DIE=die^该", L"GRÖSSE=Größe^大小", L"DER=DER^"}},
      {L"STRASSE DER", {L"STRASSE=Straße^街道", L"DER=DER^"}},
      {L"MASSE DER", {L"MASSE=Masse^质量", L"DER=DER^"}},
      {L"Strass DER", {L"Strass=strass^水钻", L"DER=DER^"}},
  });
}

// The claim sentences must give the same units when no packed base list exists. For Japanese and
// Korean the template itself becomes a user entry, while for French only the words move and the
// template stays in the update file.
TEST_F(PatentSentencesTest, ClaimTemplatesAsUserEntries) {
  OpenMember({L"32", nullptr,
              {L"請求項^权利要求^|^n^|", L"記載^记载^|^n^|", L"装置^装置^|^n^|",
               L"請求項{\\digit1/}に記載の{\\replacable1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}"},
              {}});
  ExpectAnalyses({{L"請求項2に記載の装置。",
                   {L"請求項 2 に 記載の 装置=請求項2に記載の装置^根据权利要求2所述的装置", L"。=。^"}}});
  OpenMember({L"42", nullptr,
              {L"청구항^权利要求^|^n^|", L"장치^装置^|^n^|", L"따른^根据^|^v^|",
               L"청구항 {\\digit1/}에 따른 {\\replacable1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}"},
              {}});
  ExpectAnalyses({{L"청구항 3에 따른 장치.",
                   {L"청구항 3 에 따른 장치=청구항 3 에 따른 장치^根据权利要求3所述的装置", L".=.^"}}});
  OpenMember({L"62", nullptr,
              {L"dispositif^装置^|^n^|", L"selon^根据^|^prep^|", L"la^该^|^art^|",
               L"revendication^权利要求^|^n^|"},
              {L"{\\replacable1/} selon la revendication {\\digit1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}"}});
  ExpectAnalyses({{L"Dispositif selon la revendication 1",
                   {L"Dispositif selon la revendication 1=Dispositif selon la revendication 1^根据权利要求1所述的装置"}}});
}

}  // namespace
}  // namespace dict_test
