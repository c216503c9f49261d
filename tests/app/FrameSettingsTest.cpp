/*
 * Checks how the frame's settings are read into the process-wide settings, from config.ini and
 * from the registry, and what is stored when Word cannot be started. ReadFrameSettings fills the
 * general settings, and ReadRibbonFlags returns the ribbon's flags but also sets whether the
 * interactive area is shown. Both write that one value, so the later call decides it.
 */
#include "app/FrameSettings.h"

#include "AppTestSupport.h"
#include "common/AppSettings.h"
#include "platform/RecordingUi.h"
#include "platform/Registry.h"

namespace {

using FrameSettingsTest = app_test::ProgramFolderTest;

// The mode and the area flag are first set to the opposite of their defaults, so the test fails if
// the read merely leaves them alone.
TEST_F(FrameSettingsTest, DefaultsWithoutConfig) {
  common::TheSettings().workMode = common::WorkMode::Doc;
  common::TheSettings().interactiveAreaShown = false;
  app::ReadFrameSettings(platform::kDefaultRegistryKey);
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Rtf);
  EXPECT_FALSE(common::TheSettings().proofMark.On());
  EXPECT_FALSE(common::TheSettings().hideSourceInWord.On());
  EXPECT_FALSE(common::TheSettings().wordToolbarsShown);
  EXPECT_TRUE(common::TheSettings().interactiveAreaShown);
  EXPECT_TRUE(common::TheSettings().englishPrompt.On());
  EXPECT_TRUE(common::TheSettings().inputMethod.enabled.On());
  EXPECT_EQ(common::TheSettings().inputMethod.scheme, 1);
  EXPECT_FALSE(common::TheSettings().inputMethod.digitKeys.On());
  EXPECT_EQ(common::TheSettings().inputMethod.candidateCount, 5);
  // The look used when the registry holds none.
  EXPECT_EQ(common::TheSettings().applicationLook, 210);
}

TEST_F(FrameSettingsTest, StoredValues) {
  SetConfig(L"WORDMODE", L"Mode", L"Doc");
  SetConfig(L"RQX60", L"ProofMark", L"YES");
  SetConfig(L"WORDMODE", L"OriHide", L"yes");  // only the upper-case form switches it on
  SetConfig(L"ENGLISEINPUT", L"PROMPT", L"0");
  SetConfig(L"CHINESEINPUT", L"OPTION", L"Option3");
  SetConfig(L"CHINESEINPUT", L"FIVETEN", L"10");
  // Written under the same key name that is passed to the read below. The look comes from the
  // registry, while the other values here come from config.ini.
  platform::Registry(L"Velumir-QEV 6.0").WriteWorkspaceInt(L"ApplicationLook", 215);
  app::ReadFrameSettings(L"Velumir-QEV 6.0");
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Doc);
  EXPECT_TRUE(common::TheSettings().proofMark.On());
  EXPECT_FALSE(common::TheSettings().hideSourceInWord.On());
  EXPECT_FALSE(common::TheSettings().englishPrompt.On());
  EXPECT_EQ(common::TheSettings().inputMethod.scheme, 3);
  EXPECT_EQ(common::TheSettings().inputMethod.candidateCount, 10);
  EXPECT_EQ(common::TheSettings().applicationLook, 215);
}

// A missing flag reads as 0, and that also hides the area, although ReadFrameSettings shows it by
// default. Setting INTERPARTVIEW to 1 brings it back.
TEST_F(FrameSettingsTest, RibbonFlagsDecideTheInteractiveArea) {
  EXPECT_EQ(app::ReadRibbonFlags().interPartView, 0);
  EXPECT_FALSE(common::TheSettings().interactiveAreaShown);
  SetConfig(L"RIBBON", L"INTERPARTVIEW", L"1");
  SetConfig(L"RIBBON", L"QATOOLBAR", L"1");
  const app::RibbonFlags flags = app::ReadRibbonFlags();
  EXPECT_EQ(flags.quickAccess, 1);
  EXPECT_EQ(flags.currentSentView, 0);
  EXPECT_TRUE(common::TheSettings().interactiveAreaShown);
}

TEST_F(FrameSettingsTest, WordUnavailableTellsTheUserAndStoresRtf) {
  platform::ScopedRecordingUi ui;
  // The flag outlives a test, so it is cleared here to show that the report sets it. The stored
  // Doc below likewise makes the change to Rtf visible.
  common::TheSettings().wordStartFailed = false;
  SetConfig(L"WORDMODE", L"Mode", L"Doc");
  app::ReportWordUnavailable();
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{
                            L"启动文档编辑服务失败，已改用RTF模式。"}));
  EXPECT_TRUE(common::TheSettings().wordStartFailed);
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Rtf");
}

}  // namespace
