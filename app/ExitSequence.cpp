#include "app/ExitSequence.h"

#include <chrono>

#include "cloud/HttpClient.h"
#include "cloud/ThreadPool.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "common/Version.h"
#include "platform/Paths.h"
#include "platform/ui.h"

namespace app {

namespace k = common::settings::keys;

int ExitSequence::Run() {
  // However slow the account server, the exit's exchanges and its wait for running ones end
  // within one request's deadline, or the shorter time set.
  cloud::EndRequestsBy(std::chrono::steady_clock::now() +
                       requestTime_.value_or(cloud::HttpTimeouts().total));
  // Before the cloud manager and the other process-wide records go: no worker may still use them.
  cloud::StopThreadPool();
  app_.cloud->DeleteCloudManager();
  common::settings::WriteNumber(k::CloudReplace, common::TheSettings().cloudReplace);
  common::TheSettings().tableToBilFile.Save();
  app_.Registry().RemoveWorkspace();
  SendLogoutNotice();
  const bool updaterRuns = CheckForUpdate() != 0;
  app_.recentFiles.Save(app_.Registry());
  // The updater may replace the program's files: leave at once, without further clean-up.
  if (updaterRuns) host_.EndProcessNow(0);
  return 0;
}

void ExitSequence::SendLogoutNotice() { app_.cloud->LogoutClose(); }

int ExitSequence::CheckForUpdate() {
  const std::wstring own = common::kSoftVersion;
  const std::wstring reported = app_.cloud->GetSoftVersion();
  if (reported.empty() || reported == own) return 0;
  std::wstring argument = L"00";
  if (reported.find(L'V') != std::wstring::npos) {
    const auto answer = platform::ShowMessage(
        L"软件有更新，是否自动下载更新？\n如果未能自动下载，请到官网手动下载", {},
        platform::Buttons::OkCancel, platform::Icon::Question);
    if (answer != platform::Answer::Ok) return 0;
    argument = L"11";
  }
  if (!StartUpdater(argument)) return 0;
  common::settings::WriteText(k::SoftVersion, reported);
  return 1;
}

// Only the updater in the program folder is started, never one found elsewhere.
bool ExitSequence::StartUpdater(const std::wstring& argument) {
  const std::wstring path = platform::JoinPath(common::ProgramFolder(), kUpdaterFileName);
  if (platform::FileExists(path) && host_.StartProgram(path, {argument})) return true;
  platform::ShowMessage(L"升级程序无法启动：" + path + L"\n请到官网手动下载更新", {},
                        platform::Buttons::Ok, platform::Icon::Warning);
  return false;
}

}  // namespace app
