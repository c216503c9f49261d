// Shared pieces of the application tests: a temporary program folder with its config.ini, the
// process-wide values put back to their start values, and fakes of the frame, the cloud client
// and the document that write what happens to them into one event list.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "services/ICloudClient.h"
#include "services/IPaneView.h"
#include "app/NullDocument.h"
#include "app/MainFrameServices.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LocalDb.h"
#include "common/Settings.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Utf.h"

namespace app_test {

using Events = std::vector<std::wstring>;

// The process-wide values the start-up, the frame and the exit touch, as a fresh process has them.
inline void ResetGlobals() {
  common::SetDirection({});
  common::TheSettings().ribbonStyle.clear();
  common::TheSettings().workMode = common::WorkMode::Rtf;
  common::TheSettings().wordStartFailed = false;
  common::TheSettings().guideSentencePending = false;
  common::TheSettings().account.nickname.clear();
  common::TheSettings().cloudReplace = 0;
  common::TheSettings().tableToBilFile.Set(true);
  common::TheSettings().defaultEngine.clear();
  common::TheSettings().account.userName.clear();
  common::TheSettings().account.userCode.clear();
  common::TheSettings().account.savedNickname.clear();
  common::TheSettings().account.mobilePhone.clear();
  common::TheSettings().account.key.clear();
  common::TheSettings().localTmFirst.Set(false);
  common::TheSettings().tmPlus.Set(false);
  common::TheSettings().tmPlusPlus.Set(false);
  common::SetWorkDocumentPath({});
  common::TheSettings().interactiveAreaShown = true;
  common::TheSettings().applicationLook = 210;
}

// A scratch program folder (VELUMIR_HOME) with its own per-user config folder.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    common::CloseLocalDatabase();
    common::InitProgramPaths();
  }
  void TearDown() override {
    common::CloseLocalDatabase();
    ResetGlobals();
  }

  std::wstring Path(const std::wstring& name) const { return folder_.Wide(name); }
  std::wstring ConfigPath() const { return Path(L"config.ini"); }
  void WriteFile(const std::wstring& name, const std::string& bytes) const {
    std::ofstream(platform::WideToUtf8(Path(name)), std::ios::binary) << bytes;
  }
  // The stored value of a config.ini key, "<missing>" when it is not there.
  std::wstring Config(std::wstring_view section, std::wstring_view key) const {
    return platform::ReadProfileString(section, key, L"<missing>", 1000, ConfigPath());
  }
  void SetConfig(std::wstring_view section, std::wstring_view key, std::wstring_view value) const {
    platform::WriteProfileString(section, key, value, ConfigPath());
  }

  platform_test::ScratchFolder folder_;
  platform_test::ScopedEnv home_{"VELUMIR_HOME", folder_.Path().string()};
  platform_test::ScopedEnv config_{"XDG_CONFIG_HOME", (folder_.Path() / "user").string()};
};

// A frame without windows that notes every status text, work-view switch and nickname call.
class RecordingFrame : public app::NullMainFrame {
 public:
  explicit RecordingFrame(Events& events) : events_(events) {}
  void SetStatusText(int pane, std::wstring_view text) override {
    NullMainFrame::SetStatusText(pane, text);
    events_.push_back(std::to_wstring(pane) + L":" + std::wstring(text));
  }
  bool SwitchWorkView(app::WorkViewKind kind) override {
    using app::WorkViewKind;
    events_.push_back(std::wstring(L"SwitchWorkView ") +
                      (kind == WorkViewKind::Word    ? L"Word"
                       : kind == WorkViewKind::Table ? L"Table"
                                                     : L"RichText"));
    if (onSwitch) onSwitch(kind);
    return true;
  }
  void ShowUserNickname(std::wstring_view nickname) override {
    events_.push_back(L"ShowUserNickname " + std::wstring(nickname));
  }
  std::function<void(app::WorkViewKind)> onSwitch;

 private:
  Events& events_;
};

// Pane-0 markers of an event list, in order.
inline Events Markers(const Events& events) {
  Events markers;
  for (const auto& e : events) {
    if (e.starts_with(L"0:")) markers.push_back(e.substr(2));
  }
  return markers;
}

// A cloud client with scripted answers.
class FakeCloud : public app::ICloudClient {
 public:
  explicit FakeCloud(Events& events) : events_(events) {}

  double gift = 0.0;
  std::wstring selectedNames;
  std::wstring selection;
  app::CloudSwitches switches;
  std::wstring version;
  std::wstring nickname;  // set by the start as the account check would

  bool StartCloudClient() override {
    events_.push_back(L"StartCloudClient");
    if (!nickname.empty()) common::TheSettings().account.nickname = nickname;
    return true;
  }
  void DeleteCloudManager() override { events_.push_back(L"DeleteCloudManager"); }
  double GetGiftTrafficBalance() override { return gift; }
  std::wstring GetSelectedEngineNames() override { return selectedNames; }
  void LoadCloudSwitches(app::CloudSwitches& out) override { out = switches; }
  void SaveCloudSwitches(app::CloudSwitches& in) override { switches = in; }
  std::wstring LoadEngineSelection() override { return selection; }
  int ApplyEngineSelection(const std::wstring& text) override { return text == selection; }
  void SelectDefaultF1Engine() override { events_.push_back(L"SelectDefaultF1Engine"); }
  bool CheckBalanceForEngine() override { return true; }
  bool RefreshCloudBalance() override {
    events_.push_back(L"RefreshCloudBalance");
    return false;
  }
  void ShowCloudEngineSettings() override { events_.push_back(L"ShowCloudEngineSettings"); }
  void ShowRecharge() override { events_.push_back(L"ShowRecharge"); }
  void LogoutClose() override { events_.push_back(L"LogoutClose"); }
  std::wstring GetSoftVersion() override {
    events_.push_back(L"GetSoftVersion");
    return version;
  }

 private:
  Events& events_;
};

// A document that notes the calls the application and the frame make.
class FakeDocument : public app::NullDocument {
 public:
  explicit FakeDocument(Events& events) : events_(events) {}

  bool newSucceeds = true;
  bool openSucceeds = true;
  bool mayClose = true;
  std::wstring path = L"/p/a_Bil.rtf";

  bool OnNewDocument() override { return Note(L"OnNewDocument"), newSucceeds; }
  bool OnOpenDocument(const std::wstring& file) override {
    return Note(L"OnOpenDocument " + file), openSucceeds;
  }
  std::wstring GetPathName() const override { return path; }
  bool SaveModified() override { return Note(L"SaveModified"), mayClose; }
  bool OpenLastKnowledgeBase(const std::wstring& folder, const std::wstring& exe) override {
    return Note(L"OpenLastKnowledgeBase " + folder + L" " + exe), true;
  }
  void ShowProjectTitle() override { Note(L"ShowProjectTitle"); }
  void ResetCurrentSentence() override { Note(L"ResetCurrentSentence"); }
  void ClearResultPanes() override { Note(L"ClearResultPanes"); }
  // Noted with the direction the document's analysis follows.
  void NormalizePhrase(std::wstring_view text, int = 0, int = 0) override {
    Note(L"NormalizePhrase '" + std::wstring(text) + L"' " + common::TheDirection().Code());
  }
  void DetachAllViews() override { Note(L"DetachAllViews"); }
  void AttachView(app::IPaneView* view) override {
    Note(L"AttachView " + (view ? std::to_wstring(static_cast<int>(view->Kind())) : L"none"));
  }
  void SetWorkViews(app::IPaneView* rich, app::IPaneView* table) override {
    NullDocument::SetWorkViews(rich, table);
    Note(std::wstring(L"SetWorkViews ") + (rich ? L"rich" : L"-") + L" " + (table ? L"table" : L"-"));
  }

 private:
  void Note(const std::wstring& text) { events_.push_back(text); }
  Events& events_;
};

}  // namespace app_test
