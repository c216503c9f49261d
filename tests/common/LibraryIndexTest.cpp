/*
 * Checks how the name, comment and direction of a knowledge base are read from its index file. A
 * stored UTF-16 fixture covers the normal case, and files written to a scratch folder cover a
 * missing section and overlong values. A file that cannot be read is told apart from one without
 * the section by the return value and by whether the outputs change.
 */
#include <gtest/gtest.h>

#include "common/LibraryIndex.h"
#include "platform/File.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"

namespace {

std::wstring Fixture(const char* name) {
  // VELUMIR_FIXTURES must expand to a string literal, because it is joined with the next literal
  // at compile time.
  return platform::Utf8ToWide(std::string(VELUMIR_FIXTURES "/platform/profile/") + name);
}

TEST(LibraryIndex, ReadsNameCommentAndDirectionOfAUtf16IndexFile) {
  std::wstring name, comment;
  ASSERT_TRUE(common::ReadLibraryIndexInfo(Fixture("kxlib_utf16.idx"), name, comment));
  EXPECT_EQ(name, L"英中专利智能知识库");
  EXPECT_EQ(comment, L"专利");
  EXPECT_EQ(common::ReadLibraryDirection(Fixture("kxlib_utf16.idx")), L"12");
}

TEST(LibraryIndex, AMissingFileLeavesTheOutputsAlone) {
  std::wstring name = L"old", comment = L"old";
  EXPECT_FALSE(common::ReadLibraryIndexInfo(L"/nonexistent/kb.idx", name, comment));
  EXPECT_EQ(name, L"old");
  EXPECT_EQ(comment, L"old");
  EXPECT_EQ(common::ReadLibraryDirection(L"/nonexistent/kb.idx"), L"");
}

TEST(LibraryIndex, AFileWithoutTheSectionGivesEmptyTextsAndLongValuesAreCut) {
  platform_test::ScratchFolder dir;
  std::wstring path = dir.Wide(L"kb.idx");
  // Just the UTF-16LE byte order mark: the file can be read, so the call succeeds and overwrites
  // "old" with empty texts.
  ASSERT_TRUE(platform::WriteFileAtomic(path, "\xFF\xFE"));
  std::wstring name = L"old", comment = L"old";
  ASSERT_TRUE(common::ReadLibraryIndexInfo(path, name, comment));
  EXPECT_EQ(name, L"");
  EXPECT_EQ(comment, L"");

  std::wstring text = L"[KX-Lib]\r\nLibName=" + std::wstring(600, L'库') + L"\r\nDirection=" +
                      std::wstring(60, L'1') + L"\r\n";
  ASSERT_TRUE(platform::WriteFileAtomic(path, "\xFF\xFE" + platform::WideToUtf16LE(text)));
  ASSERT_TRUE(common::ReadLibraryIndexInfo(path, name, comment));
  // The limits differ by field: 600 characters are cut to 499 for the name, and 60 to 49 for the
  // direction.
  EXPECT_EQ(name, std::wstring(499, L'库'));
  EXPECT_EQ(common::ReadLibraryDirection(path), std::wstring(49, L'1'));
}

}  // namespace
