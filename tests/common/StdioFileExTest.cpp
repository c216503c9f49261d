/*
 * Checks how text files are opened, decoded, read line by line and written. Open settles the
 * encoding from a mark, the content or the code pages set beforehand, and the tests look at that
 * decision before they read the lines. ReadString works in bounded pieces while ReadLine joins
 * them, so long lines are tried with both. The scratch tests build their bytes by hand, which
 * keeps marks, line ends and cut characters under exact control. The later probe tests cover the
 * separate functions that guess an encoding from the first characters.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "common/StdioFileEx.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"

namespace {

using common::CStdioFileEx;
using platform_test::ScratchFolder;

std::wstring StdioFixture(const char* name) {
  return platform::Utf8ToWide(std::string(VELUMIR_FIXTURES "/common/textfile/") + name);
}

// A line is kept only when ReadString returns true, so whatever the variable holds at the end of
// the file is dropped.
std::vector<std::wstring> ReadAll(CStdioFileEx& file) {
  std::vector<std::wstring> lines;
  std::wstring line;
  while (file.ReadString(line)) lines.push_back(line);
  return lines;
}

// EXPECT_TRUE is used because the ASSERT macros of GoogleTest need a function that returns void.
std::vector<std::wstring> ReadAll(const std::wstring& path,
                                  unsigned flags = CStdioFileEx::modeRead) {
  CStdioFileEx file;
  EXPECT_TRUE(file.Open(path, flags));
  return ReadAll(file);
}

std::string Bytes(const std::wstring& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

struct FixtureCase {
  const char* file;
  bool utf16Mark;
  bool utf8Mark;
  std::vector<std::wstring> lines;
};

class StdioFileExFixtureTest : public testing::TestWithParam<FixtureCase> {};

// The encoding checks come before the first read, so they show what Open alone has decided.
TEST_P(StdioFileExFixtureTest, ReadsEveryLineWithoutMarkAndLineEnd) {
  const FixtureCase& c = GetParam();
  CStdioFileEx file;
  ASSERT_TRUE(file.Open(StdioFixture(c.file), CStdioFileEx::modeRead));
  EXPECT_EQ(file.HasUtf16Mark(), c.utf16Mark);
  EXPECT_EQ(file.HasUtf8Mark(), c.utf8Mark);
  // A UTF-16 mark switches the file to binary, since translating line ends byte by byte would
  // damage two-byte units.
  EXPECT_EQ((file.OpenFlags() & CStdioFileEx::typeBinary) != 0, c.utf16Mark);
  EXPECT_EQ(file.CodePage() == platform::kCodePageUtf8, c.utf8Mark);
  EXPECT_EQ(ReadAll(file), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, StdioFileExFixtureTest,
    testing::Values(FixtureCase{"utf16_mark.txt",
                                true,
                                false,
                                {L"first line", L"second 中文^值", L"", L"last"}},
                    FixtureCase{"utf8_mark.txt", false, true, {L"héad^值", L"line two"}},
                    FixtureCase{"gbk.txt", false, false, {L"中文^chinese", L"abc"}},
                    FixtureCase{"no_final_eol.txt", false, false, {L"one", L"two"}},
                    FixtureCase{"empty.txt", false, false, {}}));

// The two kinds of file differ when nothing is left: a narrow read leaves the caller's string
// alone, a UTF-16 read clears it. Callers should go by the return value and not by the string.
TEST(StdioFileEx, AtTheEndANarrowLineKeepsItsTextAndAUtf16LineIsEmptied) {
  CStdioFileEx narrow, wide;
  std::wstring line = L"before";
  ASSERT_TRUE(narrow.Open(StdioFixture("empty.txt"), CStdioFileEx::modeRead));
  EXPECT_FALSE(narrow.ReadString(line));
  EXPECT_EQ(line, L"before");
  ASSERT_TRUE(wide.Open(StdioFixture("utf16_mark.txt"), CStdioFileEx::modeRead));
  ReadAll(wide);
  EXPECT_FALSE(wide.ReadString(line));
  EXPECT_EQ(line, L"");
}

class StdioFileExScratchTest : public testing::Test {
 protected:
  // Every call replaces the same file.txt, so a loop over rows starts each one with fresh content
  // and must not keep an earlier file in use.
  std::wstring Write(const std::string& bytes) {
    std::wstring path = dir.Wide(L"file.txt");
    EXPECT_TRUE(platform::WriteFileAtomic(path, bytes));
    return path;
  }
  ScratchFolder dir;
};

// A narrow piece holds at most 4095 bytes. The 4095 letters fill the first piece, the line feed is
// left over and comes back as an empty line, and "next" follows.
TEST_F(StdioFileExScratchTest, ALineOf4095BytesComesBackWholeThenTheEmptyLine) {
  std::wstring path = Write(std::string(4095, 'a') + "\n" + "next\n");
  EXPECT_EQ(ReadAll(path), (std::vector<std::wstring>{std::wstring(4095, L'a'), L"", L"next"}));
}

// The character starts at byte 4095, so a full piece would end after its first byte, whether it
// has two bytes in 936 or three in UTF-8. The first piece therefore stops at 4094 letters, and the
// whole character opens the second.
TEST_F(StdioFileExScratchTest, ALongerLineComesInPiecesThatNeverSplitACharacter) {
  struct Row {
    int codePage;
    std::string character;
  };
  for (const Row& r : {Row{936, platform::WideToCodePage(L"中", 936)},
                       Row{platform::kCodePageUtf8, "\xE4\xB8\xAD"}}) {
    std::wstring path = Write(std::string(4094, 'a') + r.character + "b\r\n");
    CStdioFileEx file;
    file.SetCodePage(r.codePage);
    ASSERT_TRUE(file.Open(path, CStdioFileEx::modeRead));
    EXPECT_EQ(ReadAll(file), (std::vector<std::wstring>{std::wstring(4094, L'a'), L"中b"}))
        << r.codePage;
  }
}

// ReadLine joins the pieces that ReadString would return one by one. The 4095-byte line of "c"
// also gives no extra empty line here, and "last" is returned although no line end follows it.
TEST_F(StdioFileExScratchTest, ReadLineGivesNarrowLinesWholeHoweverLong) {
  struct Row {
    int codePage;
    std::string character;
  };
  const std::wstring longLine = std::wstring(4094, L'a') + L"中" + std::wstring(9000, L'b');
  for (const Row& r : {Row{936, platform::WideToCodePage(L"中", 936)},
                       Row{platform::kCodePageUtf8, "\xE4\xB8\xAD"}}) {
    std::wstring path = Write(std::string(4094, 'a') + r.character + std::string(9000, 'b') +
                              "\r\n" + std::string(4095, 'c') + "\nlast");
    CStdioFileEx file;
    file.SetCodePage(r.codePage);
    ASSERT_TRUE(file.Open(path, CStdioFileEx::modeRead));
    std::vector<std::wstring> lines;
    std::wstring line;
    while (file.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::wstring>{longLine, std::wstring(4095, L'c'), L"last"}))
        << r.codePage;
  }
}

// Only the pair "\r\n" is folded into one line end; a lone "\r" stays in the text, as in "b\rc".
TEST_F(StdioFileExScratchTest, TextModeTakesCrLfAsOneLineEnd) {
  std::wstring path = Write("a\r\n\r\nb\rc\n");
  EXPECT_EQ(ReadAll(path), (std::vector<std::wstring>{L"a", L"", L"b\rc"}));
}

// The UTF-8 code page found through the first file's mark must not stick to the object. After the
// second Open it is back to -1, and the GBK bytes decode correctly.
TEST_F(StdioFileExScratchTest, AReusedObjectDecodesEachFileByItsOwnMark) {
  CStdioFileEx file;
  ASSERT_TRUE(file.Open(StdioFixture("utf8_mark.txt"), CStdioFileEx::modeRead));
  file.Close();
  ASSERT_TRUE(file.Open(StdioFixture("gbk.txt"), CStdioFileEx::modeRead));
  EXPECT_EQ(file.CodePage(), -1);
  EXPECT_EQ(ReadAll(file), (std::vector<std::wstring>{L"中文^chinese", L"abc"}));
}

// Mark-less files as term lists and user files are written elsewhere: the one decoding rule.
TEST_F(StdioFileExScratchTest, AMarklessFileIsDecodedByTheOneRule) {
  struct Row {
    std::string bytes;
    std::wstring line;
    int codePage;
  };
  for (const Row& r : {
           Row{"power unit^\xE7\x94\xB5\xE6\xBA\x90\xE5\x8D\x95\xE5\x85\x83\r\n",
               L"power unit^电源单元", platform::kCodePageUtf8},
           Row{platform::WideToCodePage(L"学习^study\r\n", 936), L"学习^study", -1},
           Row{"plain^text\n", L"plain^text", -1},
       }) {
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(Write(r.bytes), CStdioFileEx::modeRead));
    EXPECT_EQ(file.CodePage(), r.codePage);
    EXPECT_EQ(ReadAll(file), std::vector<std::wstring>{r.line});
  }
}

// UTF-16 of either order, with or without a mark, and narrow files of a member's own code page.
TEST_F(StdioFileExScratchTest, EveryFormOfUtf16AndAMembersCodePageRead) {
  // Swaps the bytes of each pair to turn UTF-16LE into UTF-16BE; a mark is put in front
  // separately, unswapped.
  auto swapped = [](std::string bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    return bytes;
  };
  const std::wstring text = L"压紧弹簧^pressing spring\r\nvalve^阀\r\n";
  const std::vector<std::wstring> lines = {L"压紧弹簧^pressing spring", L"valve^阀"};
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<int> codePages;
    std::vector<std::wstring> lines;
    bool utf16, bigEndian;
  };
  // In 1252 "é" is the byte E9, here followed by a blank (20). That is no valid pair in 936, so
  // with the list {936, 1252} the first page is passed over and the second one decodes the line.
  const std::string latin = platform::WideToCodePage(L"n^clé à molette^wrench\n", 1252);
  for (const Row& r : {
           Row{"BE mark", "\xFE\xFF" + swapped(platform::WideToUtf16LE(text)), {}, lines, true, true},
           Row{"LE no mark", platform::WideToUtf16LE(text), {}, lines, true, false},
           Row{"BE no mark", swapped(platform::WideToUtf16LE(text)), {}, lines, true, true},
           Row{"1252 member", latin, {1252}, {L"n^clé à molette^wrench"}, false, false},
           Row{"1252 member, CJK target", latin, {936, 1252}, {L"n^clé à molette^wrench"}, false, false},
           Row{"UTF-8 beats the member's", platform::WideToUtf8(L"clé\n"), {1252}, {L"clé"}, false, false},
           Row{"1251 member", platform::WideToCodePage(L"ключ^key\n", 1251), {1251}, {L"ключ^key"}, false, false},
       }) {
    SCOPED_TRACE(r.name);
    CStdioFileEx file;
    // The candidates must be set before Open, which picks the encoding. They come second to UTF-8:
    // the bytes C3 A9 would also decode in 1252, as two characters, yet they are read as "é".
    file.SetNarrowCodePages(r.codePages);
    ASSERT_TRUE(file.Open(Write(r.bytes), CStdioFileEx::modeRead));
    EXPECT_EQ(file.Encoding().utf16, r.utf16);
    EXPECT_EQ(file.Encoding().bigEndian, r.bigEndian);
    EXPECT_EQ(ReadAll(file), r.lines);
  }
}

// Text that decodes without loss must encode back to the same bytes, so the detected encoding has
// to remember whether there was a mark. Explicit lengths keep the zero bytes in a literal. The cut
// row has none and ends at its first zero, which leaves FF FE 61: a mark and half a unit. The
// surrogate row holds D800 followed by "a", a high half without its partner.
TEST(TextFileDecoder, TellsTextFromOtherBytesAndWritesTheFormBack) {
  struct Row {
    const char* name;
    std::string bytes;
    bool clean;
  };
  for (const Row& r : {
           Row{"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16), false},
           Row{"ELF", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16), false},
           Row{"UTF-16 cut in a unit", "\xFF\xFE" "a\0b", false},
           Row{"lone surrogate", std::string("\xFF\xFE\x00\xD8" "a\0", 6), false},
           Row{"GBK", platform::WideToCodePage(L"中文", 936), true},
           Row{"empty", "", true},
           Row{"UTF-16LE no mark", std::string("a\0^\0b\0", 6), true},
       }) {
    SCOPED_TRACE(r.name);
    platform::DecodedText decoded = platform::DecodeTextFile(r.bytes);
    EXPECT_EQ(decoded.clean, r.clean);
    if (r.clean) EXPECT_EQ(platform::EncodeTextFile(decoded.text, decoded.encoding), r.bytes);
  }
}

// The code page is checked before the file is touched, so opening with modeCreate fails without
// leaving an empty new.txt behind. The last Open succeeds on the same object, although 4242 is
// still set.
TEST_F(StdioFileExScratchTest, ACodePageTheSystemLacksFailsTheOpen) {
  const std::wstring path = Write("text\n");
  CStdioFileEx file;
  file.SetCodePage(4242);
  common::FileError error;
  EXPECT_FALSE(file.Open(path, CStdioFileEx::modeRead, &error));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(error.code, EINVAL);
  EXPECT_EQ(error.message, "code page 4242 is not supported");
  EXPECT_FALSE(file.Open(dir.Wide(L"new.txt"), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite,
                         &error));
  EXPECT_FALSE(platform::FileExists(dir.Wide(L"new.txt")));
  // A UTF-8 mark decides the code page itself.
  EXPECT_TRUE(file.Open(Write("\xEF\xBB\xBFtext\n"), CStdioFileEx::modeRead));
}

// In a narrow file "\n" is written as "\r\n". Code page 936 has the first two characters of the
// second line but not the runic one, which becomes "#".
TEST_F(StdioFileExScratchTest, NarrowWritesTranslateLineFeedsAndMarkLostCharacters) {
  std::wstring path = dir.Wide(L"out.txt");
  {
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path, CStdioFileEx::modeCreate | CStdioFileEx::modeWrite));
    file.WriteString(L"abc\n");
    file.WriteString(L"中Ωᚠ\n");
    file.Close();
  }
  EXPECT_EQ(Bytes(path), "abc\r\n" + platform::WideToCodePage(L"中Ω", 936) + "#\r\n");
}

// The mark is written once although WriteString is called twice, and line feeds get no carriage
// return. The second line's symbol lies beyond U+FFFF and so takes two units, four bytes. The
// inner block ends first, so that the destructor closes the file before it is read back.
TEST_F(StdioFileExScratchTest, UnicodeWritesPutOneMarkAndRawUnits) {
  std::wstring path = dir.Wide(L"user.usr");
  {
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(
        path, CStdioFileEx::modeCreate | CStdioFileEx::modeWrite | CStdioFileEx::modeWriteUnicode));
    file.WriteString(L"n^词^值\n");
    file.WriteString(L"𝄞\n");
  }
  EXPECT_EQ(Bytes(path), "\xFF\xFE" + platform::WideToUtf16LE(L"n^词^值\n𝄞\n"));
  EXPECT_EQ(ReadAll(path), (std::vector<std::wstring>{L"n^词^值", L"𝄞"}));
}

// Covers a missing file and a missing parent folder. After a failed Open the object is closed, and
// writing to it throws instead of returning an error.
TEST_F(StdioFileExScratchTest, OpenFailuresAreReportedWithTheirReason) {
  CStdioFileEx file;
  common::FileError error;
  EXPECT_FALSE(file.Open(dir.Wide(L"missing.txt"), CStdioFileEx::modeRead, &error));
  EXPECT_EQ(error.code, ENOENT);
  EXPECT_EQ(error.message, "No such file or directory");
  EXPECT_FALSE(file.Open(dir.Wide(L"no/such/folder.txt"),
                         CStdioFileEx::modeCreate | CStdioFileEx::modeWrite, &error));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_THROW(file.WriteString(L"x"), common::FileException);
}

// This matters on file systems that tell letter case apart, where the plain name would not be
// found.
TEST_F(StdioFileExScratchTest, AFileInOtherLetterCaseIsOpened) {
  ASSERT_TRUE(platform::WriteFileAtomic(dir.Wide(L"EngKX.TXT"), "head^value\n"));
  EXPECT_EQ(ReadAll(dir.Wide(L"engkx.txt")), std::vector<std::wstring>{L"head^value"});
}

// The two answers are independent and may both be true: an empty file contradicts neither form,
// and the bytes 00 61 00 62 pass both probes.
struct ProbeCase {
  const char* name;
  std::string bytes;
  bool utf8;
  bool utf16;
};

class EncodingProbeTest : public testing::TestWithParam<ProbeCase> {};

// The probes judge only the start of a file: 21 letters followed by FF still pass as UTF-8. A
// sequence cut off by the end of the file is accepted, while the four-byte lead F0 is refused.
TEST_P(EncodingProbeTest, LooksAtTheFirstCharacters) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"probe.txt");
  ASSERT_TRUE(platform::WriteFileAtomic(path, GetParam().bytes));
  EXPECT_EQ(common::IsUtf8File(path), GetParam().utf8);
  EXPECT_EQ(common::IsUtf16File(path), GetParam().utf16);
}

// The last argument takes the test name from the row, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Probes, EncodingProbeTest,
    testing::Values(ProbeCase{"Ascii", "plain ascii text", true, false},
                    ProbeCase{"Empty", "", true, true},
                    ProbeCase{"Utf16Mark", "\xFF\xFE\x61\x00", false, true},
                    // Mark-less UTF-16LE letters have a non-zero first byte: not taken for UTF-16.
                    ProbeCase{"Utf16NoMark", std::string("a\0b\0", 4), true, false},
                    ProbeCase{"Utf16BigEndianAscii", std::string("\0a\0b", 4), true, true},
                    ProbeCase{"Utf8Chinese", "\xE4\xB8\xAD\xE6\x96\x87", true, false},
                    ProbeCase{"Utf8CutAtTheEnd", "ab\xE4\xB8", true, false},
                    ProbeCase{"Gbk", "\xD6\xD0\xCE\xC4", false, false},
                    ProbeCase{"FourByteLead", "\xF0\x9F\x98\x80", false, false},
                    ProbeCase{"BadAfterTwentyOneCharacters", std::string(21, 'a') + "\xFF", true,
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike an empty file, which passes both probes, a file that cannot be opened passes neither.
TEST(EncodingProbe, AMissingFileIsNeither) {
  EXPECT_FALSE(common::IsUtf8File(L"/nonexistent/file.txt"));
  EXPECT_FALSE(common::IsUtf16File(L"/nonexistent/file.txt"));
}

}  // namespace
