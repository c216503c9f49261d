// The cloud manager: opens the log and data.tc, creates or migrates the account, engine and
// selection tables, reads the account's balances and loads the installed engines with their
// deciphered credentials. Besides, the table operations the rest of the cloud client calls.
//
// The installed-engine list and the selected-engine list are guarded by one lock; code on the
// main thread reads copies (InstalledEngines, SelectedEngines).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/ClientM.h"
#include "cloud/HttpClient.h"
#include "services/EngineAbi.h"

namespace cloud {

// One engine row in memory: column name to value (id, cn, cv, cd, cen, cr, cp, tkey, tcode, db,
// ch, cl; NULL as ""), plus tkey_p and tcode_p, the deciphered credentials (never stored). A
// selected engine holds id, crs, cn, un and, after a refresh, "cp": its plug-in's full path.
using CloudEngine = std::map<std::wstring, std::wstring>;

constexpr int kInstalledList = 0;
constexpr int kSelectedList = 1;

// The lock of both engine lists. Recursive: the list operations call each other.
std::recursive_mutex& EngineListLock();
// Copies of the lists, for readers.
std::vector<CloudEngine> InstalledEngines();
std::vector<CloudEngine> SelectedEngines();
// The lists themselves; hold EngineListLock() while using them.
std::vector<CloudEngine>& InstalledEngineList();
std::vector<CloudEngine>& SelectedEngineList();

class CTransCloundManage : public CWinSock {
 public:
  CTransCloundManage();
  ~CTransCloundManage() override;
  CTransCloundManage(const CTransCloundManage&) = delete;
  CTransCloundManage& operator=(const CTransCloundManage&) = delete;

  // Asks every installed plug-in for its version; drops the rows whose plug-in does not load or
  // answer, and writes a changed version (upper case) to tblCT.
  void RefreshPluginVersions();

  // Reports the installed engines to the account server and acts on its engine list; fields
  // holds "sn", "ip" and "un", selector "DLL_ALL" for every installed engine (else one name).
  // 0 done, -4 not built or no readable reply, -20 no exchange, -80 no list, 0x9000 refused.
  std::int32_t ManageDLLUpdate(const std::map<std::string, std::string>& fields,
                               std::wstring_view selector);
  // Queues one plug-in update task per record on the pool; 0.
  static std::int32_t ScheduleUpgrade(const std::vector<std::map<std::string, std::string>>& list);

 private:
  std::unique_ptr<CClientM> clientM_;
};

// The message shown when data.tc is missing or no database.
inline constexpr std::wstring_view kDatabaseBrokenMessage = L"客户端数据文件损坏，请您联系管理员!";

// Creates or migrates tblInfo, reads the account row (or inserts a fresh one), then
// LoadEngineList.
void OpenAccountTable();
// Reloads the installed-engine list from tblCT (creating tblCT, or tblCTS, when missing).
void LoadEngineList();
// Fills out from one tblCT row (the twelve columns in table order); 0.
int ParseEngineRow(CloudEngine& out, const std::vector<std::optional<std::string>>& row,
                   int columnCount);
// Deciphers a credential as the account server sends it: Base64 of two-key triple DES (ECB)
// over a 4-byte big-endian length and the bytes. 0 with the text in out (empty when the Base64
// is not valid), -1 for an empty input, a length that is 128 or more or exceeds the data, or a
// cipher library that failed.
int DecryptEngineCredential(std::string_view stored, std::string& out);
// The credential key: [CLOUDS] CredentialKey as 32 hexadecimal digits, else the built-in key.
std::array<unsigned char, 16> EngineCredentialKey();

// Mode 1 writes the balance (cb), 2 the unconfirmed charges (ua), 3 both; 1 done, 0 failed
// (no database, no tblInfo, another mode). The process-wide values follow either way.
int UpdateAccountBalance(double balance, double unconfirmed, int mode);
// Writes the unconfirmed gift traffic (ua2); 1 done, 0 failed.
int UpdateAccountUa2(double value);

// The first row of the list (kInstalledList or kSelectedList) whose cn is exactly name:
// 0 found, -5 not found.
int FindEngineRow(std::wstring_view name, int list, CloudEngine& out);
// Removes that row from the list only; 0 removed, -5 not found.
int RemoveEngineRow(std::wstring_view name, int list);
// Key, model and price of the installed engine of that name (letter case ignored) into the
// block; fields without a value keep theirs. 0 found, -9 not installed.
int FillEngineConfig(const std::string& name, TranslateConfig* config);
// Takes over the credentials and price the server sent for an installed engine (letter case
// ignored) and writes a change to tblCT. 0 done or nothing changed, -2 not installed.
int UpdateEngineCredentials(std::wstring_view name, const std::string& tkey,
                            const std::string& tcode, const std::string& db);

}  // namespace cloud
