#include "app/CloudClient.h"
#include "common/Log.h"
#include "platform/ui.h"

namespace app {

bool OfflineCloudClient::StartCloudClient() {
  common::OpenLogFile();  // the cloud manager's log lives from here to DeleteCloudManager
  status_.SetStatusText(0, L"Datatc");
  if (!database_.OpenLocalDatabase()) {
    if (database_.DatabaseFileExists()) {
      // A damaged or foreign file: "not found" would send the user looking in the wrong place.
      status_.SetStatusText(3, L"澄澜服务器：本地数据库data.tc不是有效的数据库");
      platform::ShowMessage(L"本地数据库文件不是有效的数据库，云翻译功能无法使用：\n" +
                                database_.DatabasePath(),
                            {}, platform::Buttons::Ok, platform::Icon::Error);
    } else {
      status_.SetStatusText(3, L"澄澜服务器：未找到本地数据库data.tc");
    }
    status_.SetStatusText(0, L"Clouded");
    return true;
  }
  status_.SetStatusText(3, L"澄澜服务器：登录失败（双击重连）");
  status_.SetStatusText(0, L"ServerConnectFailed");
  return false;
}

void OfflineCloudClient::DeleteCloudManager() { common::CloseLogFile(); }

void OfflineCloudClient::LoadCloudSwitches(CloudSwitches& switches) {
  // Without an account every engine and balance is missing, so every switch is off.
  switches = CloudSwitches{};
}

bool OfflineCloudClient::RefreshCloudBalance() { return false; }

void OfflineCloudClient::ShowCloudEngineSettings() {
  platform::ShowMessage(L"云翻译引擎配置暂不可用：未连接澄澜服务器。", L"温馨提示",
                        platform::Buttons::Ok, platform::Icon::Information);
}

void OfflineCloudClient::ShowRecharge() {
  platform::ShowMessage(L"云翻译充值暂不可用：未连接澄澜服务器。", L"温馨提示",
                        platform::Buttons::Ok, platform::Icon::Information);
}

}  // namespace app
