// What the application and the main frame need of the cloud translation client: its start with
// the status markers, the switches and engine selection read at start-up, the account actions
// behind the status panes, and the logout and version query of the exit. AccountCloudClient
// implements it. Every call must return in bounded time without a network: the exit waits for
// LogoutClose and GetSoftVersion.
#pragma once
#include <functional>
#include <string>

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
  // The same start with the account server asked off the main thread: the main loop goes on
  // meanwhile, and done gets StartCloudClient's result on the main thread once the server has
  // answered (at once when nothing is asked). A start still asking when the cloud manager is
  // deleted ends without calling done.
  virtual void BeginStartCloudClient(std::function<void(bool)> done) { done(StartCloudClient()); }
  // Deletes the cloud manager (closing the log); nothing when there is none.
  virtual void DeleteCloudManager() = 0;
  virtual double GetGiftTrafficBalance() = 0;
  // Names of the selected account engines joined by ","; "" when none.
  virtual std::wstring GetSelectedEngineNames() = 0;
  // Fills the four switches, clearing those whose engine or balance is missing.
  virtual void LoadCloudSwitches(CloudSwitches& switches) = 0;
  // Writes the four switches to config.ini (F2 terms off while F2 is off).
  virtual void SaveCloudSwitches(CloudSwitches& switches) = 0;
  // Sets the per-engine selection flags; returns the selected engines' names, "" when none.
  virtual std::wstring LoadEngineSelection() = 0;
  // Rebuilds the flags and [CLOUDS] API from the stored selection when text is that selection:
  // 1; 0 (with a message) when it is not.
  virtual int ApplyEngineSelection(const std::wstring& text) = 0;
  // Falls back to the own F1 engine as the only selected engine (none at a zero balance).
  virtual void SelectDefaultF1Engine() = 0;
  // False (after offering a recharge and dropping the selection) when the balance is 0.
  virtual bool CheckBalanceForEngine() = 0;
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

}  // namespace app
