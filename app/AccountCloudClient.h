// The cloud client of the application: the cloud manager's life, the authentication with the
// account server and the account state in the status bar, the plug-in update, the four cloud
// switches of config.ini, the user's choice of account engines with its ten flags, and the
// price list. The windows it opens (recharge, records, settings, login, web pages) come from
// the GUI through CloudWindows(); without them their commands are disabled.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/ILocalDatabase.h"
#include "services/IMainFrame.h"

namespace cloud {
class CTransCloundManage;
class ICloudServices;
}  // namespace cloud

namespace app {

// One account engine the ribbon toggles: its name in the selection, the toggle command and the
// ribbon's second id for it.
struct EngineToggle {
  std::wstring_view name;
  std::wstring_view alias;  // also found under this name ("" when none)
  int command;
  int secondId;
};
inline constexpr int kEngineToggleCount = 10;
// In the order of the application's selection flags.
const std::array<EngineToggle, kEngineToggleCount>& EngineToggles();

class AccountCloudClient : public ICloudClient {
 public:
  AccountCloudClient(AppCore& app, ILocalDatabase& database, IStatusSink& status);
  ~AccountCloudClient() override;

  // Start and account.
  bool StartCloudClient() override;
  // With a main-thread dispatcher installed the account server is asked on a pool worker and
  // each answer applied on the main thread; without one (or with nothing to send) as
  // StartCloudClient asks it.
  void BeginStartCloudClient(std::function<void(bool)> done) override;
  // The start without rebuilding the common fields, with one authentication attempt.
  bool ConnectCloudClient();
  void DeleteCloudManager() override;
  bool RefreshCloudBalance() override;
  int UpdateEnginePlugins();
  bool LoginAndConnect(int mode);
  void ShowCloudSettings();
  void ShowCloudEngineSettings() override { ShowCloudSettings(); }
  void ShowRecharge() override;
  void ShowRechargeRecords();
  void LogoutClose() override;
  std::wstring GetSoftVersion() override;

  // Switches and engine selection.
  double GetGiftTrafficBalance() override;
  std::wstring GetSelectedEngineNames() override;
  void LoadCloudSwitches(CloudSwitches& switches) override;
  void SaveCloudSwitches(CloudSwitches& switches) override;
  std::wstring LoadEngineSelection() override;
  int ApplyEngineSelection(const std::wstring& text) override;
  void SelectDefaultF1Engine() override;
  bool CheckBalanceForEngine() override;
  // The ribbon toggle of engine index (EngineToggles() order).
  void ToggleEngine(int index);
  bool EngineSelected(int index) const { return app_.engineSelection[index] != 0; }
  const CloudSwitches& Switches() const { return app_.cloudSwitches; }

  // Pages and record windows.
  void ShowPriceList();
  void ShowPricePage();
  void ShowAccountPage();
  void ShowTranslationRecords();

  // The manager in use (null before the start and after the exit).
  cloud::CTransCloundManage* Manager() const { return manager_.get(); }

 private:
  struct Connection;
  bool Connect(int attempts);
  // The start with up to attempts authentications; done gets its result on the main thread.
  void BeginConnect(int attempts, bool offMainThread, std::function<void(bool)> done);
  void Attempt(const std::shared_ptr<Connection>& run);
  void EndConnect(const std::shared_ptr<Connection>& run, bool answered);
  // Runs work, then next on the main thread: on a pool worker when the run keeps the main thread
  // free and the work goes to the network, else both at once.
  void Then(const std::shared_ptr<Connection>& run, bool network, std::function<void()> work,
            std::function<void()> next);
  // The authentication's result in the status bar and, when not answered, in a message box;
  // true when answered.
  bool ShowAuthResult(int code, const std::wstring& detail, const std::wstring& message);
  void ReplaceManager();
  void ShowEngineText();
  std::wstring ReadNickname(const std::wstring& message);
  void SetEngineFlags(const std::wstring& names);
  void DropSelection();

  AppCore& app_;
  ILocalDatabase& database_;
  IStatusSink& status_;
  std::unique_ptr<cloud::CTransCloundManage> manager_;
  // Managers a reconnect replaced: tasks they queued may still use their state, so they stay
  // until the exit, after the pool has stopped.
  std::vector<std::unique_ptr<cloud::CTransCloundManage>> replaced_;
  // The starts still asking the account server off the main thread.
  std::vector<std::shared_ptr<Connection>> asking_;
};

}  // namespace app
