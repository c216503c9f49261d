// The phrase-template toolkit: token classes, replaceable words, month names, the slot writers
// and the template look-up; and the candidate keys the engine builds from them.
#include "SpacedEngineFixture.h"
#include "common/TextHelpers.h"
#include "dict/EngineTemplates.h"

namespace dict_test {
namespace {

using Strings = std::vector<std::wstring>;

// The class code is compared as text. "1,000" and "-5" share 10005, so a grouping comma and a
// leading sign fall into one class, while "10-20" gets the same code with "M-" added because its
// "-" stands between digits. "-1" answers tokens that are no number at all, such as "5°" or "May".
TEST(TemplateTokens, ClassCodes) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"", L""},         {L"2005", L"10000"},   {L"3.5", L"12000"}, {L"A4", L"10300"},
      {L"10mm", L"10040"}, {L"1,000", L"10005"}, {L"-5", L"10005"},  {L"10-20", L"10005M-"},
      {L"@5", L"-1"},      {L"5°", L"-1"},       {L"May", L"-1"},    {L"5 kg", L"-1"},
      // Only the first "-" counts: a leading sign is no range, whatever follows it.
      {L"-5-3", L"10005"}, {L"5-3-", L"10005M-"},
  };
  for (const auto& [token, code] : cases) {
    SCOPED_TRACE(platform::WideToUtf8(token));
    EXPECT_EQ(dict::ClassifyToken(token), code);
    // The expected answer is read off the first character of the code: "10005M-" starts with 1 and
    // is a number, "-1" starts with "-" and is not. For the empty token, code[0] is the
    // terminating null, so it counts as no number.
    EXPECT_EQ(dict::IsNumberToken(token), code[0] == L'1');
  }
}

// A tag can join several classes with bars. "n" and "adj|n" are accepted, but "n|v" and "adj|v"
// are refused, so a verb among the classes outweighs the noun. The flag is 1 just for ST and PhrS,
// and an empty tag still allows replacement.
TEST(TemplateTokens, ReplaceableWordsByTag) {
  struct Case {
    const wchar_t* tag;
    bool replaceable;
    int termFlag;
  };
  const Case cases[] = {
      {L"ST", true, 1},     {L"PhrS", true, 1}, {L"n", true, 0},    {L"adj|n", true, 0},
      {L"tim", true, 0},    {L"", true, 0},     {L"no|art", true, 0}, {L"v", false, 0},
      {L"n|v", false, 0},   {L"adj|v", false, 0}, {L"Phr", false, 0}, {L"art", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.tag));
    // Starts at 7, which no row expects, so a call that forgets to write the flag fails even where
    // 0 is the right answer.
    int termFlag = 7;
    EXPECT_EQ(dict::IsReplaceableWord(L"any", c.tag, termFlag), c.replaceable);
    EXPECT_EQ(termFlag, c.termFlag);
  }
}

// Looking up a single token is strict about case: "May" and "May." are months, "may" and "MAY" are
// not. The slot writer further down is more lenient.
TEST(TemplateTokens, MonthNames) {
  for (const wchar_t* token : {L"May", L"May.", L"Dec.", L"January", L"Sep."})
    EXPECT_NE(dict::MonthNumberOfToken(token), 0) << platform::WideToUtf8(token);
  for (const wchar_t* token : {L"may", L"MAY", L"Sept.", L"Sept", L"Mayo"})
    EXPECT_EQ(dict::MonthNumberOfToken(token), 0) << platform::WideToUtf8(token);
  std::wstring value;
  // Captures 1 to 3 ("May", "MAY", "may.") each give 5. "Sept" gives no month, so slot 4 stays in
  // the text, yet its capture is used up and the list ends empty.
  std::wstring captures = L"|May|MAY|may.|Sept";
  dict::FillMonthSlots(L"{\\month1/}-{\\month2/}-{\\month3/}-{\\month4/}", value, captures);
  EXPECT_EQ(value, L"5-5-5-{\\month4/}");
  EXPECT_EQ(captures, L"");
}

struct FillCase {
  const char* name;
  // Takes the template, the result and the capture list, in that order. The last two are both
  // plain string references, so swapping them would still compile.
  void (*writer)(const std::wstring&, std::wstring&, std::wstring&);
  std::wstring value;
  std::wstring captures;
  std::wstring filled;
};

// Each writer takes captures off the front of a bar-led list and puts them into the slots of its
// own kind; a slot without a capture stays as written.
TEST(TemplateSlots, WritersFillNumberedSlots) {
  // Builds "|10|20|...|210" beside "{\digit1/}...{\digit21/}", one pair more than the twenty slots
  // a writer handles. The expected text therefore ends with the untouched slot 21.
  std::wstring twentyOne, twentyOneSlots;
  for (int i = 1; i <= 21; ++i) {
    twentyOne += L"|" + std::to_wstring(i * 10);
    twentyOneSlots += L"{\\digit" + std::to_wstring(i) + L"/}";
  }
  std::wstring twentyFilled;
  for (int i = 1; i <= 20; ++i) twentyFilled += std::to_wstring(i * 10);
  // The list has no escape for a bar, so a capture "1|2" cannot be told from two captures and
  // moves later ones up a slot. Empty items take no number: in "||7|" the 7 fills slot 1.
  const FillCase cases[] = {
      {"digits in any order and repeated", dict::FillDigitSlots,
       L"{\\digit2/}比{\\digit1/}和{\\digit1/}", L"|5|2005", L"2005比5和5"},
      {"slot 1 is not part of slot 10 or of range slot 1", dict::FillDigitSlots,
       L"{\\digit10/}{\\digit-digit1/}{\\digit1/}", L"|a", L"{\\digit10/}{\\digit-digit1/}a"},
      {"a capture holding a bar fills two slots", dict::FillDigitSlots,
       L"{\\digit1/}/{\\digit2/}/{\\digit3/}", L"|1|2|3", L"1/2/3"},
      {"empty captures are skipped", dict::FillDigitSlots, L"{\\digit1/}{\\digit2/}",
       L"||7|", L"7{\\digit2/}"},
      {"slot 21 stays", dict::FillDigitSlots, twentyOneSlots, twentyOne,
       twentyFilled + L"{\\digit21/}"},
      {"ranges", dict::FillRangeSlots, L"{\\digit-digit1/}毫米", L"|10-20", L"10-20毫米"},
      {"replaceable capture loses its outer carets", dict::FillReplaceableSlots,
       L"所述的{\\replacable1/}", L"|^装置^", L"所述的装置"},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy, because the writer consumes the list it is given and the table is const.
    std::wstring captures = c.captures;
    std::wstring result;
    c.writer(c.value, result, captures);
    EXPECT_EQ(result, c.filled);
  }
  std::wstring left = twentyOne;
  std::wstring result;
  // Captures are consumed even though the template has no slots: twenty of the twenty-one go, and
  // the last is left without its leading bar.
  dict::FillDigitSlots(L"", result, left);
  EXPECT_EQ(left, L"210");  // what the twentieth slot left stays in the list
}

// A key carries each capture as "{\digit1|=|5/}". The look-up cuts the "|=|5" part away before it
// asks the table, where heads hold bare slots.
TEST(TemplateSlots, TemplateLookupReducesCaptureUnits) {
  EXPECT_EQ(dict::ReduceCaptureUnits(L"a {\\digit1|=|5/} b {\\month2|=|May/}"),
            L"a {\\digit1/} b {\\month2/}");
  EXPECT_EQ(dict::ReduceCaptureUnits(L"no units {\\digit1/}"), L"no units {\\digit1/}");
  dict::DictTable update(11);
  update.Set(L"a {\\digit1/} b {\\month2/}", L"值");
  // Preset so that the failed look-up below can show that a miss leaves the output alone. The raw
  // "a 5 b May" misses because the look-up itself turns no number into a slot.
  std::wstring value = L"unchanged";
  EXPECT_FALSE(dict::LookupTemplate(&update, L"a 5 b May", value));
  EXPECT_EQ(value, L"unchanged");
  EXPECT_TRUE(dict::LookupTemplate(&update, L"a {\\digit1|=|5/} b {\\month2|=|May/}", value));
  EXPECT_EQ(value, L"值");
}

TEST(TemplateSlots, ReadBackTakesEveryUnitOfAToken) {
  dict::CaptureLists lists;
  // The last unit, "{\month-x/}", has no "|=|" part; it adds no capture and is not counted, so the
  // three counts sum to 3.
  const auto [numbers, ranges, months] = dict::ReadBackCaptureUnits(
      L"x{\\digit1|=|5/}{\\digit-digit1|=|3-4/}{\\month1|=|May/}{\\month-x/}", lists);
  EXPECT_EQ(lists.numbers, L"|5");
  EXPECT_EQ(lists.ranges, L"|3-4");
  EXPECT_EQ(lists.months, L"|May");
  EXPECT_EQ(numbers + ranges + months, 3);
  // A unit without its closing mark ends the scan.
  dict::CaptureLists broken;
  // The broken second unit costs only itself: the 5 taken before it stays in the list.
  dict::ReadBackCaptureUnits(L"{\\digit1|=|5/} {\\digit2|=|6", broken);
  EXPECT_EQ(broken.numbers, L"|5");
}

// --- the keys the engine builds ---

TEST_F(EngineTest, CaptureCandidatesOfANumberPhrase) {
  Strings keys;
  dict::CaptureLists lists;
  member->BuildCaptureCandidates(L"within 5 days", keys, lists);
  // The whole list is compared, so order matters: text as written, capitalised forms, base forms,
  // then the template. "within 5 day" appears twice because candidates are not made unique.
  EXPECT_EQ(keys, (Strings{L"within 5 days", L"Within 5 days", L"Within 5 Days", L"WITHIN 5 DAYS",
                           L"within 5 day", L"within 5 day", L"within {\\digit1|=|5/} days"}));
  EXPECT_EQ(lists.numbers, L"|5");

  Strings plain;
  dict::CaptureLists none;
  member->BuildCaptureCandidates(L"a  b", plain, none);
  EXPECT_EQ(plain.back(), L"a b");  // the single-blank form is added
  EXPECT_EQ(none.numbers, L"");
}

// The "\a" in the input is a joint inside a matched phrase and becomes a blank in the keys. The
// keys run from the most general, with both nouns as slots, to the one with both words given back.
// Slot numbers do not move: claim stays slot 2 even when device is a word again.
TEST_F(EngineTest, SlotCandidatesGiveBackReplaceableWords) {
  Strings keys;
  dict::CaptureLists lists;
  member->BuildSlotCandidates(L"the device according\ato claim 5", keys, lists);
  // Only the four template keys at the tail are checked; the iterator arithmetic needs at least
  // four keys to be there.
  Strings templates(keys.end() - 4, keys.end());
  EXPECT_EQ(templates, (Strings{
                           L"the {\\replacable1/} according to {\\replacable2/} {\\digit1/}",
                           L"the device according to {\\replacable2/} {\\digit1/}",
                           L"the {\\replacable1/} according to claim {\\digit1/}",
                           L"the device according to claim {\\digit1/}",
                       }));
  EXPECT_EQ(lists.replaceables, L"|装置|权利要求");
  EXPECT_EQ(lists.numbers, L"|5");
}

TEST_F(EngineTest, SlotCandidatesReadBackCaptureUnits) {
  Strings keys;
  dict::CaptureLists lists;
  // A number the phrase pass matched alone is read back and is itself a number token.
  member->BuildSlotCandidates(L"x {\\digit1|=|5/}", keys, lists);
  EXPECT_EQ(keys.back(), L"x {\\digit2/}");
  EXPECT_EQ(lists.numbers, L"|5|{\\digit1|=|5/}");

  // Two joined units that each numbered their capture 1: a head using slot 1 twice matches.
  member->updateTable->Set(L"a {\\digit1/} b {\\digit1/}", L"甲{\\digit1/}乙{\\digit1/}");
  std::wstring entry;
  int status = 0;
  // Both slots in the stored value are number 1, so both receive the first capture, 5; the 7 is
  // not used.
  ASSERT_TRUE(member->LookupSlotCandidate(L"a {\\digit1|=|5/} b {\\digit1|=|7/}", entry, status,
                                          L"a\a{\\digit1|=|5/} b\a{\\digit1|=|7/}"));
  EXPECT_EQ(entry, L"a {\\digit1|=|5/} b {\\digit1|=|7/}^甲5乙5");
}

// Stored heads number their slots from 1, but giving back a word leaves gaps. In "device of power"
// with device given back, power is the second capture and still has to fill slot 1 of the stored
// head. In the longer phrase power is given back, so claim, the third noun, fills slot 2.
TEST_F(EngineTest, ReplaceableSlotsAreRenumberedForGivenBackWords) {
  member->updateTable->Set(L"device of {\\replacable1/}", L"{\\replacable1/}的装置");
  member->updateTable->Set(L"{\\replacable1/} of power and {\\replacable2/}",
                           L"{\\replacable2/}和电源的{\\replacable1/}");
  std::wstring entry;
  int status = 0;
  ASSERT_TRUE(member->LookupSlotCandidate(L"device of power", entry, status, L"device of power"));
  EXPECT_EQ(entry, L"device of power^电源的装置");
  ASSERT_TRUE(member->LookupSlotCandidate(L"device of power and claim", entry, status,
                                          L"device of power and claim"));
  EXPECT_EQ(entry, L"device of power and claim^权利要求和电源的装置");
}

TEST_F(EngineTest, EveryTemplateKeyFillsFromAllCaptures) {
  // The first template key is only a prefix marker; the next one still gets the number.
  member->updateTable->Set(L"A {\\digit1/}", L"");
  member->updateTable->Set(L"a {\\digit1/}", L"甲{\\digit1/}");
  // The entry keeps the text as asked, "A 5", while the key returned is the one that matched, in
  // lower case with its words joined by "\a".
  const dict::CandidateLookup looked = member->LookupPhraseCandidate(L"A 5");
  ASSERT_TRUE(looked.found);
  EXPECT_EQ(looked.entry, L"A 5^甲5");
  EXPECT_EQ(looked.key, L"a\a{\\digit1|=|5/}");
}

TEST_F(EngineTest, TemplateWithDigitsAcrossNumbers) {
  for (const wchar_t* number : {L"5", L"12", L"3.5", L"A4"}) {
    SCOPED_TRACE(platform::WideToUtf8(number));
    Reopen();
    std::wstring sentence = L"within " + std::wstring(number) + L" days";
    Analysis a = Translate(sentence);
    // Must hold before entries[0] is read: the sentence has to come back as one unit, and the
    // number then goes into the translation unchanged.
    ASSERT_EQ(a.units, Strings{sentence});
    EXPECT_EQ(common::GetCaretField2(a.entries[0]), L"在" + std::wstring(number) + L"天内");
  }
}

// Two outputs tell the misses apart. A deleted head is known with an empty result, a remembered
// miss is unknown with an empty result, and a text never seen is unknown but still returns its
// head and a caret.
TEST_F(EngineTest, TermOrBaseEntryThroughBaseForms) {
  member->termFileTable->Set(L"device", L"器件^^ST");
  member->baseTable->Set(L"gone", L"[deleted]");
  member->baseTable->Set(L"lost", L"[notfound]");
  struct Case {
    const wchar_t* text;
    bool found;
    int known;
    const wchar_t* result;
  };
  const Case cases[] = {
      {L"device", true, 1, L"device^器件^^ST"},  // the term file wins over the base table
      {L"carbon", false, 1, L"carbon^"},           // only a prefix marker
      {L"gone", false, 1, L""},
      {L"lost", false, 0, L""},
      {L"zzz", false, 0, L"zzz^"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    // Neither "stale" nor 7 is expected in a row, so both outputs have to be written on every
    // path, misses included.
    std::wstring result = L"stale";
    int known = 7;
    EXPECT_EQ(member->LookupTermOrBaseEntry(c.text, result, known), c.found);
    EXPECT_EQ(known, c.known);
    EXPECT_EQ(result, c.result);
  }
}

}  // namespace
}  // namespace dict_test
