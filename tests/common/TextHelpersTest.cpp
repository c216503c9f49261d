#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/TextHelpers.h"

using namespace common;

namespace {

// Unit boundary mark, spelled out so that the expected texts stay readable.
const std::wstring M(1, kUnitBoundaryMark);

struct InPlaceCase {
  const wchar_t* text;
  const wchar_t* result;
  const wchar_t* textAfter;
};

// Checks a token function that changes its text: its result and what it leaves.
template <size_t N, typename Fn>
void ExpectInPlace(const InPlaceCase (&cases)[N], Fn fn) {
  for (const auto& c : cases) {
    std::wstring text = c.text;
    EXPECT_EQ(fn(text), c.result) << c.text;
    EXPECT_EQ(text, c.textAfter) << c.text;
  }
}

// Pops tokens until the text is empty.
template <typename Pop>
std::vector<std::wstring> PopAll(std::wstring text, Pop pop) {
  std::vector<std::wstring> tokens;
  while (!text.empty()) tokens.push_back(pop(text));
  return tokens;
}

}  // namespace

TEST(TextHelpersTokens, FirstToken) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"", L""}, {L" a", L""}, {L"abc", L"abc"}, {L"a b", L"a"}, {L"a  b c", L"a"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(FirstToken(text, L' '), expected) << text;
  EXPECT_EQ(FirstToken(L"head^value", L'^'), L"head");
}

TEST(TextHelpersTokens, SecondToken) {
  const InPlaceCase cases[] = {
      {L"|a b c", L"b", L"a b c"}, {L"a", L"a", L"a"},       {L"a  b", L"b", L"a  b"},
      {L"", L"", L""},             {L"||  a b", L"b", L"a b"}, {L"a ", L"", L"a "},
      {L" | a", L"a", L"| a"},  // bars are trimmed before blanks, not after
  };
  ExpectInPlace(cases, [](std::wstring& t) { return SecondToken(t, L' '); });
}

TEST(TextHelpersTokens, PopToken) {
  const InPlaceCase cases[] = {
      {L"  a b", L"a", L"b"}, {L"a", L"a", L""},         {L"", L"", L""},
      {L"   ", L"", L""},     {L"a  b  c", L"a", L"b  c"}, {L"中 文", L"中", L"文"},
  };
  ExpectInPlace(cases, [](std::wstring& t) { return PopToken(t, L' '); });
  // Walking a list never yields the empty items between separators.
  EXPECT_EQ(PopAll(L",x,,y,z,", [](std::wstring& t) { return PopToken(t, L','); }),
            (std::vector<std::wstring>{L"x", L"y", L"z"}));
}

TEST(TextHelpersTokens, LastToken) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"a b^|", L"b"}, {L"a", L"a"}, {L"|||", L""}, {L"", L""},
      {L"a b c", L"c"}, {L"a b ", L"b"}, {L"a b |", L"b"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(LastToken(text, L' '), expected) << text;
}

TEST(TextHelpersTokens, PopLastToken) {
  const InPlaceCase cases[] = {
      {L"a b c", L"c", L"a b"}, {L"a b ", L"b", L"a"}, {L"a", L"a", L""},
      {L"", L"", L""},          {L"a  b", L"b", L"a"},
      // The token is cut where it was found, also behind more than one trailing character.
      {L"a b  ", L"b", L"a"},   {L"a b^|", L"b", L"a"}, {L"|||", L"", L""},
  };
  ExpectInPlace(cases, [](std::wstring& t) { return PopLastToken(t, L' '); });
  // Popping from the end hands out each word once.
  EXPECT_EQ(PopAll(L"one two three   ", [](std::wstring& t) { return PopLastToken(t, L' '); }),
            (std::vector<std::wstring>{L"three", L"two", L"one"}));
}

TEST(TextHelpersFields, GetCaretFields) {
  struct Case {
    const wchar_t *line, *field2, *field3, *field4, *field5;
  };
  const Case cases[] = {
      {L"", L"", L"", L"", L""},
      {L"abc", L"", L"", L"", L""},
      {L"a^b", L"b", L"", L"", L""},
      {L"a^b^c", L"b", L"", L"", L""},  // field 3 only when a third "^" closes it
      {L"a^b^c^", L"b", L"c", L"", L""},
      {L"a^b^c^d", L"b", L"c", L"d", L""},
      {L"a^b^c^d^e^f", L"b", L"c", L"d", L"e"},
      {L"^^^^", L"", L"", L"", L""},
      {L"中^文|字^联^n|SS^240305", L"文|字", L"联", L"n|SS", L"240305"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "line \"" << c.line << "\"");
    EXPECT_EQ(GetCaretField2(c.line), c.field2);
    EXPECT_EQ(GetCaretField3(c.line), c.field3);
    EXPECT_EQ(GetCaretField4(c.line), c.field4);
    EXPECT_EQ(GetCaretField5(c.line), c.field5);
  }
}

TEST(TextHelpersFields, SplitCaretFieldsLeavesMissingOutputs) {
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> fields;
  };
  const Case cases[] = {
      {L"a^b", {L"a", L"b", L"old", L"old"}},
      {L"a", {L"a", L"old", L"old", L"old"}},
      {L"", {L"", L"old", L"old", L"old"}},
      {L"^", {L"", L"", L"old", L"old"}},
      {L"a^^c", {L"a", L"", L"c", L"old"}},
      {L"a^b^c^d^e^f", {L"a", L"b", L"c", L"d"}},  // field 4 ends at the next "^"
  };
  for (const auto& c : cases) {
    const CaretFields split = SplitCaretFields(c.line);
    std::vector<std::wstring> fields(4, L"old");  // the fields beyond the count are not read
    std::copy_n(split.fields.begin(), split.count, fields.begin());
    EXPECT_EQ(fields, c.fields) << c.line;
  }
}

TEST(TextHelpersNormalise, ToHalfWidth) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"ＡＢ１，", L"AB1,"},
      {L"\uff01\uff5e\u3000", L"!~ "},
      {L"。\uff61\uff00\uff5f", L"。\uff61\uff00\uff5f"},  // outside the folded ranges
      {L"中ａ\U0001F600", L"中a\U0001F600"},
      {L"", L""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ToHalfWidth(text), expected) << text;
}

TEST(TextHelpersNormalise, NormalizeLineBreaksInPlace) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"a\r\nb\n\rc", L"a b c"},  // each pair is one blank
      {L"a\r\r\nb", L"a  b"},
      {L"\n\r\n", L"  "},
      {L"a\tb\vc\rd\ne", L"a b c d e"},
      {L"", L""},
      {L"no breaks", L"no breaks"},
  };
  for (const auto& [text, expected] : cases) {
    std::wstring argument = text;
    EXPECT_EQ(NormalizeLineBreaks(argument), expected);
    EXPECT_EQ(argument, expected);
  }
}

TEST(TextHelpersCase, FirstLetter) {
  struct Case {
    const wchar_t *text, *capitalized, *lowered;
  };
  const Case cases[] = {
      {L"", L"", L""},
      {L"abc", L"Abc", L"abc"},
      {L"ABC", L"ABC", L"aBC"},
      {L"élan", L"Élan", L"élan"},
      {L"Élan", L"Élan", L"élan"},
      {L"中文", L"中文", L"中文"},
      {L" a", L" a", L" a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CapitalizeFirst(c.text), c.capitalized) << c.text;
    EXPECT_EQ(LowercaseFirst(c.text), c.lowered) << c.text;
  }
}

TEST(TextHelpersCase, CapitalizeWords) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"new york city", L"New York City"},
      {L" new york", L"new York"},  // the first word stays small after a leading blank
      {L"a 中文 {\\x|=|y/} b", L"A 中文 {\\x|=|y/} B"},  // markup after a blank is kept
      {L"a |b ~c", L"A |b ~c"},
      {L"a é ß", L"A é ß"},
      {L"hello world \t\r\n", L"Hello World"},
      {L"x  y", L"X  Y"},
      {L"élan vital", L"Élan Vital"},
  };
  for (const auto& [source, expected] : cases) {
    std::wstring output = L"old";
    CapitalizeWords(source, output);
    EXPECT_EQ(output, expected) << source;
  }
  std::wstring untouched = L"old";
  CapitalizeWords(L"", untouched);
  EXPECT_EQ(untouched, L"old");
}

TEST(TextHelpersLists, CountWords) {
  const std::pair<const wchar_t*, int> cases[] = {
      {L"", 0}, {L"one", 1}, {L"a b c", 3}, {L"a  b", 3}, {L" ", 2}, {L" a ", 3}, {L"中文 词", 2},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(CountWords(text), expected) << text;
}

TEST(TextHelpersLists, MergeBarLists) {
  struct Case {
    const wchar_t *target, *source, *merged;
  };
  const Case cases[] = {
      {L"a|b", L"b|c", L"a|b|c"},
      {L"", L"a|a", L"a"},
      {L"x", L"|a", L"x||a"},      // an empty first item is added once
      {L"", L"|a", L"a"},          // ... but not to an empty target
      {L"x||y", L"|z", L"x||y|z"},  // ... nor when the target holds one
      {L"a", L"", L"a"},
      {L"a|b", L"|b|c|", L"a|b||c"},
      {L"a|a", L"a", L"a|a"},   // the target's own duplicates stay
      {L"ab", L"a", L"ab|a"},   // whole items are compared, not substrings
      {L"A", L"a", L"A|a"},     // case-sensitive
      {L"10|20", L"20||30", L"10|20|30"},
  };
  for (const auto& c : cases) {
    std::wstring target = c.target, source = c.source;
    EXPECT_EQ(MergeBarLists(target, source), c.merged) << c.target << " + " << c.source;
    EXPECT_EQ(target, c.merged);
    EXPECT_EQ(source, L"");
  }
}

TEST(TextHelpersUnits, StripUnitMarkup) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"x {\\src|=|tgt/} y", L"x tgt y"},
      {L"{\\a|=|A/}{\\b|=|B/}", L"AB"},
      {L"{\\a|=|/}", L""},
      {L"no unit", L"no unit"},
      {L"a {\\b c", L"a {\\b c"},          // no "|=|": unchanged
      {L"a {\\b|=|c", L"a {\\b|=|c"},      // no "/}": unchanged
      {M + L"{\\a|=|A/}" + M, M + L"A" + M},  // boundary marks stay
      {L"{\\\U0001F600|=|笑/}x", L"笑x"},
      // A "{\" without a head of its own keeps the text up to the next unit.
      {L"keep {\\ this {\\a|=|A/} end", L"keep {\\ this A end"},
      {L"{\\digit1/} and {\\x|=|X/}", L"{\\digit1/} and X"},
      // A capture unit inside a joined unit is reduced first.
      {L"{\\within {\\digit1|=|5/} days|=|在5天内/}", L"在5天内"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(StripUnitMarkup(text), expected) << testing::PrintToString(text);
}

TEST(TextHelpersUnits, StripUnitHeadsAndReplaceUnitMarks) {
  struct Case {
    std::wstring text, stripped, marked;
  };
  const Case cases[] = {
      {L"{\\a|=|A/}", L"A", M + L"A" + M},
      {L"x{\\b|3|c/}y", L"xcy", L"x" + M + L"c" + M + L"y"},  // repair units carry a position
      {L"{\\a|=|A/}{\\b|=|B/}", L"AB", M + L"A" + M + M + L"B" + M},
      {L"no unit /}", L"no unit /}", L"no unit /}"},  // without "{\" nothing changes
      {L"{\\a only/} more", L"{\\a only more", L"{\\a only" + M + L" more"},
      {L"a {\\ b {\\c|=|C/}", L"a {\\ b C", L"a {\\ b " + M + L"C" + M},
      {L"{\\within {\\digit1|=|5/} days|=|5天内/}", L"5天内", M + L"5天内" + M},
      // A stray "{\" with a literal "|" after it keeps the text up to the next unit.
      {L"keep {\\ this and a|b then {\\x|=|y/} end", L"keep {\\ this and a|b then y end",
       L"keep {\\ this and a|b then " + M + L"y" + M + L" end"},
      {L"k {\\ a|b {\\x|=|y/} c|d", L"k {\\ a|b y c|d", L"k {\\ a|b " + M + L"y" + M + L" c|d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(StripUnitHeads(c.text), c.stripped);
    EXPECT_EQ(ReplaceUnitMarks(c.text), c.marked);
  }
}

TEST(TextHelpersUnits, MarkUnitBoundaries) {
  const std::wstring a = L"{\\a|=|A/}", b = L"{\\b|=|B/}";
  const std::pair<std::wstring, std::wstring> cases[] = {
      {a, M + a + M},
      {a + b, M + a + M + M + b + M},
      {L"x " + a + L" y", L"x " + M + a + M + L" y"},
      {M + a + M, M + a + M},                      // marks already present are not doubled
      {M + a + M + b + M, M + a + M + M + b + M},  // adjacent units get their second mark
      {L"x " + a + M + M + b, L"x " + M + a + M + M + b + M},
      {L"text {\\ without end", L"text {\\ without end"},
      {L"a /} b", L"a /} b"},
      {L"", L""},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(MarkUnitBoundaries(text), expected) << testing::PrintToString(text);
}

TEST(TextHelpersUnits, MarkedSentenceReducesToItsTargets) {
  const std::wstring sentence = L"The {\\claim|=|权利要求/} of {\\digit1|=|5/}{\\x|2|甲/}.";
  std::wstring plain = StripUnitHeads(MarkUnitBoundaries(sentence));
  std::erase(plain, kUnitBoundaryMark);
  EXPECT_EQ(plain, L"The 权利要求 of 5甲.");
  EXPECT_EQ(StripUnitMarkup(L"The {\\claim|=|权利要求/} of {\\digit1|=|5/}"),
            L"The 权利要求 of 5");
}
