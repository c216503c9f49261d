// The spaced sentence engine: the two passes over traced sentences, remembered misses and
// re-analysis, determinism, and the word look-ups with English base forms.
#include "SpacedEngineFixture.h"
#include "dict/CDict.h"
#include "dict/DictGlobals.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

// units and entries run side by side, so entries[i] belongs to units[i]. An entry is a head, a
// caret and the value; a word without a value keeps the bare caret, as in "ten^".
struct SentenceCase {
  const char* name;
  const wchar_t* sentence;
  bool normalize;
  Strings units;
  // The head need not equal its unit: "Said" comes back as "said^所述", and a number template met in
  // the phrase pass shows its captures, as in "within {\\digit1|=|5/} days".
  Strings entries;
};

// One row traced: in "They set up to ten" the head "set up" is tagged Phr and overlaps "up to", so
// it shrinks to "set" and "up to" is matched whole. Before a comma nothing overlaps it, and "set
// up" stays.
TEST_F(EngineTest, TranslatesTracedSentences) {
  const SentenceCase cases[] = {
      {"claim template with a replaceable word given back", L"The device according to claim 5.",
       true,
       {L"The", L"device according to claim 5", L"."},
       {L"the^该^|^art^|", L"device according to claim 5^根据权利要求5所述的装置^|^Phr^|", L".^"}},
      {"two-word phrase gives way to the next phrase", L"They set up to ten", true,
       {L"They", L"set", L"up to", L"ten"},
       {L"They^", L"set^", L"up to^多达^|^Phr^|", L"ten^"}},
      {"two-word phrase before punctuation stays whole", L"set up ,", true,
       {L"set up", L","},
       {L"set up^建立^|^Phr^|", L",^"}},
      {"number template found in the phrase pass", L"within 5 days", true,
       {L"within 5 days"},
       {L"within {\\digit1|=|5/} days^在5天内^|^Phr^|"}},
      {"phrase running into the end", L"x New York City", true,
       {L"x", L"New York", L"City"},
       {L"x^", L"New York^纽约^|^n^|", L"City^"}},
      {"two-word head at the end found again by the second pass", L"claim according to", true,
       {L"claim", L"according to"},
       {L"claim^权利要求^|^n^|", L"according to^根据^|^Phr^|"}},
      {"one known word, reported under its key", L"Company", true,
       {L"company"},
       {L"company^公司^|^n^|"}},
      {"word without entry takes the value of the word without its comma", L"device, power,",
       false,
       {L"device,", L"power,"},
       {L"device,^装置|设备^|^n^|", L"power,^"}},
      {"every comma removed for the fallback", L"a,b,c x", false,
       {L"a,b,c", L"x"},
       {L"a,b,c^甲乙丙^|^n^|", L"x^"}},
      {"no fallback for a hyphenated word", L"a-b, x", false,
       {L"a-b,", L"x"},
       {L"a-b,^", L"x^"}},
      {"the end marker inside the sentence ends it", L"device [EOS] claim", false,
       {L"device"},
       {L"device^装置|设备^|^n^|"}},
      {"runs of blanks count as one", L"  device   claim ", false,
       {L"device", L"claim"},
       {L"device^装置|设备^|^n^|", L"claim^权利要求^|^n^|"}},
      {"empty sentence", L"", false, {}, {}},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Misses are written into the base table as markers, so without reopening a row would start
    // with the markers of the rows before it and could depend on their order.
    Reopen();
    Analysis a = Translate(c.sentence, c.normalize);
    EXPECT_EQ(a.units, c.units);
    EXPECT_EQ(a.secondUnits, c.units);
    EXPECT_EQ(a.entries, c.entries);
  }
}

// A capital letter the dictionary lists as a label stays a label inside a sentence ("table A"),
// and is the article where it opens a sentence that goes on ("A device ...").
TEST_F(EngineTest, ACapitalLetterIsALabelExceptAsTheArticleOpeningASentence) {
  // Heads are case sensitive: the label "A" and the article "a" are two keys, and the head in the
  // expected entry shows which one was taken.
  member->baseTable->Set(L"A", L"A^|^n^|");
  member->baseTable->Set(L"a", L"一种|一个^|^art^|");
  member->baseTable->Set(L"table", L"表^|^n^|");
  // Position decides. "A" alone has nothing after it and stays a label, while "A device" takes the
  // article. The "1 ." of a claim does not count as words before it, so "1 . A device" takes the
  // article too.
  const SentenceCase cases[] = {
      {"label after a noun", L"table A", false, {L"table", L"A"}, {L"table^表^|^n^|", L"A^A^|^n^|"}},
      {"article opening a sentence", L"A device", false,
       {L"A", L"device"}, {L"a^一种|一个^|^art^|", L"device^装置|设备^|^n^|"}},
      {"label alone", L"A", false, {L"A"}, {L"A^A^|^n^|"}},
      {"article after the claim's number", L"1 . A device", false,
       {L"1", L".", L"A", L"device"},
       {L"1^", L".^", L"a^一种|一个^|^art^|", L"device^装置|设备^|^n^|"}},
      {"label inside a sentence", L"A device table A", false,
       {L"A", L"device", L"table", L"A"},
       {L"a^一种|一个^|^art^|", L"device^装置|设备^|^n^|", L"table^表^|^n^|", L"A^A^|^n^|"}},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Analysis a = Translate(c.sentence, c.normalize);
    EXPECT_EQ(a.units, c.units);
    EXPECT_EQ(a.entries, c.entries);
  }
}

// A noun follows an article: a verb with its particle there gives way to its first word ("the
// mesh / with a filter"), where anything else, a noun's phrase or a verb's without the article,
// stays whole.
TEST_F(EngineTest, AVerbWithItsParticleGivesWayAfterAnArticle) {
  // The tag field steers the rows: "mesh with" is tagged v and splits after an article, while
  // "power supply" is tagged n and stays whole behind the same "the".
  member->baseTable->Set(L"mesh", L"网^|^n^|");
  member->baseTable->Set(L"mesh with", L"与…啮合^|^v^|");
  member->baseTable->Set(L"gear", L"齿轮^|^n^|");
  member->baseTable->Set(L"power supply", L"电源^|^n^|");
  member->baseTable->Set(L"said", L"所述^|^art^|");
  const SentenceCase cases[] = {
      {"after the", L"the mesh with", false, {L"the", L"mesh", L"with"},
       {L"the^该^|^art^|", L"mesh^网^|^n^|", L"with^"}},
      {"after the, with words after it", L"the mesh with the gear", false,
       {L"the", L"mesh", L"with", L"the", L"gear"},
       {L"the^该^|^art^|", L"mesh^网^|^n^|", L"with^", L"the^该^|^art^|", L"gear^齿轮^|^n^|"}},
      {"after said, small and capital letters aside", L"Said mesh with", false,
       {L"Said", L"mesh", L"with"}, {L"said^所述^|^art^|", L"mesh^网^|^n^|", L"with^"}},
      {"the verb after a noun", L"gear mesh with", false, {L"gear", L"mesh with"},
       {L"gear^齿轮^|^n^|", L"mesh with^与…啮合^|^v^|"}},
      {"a noun's phrase after the", L"the power supply", false, {L"the", L"power supply"},
       {L"the^该^|^art^|", L"power supply^电源^|^n^|"}},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Analysis a = Translate(c.sentence, c.normalize);
    EXPECT_EQ(a.units, c.units);
    EXPECT_EQ(a.entries, c.entries);
  }
}

// Runs the phrase pass alone. In phraseText a bell character joins the words inside one phrase and
// blanks separate the units, so "New\aYork City" still divides at its blank. In the lists the bell
// is a blank again.
TEST_F(EngineTest, PhrasePassJoinsTheWordsOfEachPhrase) {
  const dict::PhrasePass pass = member->MatchPhrases(L"x New York City");
  EXPECT_EQ(pass.phraseText, L"x New\aYork City");
  EXPECT_EQ(pass.phrases, (Strings{L"x", L"New York", L"City"}));
  EXPECT_EQ(pass.secondPhrases, pass.phrases);
  EXPECT_EQ(pass.entries, (Strings{L"x^", L"New York^纽约^|^n^|", L"City^"}));
}

// In "5 May 2005" digit1 takes 5, month1 takes May and digit2 takes 2005. The value puts them in
// its own order and writes the month as a number, which gives 2005年5月5日.
TEST_F(EngineTest, MonthsAndNumbersFillOneTemplate) {
  std::wstring head = L"{\\digit1/} {\\month1/} {\\digit2/}";
  member->updateTable->Set(head, L"{\\digit2/}年{\\month1/}月{\\digit1/}日^|^tim^|");
  // Set stores the whole head only. A run grows word by word while the table knows its beginning,
  // so the shorter beginnings must be added too, or growth could stop before the year.
  member->AddUpdatePrefixes(head);
  Analysis a = Translate(L"on 5 May 2005");
  EXPECT_EQ(a.units, (Strings{L"on", L"5 May 2005"}));
  // The phrase pass matched the run, so the head keeps its capture units.
  EXPECT_EQ(a.entries[1],
            L"{\\digit1|=|5/} {\\month1|=|May/} {\\digit2|=|2005/}^2005年5月5日^|^tim^|");
}

TEST_F(EngineTest, UnknownWordIsRememberedInMemoryOnly) {
  std::string userBefore = ReadBytes(Kb(L"kb.usr"));
  std::string updateBefore = ReadBytes(Kb(L"kb.Kxu"));
  Analysis a = Translate(L"zzz");
  EXPECT_EQ(a.entries, Strings{L"zzz^"});
  // ValueOf tells three states of a key apart: "[notfound]" for a remembered miss, an empty value
  // for the mere beginning of a longer head, and "<absent>" for no key at all.
  EXPECT_EQ(ValueOf(member->baseTable, L"zzz"), L"[notfound]");
  Translate(L"The device according to claim 5.");
  member->Close();
  EXPECT_EQ(ReadBytes(Kb(L"kb.usr")), userBefore);
  EXPECT_EQ(ReadBytes(Kb(L"kb.Kxu")), updateBefore);
}

TEST_F(EngineTest, MissOnAUserHeadIsNotRemembered) {
  // A user entry whose value another subsystem removed from the base table.
  member->baseTable->Remove(L"carbon fiber");
  // The look-up misses in the base table, where an unknown word would get a marker. Under a head
  // of the user's the key must stay absent instead.
  Translate(L"carbon fiber");
  EXPECT_EQ(ValueOf(member->baseTable, L"carbon fiber"), L"<absent>");
}

TEST_F(EngineTest, ReanalysisPassesOverRememberedMisses) {
  EXPECT_EQ(Translate(L"Widgets").entries, Strings{L"Widgets^"});
  member->baseTable->Set(L"widget", L"部件");
  // The marker under "Widgets" ends the search before its base form is tried, so the new entry
  // "widget" goes unseen until the flag is raised.
  EXPECT_EQ(Translate(L"Widgets").entries, Strings{L"Widgets^"});
  dict::SetReanalysisFlag(true);
  Analysis a = Translate(L"Widgets");
  EXPECT_EQ(a.units, Strings{L"widget"});
  EXPECT_EQ(a.entries, Strings{L"widget^部件"});
}

TEST_F(EngineTest, RememberedMissLeavesTemplateKeysToBeAsked) {
  EXPECT_EQ(Translate(L"5").entries, Strings{L"5^"});
  // The marker stands under the text "5", but a number is also asked for under the key
  // "{\\digit1/}". A template added later must therefore be found without the reanalysis flag.
  member->updateTable->Set(L"{\\digit1/}", L"数{\\digit1/}");
  Analysis a = Translate(L"5");
  EXPECT_EQ(a.units, Strings{L"5"});
  EXPECT_EQ(a.entries, Strings{L"5^数5"});
}

TEST_F(EngineTest, SameSentenceGivesTheSameUnits) {
  const std::wstring sentence = L"They set up to ten devices according to claim 12 within 5 days.";
  Analysis first = Translate(sentence);
  Analysis again = Translate(sentence);  // now over the misses of the first run
  Reopen();
  Analysis fresh = Translate(sentence);
  EXPECT_EQ(again.units, first.units);
  EXPECT_EQ(again.entries, first.entries);
  EXPECT_EQ(fresh.units, first.units);
  EXPECT_EQ(fresh.entries, first.entries);
}

TEST_F(EngineTest, DeletedHeadStillBeginsALongerHead) {
  // The entry is hidden, yet "New York" must still count as a beginning, because "New York City
  // Hall" is reached by growing through it. Alone it has nothing to grow into and falls apart.
  member->DeleteEntry(L"New York", false);
  EXPECT_EQ(Translate(L"New York City Hall").entries, Strings{L"New York City Hall^纽约市政厅^|^n^|"});
  Analysis alone = Translate(L"New York");
  EXPECT_EQ(alone.units, (Strings{L"New", L"York"}));
  EXPECT_EQ(alone.entries, (Strings{L"New^", L"York^"}));
}

TEST_F(EngineTest, BoundaryTestReadsOnlyTheTagField) {
  // "Phr" in the translations, not in the tag field: the phrase keeps its second word.
  member->baseTable->Set(L"set up", L"Phr建立^|^v^|");
  // Under the tag Phr the same words split into "set" and "up to"; under v "set up" is kept and
  // "to" is left over.
  EXPECT_EQ(Translate(L"They set up to ten").units, (Strings{L"They", L"set up", L"to", L"ten"}));
}

TEST_F(EngineTest, TermFilePrefixesDoNotHideBaseWords) {
  Write(Kb(L"kb.ter"), Utf16LeFile({L"power supply unit^电源单元"}));
  // Misses remembered before the term file came do not stop the growth into a term.
  Translate(L"power supply unit");
  ASSERT_EQ(ValueOf(member->baseTable, L"power supply"), L"[notfound]");
  dict::CDict holder;
  // The holder takes over the fixture's member, since the term file is loaded through the holder.
  // From here on calls must go through holder.member.
  holder.member = std::move(member);
  ASSERT_TRUE(holder.LoadTermFile(Kb(L"kb.ter")));
  Strings entries = holder.member->TranslateSentence(L"power supply unit").entries;
  EXPECT_EQ(entries, Strings{L"power supply unit^电源单元^^ST"});
  // "power" is now also the beginning of a term. That beginning has no value of its own and must
  // not hide the base entry.
  entries = holder.member->TranslateSentence(L"the power").entries;
  EXPECT_EQ(entries, (Strings{L"the^该^|^art^|", L"power^电源|功率^|^n^|"}));
}

// --- word look-up ---

struct FormsCase {
  const wchar_t* word;
  Strings forms;
};

// A list starts with the word and its other capitalisations; each cut form then comes twice, as
// cut and in small letters. For "Running", dropping "ing" gives "Runn", adding "e" gives "Runne",
// and undoing the doubled letter gives "Run". Irregular words add one form, as "went" adds "go".
TEST_F(EngineTest, BaseFormsOfRegularAndIrregularWords) {
  // Edge rows: "king" is not cut at all, while "kings" loses its "s". "es" is cut down to an empty
  // form, so callers can meet one. In a phrase the cut falls at the end of the whole text, as
  // "looks after u" shows.
  const FormsCase cases[] = {
      {L"Running", {L"Running", L"running", L"RUNNING", L"Runn", L"runn", L"Runne", L"runne", L"Run", L"run"}},
      {L"stopped", {L"stopped", L"Stopped", L"STOPPED", L"stoppe", L"stoppe", L"stopp", L"stopp", L"stop", L"stop"}},
      {L"companies", {L"companies", L"Companies", L"COMPANIES", L"companie", L"companie", L"company", L"company", L"compani", L"compani"}},
      {L"COMPANIES", {L"COMPANIES", L"companies", L"COMPANIE", L"companie", L"COMPANy", L"company", L"COMPANI", L"compani"}},
      {L"studied", {L"studied", L"Studied", L"STUDIED", L"studie", L"studie", L"studi", L"studi", L"study", L"study"}},
      {L"happier", {L"happier", L"Happier", L"HAPPIER", L"happy", L"happy", L"happi", L"happi"}},
      {L"fastest", {L"fastest", L"Fastest", L"FASTEST", L"fast", L"fast"}},
      {L"well-known", {L"well-known", L"Well-known", L"WELL-KNOWN", L"well known"}},
      {L"king", {L"king", L"King", L"KING"}},
      {L"kings", {L"kings", L"Kings", L"KINGS", L"king", L"king"}},
      {L"book(s)", {L"book(s)", L"Book(s)", L"BOOK(S)", L"book", L"book"}},
      {L"taken off", {L"taken off", L"Taken Off", L"TAKEN OFF"}},
      {L"looks after us", {L"looks after us", L"Looks After Us", L"LOOKS AFTER US", L"looks after u", L"looks after u"}},
      {L"es", {L"es", L"Es", L"ES", L"e", L"e", L"", L""}},
      {L"bed", {L"bed", L"Bed", L"BED", L"be", L"be", L"b", L"b"}},
      {L"x", {L"x", L"X", L"X"}},  // capitalised and upper-case forms alike
      {L"went", {L"went", L"Went", L"WENT", L"go"}},
      {L"Ran", {L"Ran", L"ran", L"RAN", L"run"}},
  };
  for (const FormsCase& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.word));
    Strings forms{L"stale"};
    member->GetBaseForms(c.word, forms);
    EXPECT_EQ(forms, c.forms);
  }
}

struct LookupCase {
  const wchar_t* word;
  const wchar_t* result;
  // Compared with known, which is separate from matched: "carbon" is known as the beginning of a
  // longer head but has no value, so known is true and matched false.
  int found;
  bool ok;
};

TEST_F(EngineTest, LookupWordTriesFormsThenTables) {
  const LookupCase cases[] = {
      {L"companies", L"company^公司^|^n^|", 1, true},
      {L"Device", L"device^装置|设备^|^n^|", 1, true},
      {L"went", L"go^去^|^v^|", 1, true},
      {L"running", L"", 1, false},    // "run" is deleted
      {L"ran", L"", 1, false},
      {L"carbon", L"carbon^", 1, false},  // only the beginning of "carbon fiber"
      {L"within", L"within^", 1, false},  // a template prefix, empty
      {L"test", L"test^测试", 1, true},   // found in the update table
      {L"zzz", L"zzz^", 0, false},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.word));
    const dict::WordLookup lookup = member->LookupWord(c.word);
    EXPECT_EQ(lookup.matched, c.ok);
    EXPECT_EQ(lookup.result, c.result);
    EXPECT_EQ(lookup.known ? 1 : 0, c.found);
  }
}

TEST_F(EngineTest, LookupWordStopsAtARememberedMissUnlessReanalysing) {
  // A marked word gives an empty result and counts as not known, unlike a plain miss, where "zzz"
  // gives "zzz^".
  member->baseTable->Set(L"devices", L"[notfound]");
  dict::WordLookup lookup = member->LookupWord(L"devices");
  EXPECT_FALSE(lookup.matched);
  EXPECT_EQ(lookup.result, L"");
  EXPECT_FALSE(lookup.known);
  dict::SetReanalysisFlag(true);
  lookup = member->LookupWord(L"devices");
  EXPECT_TRUE(lookup.matched);
  EXPECT_EQ(lookup.result, L"device^装置|设备^|^n^|");
}

TEST_F(EngineTest, AMissUnderATermPrefixStillStopsTheWordLookUps) {
  member->projectTermTable->Set(L"devices", L"");  // "devices ..." begins a project term
  member->baseTable->Set(L"devices", L"[notfound]");
  std::wstring form;
  dict::WordLookup lookup = member->LookupWord(L"devices");
  EXPECT_FALSE(lookup.matched);
  // The term's beginning makes the word known and fills the result, yet the marker still keeps the
  // search from going on to "device".
  EXPECT_EQ(lookup.result, L"devices^");
  EXPECT_TRUE(lookup.known);
  EXPECT_FALSE(member->FindBaseForm(L"devices", form));
  dict::SetReanalysisFlag(true);
  lookup = member->LookupWord(L"devices");
  EXPECT_TRUE(lookup.matched);
  EXPECT_EQ(lookup.result, L"device^装置|设备^|^n^|");
  // The flag lets LookupWord reach "device" but does not help FindBaseForm, which still fails and
  // leaves the form empty.
  EXPECT_FALSE(member->FindBaseForm(L"devices", form));
  EXPECT_EQ(form, L"");
}

// Forms are tried in turn, and for one form the project term comes before the base entry. So
// "companies" stops at its own base entry, while "company" gives the term 企业 and not 公司.
TEST_F(EngineTest, WordsOwnEntryBeatsAProjectTermOfItsBaseForm) {
  member->baseTable->Set(L"companies", L"诸公司^|^n^|");
  member->projectTermTable->Set(L"company", L"企业^^ST");
  dict::WordLookup lookup = member->LookupWord(L"companies");
  ASSERT_TRUE(lookup.matched);
  EXPECT_EQ(lookup.result, L"companies^诸公司^|^n^|");
  lookup = member->LookupWord(L"company");
  ASSERT_TRUE(lookup.matched);
  EXPECT_EQ(lookup.result, L"company^企业^^ST");
}

TEST_F(EngineTest, FindBaseFormAndLookupValue) {
  std::wstring form = L"stale";
  EXPECT_TRUE(member->FindBaseForm(L"Companies", form));
  EXPECT_EQ(form, L"company");
  // form still holds "company" when the loop begins, so the check also proves that a failure
  // clears it. "test" fails although LookupWord finds it, because FindBaseForm does not read the
  // update table.
  for (const wchar_t* word : {L"running", L"carbon", L"zzz", L"test"}) {
    SCOPED_TRACE(platform::WideToUtf8(word));
    EXPECT_FALSE(member->FindBaseForm(word, form));
    EXPECT_EQ(form, L"");
  }
  std::wstring value = L"stale";
  EXPECT_TRUE(member->LookupValue(L"devices", value));
  EXPECT_EQ(value, L"装置|设备^|^n^|");
  EXPECT_FALSE(member->LookupValue(L"zzz", value));
  EXPECT_EQ(value, L"");
}

}  // namespace
}  // namespace dict_test
