// The client of the account server: the common fields that identify user, machine and program,
// the authentication and balance request, the logout notice, the version query and the three
// usage uploads. Every exchange is one POST of a JSON object answered by one JSON object, to
// [CLOUDS] ServerUrl plus the request's path; with no server configured every exchange fails
// at once. User name, user code and texts are never logged.
#pragma once
#include <cjson/cJSON.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "cloud/CloudJob.h"

namespace cloud {

inline constexpr char kProductString[] = "Velumir-QEV 6.0";
inline constexpr char kUnknownAddress[] = "255.255.255.0";

inline constexpr char kAuthPath[] = "/manager/cloud/qev/A00111.shtml";
inline constexpr char kLogoutPath[] = "/manager/interface/soft/logoutClose.shtml";
inline constexpr char kVersionPath[] = "/manager/interface/soft/getSoftVersion.shtml";
inline constexpr char kUsagePath[] = "/manager/cloud/client/upload.shtml";
inline constexpr char kTrafficUsagePath[] = "/manager/cloud/qev/upload.shtml";
inline constexpr char kErrorLogPath[] = "/manager/cloud/qev/uploadErrLog.shtml";

// Serialises the changes of the balances, the unconfirmed amounts, the monthly usage tables and
// the client-level rows: the engine call tasks, the uploads' callers, the resends and the
// authentication's balance changes take it. Never taken twice by one thread.
std::mutex& UsageLock();

// The common-field table: "sn", "ip", "un", "uc", "wp", "tp" (UTF-8), filled at start-up.
using CommonFieldTable = std::map<std::string, std::string>;
CommonFieldTable& CommonFields();

// An address as the settings give it: blanks trimmed, https when no scheme is written.
std::wstring ServiceUrl(std::wstring_view address);
// [CLOUDS] ServerUrl (without a final "/") plus path; "" when no server is configured.
std::wstring AccountServerUrl(std::string_view path);

// A server's JSON reply parsed, or null when it is no JSON or a string of it holds an escaped
// NUL ("\u0000"), which the parsed text would silently end at. The caller frees it (cJSON_Delete).
cJSON* ParseServerReply(std::string_view reply);

// The authentication and balance request in the steps of its exchange, for a caller that keeps
// the main thread free while the server is asked: made, applied and finished on the main thread,
// sent and resent on any other. CClientRun::ClientAuth2 takes the steps one after the other.
class AuthExchange {
 public:
  // The request, from the account as it stands now.
  AuthExchange();
  ~AuthExchange();
  AuthExchange(const AuthExchange&) = delete;
  AuthExchange& operator=(const AuthExchange&) = delete;

  // Whether Send goes to the network: a request was made and a server is configured. Without,
  // the exchange has failed already and Send does nothing.
  bool Sends() const;
  // The exchange with the server; the reply is kept for Apply.
  void Send();
  // Takes the reply into the account. True when the usage the server never confirmed is to be
  // sent again (Resend) before Finish.
  bool Apply();
  // Uploads again what Apply found unconfirmed.
  void Resend();
  // The result code of ClientAuth2 with its detail and message texts.
  std::int32_t Finish(std::wstring& detail, std::wstring& message);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

class CClientRun {
 public:
  static void BuildCommonFields(CommonFieldTable& table);
  // The address the IP-echo page ([CLOUDS] IpEchoUrl) reports, else the host name's address,
  // else "255.255.255.0".
  static std::string GetLocalIp();
  // The newest program version the server names; "" when it names none.
  static std::wstring GetSoftVersion();
  // The authentication and balance request. Results: 0 answered (200/300), 100 a fresh
  // account answered, 300 another code, 400 refused, -1 balance mismatch (301) or a fresh
  // account with another code, -4 not built, -20 no exchange, -80 no readable reply.
  static std::int32_t ClientAuth2(std::wstring& detail, std::wstring& message);
  static void LogoutClose();
  // The uploads of one call; resend 1 for a stored row sent again. The caller holds UsageLock.
  static void UploadUsage(CloudJob& job, std::int32_t resend);
  static void UploadTrafficUsage(CloudJob& job, std::int32_t resend);
  // kind 1: a balance call, 2: a gift-traffic call.
  static void UploadErrorLog(CloudJob& job, std::int32_t kind);
};

// Uploads again the rows of the monthly usage tables (gift traffic: "tbl_2_" tables) that the
// server never confirmed, for the months of now, now - 30 days, ... (months steps). Takes
// UsageLock. 0 done, -1 no database.
int ResendUnconfirmedUsage(int months, std::int64_t now = -1);
int ResendUnconfirmedTrafficUsage(int months, std::int64_t now = -1);
// "tbl2025-03" or "tbl_2_2025-03" for the local month of a time.
std::string UsageTableName(std::int64_t time, bool traffic);

}  // namespace cloud
