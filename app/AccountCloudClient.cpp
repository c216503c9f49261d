#include "app/AccountCloudClient.h"

#include <atomic>
#include <utility>

#include "cloud/ClientRun.h"
#include "cloud/EngineCredentials.h"
#include "cloud/CloudAccount.h"
#include "cloud/RechargeLogic.h"
#include "cloud/ThreadPool.h"
#include "cloud/TransCloundManage.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "common/Slot.h"
#include "platform/ui.h"
#include "app/CloudWindows.h"
#include "app/AppWindows.h"
#include "app/MainThread.h"

namespace app {

namespace k = common::settings::keys;

namespace {

constexpr std::wstring_view kTranslatorMark = L"译员昵称：";
constexpr std::wstring_view kUserMark = L"用户昵称：";

bool Accepted(int code) {
  return code == 0 || code == 100 || code == 200 || code == 300 || code == 400;
}

// With no account server configured nothing was asked, so there is nothing to tell the user.
bool ServerConfigured() { return !cloud::AccountServerUrl("").empty(); }

// One step of a start run on a pool worker.
class StepTask : public cloud::PoolTask {
 public:
  explicit StepTask(std::function<void()> step) : step_(std::move(step)) {}
  void runTask() override { step_(); }

 private:
  std::function<void()> step_;
};

}  // namespace

struct AccountCloudClient::Connection {
  int attemptsLeft = 0;
  bool offMainThread = false;
  // Set on the main thread when the manager goes (the exit): the steps still under way end
  // without touching the client. Read by a step that finds itself off the main thread too.
  std::atomic<bool> abandoned{false};
  std::function<void(bool)> done;
  std::unique_ptr<cloud::AuthExchange> exchange;
};

namespace {
common::Slot<ICloudWindows> cloudWindows;
}  // namespace

ICloudWindows* SetCloudWindows(ICloudWindows* windows) { return cloudWindows.Install(windows); }

ICloudWindows* CloudWindows() { return cloudWindows.Get(); }

AccountCloudClient::AccountCloudClient(AppCore& app, ILocalDatabase& database, IStatusSink& status)
    : app_(app), database_(database), status_(status) {}

AccountCloudClient::~AccountCloudClient() {
  for (const auto& run : asking_) run->abandoned = true;
}

bool AccountCloudClient::StartCloudClient() {
  cloud::CClientRun::BuildCommonFields(cloud::CommonFields());
  return Connect(2);
}

void AccountCloudClient::BeginStartCloudClient(std::function<void(bool)> done) {
  cloud::CClientRun::BuildCommonFields(cloud::CommonFields());
  BeginConnect(2, AppWindows() != nullptr, std::move(done));
}

bool AccountCloudClient::ConnectCloudClient() { return Connect(1); }

bool AccountCloudClient::Connect(int attempts) {
  bool connected = false;
  BeginConnect(attempts, false, [&connected](bool result) { connected = result; });
  return connected;
}

void AccountCloudClient::BeginConnect(int attempts, bool offMainThread,
                                      std::function<void(bool)> done) {
  ReplaceManager();
  status_.SetStatusText(0, L"Datatc");
  if (!database_.OpenLocalDatabase()) {
    status_.SetStatusText(0, L"Clouded");
    done(true);
    return;
  }
  auto run = std::make_shared<Connection>();
  run->attemptsLeft = attempts;
  run->offMainThread = offMainThread;
  run->done = std::move(done);
  if (offMainThread) asking_.push_back(run);
  Attempt(run);
}

// One authentication: the request made here, sent (and the unconfirmed usage sent again after
// a code 200) off the main thread, the answer taken in and shown here, in the order of
// RefreshCloudBalance.
void AccountCloudClient::Attempt(const std::shared_ptr<Connection>& run) {
  --run->attemptsLeft;
  run->exchange = std::make_unique<cloud::AuthExchange>();
  cloud::AuthExchange* exchange = run->exchange.get();
  Then(run, exchange->Sends(), [exchange] { exchange->Send(); }, [this, run, exchange] {
    const bool resend = exchange->Apply();
    Then(run, resend, [exchange] { exchange->Resend(); }, [this, run, exchange] {
      std::wstring detail, message;
      const int code = exchange->Finish(detail, message);
      run->exchange.reset();
      const bool answered = ShowAuthResult(code, detail, message);
      if (!answered && run->attemptsLeft > 0 && !run->abandoned) {
        Attempt(run);
      } else {
        EndConnect(run, answered);
      }
    });
  });
}

void AccountCloudClient::Then(const std::shared_ptr<Connection>& run, bool network,
                              std::function<void()> work, std::function<void()> next) {
  if (!run->offMainThread || !network) {
    work();
    next();
    return;
  }
  auto step = [run, work = std::move(work), next = std::move(next)] {
    work();
    RunOnMainThread([run, next] {
      // A step that comes after the exit (no main loop any more) is dropped with the run.
      if (run->abandoned || !IsMainThread()) return;
      next();
    });
  };
  cloud::GetThreadPool().addTask(std::make_unique<StepTask>(std::move(step)));
}

void AccountCloudClient::EndConnect(const std::shared_ptr<Connection>& run, bool answered) {
  std::erase(asking_, run);
  if (run->abandoned) return;
  if (!answered) {
    status_.SetStatusText(0, L"ServerConnectFailed");
    run->done(false);
    return;
  }
  status_.SetStatusText(0, L"ServerConnected");
  UpdateEnginePlugins();
  ShowEngineText();
  status_.SetStatusText(0, L"Clouded");
  run->done(true);
}

void AccountCloudClient::ReplaceManager() {
  // The new manager is made first: the old one's end would close the log and empty the engine
  // list that the new one has just loaded.
  auto fresh = std::make_unique<cloud::CTransCloundManage>();
  if (manager_) replaced_.push_back(std::move(manager_));
  manager_ = std::move(fresh);
}

void AccountCloudClient::DeleteCloudManager() {
  for (const auto& run : asking_) run->abandoned = true;
  asking_.clear();
  manager_.reset();
  replaced_.clear();
}

void AccountCloudClient::ShowEngineText() {
  const std::wstring names = GetSelectedEngineNames();
  std::wstring text = L"云翻译引擎：" + names + L"（双击配置）";
  // The hint stays only with no engine or with one Google engine.
  if (!names.empty() && (names.find_first_of(L",，") != std::wstring::npos ||
                         names.find(L"Google") == std::wstring::npos))
    text = L"云翻译引擎：" + names;
  if (status_.GetStatusText(4).find(L"流量") != std::wstring::npos) text = L"流量引擎：澄澜";
  status_.SetStatusText(5, text);
}

bool AccountCloudClient::RefreshCloudBalance() {
  std::wstring detail, message;
  const int code = cloud::CClientRun::ClientAuth2(detail, message);
  return ShowAuthResult(code, detail, message);
}

bool AccountCloudClient::ShowAuthResult(int code, const std::wstring& detail,
                                        const std::wstring& message) {
  status_.SetStatusText(4, cloud::BalancePaneText(cloud::Account().balance));
  const double gift = GetGiftTrafficBalance();
  if (gift > 0.01) {
    const long long chars = static_cast<long long>(gift * 1000);
    status_.SetStatusText(4, L"云翻译赠送流量余额：" + std::to_wstring(chars) + L"字符");
    status_.SetStatusText(5, L"赠送流量引擎：澄澜");
  }
  const std::wstring label = message.empty() ? L"软件用户/平台译员：" : ReadNickname(message);
  status_.SetStatusText(3, label + common::TheSettings().account.nickname);
  if (Accepted(code)) return true;
  if (ServerConfigured()) platform::ShowMessage(detail + L"\n" + message);
  if (common::TheSettings().account.nickname.empty()) status_.SetStatusText(3, L"澄澜服务器：登录失败（双击重连）");
  return false;
}

// The label for the status bar; the nickname that follows the mark up to the next "," becomes
// the account's and is remembered in [USER].
std::wstring AccountCloudClient::ReadNickname(const std::wstring& message) {
  const std::wstring fallback = L"软件用户/平台译员：";
  bool translator = true;
  std::size_t at = message.find(kTranslatorMark);
  std::size_t markSize = kTranslatorMark.size();
  if (at == std::wstring::npos) {
    translator = false;
    at = message.find(kUserMark);
    markSize = kUserMark.size();
  }
  const std::size_t start = at + markSize;
  const std::size_t comma = at == std::wstring::npos ? at : message.find(L',', start);
  if (comma == std::wstring::npos || comma <= start) {
    platform::ShowMessage(message);
    return fallback;
  }
  common::TheSettings().account.nickname = message.substr(start, comma - start);
  const std::wstring stored = common::settings::ReadText(k::NickName);
  if (stored != common::TheSettings().account.nickname) {
    common::settings::WriteText(k::NickName, common::TheSettings().account.nickname);
    if (!stored.empty()) common::settings::WriteText(k::NickNameOld, stored);
  }
  return translator ? L"平台译员：" : L"软件用户：";
}

int AccountCloudClient::UpdateEnginePlugins() {
  if (manager_) manager_->ManageDLLUpdate(cloud::CommonFields(), L"DLL_ALL");
  return 0;
}

bool AccountCloudClient::LoginAndConnect(int mode) {
  using common::settings::ReadText;
  const LoginFields fields{ReadText(k::NickName), ReadText(k::UserName), ReadText(k::UserCode),
                           ReadText(k::MobilePhone), cloud::ReadUserKey()};
  ICloudWindows* windows = CloudWindows();
  if (!windows || !windows->Login(fields, mode)) return false;
  return ConnectCloudClient();
}

void AccountCloudClient::ShowCloudSettings() {
  ICloudWindows* windows = CloudWindows();
  if (!windows) return;
  using common::settings::ReadNumber;
  windows->ShowCloudSettings(ReadNumber(k::Traffic), ReadNumber(k::F2), ReadNumber(k::F2Term));
}

void AccountCloudClient::ShowRecharge() {
  if (ICloudWindows* windows = CloudWindows()) windows->ShowRecharge();
}

void AccountCloudClient::ShowRechargeRecords() {
  if (ICloudWindows* windows = CloudWindows()) windows->ShowRechargeRecords();
}

void AccountCloudClient::LogoutClose() { cloud::CClientRun::LogoutClose(); }

std::wstring AccountCloudClient::GetSoftVersion() { return cloud::CClientRun::GetSoftVersion(); }

}  // namespace app
