// What the application and the main frame need of the cloud translation client: its start with
// the status markers, the switches and engine selection read at start-up, the account actions
// behind the status panes, and the logout and version query of the exit. The cloud subsystem
// implements ICloudClient; OfflineCloudClient stands in until it does. Every call must return in
// bounded time without a network: the exit waits for LogoutClose and GetSoftVersion.
#pragma once
#include <string>

#include "app/MainFrameServices.h"

namespace app {

// The cloud switches the start-up fills (0 or 1 each).
struct CloudSwitches {
  int cloudApiEnabled = 0;     // use the account engines
  int giftTrafficEnabled = 0;  // use the gift traffic
  int f2Enabled = 0;           // use the default (F2) engine
  int f2TermEnabled = 0;       // term list for the F2 engine
  int anyCloudEngineOn = 0;    // cloudApi or giftTraffic or f2, as set at start-up
};

class ICloudClient {
 public:
  virtual ~ICloudClient() = default;
  // Creates the cloud manager (which opens the log), opens the local database and, when that
  // succeeds, authenticates; writes "Datatc", then "Clouded" or "ServerConnected"/
  // "ServerConnectFailed" to pane 0. False only when the account server could not be reached.
  virtual bool StartCloudClient() = 0;
  // Deletes the cloud manager (closing the log); nothing when there is none.
  virtual void DeleteCloudManager() = 0;
  virtual double GetGiftTrafficBalance() = 0;
  // Names of the selected account engines joined by ","; "" when none.
  virtual std::wstring GetSelectedEngineNames() = 0;
  // Fills the four switches, clearing those whose engine or balance is missing.
  virtual void LoadCloudSwitches(CloudSwitches& switches) = 0;
  // Sets the per-engine selection flags; returns the selected engines' names, "" when none.
  virtual std::wstring LoadEngineSelection() = 0;
  // Authenticates again and shows the balance; false when the server did not answer.
  virtual bool RefreshCloudBalance() = 0;
  virtual void ShowCloudEngineSettings() = 0;
  // Opens the recharge dialog (modeless).
  virtual void ShowRecharge() = 0;
  // The logout notice; no result.
  virtual void LogoutClose() = 0;
  // Newest program version the account server knows; "" when the query fails.
  virtual std::wstring GetSoftVersion() = 0;
};

// The local database connection as the start of the cloud client sees it.
class ILocalDatabase {
 public:
  virtual ~ILocalDatabase() = default;
  // False when data.tc is missing or cannot be opened (it is never created).
  virtual bool OpenLocalDatabase() = 0;
  // Path of the database file, for messages.
  virtual std::wstring DatabasePath() const = 0;
  // True when data.tc is there, whether or not it opens as a database.
  virtual bool DatabaseFileExists() const = 0;
};

// The cloud client without an account-server client: it opens the log and the local database
// and, having no server to ask, reports the server as unreachable. Pane 3 says what is missing.
class OfflineCloudClient : public ICloudClient {
 public:
  OfflineCloudClient(ILocalDatabase& database, IStatusSink& status)
      : database_(database), status_(status) {}

  bool StartCloudClient() override;
  void DeleteCloudManager() override;
  double GetGiftTrafficBalance() override { return 0.0; }
  std::wstring GetSelectedEngineNames() override { return {}; }
  void LoadCloudSwitches(CloudSwitches& switches) override;
  std::wstring LoadEngineSelection() override { return {}; }
  bool RefreshCloudBalance() override;
  void ShowCloudEngineSettings() override;
  void ShowRecharge() override;
  void LogoutClose() override {}
  std::wstring GetSoftVersion() override { return {}; }

 private:
  ILocalDatabase& database_;
  IStatusSink& status_;
};

}  // namespace app
