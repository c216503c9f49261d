// The exit of the program in its fixed order: the thread pool stops (queued tasks dropped,
// running ones finished, their requests ended), the cloud manager goes, the two table-view
// settings are written, the workspace values are removed, the logout notice is sent and the
// account server's version decides whether the updater starts, before the recent files are saved.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/AppCore.h"

namespace app {

// What the exit needs of the process.
class IExitHost {
 public:
  virtual ~IExitHost() = default;
  virtual bool StartProgram(const std::wstring& path, const std::vector<std::wstring>& args) = 0;
  // Ends the process at once with the code; does not return in the program.
  virtual void EndProcessNow(int code) = 0;
};

// The updater's file name in the program folder.
inline constexpr wchar_t kUpdaterFileName[] = L"Upgrade";

class ExitSequence {
 public:
  ExitSequence(IExitHost& host, AppCore& app) : host_(host), app_(app) {}

  // Returns the exit code; when the updater was started the process ends instead.
  int Run();
  // The time the exit's exchanges with the account server and its wait for running requests get
  // together; one request's whole time unless set. A close that the session or a kill asked for
  // gives them less: the program is to end promptly then.
  void LimitRequestsTo(std::chrono::milliseconds time) { requestTime_ = time; }

  void SendLogoutNotice();
  // 0 when the exit is to go on; 1 once the updater runs and the process is to end.
  int CheckForUpdate();

 private:
  bool StartUpdater(const std::wstring& argument);

  IExitHost& host_;
  AppCore& app_;
  std::optional<std::chrono::milliseconds> requestTime_;
};

// The request time of an exit that a signal asked for.
inline constexpr std::chrono::milliseconds kSignalExitRequestTime{500};

}  // namespace app
