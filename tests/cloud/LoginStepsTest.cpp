/*
 * Checks the login steps that store something: the phone number, which goes to config.ini once its
 * length is right, and the login code, which goes to the separate credentials file.
 */
#include "cloud/LoginSteps.h"

#include <gtest/gtest.h>

#include "cloud/EngineCredentials.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"

namespace {

namespace keys = common::settings::keys;

class LoginStepsTest : public testing::Test {
 protected:
  void SetUp() override { common::SetProgramFolder(folder_.Wide()); }
  void TearDown() override { common::SetProgramFolder(L""); }
  std::wstring Config(const wchar_t* key) const {
    // The default text tells a key that was not written from one stored empty.
    return platform::ReadProfileString(L"USER", key, L"<missing>", 100, folder_.Wide(L"config.ini"));
  }

  // Must stay above configHome_, whose value is built from this folder's path.
  platform_test::ScratchFolder folder_;
  platform_test::ScopedEnv configHome_{"XDG_CONFIG_HOME", (folder_.Path() / "config").string()};
  platform::ScopedRecordingUi ui_;
};

TEST_F(LoginStepsTest, TenDigitsAreRefusedElevenStoredWithTheConfiguredCode) {
  // A refused number shows the length message and leaves config.ini untouched.
  EXPECT_FALSE(cloud::RequestVerificationCode(L"1380000000"));
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{cloud::kPhoneLengthMessage}));
  EXPECT_EQ(Config(L"MobilePhone"), L"<missing>");
  // No code is built in.
  EXPECT_EQ(cloud::RequestVerificationCode(L"13800000000"), std::wstring());
  EXPECT_EQ(Config(L"MobilePhone"), L"13800000000");
  common::settings::WriteText(keys::LoginVerifyCode, L"246810");
  EXPECT_EQ(cloud::RequestVerificationCode(L"13800000001"), L"246810");
}

TEST_F(LoginStepsTest, TheLoginCodeGoesToTheCredentialsFileOnly) {
  ASSERT_TRUE(cloud::SaveLoginCode(L"secret-code"));
  EXPECT_EQ(cloud::ReadUserKey(), L"secret-code");
  // The code must not also appear in config.ini.
  EXPECT_EQ(Config(L"UserKey"), L"<missing>");
}

}  // namespace
