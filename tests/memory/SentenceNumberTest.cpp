/*
 * Checks the conversion between sentence numbers and their base-100 text codes, in which one
 * character carries each value from 0 to 99. One table holds the number and text forms of encoder
 * and decoder to the same results, and a loop sends 0 to 200000 through both directions. The last
 * tests fix what empty, zero-only, foreign and oversized codes give.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "memory/SentLib.h"

using memory::SentLib;

namespace {

struct CodeCase {
  long long number;
  std::wstring code;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.number; }

class SentenceNumberCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(SentenceNumberCodes, EncodeAndDecode) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(SentLib::EncodeSentenceNumber(c.number), c.code);
  std::wstring fromText = L"unchanged";
  SentLib::EncodeSentenceNumber(std::to_wstring(c.number), fromText);
  EXPECT_EQ(fromText, c.code);
  EXPECT_EQ(SentLib::DecodeSentenceNumber(c.code), std::to_wstring(c.number));
  EXPECT_EQ(SentLib::DecodeSentenceIndex(c.code), c.number);
}

// Each character is one base-100 digit, highest first: 12345 splits into 1, 23 and 45, which gives
// 1, N and j. Zeros after the first digit must stay, so 100000 is A00.
INSTANTIATE_TEST_SUITE_P(
    Notation, SentenceNumberCodes,
    ::testing::Values(CodeCase{0, L"0"}, CodeCase{5, L"5"}, CodeCase{12, L"C"}, CodeCase{28, L"S"},
                      CodeCase{29, L"T"}, CodeCase{36, L"a"}, CodeCase{61, L"z"},
                      CodeCase{62, L"~"}, CodeCase{68, L"^"}, CodeCase{86, L":"},
                      CodeCase{87, L"\u00E0"}, CodeCase{89, L"`"}, CodeCase{99, L"\u00FC"},
                      CodeCase{100, L"10"}, CodeCase{105, L"15"}, CodeCase{1234, L"CY"},
                      CodeCase{12345, L"1Nj"}, CodeCase{100000, L"A00"}, CodeCase{100001, L"A01"}));

TEST(SentenceNumber, EveryNumberOfALargeLibraryRoundTrips) {
  for (long long n = 0; n <= 200000; ++n) {
    const std::wstring code = SentLib::EncodeSentenceNumber(n);
    ASSERT_EQ(code.find(L'|'), std::wstring::npos) << n;  // "|" separates the codes of a list
    ASSERT_EQ(SentLib::DecodeSentenceIndex(code), n) << n;
  }
}

TEST(SentenceNumber, DecodingEdgeCases) {
  EXPECT_EQ(SentLib::DecodeSentenceNumber(L"0A"), L"10");
  EXPECT_EQ(SentLib::DecodeSentenceNumber(L"000"), L"");  // reads as 0
  EXPECT_EQ(SentLib::DecodeSentenceNumber(L""), L"");
  std::wstring unchanged = L"keep";
  SentLib::EncodeSentenceNumber(L"", unchanged);
  EXPECT_EQ(unchanged, L"keep");
}

TEST(SentenceNumber, TokensOutsideTheNotationAreNoNumber) {
  // Foreign or damaged index lists must not turn into the number of some record.
  for (const wchar_t* token : {L"|", L"A|", L"\u00FD", L"\u4E00", L"1 2"}) {
    EXPECT_EQ(SentLib::DecodeSentenceNumber(token), L"") << token;
    EXPECT_EQ(SentLib::DecodeSentenceIndex(token), -1) << token;
  }
  // Ten digits of value 61 make about 6.2e19, past the 9.2e18 limit of a 64-bit number, so the
  // decoder must refuse them instead of wrapping round.
  EXPECT_EQ(SentLib::DecodeSentenceIndex(L"zzzzzzzzzz"), -1);  // too long for a number
}

}  // namespace
