/*
 * Checks the life of the log file: opening, repeated opening, closing and a folder that can't hold
 * it. The fixture points the global program folder at a scratch folder, and the tests then compare
 * the bytes of logcat.log. TearDown closes the log before it resets the folder, so no open log
 * carries over into the next test.
 */
#include <gtest/gtest.h>

#include "common/Globals.h"
#include "common/Log.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"

namespace {

const std::string kSeparator = std::string(123, '=') + "\r\n";

class LogTest : public testing::Test {
 protected:
  void SetUp() override { common::SetProgramFolder(dir.Wide()); }
  void TearDown() override {
    common::CloseLogFile();
    common::SetProgramFolder(L"");
  }
  std::string LogBytes() const {
    std::string bytes;
    platform::ReadFileBytes(dir.Wide(L"logcat.log"), bytes);
    return bytes;
  }
  platform_test::ScratchFolder dir;
};

// Three runs must leave three separators and nothing else, although LogInfo and LogError are
// called while the log is open.
TEST_F(LogTest, EachRunAddsOneSeparatorAndRecordsWriteNothing) {
  for (int run = 0; run < 3; ++run) {
    common::OpenLogFile();
    ASSERT_TRUE(common::IsLogOpen());
    common::LogInfo(1, "Entry", "CTransCloundManage::CTransCloundManage", "42");
    common::LogError(2, "End", "CClientRun::Login", "77");
    common::OpenLogFile();  // a second opening in the same run adds nothing
    common::CloseLogFile();
  }
  EXPECT_EQ(LogBytes(), kSeparator + kSeparator + kSeparator);
}

TEST_F(LogTest, ClosingWithoutALogDoesNothing) {
  common::CloseLogFile();
  EXPECT_FALSE(common::IsLogOpen());
  EXPECT_FALSE(platform::FileExists(dir.Wide(L"logcat.log")));
}

TEST_F(LogTest, AFolderNameOutsideTheAnsiCodePageStillReachesTheFile) {
  std::wstring folder = dir.Wide(L"Ελληνικά ᚠ");
  ASSERT_TRUE(platform::CreateFolders(folder));
  common::SetProgramFolder(folder);
  common::OpenLogFile();
  EXPECT_TRUE(common::IsLogOpen());
  common::CloseLogFile();
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(folder + L"/logcat.log", bytes));
  EXPECT_EQ(bytes, kSeparator);
}

// A plain file stands where the folder should be, so no log can be created beneath it. The LogInfo
// call afterwards must simply return with no log open.
TEST_F(LogTest, AnUnusableFolderLeavesNoLogOpen) {
  ASSERT_TRUE(platform::WriteFileAtomic(dir.Wide(L"file"), "x"));
  common::SetProgramFolder(dir.Wide(L"file"));
  common::OpenLogFile();
  EXPECT_FALSE(common::IsLogOpen());
  common::LogInfo(1, "Entry", "X::Y", "1");
}

}  // namespace
