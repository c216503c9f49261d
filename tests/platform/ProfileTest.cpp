/*
 * Checks reading and rewriting of INI-style profile files, comparing decoded values as well as the
 * raw bytes left on disk. A typical test makes a scratch folder, puts known bytes into a file
 * there, calls the platform functions and then looks at both the returned value and the file;
 * tests that only read can use the fixture files in place. Changes take two routes: one call per
 * key, or UpdateProfile, whose callback edits a ProfileFile and returns whether the result is to
 * be stored. Later tests cover encodings, damaged input, failed writes, and several processes
 * writing one file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <iterator>
#include <thread>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Profile.h"
#include "platform/Utf.h"

namespace {

using platform::ProfileEncoding;
using platform_test::ScratchFolder;

// VELUMIR_FIXTURES has to be a narrow string literal, since the compiler joins it to the text
// after it. The joined path ends in a slash, so a name is appended as it is.
std::wstring Fixture(const std::wstring& name) {
  return platform::Utf8ToWide(VELUMIR_FIXTURES "/platform/profile/") + name;
}

// Returns the content undecoded, so comparisons also see line ends, encoding marks and blanks that
// a profile read would hide.
std::string Bytes(const std::wstring& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

// ASSERT_TRUE needs a function returning void. When it fails it leaves Put only: the test is
// marked failed, but the calling test body goes on.
void Put(const std::wstring& path, const std::string& bytes) {
  ASSERT_TRUE(platform::WriteFileAtomic(path, bytes));
}

// Puts the little-endian mark in front itself; WideToUtf16LE gives the text without one, as the
// separate mark in EncodingCase also relies on.
std::string Utf16(const std::wstring& text) { return "\xFF\xFE" + platform::WideToUtf16LE(text); }

// Reading a file edited by hand: case, blanks, quotes, comments and duplicates.
struct ReadCase {
  const wchar_t* section;
  const wchar_t* key;
  // Expected back when the section or key is not found, or the key has no "="; its trailing blanks
  // are dropped.
  const wchar_t* defaultValue;
  // Counts the terminator as well: 20 leaves room for 19 characters, 3 for 2, and 0 gives an empty
  // string.
  std::size_t buffer;
  const wchar_t* expected;
};

class ProfileReadTest : public testing::TestWithParam<ReadCase> {};

// The call returns a std::wstring, so the comparison with expected is by content and not by
// pointer.
TEST_P(ProfileReadTest, GivesWhatTheProfileFunctionsGive) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(platform::ReadProfileString(c.section, c.key, c.defaultValue, c.buffer,
                                        Fixture(L"hand_edited.ini")),
            c.expected);
}

// The rows differ in small ways that matter. "Empty" has an "=" and nothing after it, so it gives
// an empty value, while "NoValue" lacks the "=" and gives the default. "Equals" splits at its
// first "=", which leaves a=b as the value; with a buffer of 3 the same value is cut to a=.
INSTANTIATE_TEST_SUITE_P(
    HandEdited, ProfileReadTest,
    testing::Values(ReadCase{L"RQX60", L"S2T", L"", 20, L"12"},         // case and blanks
                    ReadCase{L"Rqx60", L"matchrate", L"", 20, L"90"},   // quotes stripped
                    ReadCase{L"RQX60", L"Quoted", L"", 20, L"single"},  // single quotes too
                    ReadCase{L"RQX60", L"HalfQuote", L"", 20, L"\"abc"},
                    ReadCase{L"RQX60", L"NoValue", L"d", 20, L"d"},  // a key without "="
                    ReadCase{L"RQX60", L"Equals", L"", 20, L"a=b"},
                    ReadCase{L"RQX60", L"Lib", L"none", 20, L"none"},  // a comment is no key
                    ReadCase{L"RQX60", L"DUP", L"", 20, L"first"},
                    ReadCase{L"RQX60", L"Empty", L"d", 20, L""},
                    // only the first of two equal sections counts
                    ReadCase{L"RQX60", L"Late", L"missing", 20, L"missing"},
                    ReadCase{L"spaced section", L"key", L"", 20, L"inside"},
                    ReadCase{L"NoSuch", L"S2T", L"dflt  ", 20, L"dflt"},  // default trimmed
                    ReadCase{L"RQX60", L"Equals", L"", 3, L"a="},         // cut at size - 1
                    ReadCase{L"RQX60", L"S2T", L"", 0, L""}));

TEST(ProfileRead, MissingFileGivesTheDefaultAndIsNotCreated) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"config.ini");
  EXPECT_EQ(platform::ReadProfileString(L"RQX60", L"MatchRate", L"80", 20, path), L"80");
  EXPECT_EQ(platform::ReadProfileInt(L"RQX60", L"TOBILFILE", 1, path), 1);
  // Reading must not leave an empty file behind, which opening the file for writing would do.
  EXPECT_FALSE(platform::FileExists(path));
}

TEST(ProfileRead, IntegersComeFromTheLeadingDigits) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"n.ini");
  // "bare" has no "=" and "empty" has one with nothing after it; the two must not be treated
  // alike.
  Put(path, "[N]\nlead= 42abc\nnone=abc\nneg=-7\nplus=+5\nempty=\nbare\nbig=99999999999\n");
  struct Row {
    const wchar_t* key;
    int expected;
  };
  // The default 33 equals no number in the file, so a 33 can only be the default. It comes back
  // for a missing key and for "bare"; a value without leading digits gives 0 instead, as "none"
  // and "empty" show.
  for (Row r : {Row{L"lead", 42}, Row{L"none", 0}, Row{L"neg", -7}, Row{L"plus", 5},
                Row{L"empty", 0}, Row{L"bare", 33}, Row{L"missing", 33}}) {
    EXPECT_EQ(platform::ReadProfileInt(L"N", r.key, 33, path), r.expected) << r.key;
  }
  // Too many digits wrap as the platform's reader does; the point is that nothing breaks.
  (void)platform::ReadProfileInt(L"N", L"big", 0, path);
}

// The value has 100000 characters and the buffer of 20 keeps 19. Reading "after" then shows that
// the rest of the long line is skipped as one line and does not disturb the keys below it.
TEST(ProfileRead, ALineFarLongerThanTheBufferIsCut) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"long.ini");
  Put(path, "[S]\nk=" + std::string(100000, 'x') + "\nafter=1\n");
  EXPECT_EQ(platform::ReadProfileString(L"S", L"k", L"", 20, path), std::wstring(19, L'x'));
  EXPECT_EQ(platform::ReadProfileInt(L"S", L"after", 0, path), 1);
}

TEST(ProfileRead, SectionAndKeyListings) {
  // Names come in file order with the spelling the file uses. Both equal sections are listed,
  // although a lookup by name uses the first one only.
  auto sections = platform::ReadProfileSectionNames(Fixture(L"hand_edited.ini"));
  EXPECT_EQ(sections, (std::vector<std::wstring>{L"rqx60", L"Spaced Section", L"RQX60"}));
  // The keys belong to the first matching section, spelled rqx60 in the file, so "Late" is absent.
  // "NoValue" is listed even though reading it gives the default, and "Dup" appears once.
  auto keys = platform::ReadProfileKeyNames(L"RQX60", Fixture(L"hand_edited.ini"));
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"s2t", L"MatchRate", L"Quoted", L"HalfQuote",
                                             L"NoValue", L"Equals", L"Dup", L"Empty"}));
  auto entries = platform::ReadProfileSection(L"Spaced Section", Fixture(L"hand_edited.ini"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], (std::pair<std::wstring, std::wstring>{L"Key", L"inside"}));
}

// Writing one key changes its line only.
class ProfileWriteTest : public testing::Test {
 protected:
  // Runs before each test on a new fixture object, so every test starts from its own folder and an
  // unchanged file.
  void SetUp() override {
    path = dir.Wide(L"config.ini");
    // Each part is there to be damaged by a careless rewrite: a comment above the first section,
    // uneven blanks around a key, an empty line between sections, and a key name with a plus sign.
    original = "; keep me\r\n[RQX60]\r\nS2T=12\r\n  Odd  =  spacing  \r\n\r\n[LIB]\r\nTM+=0\r\n";
    Put(path, original);
  }
  ScratchFolder dir;
  std::wstring path;
  std::string original;
};

// The names are passed in lower case and still match, and the file keeps its own spelling: the
// line becomes S2T=21, not s2t=21.
TEST_F(ProfileWriteTest, ReplacingAValueTouchesOnlyItsLine) {
  ASSERT_TRUE(platform::WriteProfileString(L"rqx60", L"s2t", L"21", path));
  EXPECT_EQ(Bytes(path),
            "; keep me\r\n[RQX60]\r\nS2T=21\r\n  Odd  =  spacing  \r\n\r\n[LIB]\r\nTM+=0\r\n");
}

// The empty line before [LIB] stays a separator: RIBBON lands after the last key and not after the
// gap.
TEST_F(ProfileWriteTest, ANewKeyGoesToTheEndOfItsSectionBeforeBlankLines) {
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"11", path));
  EXPECT_EQ(Bytes(path),
            "; keep me\r\n[RQX60]\r\nS2T=12\r\n  Odd  =  spacing  \r\nRIBBON=11\r\n\r\n[LIB]\r\n"
            "TM+=0\r\n");
}

// The new section follows the last line directly, with no empty line put in between.
TEST_F(ProfileWriteTest, ANewSectionIsAppended) {
  ASSERT_TRUE(platform::WriteProfileInt(L"SOFTWARE", L"Build", 7, path));
  EXPECT_EQ(Bytes(path), original + "[SOFTWARE]\r\nBuild=7\r\n");
}

// Deleting the section also takes the empty line at its end, but not the comment above its header.
// Deleting a key that is not there counts as success.
TEST_F(ProfileWriteTest, DeletingAKeyOrASectionKeepsTheRest) {
  ASSERT_TRUE(platform::DeleteProfileKey(L"RQX60", L"Odd", path));
  EXPECT_EQ(Bytes(path), "; keep me\r\n[RQX60]\r\nS2T=12\r\n\r\n[LIB]\r\nTM+=0\r\n");
  ASSERT_TRUE(platform::DeleteProfileSection(L"rqx60", path));
  EXPECT_EQ(Bytes(path), "; keep me\r\n[LIB]\r\nTM+=0\r\n");
  EXPECT_TRUE(platform::DeleteProfileKey(L"LIB", L"missing", path));
}

// Without this replacement the value would write a header and a second key into the file. Each run
// of line-break characters becomes one blank, so both "\r\n" and "\n" turn into a single space.
TEST_F(ProfileWriteTest, LineBreaksInAValueCannotAddKeys) {
  ASSERT_TRUE(platform::WriteProfileString(L"USER", L"NickName", L"a\r\n[USER]\nUserKey=x", path));
  EXPECT_EQ(platform::ReadProfileString(L"USER", L"NickName", L"", 100, path),
            L"a [USER] UserKey=x");
  EXPECT_EQ(platform::ReadProfileString(L"USER", L"UserKey", L"none", 100, path), L"none");
}

// Such names could be written but not read back as the same name: "a=b" would split at its "=",
// "[x" would look like a header and ";x" like a comment.
TEST_F(ProfileWriteTest, NamesTheFormatCannotHoldAreRefused) {
  // Deduction turns the literals into const wchar_t* whatever their length, so all the pairs have
  // one type and can share the braced list.
  for (auto [section, key] : {std::pair{L"", L"k"}, std::pair{L"A]B", L"k"}, std::pair{L"S", L""},
                              std::pair{L"S", L"a=b"}, std::pair{L"S", L"a\nb"},
                              std::pair{L"S", L"[x"}, std::pair{L"S", L";x"}}) {
    EXPECT_FALSE(platform::WriteProfileString(section, key, L"v", path)) << section << key;
  }
  EXPECT_EQ(Bytes(path), original);
}

TEST(ProfileWrite, TheFirstWriteCreatesTheFileWithAUtf8Mark) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"config.ini");
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"11", path));
  ASSERT_TRUE(platform::WriteProfileString(L"LIB", L"TM+", L"1", path));
  // The second write adds to the marked file without a second mark, and the new file uses CRLF
  // line ends.
  EXPECT_EQ(Bytes(path), "\xEF\xBB\xBF[RQX60]\r\nRIBBON=11\r\n[LIB]\r\nTM+=1\r\n");
}

// The unfinished line x=1 has to be ended before y=2 is added, or the two would run together as
// x=1y=2. The added ends are LF because the file already uses LF.
TEST(ProfileWrite, ALastLineWithoutEndAndLfLineEndsAreKept) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"lf.ini");
  Put(path, "[A]\nx=1");
  ASSERT_TRUE(platform::WriteProfileString(L"A", L"y", L"2", path));
  EXPECT_EQ(Bytes(path), "[A]\nx=1\ny=2\n");
}

// Every encoding survives a rewrite, with the untouched lines byte for byte.
struct EncodingCase {
  // Becomes the last part of the test name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  ProfileEncoding encoding;
  // Kept apart from encode because it stands once at the start of the file, while encode is
  // applied to text alone.
  std::string mark;
  std::string (*encode)(std::wstring_view);
};

// Fixes the code page so that the function has the one-argument form the encode pointer needs.
std::string ToGbk(std::wstring_view text) { return platform::WideToCodePage(text, 936); }

class ProfileEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(ProfileEncodingTest, RewriteKeepsTheEncodingAndTheOtherLines) {
  const EncodingCase& c = GetParam();
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"file.ini");
  Put(path, c.mark + c.encode(L"; 项目信息\r\n[PROJECT]\r\nCREATOR=张三|zs\r\nTITLE=旧\r\n"));
  // This write appends a section at the end and the next one replaces a line in the middle, so
  // both kinds of change pass through the encoding.
  ASSERT_TRUE(platform::WriteProfileString(L"BIL", L"LASTPOS", L"1234", path));
  ASSERT_TRUE(platform::WriteProfileString(L"PROJECT", L"TITLE", L"新项目", path));

  // Loads the finished file again, so the encoding is the one detected from the stored bytes. Two
  // of the cases have no mark and must be told apart by their content.
  platform::ProfileFile file;
  ASSERT_TRUE(file.Load(path));
  EXPECT_EQ(file.Encoding(), c.encoding);
  EXPECT_EQ(Bytes(path),
            c.mark + c.encode(L"; 项目信息\r\n[PROJECT]\r\nCREATOR=张三|zs\r\nTITLE=新项目\r\n"
                              L"[BIL]\r\nLASTPOS=1234\r\n"));
  EXPECT_EQ(platform::ReadProfileInt(L"BIL", L"LASTPOS", 0, path), 1234);
  EXPECT_EQ(platform::ReadProfileString(L"project", L"creator", L"", 500, path), L"张三|zs");
}

INSTANTIATE_TEST_SUITE_P(Encodings, ProfileEncodingTest,
                         testing::Values(EncodingCase{"Utf16Le", ProfileEncoding::Utf16Le,
                                                      "\xFF\xFE", platform::WideToUtf16LE},
                                         EncodingCase{"Utf8WithMark", ProfileEncoding::Utf8WithMark,
                                                      "\xEF\xBB\xBF", platform::WideToUtf8},
                                         EncodingCase{"Utf8", ProfileEncoding::Utf8, "",
                                                      platform::WideToUtf8},
                                         EncodingCase{"Ansi", ProfileEncoding::Ansi, "", ToGbk}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two mark bytes alone decide the encoding, though there is no text yet; the first write must
// not fall back to the UTF-8 used for a new file.
TEST(ProfileEncoding, AMarkOnlyFileBecomesAUtf16Profile) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"project.vlp");
  Put(path, "\xFF\xFE");
  ASSERT_TRUE(platform::WriteProfileString(L"PROJECT", L"DIRECTION", L"英中", path));
  EXPECT_EQ(Bytes(path), Utf16(L"[PROJECT]\r\nDIRECTION=英中\r\n"));
}

TEST(ProfileEncoding, AnAnsiFileThatCannotHoldAValueBecomesUtf8) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"gbk.ini");
  // Works on a copy, since the write below would otherwise change the fixture for other tests.
  Put(path, Bytes(Fixture(L"gbk.ini")));
  ASSERT_TRUE(platform::WriteProfileString(L"USER", L"NickName", L"Ωmega ᚠ", path));
  EXPECT_TRUE(Bytes(path).starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(platform::ReadProfileString(L"USER", L"NickName", L"", 26, path), L"Ωmega ᚠ");
  // An old value must survive the change of encoding: the existing text has to be decoded from the
  // code page and not just placed behind a UTF-8 mark.
  EXPECT_EQ(platform::ReadProfileString(L"RQX60", L"Lib", L"", 500, path), L"知识库\\英中.idx");
}

TEST(ProfileEncoding, AGbkFileIsReadThroughTheAnsiCodePage) {
  EXPECT_EQ(platform::ReadProfileString(L"RQX60", L"Lib", L"", 500, Fixture(L"gbk.ini")),
            L"知识库\\英中.idx");
  EXPECT_EQ(
      platform::ReadProfileString(L"KX-Lib", L"LibName", L"", 500, Fixture(L"kxlib_utf16.idx")),
      L"英中专利智能知识库");
}

// GBK names whose bytes are well-formed UTF-8 as well stay GBK, read and rewritten.
TEST(ProfileEncoding, GbkThatLooksLikeUtf8StaysGbk) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"config.ini");
  // In GBK 学习 is D1 A7 CF B0, which is also two valid two-byte UTF-8 sequences, and 陆伟 (C2 BD CE
  // B0) is the same. A check for valid UTF-8 alone would therefore pick the wrong encoding and
  // give wrong names.
  const std::string gbk = ToGbk(L"[USER]\r\nNickName=学习\r\nUserName=陆伟\r\n");
  Put(path, gbk);
  EXPECT_EQ(platform::ReadProfileString(L"USER", L"NickName", L"", 26, path), L"学习");
  EXPECT_EQ(platform::ReadProfileString(L"USER", L"UserName", L"", 26, path), L"陆伟");
  ASSERT_TRUE(platform::WriteProfileString(L"USER", L"MobilePhone", L"电话", path));
  EXPECT_EQ(Bytes(path), gbk + ToGbk(L"MobilePhone=电话\r\n"));
}

// Bytes the ANSI code page cannot read would be lost if the file became UTF-8.
TEST(ProfileEncoding, AnAnsiFileWithBytesInvalidInItsCodePageIsNeverReEncoded) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"config.ini");
  // E9 starts a two-byte character in code page 936, but the carriage return after it cannot be
  // the second byte, so this line has no valid decoding.
  const std::string before = "[USER]\r\nNickName=caf\xE9\r\n" + ToGbk(L"City=北京\r\n");
  Put(path, before);
  std::string error;
  EXPECT_FALSE(platform::UpdateProfile(
      path, [](platform::ProfileFile& f) { return f.Set(L"USER", L"Rune", L"ᚠ"); }, &error));
  EXPECT_EQ(error, "the file holds bytes that are not valid in code page 936 and cannot take "
                   "this value");
  EXPECT_FALSE(platform::WriteProfileString(L"USER", L"Rune", L"ᚠ", path));
  // Checked after both refusals, by callback and by single write, to show that neither touched the
  // file.
  EXPECT_EQ(Bytes(path), before);
  // A value the code page holds is written; the unreadable line keeps its bytes.
  ASSERT_TRUE(platform::WriteProfileString(L"USER", L"City", L"上海", path));
  // Only the City line is encoded anew; the E9 byte would be lost if the whole file were decoded
  // and written back.
  EXPECT_EQ(Bytes(path), "[USER]\r\nNickName=caf\xE9\r\n" + ToGbk(L"City=上海\r\n"));
}

// Paths written on Windows in settings and index files.
TEST(ProfileRead, APathWithBackslashesResolves) {
  ScratchFolder dir;
  ASSERT_TRUE(platform::CreateFolders(dir.Wide(L"知识库")));
  Put(dir.Wide(L"知识库/英中.idx"), "[KX-Lib]\r\nLibName=专利\r\n");
  // On this platform a backslash is an ordinary character in a file name, so the path works only
  // if the functions turn it into a separator.
  const std::wstring written = dir.Wide() + L"\\知识库\\英中.idx";
  EXPECT_TRUE(platform::FileExists(written));
  EXPECT_EQ(platform::ReadProfileString(L"KX-Lib", L"LibName", L"", 500, written), L"专利");
  ASSERT_TRUE(platform::WriteProfileString(L"KX-Lib", L"Comment", L"x", written));
  EXPECT_EQ(Bytes(dir.Wide(L"知识库/英中.idx")), "[KX-Lib]\r\nLibName=专利\r\nComment=x\r\n");
  // Guards against a write that takes the text literally and makes one file in the scratch folder
  // with a backslash in its name.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "知识库\\英中.idx"));
}

// Damaged or odd files and paths give defaults or a clear failure.
TEST(ProfileBadInput, BinaryAndTruncatedFilesNeverBreakReadsOrWrites) {
  ScratchFolder dir;
  std::string binary;
  // The pattern is the same on every run. As 7919 is odd, each 256 steps give every byte value
  // once (0, 239, 222 and so on), so the 4096 bytes hold each value 16 times, zero bytes and line
  // ends included.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  std::string truncated = Utf16(L"[S]\r\nk=v\r\n") + "\x41";  // odd byte count
  // The last sample is a UTF-16 mark followed by half a character.
  for (const std::string& bytes : {binary, truncated, std::string("\xFF\xFE[", 3)}) {
    std::wstring path = dir.Wide(L"bad.ini");
    // Replaces the file of the previous pass. The two reads that follow only have to return; their
    // results are dropped because no particular value is promised for such content.
    Put(path, bytes);
    (void)platform::ReadProfileString(L"S", L"k", L"d", 20, path);
    (void)platform::ReadProfileSectionNames(path);
    ASSERT_TRUE(platform::WriteProfileString(L"Fresh", L"key", L"value", path));
    EXPECT_EQ(platform::ReadProfileString(L"Fresh", L"key", L"", 20, path), L"value");
  }
  // The file now holds the last sample with the Fresh section added, so S does not exist in it.
  EXPECT_EQ(platform::ReadProfileString(L"S", L"k", L"", 20, dir.Wide(L"bad.ini")), L"");
  Put(dir.Wide(L"t.ini"), truncated);
  // The single byte left over at the end must not cost the complete lines before it.
  EXPECT_EQ(platform::ReadProfileString(L"S", L"k", L"", 20, dir.Wide(L"t.ini")), L"v");
}

TEST(ProfileBadInput, PathsThatAreNoFileGiveDefaultsAndFailingWrites) {
  ScratchFolder dir;
  Put(dir.Wide(L"plain"), "x");
  // Three ways to be no file: a folder, a path that goes through a plain file, and a path in a
  // folder that does not exist. The last also shows that a write does not create missing folders.
  for (const std::wstring& path :
       {dir.Wide(), dir.Wide(L"plain/config.ini"), dir.Wide(L"missing/folder/config.ini")}) {
    EXPECT_EQ(platform::ReadProfileString(L"S", L"k", L"d", 20, path), L"d");
    EXPECT_FALSE(platform::WriteProfileString(L"S", L"k", L"v", path));
  }
  std::string error;
  EXPECT_FALSE(platform::UpdateProfile(
      dir.Wide(L"plain/x.ini"), [](platform::ProfileFile& f) { return f.Set(L"S", L"k", L"v"); },
      &error));
  // Only the presence of a message is checked, not its wording.
  EXPECT_FALSE(error.empty());
}

TEST(ProfileBadInput, AFileNamedInOtherLetterCaseIsFound) {
  ScratchFolder dir;
  Put(dir.Wide(L"Config.INI"), "[S]\nk=found\n");
  EXPECT_EQ(platform::ReadProfileString(L"S", L"k", L"", 20, dir.Wide(L"config.ini")), L"found");
  // The write has to reach the existing Config.INI. Creating config.ini beside it would leave two
  // files that differ only in letter case.
  ASSERT_TRUE(platform::WriteProfileString(L"S", L"j", L"2", dir.Wide(L"config.ini")));
  EXPECT_EQ(Bytes(dir.Wide(L"Config.INI")), "[S]\nk=found\nj=2\n");
  // FileExists compares letter case exactly, unlike the profile calls, so false here means that no
  // second file was made.
  EXPECT_FALSE(platform::FileExists(dir.Wide(L"config.ini")));
}

// A write that fails half-way (here: the file-size limit) leaves the old file whole.
TEST(ProfileAtomic, AFailedRewriteLeavesTheOldFileAndNoTemporaryFile) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"config.ini");
  std::string before = "[RQX60]\r\nS2T=12\r\n";
  Put(path, before);

  // Declared outside the block so that it outlives the limit, and starts as true so that only a
  // reported failure can pass the check.
  bool written = true;
  {
    // The old file has 17 bytes and fits, but the new line adds 206, so the rewrite passes the
    // limit of 64. The limit holds for the whole process, hence the short block: it must be lifted
    // before anything else writes files.
    platform_test::ScopedFileSizeLimit full(64);
    ASSERT_TRUE(full.Ok());
    written = platform::WriteProfileString(L"RQX60", L"Lib", std::wstring(200, L'x'), path);
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(Bytes(path), before);
  auto entries = std::distance(std::filesystem::directory_iterator(dir.Path()),
                               std::filesystem::directory_iterator());
  // The one entry is config.ini itself; a temporary file left by the failed rewrite would make it
  // two.
  EXPECT_EQ(entries, 1);
}

// Two processes, each with two threads, write keys of one file at the same moments: the
// folder lock keeps the processes from replacing each other's rewrite, the mutex the threads.
TEST(ProfileWriters, TwoProcessesLoseNoKey) {
  ScratchFolder dir;
  const std::wstring path = dir.Wide(L"config.ini");
  constexpr int kProcesses = 2, kThreads = 2, kKeys = 100;
  // The body runs in forked children, where a failed GoogleTest check would not reach the parent,
  // so it reports by its return value. The threads are started after the fork, inside each child.
  ASSERT_TRUE(platform_test::RunInProcesses(kProcesses, [&](int process) {
    bool ok = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The loop changes t while threads are running, so it is copied; the other names outlive the
      // threads because of the join below.
      threads.emplace_back([&, t] {
        // Every thread has its own section, P0T0 to P1T1, so no two writers set the same key and
        // any missing key means a lost rewrite.
        const std::wstring section = L"P" + std::to_wstring(process) + L"T" + std::to_wstring(t);
        for (int k = 0; k < kKeys; ++k)
          if (!platform::WriteProfileInt(section, L"K" + std::to_wstring(k), k, path)) ok = false;
      });
    }
    for (auto& th : threads) th.join();
    return ok;
  }));
  std::size_t keys = 0;
  for (const std::wstring& section : platform::ReadProfileSectionNames(path))
    keys += platform::ReadProfileKeyNames(section, path).size();
  // 2 processes with 2 threads and 100 keys each must leave 400 keys.
  EXPECT_EQ(keys, static_cast<std::size_t>(kProcesses * kThreads * kKeys));
  EXPECT_EQ(platform::ReadProfileInt(L"P1T1", L"K99", 0, path), 99);
}

TEST(ProfileBatch, ManyKeysInOneRewriteAndADeclinedChangeWritesNothing) {
  ScratchFolder dir;
  std::wstring path = dir.Wide(L"mining.ini");
  // All 2000 keys are set on one ProfileFile before it is stored, and a refused key makes the
  // callback return false and drop the whole batch.
  ASSERT_TRUE(platform::UpdateProfile(path, [](platform::ProfileFile& f) {
    for (int i = 0; i < 2000; ++i)
      if (!f.Set(L"WORDS", L"w" + std::to_wstring(i), std::to_wstring(i))) return false;
    return true;
  }));
  EXPECT_EQ(platform::ReadProfileInt(L"WORDS", L"w1999", 0, path), 1999);
  EXPECT_EQ(platform::ReadProfileKeyNames(L"WORDS", path).size(), 2000u);

  std::wstring untouched = dir.Wide(L"never.ini");
  // The callback does make a change before it declines, so this shows that the return value
  // decides and not whether something was set.
  EXPECT_FALSE(platform::UpdateProfile(untouched, [](platform::ProfileFile& f) {
    f.Set(L"S", L"k", L"v");
    return false;
  }));
  EXPECT_FALSE(platform::FileExists(untouched));
}

// A key written with the value the file holds costs no rewrite: the file is the same file with
// the same bytes (each start-up writes many of its switches back as they are). Any other write
// replaces it, and a write to a missing file makes the file, even of an empty value.
TEST(ProfileBatch, AWriteThatChangesNothingLeavesTheFileAsItIs) {
  ScratchFolder dir;
  const std::wstring path = dir.Wide(L"config.ini");
  const std::string original = "[CLOUDS]\r\nAPI=0\r\n[LIB]\r\nTM+=1\r\n";
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
    bool rewritten;
  };
  const Case cases[] = {
      {L"CLOUDS", L"API", L"0", false},
      {L"lib", L"tm+", L"1", false},  // names in other letter case
      {L"LIB", L"TM+", L"0", true},
      {L"LIB", L"TM", L"1", true},  // a new key
      {L"CLOUDS", L"API", L"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(std::wstring(c.key) + L"=" + c.value));
    // Each case starts from the same bytes, so the order of the cases does not matter.
    Put(path, original);
    // Must be taken after Put, which replaces the file itself and so would change the identity.
    const std::string before = platform::FileIdentity(path);
    ASSERT_TRUE(platform::WriteProfileString(c.section, c.key, c.value, path));
    // The identity shows a replacement even where the bytes would be equal; the next check covers
    // the content.
    EXPECT_EQ(platform::FileIdentity(path) != before, c.rewritten);
    EXPECT_EQ(Bytes(path) != original, c.rewritten);
    // The default "?" is no value in the table, so the row with an empty value proves that the key
    // is still there and empty, not missing.
    EXPECT_EQ(platform::ReadProfileString(c.section, c.key, L"?", 100, path), c.value);
  }
  const std::wstring missing = dir.Wide(L"new.ini");
  ASSERT_TRUE(platform::WriteProfileString(L"S", L"k", L"", missing));
  EXPECT_TRUE(platform::FileExists(missing));
}

}  // namespace
