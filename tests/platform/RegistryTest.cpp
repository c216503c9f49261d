/*
 * Checks the settings store, which keeps its values in an ini file in the user's config folder.
 * The fixture points XDG_CONFIG_HOME at a scratch folder before it makes the registry, so a test
 * starts without an ini file. The tests write through the registry and read back through it; one
 * also looks at the raw bytes.
 */
#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Registry.h"

namespace {

using platform_test::ScopedEnv;
using platform_test::ScratchFolder;

TEST(RegistryKey, OnlyTheTwoEditionNamesHaveTheirOwnKey) {
  struct Row {
    const wchar_t* exe;
    const wchar_t* key;
  };
  // The match is case-sensitive and works with or without .exe: velumir-qev 6.0.exe in small
  // letters gets the default key.
  for (Row r : {Row{L"Velumir-QEV 6.0.exe", L"Velumir-QEV 6.0"},
                Row{L"Velumir-JUX 6.0", L"Velumir-JUX 6.0"},
                Row{L"velumir-qev 6.0.exe", platform::kDefaultRegistryKey},
                Row{L"Velumir", platform::kDefaultRegistryKey}}) {
    EXPECT_EQ(platform::RegistryKeyForExecutable(r.exe), r.key) << r.exe;
  }
}

class RegistryTest : public testing::Test {
 protected:
  // Order matters: config takes its path from home, and registry is made with the variable already
  // set.
  ScratchFolder home;
  // The config folder does not exist yet: the first write makes it.
  ScopedEnv config{"XDG_CONFIG_HOME", home.Path().string() + "/config"};
  platform::Registry registry{L"Velumir-QEV 6.0"};
};

TEST_F(RegistryTest, LivesInAnIniFileNamedAfterTheKey) {
  EXPECT_EQ(registry.FilePath(), home.Wide(L"config/Velumir-QEV 6.0.ini"));
  ASSERT_TRUE(registry.AddRecentFile(L"/p/a_Bil.rtf"));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(registry.FilePath(), bytes));
  EXPECT_NE(bytes.find("[Recent File List]\r\nFile1=/p/a_Bil.rtf\r\n"), std::string::npos);
}

TEST_F(RegistryTest, RecentFilesKeepNineMostRecentFirstWithoutDuplicates) {
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(registry.AddRecentFile(L"/f" + std::to_wstring(i)));
  // After ten adds /f1 has dropped off the end; adding /f5 again moves it to the front instead of
  // listing it twice.
  ASSERT_TRUE(registry.AddRecentFile(L"/f5"));
  std::vector<std::wstring> expected = {L"/f5", L"/f10", L"/f9", L"/f8", L"/f7",
                                        L"/f6", L"/f4",  L"/f3", L"/f2"};
  EXPECT_EQ(registry.RecentFiles(), expected);
  ASSERT_TRUE(registry.RemoveRecentFile(L"/f10"));
  EXPECT_EQ(registry.RecentFiles().size(), 8u);
  // Eight entries are left, so the ninth value must be gone from the store as well, or the default
  // would not come back.
  EXPECT_EQ(registry.ReadValue(platform::kRecentFileSection, L"File9", L"gone"), L"gone");
}

// Two instances add files at once: the list is what one order of all the adds gives, so each
// instance's entries are its own newest ones (a lost update leaves older ones behind).
TEST_F(RegistryTest, TwoProcessesAddingFilesLoseNoneOfTheNewest) {
  constexpr int kAdds = 150;
  auto file = [](int process, int n) {
    return L"/p" + std::to_wstring(process) + L"/" + std::to_wstring(n) + L".rtf";
  };
  ASSERT_TRUE(platform_test::RunInProcesses(2, [&](int process) {
    for (int n = 0; n < kAdds; ++n)
      if (!registry.AddRecentFile(file(process, n))) return false;
    return true;
  }));
  const std::vector<std::wstring> files = registry.RecentFiles();
  ASSERT_EQ(files.size(), 9u);
  for (int process = 0; process < 2; ++process) {
    int expected = kAdds - 1;
    // From the front, the entries of one process must count down from 149 without a gap; how the
    // two mix depends on timing, so it is not checked.
    for (const std::wstring& f : files)
      if (f.starts_with(L"/p" + std::to_wstring(process) + L"/"))
        EXPECT_EQ(f, file(process, expected--));
  }
}

TEST_F(RegistryTest, TheWorkspaceIsRemovedWithItsValues) {
  EXPECT_EQ(registry.WorkspaceInt(L"ApplicationLook", 210), 210);
  ASSERT_TRUE(registry.WriteWorkspaceInt(L"ApplicationLook", 215));
  ASSERT_TRUE(registry.AddRecentFile(L"/kept.rtf"));
  EXPECT_EQ(registry.WorkspaceInt(L"ApplicationLook", 210), 215);
  ASSERT_TRUE(registry.RemoveWorkspace());
  EXPECT_EQ(registry.WorkspaceInt(L"ApplicationLook", 210), 210);
  EXPECT_EQ(registry.RecentFiles(), std::vector<std::wstring>{L"/kept.rtf"});
}

}  // namespace
