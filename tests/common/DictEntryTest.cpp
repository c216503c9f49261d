/*
 * Pins how a dictionary line is cut at '^' into head, translations, association, word class and
 * remark, in that order, while '|' stays inside a field. The first test fills a fresh entry for
 * each row. The second fills one entry twice to show which fields outlive a refill.
 */
#include <gtest/gtest.h>

#include "common/DictEntry.h"

using namespace common;

TEST(DictEntry, FillFromDictionaryLine) {
  struct Case {
    const wchar_t *unit, *line;
    // Set by a non-empty field after the head: "foo^" gives 0, while "x^^assoc" gives 1 although
    // its translations are empty.
    int hasValue;
    const wchar_t *head, *translations, *association, *partOfSpeech, *remark;
  };
  const Case cases[] = {
      // A unit the dictionary does not know: only the head, or nothing.
      {L"foo", L"", 0, L"", L"", L"", L"", L""},
      {L"foo", L"foo", 0, L"foo", L"", L"", L"", L""},
      {L"foo", L"foo^", 0, L"foo", L"", L"", L"", L""},
      {L"Foo", L"foo^bar", 1, L"foo", L"bar", L"", L"", L""},
      {L"Fig", L"fig^图|附图^figure^n|SS^240305", 1, L"fig", L"图|附图", L"figure", L"n|SS",
       L"240305"},
      {L"x", L"x^^assoc", 1, L"x", L"", L"assoc", L"", L""},
      {L"x", L"x^a^b^c^d^e^f", 1, L"x", L"a", L"b", L"c", L"d"},  // later fields are ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "line \"" << c.line << "\"");
    CDictEntry entry;
    entry.FillFromLine(c.unit, c.line);
    EXPECT_EQ(entry.hasValue, c.hasValue);
    // The unit keeps the caller's spelling, so "Foo" stays "Foo" while the head is "foo" from the
    // line.
    EXPECT_EQ(entry.unit, c.unit);
    EXPECT_EQ(entry.head, c.head);
    EXPECT_EQ(entry.translations, c.translations);
    EXPECT_EQ(entry.association, c.association);
    EXPECT_EQ(entry.partOfSpeech, c.partOfSpeech);
    EXPECT_EQ(entry.remark, c.remark);
    EXPECT_EQ(entry.extra, L"");
  }
}

TEST(DictEntry, RefillDropsTheOldValueButKeepsExtra) {
  CDictEntry entry;
  entry.FillFromLine(L"a", L"a^甲^assoc^n^240305");
  entry.extra = L"1";
  entry.FillFromLine(L"b", L"b");
  EXPECT_EQ(entry.hasValue, 0);
  EXPECT_EQ(entry.head, L"b");
  EXPECT_EQ(entry.translations, L"");
  EXPECT_EQ(entry.association, L"");
  EXPECT_EQ(entry.partOfSpeech, L"");
  EXPECT_EQ(entry.remark, L"");
  EXPECT_EQ(entry.extra, L"1");
}
