/*
 * Tests how flagged words and their base values become sorted "word^value" lines, merged with
 * lines already there. List passes the flags and a look-up into the base table, which answers null
 * for an unknown word, and returns the resulting lines. The cases cover what is left out, the sort
 * order and a bulk run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <unordered_map>

#include "common/UserEntries.h"

namespace {

using Table = std::unordered_map<std::wstring, std::wstring>;

std::vector<std::wstring> List(const Table& flags, const Table& base,
                               std::vector<std::wstring> lines = {}) {
  common::ListUserEntries(
      flags,
      [&](const std::wstring& word) -> const std::wstring* {
        auto it = base.find(word);
        return it == base.end() ? nullptr : &it->second;
      },
      lines);
  return lines;
}

TEST(ListUserEntries, SkipsDeletedMissingAndEmptyEntries) {
  // Each entry after the first drops out for its own reason: the flag "d", no base value, an empty
  // base value.
  Table flags = {{L"kept", L"n"}, {L"gone", L"d"}, {L"absent", L"m"}, {L"blank", L"o"}};
  Table base = {{L"kept", L"v1"}, {L"gone", L"v2"}, {L"blank", L""}};
  EXPECT_EQ(List(flags, base), std::vector<std::wstring>{L"kept^v1"});
}

// A word that is a prefix of the last word, followed there by a capital, still lands in order.
TEST(ListUserEntries, APrefixWordGoesBeforeTheLongerWord) {
  // The words decide the order, not the whole lines: "^" (0x5E) sorts after "C" (0x43), so
  // comparing lines would put ab^v behind abC^2.
  Table flags = {{L"ab", L"n"}};
  Table base = {{L"ab", L"v"}};
  EXPECT_EQ(List(flags, base, {L"a^1", L"abC^2"}),
            (std::vector<std::wstring>{L"a^1", L"ab^v", L"abC^2"}));
}

TEST(ListUserEntries, OrdersByUtf16CodeUnitsAndKeepsExistingLinesOfTheSameWordFirst) {
  // In UTF-16 U+1D11E starts with the unit D834, which is below FF01, so it goes first although
  // its code point is higher.
  Table flags = {{L"\U0001D11E", L"n"}, {L"\uFF01", L"n"}, {L"B", L"n"}, {L"b", L"n"}};
  Table base = {{L"\U0001D11E", L"music"}, {L"\uFF01", L"bang"}, {L"B", L"2"}, {L"b", L"3"}};
  EXPECT_EQ(
      List(flags, base, {L"b^old"}),
      (std::vector<std::wstring>{L"B^2", L"b^old", L"b^3", L"\U0001D11E^music", L"\uFF01^bang"}));
}

TEST(ListUserEntries, AThousandRandomEntriesAreAllListedInOrder) {
  std::mt19937 random(7);
  Table flags, base;
  std::map<std::wstring, std::wstring> expected;
  std::uniform_int_distribution<int> letter(L'A', L'z'), length(1, 6);
  while (flags.size() < 1000) {
    std::wstring word;
    for (int n = length(random); n > 0; --n) word += static_cast<wchar_t>(letter(random));
    // "^" lies between "Z" and "a" and can be drawn; inside a word it would end the head too
    // early.
    if (word.find(L'^') != std::wstring::npos) continue;
    flags[word] = L"n";
    base[word] = L"v" + word;
    expected[word] = word + L"^v" + word;
  }
  std::vector<std::wstring> lines = List(flags, base);
  // A wrong count must stop the test here, or the loop could step past the end of expected.
  ASSERT_EQ(lines.size(), expected.size());
  auto it = expected.begin();
  for (const auto& line : lines) EXPECT_EQ(line, (it++)->second);
}

}  // namespace
