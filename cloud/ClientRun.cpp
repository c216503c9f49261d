/*
 * Exchanges JSON with the account server over HTTP and brings the local account into line with the
 * replies: balance, unconfirmed amounts, level accounts and recharge history. A server request is
 * a cJSON object that PreparePost prints and addresses, Deliver sends and parses, and the calling
 * method reads field by field. Authentication runs in ordered steps, building, Send, Apply, Resend
 * and Finish, so that UsageLock is held while account data is read or changed but not during the
 * network call. The upload methods change the same Account() object and the job passed to them. A
 * cost the server has not acknowledged is kept in an unconfirmed total, which a confirmed resend
 * of that row lowers again. Identity fields come from the CommonFields table and go out empty if
 * it was not filled first.
 */
#include "cloud/ClientRun.h"

#include <arpa/inet.h>
#include <cjson/cJSON.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "cloud/ClientM.h"
#include "cloud/CloudAccount.h"
#include "cloud/HttpClient.h"
#include "cloud/LocalTable.h"
#include "cloud/TransCloundManage.h"
#include "common/AppSettings.h"
#include "common/Convert.h"
#include "common/Direction.h"
#include "common/Log.h"
#include "common/Settings.h"
#include "platform/CodePage.h"

namespace cloud {
namespace {

namespace keys = common::settings::keys;

// Deleting the root frees the whole tree, so item pointers read from a reply or body are borrowed
// and end with their RunJson.
struct RunJsonDeleter {
  void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using RunJson = std::unique_ptr<cJSON, RunJsonDeleter>;

// Used on both sides of an exchange. In an OutgoingPost, Answered means the request is ready to be
// sent; in a ServerReply it means JSON was parsed. Failed covers both a missing server address and
// an HTTP call that did not return kHttpOk; Unreadable is a reply that did not parse.
enum class Exchange { Answered, NotBuilt, Failed, Unreadable };

// json is set only when state is Answered. The default Failed makes an exchange that was never
// sent read as a connection failure.
struct ServerReply {
  Exchange state = Exchange::Failed;
  RunJson json;
};

// Amounts are rounded after sums and differences so that binary remainders do not build up: 0.1 +
// 0.2 is stored as 0.3.
double RunRound3(double value) { return common::RoundToDigits(value, 3); }

// Amounts sent as text have a fixed three decimals: 12.5 becomes "12.500".
std::string Format3(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Looks up with find rather than operator[], so a missing key yields an empty string and leaves
// the shared table unchanged.
std::string Common(const char* key) {
  const auto& table = CommonFields();
  auto it = table.find(key);
  return it == table.end() ? std::string() : it->second;
}

// Adds a string member; false when it could not be made.
bool AddText(cJSON* object, const char* key, const std::string& value) {
  return cJSON_AddStringToObject(object, key, value.c_str()) != nullptr;
}

bool AddNumber(cJSON* object, const char* key, double value) {
  return cJSON_AddNumberToObject(object, key, value) != nullptr;
}

// "reg", then "un", "uc", "sn", "wp", "ip" of the common fields.
bool AddIdentity(cJSON* object, const char* reg) {
  return AddText(object, "reg", reg) && AddText(object, "un", Common("un")) &&
         AddText(object, "uc", Common("uc")) && AddText(object, "sn", kProductString) &&
         AddText(object, "wp", Common("wp")) && AddText(object, "ip", Common("ip"));
}

// Whether a string of the JSON text holds the escape of a NUL character.
bool HoldsEscapedNul(std::string_view json) {
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '"') {
      inString = !inString;
    } else if (inString && json[i] == '\\' && i + 1 < json.size()) {
      if (json.substr(i + 1, 5) == "u0000") return true;
      ++i;  // the escaped character, a quote among them
    }
  }
  return false;
}

// A request printed (formatted) and addressed to the server path. NotBuilt when it could not
// be printed, Failed when no server is known: nothing is sent then.
struct OutgoingPost {
  Exchange state = Exchange::Answered;
  std::string text;
  std::wstring url;
};

// A null body is accepted and gives NotBuilt, so callers may reset a half-built body and still
// call Post. Printing is checked before the address, so NotBuilt wins when both are missing.
OutgoingPost PreparePost(const char* path, const cJSON* body) {
  OutgoingPost post;
  char* printed = body ? cJSON_Print(body) : nullptr;
  if (!printed) {
    post.state = Exchange::NotBuilt;
    return post;
  }
  post.text = printed;
  // cJSON_Print allocates with cJSON's own allocator, so the text must be released through
  // cJSON_free.
  cJSON_free(printed);
  post.url = AccountServerUrl(path);
  if (post.url.empty()) post.state = Exchange::Failed;
  return post;
}

// Sends a prepared request and parses the reply.
ServerReply Deliver(OutgoingPost post) {
  ServerReply reply;
  reply.state = post.state;
  // A request that could not be prepared passes its state on unchanged and no connection is
  // opened.
  if (post.state != Exchange::Answered) return reply;
  std::string answer;
  CHttpClient client(kHttpCodePage, kHttpAgent);
  if (client.Post(post.url, answer, std::move(post.text)) != kHttpOk) {
    reply.state = Exchange::Failed;
    return reply;
  }
  reply.json.reset(ParseServerReply(answer));
  reply.state = reply.json ? Exchange::Answered : Exchange::Unreadable;
  return reply;
}

// Sends the body to the server path and parses the reply.
ServerReply Post(const char* path, const cJSON* body) { return Deliver(PreparePost(path, body)); }

// A reply amount: a string's leading number or a number, rounded to 3 decimals; ifMissing
// without the key, ifOther for another JSON type.
double ReplyNumber(const cJSON* reply, const char* key, double ifMissing, double ifOther) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(reply, key);
  if (!item) return ifMissing;
  if (cJSON_IsString(item))
    return RunRound3(common::StringToDouble(common::Utf8ToCString(item->valuestring)));
  if (cJSON_IsNumber(item)) return RunRound3(item->valuedouble);
  return ifOther;
}

std::string ReplyText(const cJSON* reply, const char* key, const std::string& otherwise) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(reply, key);
  // cJSON_IsString is false for a null item, so a missing key and a value of another type both
  // give the fallback.
  return cJSON_IsString(item) ? std::string(item->valuestring) : otherwise;
}

// The leading decimal number of "co", nullopt when "co" is no string.
std::optional<long> ReplyCode(const cJSON* reply) {
  const cJSON* co = cJSON_GetObjectItemCaseSensitive(reply, "co");
  // A "co" sent as a JSON number is treated like a missing one, and the callers then handle the
  // reply as if it held no answer.
  if (!cJSON_IsString(co)) return std::nullopt;
  unsigned value = 0;
  common::ParseUnsigned(co->valuestring, value);
  return static_cast<long>(value);
}

// The recharge's time when the server gives none: this hour, minutes and seconds 00.
std::string ThisHour() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_min = 0;
  local.tm_sec = 0;
  return common::GetLocalTimeText(local);
}

// Records the recharge a reply announces (rc > 0), with its time and channel.
void RecordRecharge(const cJSON* reply, double rc) {
  // A zero or negative amount announces nothing, so callers can pass rc unconditionally.
  if (rc <= 0) return;
  AddRechargeRecord(rc, ReplyText(reply, "pt", ThisHour()), ReplyText(reply, "pg", "unknown"));
}

// The usage row is confirmed (or only its recharge amount stored).
void MarkUsageRow(const CloudJob& job, double rc, bool confirm) {
  // A table name cannot be a bound parameter, so it is quoted into the statement, while the amount
  // and row id are bound. With confirm the same statement also sets cf, so both columns change
  // together.
  std::string sql = "update " + QuotedIdentifier(job.tableName) + " set rc = ?";
  if (confirm) sql += ", cf = 1";
  ExecSql(sql + " where id = ?", {RunRound3(rc), static_cast<std::int64_t>(job.rowId)});
}

// The fields every upload sends about the call, "cn" to "ot".
bool AddCallFields(cJSON* body, const CloudJob& job) {
  return AddText(body, "cn", job.recordedName) &&
         AddText(body, "fr", std::to_string(job.sourceLanguage)) &&
         AddText(body, "to", std::to_string(job.targetLanguage)) &&
         AddText(body, "dd", job.dateText) && AddText(body, "ot", job.sourceText);
}

// Holds the part common to the paid and the traffic upload; the callers add the amounts. If a
// single field fails the result is null and the partial object is freed, so an incomplete record
// is never sent.
RunJson UsageBody(const char* reg, const CloudJob& job) {
  RunJson body(cJSON_CreateObject());
  if (!body || !AddIdentity(body.get(), reg) || !AddCallFields(body.get(), job) ||
      !AddText(body.get(), "dt", job.answer) || !AddNumber(body.get(), "oc", job.charCount) ||
      !AddNumber(body.get(), "dc", job.chargedCharCount))
    return nullptr;
  return body;
}

// An element is accepted only with lvl present, both names as strings and all three amounts as
// strings or numbers; otherwise it gives nullopt. The account key is taken from the current
// account, not from the reply.
std::optional<EngineAccount> ParseServerLevel(const cJSON* element) {
  const cJSON* lvl = cJSON_GetObjectItemCaseSensitive(element, "lvl");
  const cJSON* levelName = cJSON_GetObjectItemCaseSensitive(element, "lv_na");
  const cJSON* platformName = cJSON_GetObjectItemCaseSensitive(element, "pl_na");
  const cJSON* tra = cJSON_GetObjectItemCaseSensitive(element, "tra");
  const cJSON* ud = cJSON_GetObjectItemCaseSensitive(element, "ud");
  const cJSON* val = cJSON_GetObjectItemCaseSensitive(element, "val");
  auto amount = [](const cJSON* item) { return cJSON_IsString(item) || cJSON_IsNumber(item); };
  if (!lvl || !cJSON_IsString(levelName) || !cJSON_IsString(platformName) || !amount(tra) ||
      !amount(ud) || !amount(val))
    return std::nullopt;
  EngineAccount record;
  if (cJSON_IsString(lvl)) {
    unsigned level = 0;
    common::ParseUnsigned(lvl->valuestring, level);
    record.level = level;
  } else {
    record.level = static_cast<std::uint32_t>(lvl->valueint);
  }
  record.levelName = levelName->valuestring;
  record.platformName = platformName->valuestring;
  record.traffic = ReplyNumber(element, "tra", 0, 0);
  record.unused = ReplyNumber(element, "ud", 0, 0);
  // A string keeps its integer value, while a number is reduced to 0 or 1: "2" gives 2, but 2
  // gives 1.
  record.valid = cJSON_IsString(val)
                     ? common::StringToInt(common::Utf8ToCString(val->valuestring))
                     : (val->valueint != 0 ? 1 : 0);
  record.accountKey = Account().accountKey;
  return record;
}

// A malformed element is skipped without stopping the others, and a missing or non-array "mo"
// changes nothing. Apply calls this under UsageLock because the merge changes the process-wide
// level list.
void MergeServerLevels(const cJSON* reply) {
  const cJSON* mo = cJSON_GetObjectItemCaseSensitive(reply, "mo");
  if (!cJSON_IsArray(mo)) return;
  const cJSON* element = nullptr;
  cJSON_ArrayForEach(element, mo) {
    auto record = ParseServerLevel(element);
    if (record && ClientLevels()) ClientLevels()->MergeServerAccount(*record);
  }
}

// The A00111 body; nullptr (with the detail text) when it could not be made.
RunJson AuthBody(std::wstring& detail) {
  RunJson body(cJSON_CreateObject());
  const CloudAccount& account = Account();
  if (!body || !AddText(body.get(), "reg", "A00111") || !AddText(body.get(), "un", Common("un")) ||
      !AddText(body.get(), "uc", Common("uc")) || !AddText(body.get(), "sn", Common("sn")) ||
      !AddText(body.get(), "wp", Common("wp")) || !AddText(body.get(), "ip", Common("ip")) ||
      !AddText(body.get(), "at", common::GetLocalTimeText()) ||
      !AddText(body.get(), "tp", Common("tp")) ||
      !AddText(body.get(), "bn", Format3(account.balance)) ||
      !AddText(body.get(), "ua", Format3(account.unconfirmed)) ||
      !AddText(body.get(), "nf", account.stateMarker == kFreshAccountMarker ? "1" : "0") ||
      !AddText(body.get(), "uf", Format3(account.unconfirmedTraffic))) {
    detail = L"请求数据异常，请联系客服!";
    return nullptr;
  }
  cJSON* mo = cJSON_AddArrayToObject(body.get(), "mo");
  if (!mo) {
    detail = L"内存分配错误，请联系客服!";
    return nullptr;
  }
  // Sends the whole in-memory level list, so the caller must hold UsageLock while it is walked.
  // Once added, an element belongs to body, and an early return frees it with the rest.
  for (const EngineAccount& level : EngineAccounts()) {
    cJSON* element = cJSON_CreateObject();
    if (!element || !cJSON_AddItemToArray(mo, element) ||
        !AddText(element, "lvl", std::to_string(level.level)) ||
        !AddText(element, "lv_na", level.levelName) ||
        !AddText(element, "pl_na", level.platformName) ||
        !AddNumber(element, "tra", level.traffic) || !AddNumber(element, "ud", level.unused) ||
        !AddNumber(element, "val", level.valid)) {
      detail = L"内存分配错误，请联系客服!";
      return nullptr;
    }
  }
  return body;
}

// Sets and writes the balance, recording the reply's recharge against the new balance.
void TakeBalance(const cJSON* reply, double balance, double rc) {
  // The balance must be set before the recharge is recorded, since the record derives its "before"
  // amount from it: with a balance of 14.7 and rc 5, the history shows 9.7 before and 14.7 after.
  Account().balance = RunRound3(balance);
  RecordRecharge(reply, rc);
  UpdateAccountBalance(Account().balance, 0, 1);
}

// Steps of the answer that change the account, under UsageLock. resend: the unconfirmed
// amounts to send again afterwards.
std::int32_t ApplyAuthAnswer(const cJSON* reply, long code, bool& resend) {
  CloudAccount& account = Account();
  const double rc = ReplyNumber(reply, "rc", 0, 0);
  // Without "bn" the local balance serves as the base, but a "bn" of another type, such as null,
  // counts as 0.
  const double bn = ReplyNumber(reply, "bn", RunRound3(account.balance), 0);
  const double ded = ReplyNumber(reply, "ded", 0, 0);
  // The first answer for a fresh account only settles its state: the marker moves on whatever the
  // code, and the reply's amounts are not applied. Codes 100, 200 and 300 all return 100, and
  // others return -1.
  if (account.stateMarker == kFreshAccountMarker) {
    if (code == 100) UpdateAccountBalance(0, 0, 1);
    account.stateMarker = kFreshAccountAnswered;
    return code == 100 || code == 200 || code == 300 ? 100 : -1;
  }
  switch (code) {
    case 200:
      // The server's figure does not yet include the unconfirmed costs, so they are taken off: bn
      // 10, rc 5 and 0.3 unconfirmed give 14.7. A ded of 2 then leaves 12.7, and one of 14.7 or
      // more leaves 0, never a negative balance.
      TakeBalance(reply, bn + rc - account.unconfirmed, rc);
      if (ded > 0) {
        account.balance = ded < account.balance ? RunRound3(account.balance - ded) : 0;
        UpdateAccountBalance(account.balance, 0, 1);
      }
      resend = true;
      return 0;
    case 300:
      TakeBalance(reply, bn + rc - account.unconfirmed, rc);
      return 0;
    // The local total may only be lowered here, never raised. With bn 10, rc 5 and ded 1, a local
    // total (balance plus unconfirmed) of 17 is cut to 16 and the recharge recorded; a total of 12
    // is cut to 11 without a record; a total of 10 stays. The result is -1 in all three cases.
    case 301: {
      const double serverTotal = bn + rc + ded;
      if (account.balance + account.unconfirmed > serverTotal) {
        TakeBalance(reply, serverTotal - account.unconfirmed, rc);
      } else if (account.balance + account.unconfirmed > bn + ded) {
        account.balance = RunRound3(bn + ded - account.unconfirmed);
        UpdateAccountBalance(account.balance, 0, 1);
      }
      return -1;
    }
    // The returned 300 means a code not handled above, and the account is left alone. The server's
    // own code 300 returns 0.
    default:
      return 300;
  }
}

}  // namespace

// Returns a tree the caller owns, or nullptr for text that is not JSON or holds an escaped NUL.
// The length is passed because a string_view need not end in a NUL.
cJSON* ParseServerReply(std::string_view reply) {
  if (HoldsEscapedNul(reply)) return nullptr;
  return cJSON_ParseWithLength(reply.data(), reply.size());
}

// A function-local static is made on first use, thread-safely, so it does not depend on
// initialization order between source files. The mutex is not recursive: code holding it must not
// call anything that takes it again.
std::mutex& UsageLock() {
  static std::mutex lock;
  return lock;
}

CommonFieldTable& CommonFields() {
  static CommonFieldTable table;
  return table;
}

std::wstring ServiceUrl(std::wstring_view address) {
  const auto first = address.find_first_not_of(L" \t\r\n");
  if (first == std::wstring_view::npos) return {};
  std::wstring url(address.substr(first, address.find_last_not_of(L" \t\r\n") - first + 1));
  if (url.find(L"://") == std::wstring::npos) url = L"https://" + url;
  return url;
}

// Trailing slashes are removed from the base and path is appended as it is, so path has to bring
// its own leading slash. An empty result makes PreparePost report Failed.
std::wstring AccountServerUrl(std::string_view path) {
  std::wstring base = ServiceUrl(common::settings::ReadText(keys::ServerUrl));
  if (base.empty()) return {};
  while (!base.empty() && base.back() == L'/') base.pop_back();
  return base + common::Utf8ToCString(path);
}

void CClientRun::BuildCommonFields(CommonFieldTable& table) {
  table.clear();
  table["sn"] = kProductString;
  // This can wait on an HTTP request or a name lookup while the table is already cleared, so the
  // fields below it are missing until it returns.
  table["ip"] = GetLocalIp();
  table["un"] = common::CStringToUtf8(common::TheSettings().account.userName);
  table["uc"] = common::CStringToUtf8(common::TheSettings().account.userCode);
  table["wp"] = common::CStringToUtf8(common::GetOsVersionName());
  table["tp"] = common::CStringToUtf8(common::TheDirection().Code());
}

// Asks the configured page first. The host name lookup is used only when no page is set or the
// request fails; a page that answers without a usable address gives kUnknownAddress with no second
// attempt.
std::string CClientRun::GetLocalIp() {
  const std::wstring page = ServiceUrl(common::settings::ReadText(keys::IpEchoUrl));
  std::string reply;
  CHttpClient client(kHttpCodePage, kHttpAgent);
  if (!page.empty() && client.Get(page, reply) == kHttpOk) {
    // The page is searched as raw bytes, so the marker is converted to code page 936 (simplified
    // Chinese) instead of decoding the reply.
    const std::string marker = platform::WideToCodePage(L"您的IP地址信息:", 936);
    const auto at = reply.find(marker);
    if (at == std::string::npos) return kUnknownAddress;
    const std::size_t start = at + marker.size() + 1;  // one byte after the marker is skipped
    if (start > reply.size()) return kUnknownAddress;
    const auto blank = reply.find(' ', start);
    if (blank == std::string::npos) return kUnknownAddress;
    // The page is outside text: only an address is sent on as "ip".
    const std::string address = reply.substr(start, blank - start);
    // Sixteen bytes hold an IPv6 address, the larger of the two forms tried.
    unsigned char parsed[16];
    if (inet_pton(AF_INET, address.c_str(), parsed) == 1 ||
        inet_pton(AF_INET6, address.c_str(), parsed) == 1)
      return address;
    return kUnknownAddress;
  }
  char host[32] = {};
  // The buffer is zeroed and its last byte is kept out of the call, so the name stays terminated
  // even when it is cut short.
  if (gethostname(host, sizeof host - 1) != 0) return kUnknownAddress;
  addrinfo hints{};
  // Restricting the lookup to IPv4 is what makes the sockaddr_in cast below valid. Only the first
  // result is used.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return kUnknownAddress;
  char text[INET_ADDRSTRLEN] = {};
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
  freeaddrinfo(found);
  return ok ? text : kUnknownAddress;
}

// An empty result stands for every failure: body not built, no connection, unreadable reply, or
// "sv" that is no string.
std::wstring CClientRun::GetSoftVersion() {
  RunJson body(cJSON_CreateObject());
  if (!body || !AddText(body.get(), "sn", "Velumir-QEV 6.0 Upgrade")) return {};
  ServerReply reply = Post(kVersionPath, body.get());
  if (reply.state != Exchange::Answered) return {};
  const cJSON* sv = cJSON_GetObjectItemCaseSensitive(reply.json.get(), "sv");
  return cJSON_IsString(sv) ? common::Utf8ToCString(sv->valuestring) : std::wstring();
}

constexpr const char* kAuthRoutine = "CClientRun::ClientAuth2";

// Carries one authentication from step to step. result stays 0 unless a step sets it, and the two
// resend flags are decided in Apply and consumed in Resend.
struct AuthExchange::State {
  std::int32_t result = 0;
  std::wstring detail;
  std::wstring message;
  OutgoingPost request;
  ServerReply reply;
  bool resendUsage = false;
  bool resendTraffic = false;
};

AuthExchange::AuthExchange() : state_(std::make_unique<State>()) {
  common::LogInfo(1, "Entry", kAuthRoutine, std::to_string(__LINE__));
  RunJson body;
  {
    // The lock covers only the copying of account and level data into body. Printing and sending
    // work on that private copy, so usage recording is not held up by the network.
    std::lock_guard guard(UsageLock());
    body = AuthBody(state_->detail);
  }
  if (!body) {
    state_->result = -4;
    state_->request.state = Exchange::NotBuilt;
    return;
  }
  state_->request = PreparePost(kAuthPath, body.get());
  if (state_->request.state == Exchange::NotBuilt) {
    state_->detail = L"请求数据异常，请联系客服!";
    state_->result = -4;
  }
}

// Defined here because State is complete only in this source file, and unique_ptr needs the
// complete type to destroy it.
AuthExchange::~AuthExchange() = default;

// Stays true after Send as well, since moving the request leaves its state value as it was.
bool AuthExchange::Sends() const { return state_->request.state == Exchange::Answered; }

void AuthExchange::Send() {
  // A NotBuilt request already has its result of -4. A Failed one, with no server address, still
  // goes through Deliver, which sends nothing and lets Apply report -20.
  if (state_->request.state == Exchange::NotBuilt) return;
  state_->reply = Deliver(std::move(state_->request));
}

// Turns the reply into a result: -4 not built, -20 not connected, -80 unreadable or without a
// string "co", otherwise the outcome for the code. Returns whether Resend has work to do. Calling
// it before Send would report -20.
bool AuthExchange::Apply() {
  State& s = *state_;
  if (s.result == -4) return false;
  if (s.reply.state == Exchange::Failed) {
    s.detail = L"连接服务器失败！请检查网络连接。";
    s.result = -20;
    return false;
  }
  if (s.reply.state != Exchange::Answered) {
    s.detail = L"服务器响应异常，请联系客服！";
    s.result = -80;
    return false;
  }
  const cJSON* json = s.reply.json.get();
  s.message = common::Utf8ToCString(ReplyText(json, "ms", ""));
  s.detail = common::Utf8ToCString(ReplyText(json, "ds", "未知错误"));
  bool resend = false;
  {
    std::lock_guard guard(UsageLock());
    MergeServerLevels(json);
    const std::optional<long> code = ReplyCode(json);
    if (!code) {
      s.detail = L"服务器响应异常，请联系客服！";
      s.result = -80;
    } else if (*code == 400) {
      s.result = 400;
    } else {
      s.result = ApplyAuthAnswer(json, *code, resend);
    }
    // Read under the same lock as the update, so the flags match the amounts ApplyAuthAnswer has
    // just used. Only code 200 asks for a resend.
    s.resendUsage = resend && Account().unconfirmed != 0;
    s.resendTraffic = resend && Account().unconfirmedTraffic != 0;
  }
  s.reply.json.reset();
  return s.resendUsage || s.resendTraffic;
}

void AuthExchange::Resend() {
  // The resends take UsageLock themselves.
  if (state_->resendUsage) ResendUnconfirmedUsage(3);
  if (state_->resendTraffic) ResendUnconfirmedTrafficUsage(3);
}

std::int32_t AuthExchange::Finish(std::wstring& detail, std::wstring& message) {
  const std::int32_t result = state_->result;
  if (result != 0)
    common::LogError(result, "finally return code", kAuthRoutine, std::to_string(__LINE__));
  common::LogInfo(1, "End", kAuthRoutine, std::to_string(__LINE__));
  detail = state_->detail;
  message = state_->message;
  return result;
}

// Runs the whole exchange on the calling thread. The order matters: Resend must follow Apply,
// which sets the balance and releases the non-recursive lock first.
std::int32_t CClientRun::ClientAuth2(std::wstring& detail, std::wstring& message) {
  AuthExchange exchange;
  exchange.Send();
  if (exchange.Apply()) exchange.Resend();
  return exchange.Finish(detail, message);
}

// The reply is ignored and the local account does not change, so a failed logout goes unnoticed by
// the caller.
void CClientRun::LogoutClose() {
  RunJson body(cJSON_CreateObject());
  if (!body || !AddIdentity(body.get(), "A002") ||
      !AddText(body.get(), "ct", common::GetLocalTimeText()))
    return;
  Post(kLogoutPath, body.get());
}

// With resend 0 this is the first report of a call, whose cost is not yet in the unconfirmed
// total; otherwise the cost is already in it. That difference decides the balance sent and the
// arithmetic in settle. Takes no lock itself although it changes the shared account, so locking is
// left to the caller.
void CClientRun::UploadUsage(CloudJob& job, std::int32_t resend) {
  CloudAccount& account = Account();
  RunJson body = UsageBody("C001", job);
  // The first report sends the balance before the charge: 9.5 left after a cost of 0.5 goes out as
  // 10.000. A resend sends the stored 9.500.
  const double sentBalance = resend ? job.balanceAfter : job.balanceAfter + job.estimatedCost;
  if (body && (!AddText(body.get(), "op", Format3(job.estimatedCost)) ||
               !AddText(body.get(), "bn", Format3(sentBalance)) ||
               !AddText(body.get(), "ua", Format3(account.unconfirmed))))
    body.reset();
  // A resend adds nothing, because its cost was added when the first report failed; adding it
  // again would count the same call twice.
  auto keepUnconfirmed = [&] {
    if (resend) return;
    account.unconfirmed = RunRound3(account.unconfirmed + job.estimatedCost);
    UpdateAccountBalance(0, account.unconfirmed, 2);
  };
  // body may be null here after a failed build. Post then sends nothing, and the missing code
  // leads to keepUnconfirmed just as a lost connection does.
  ServerReply reply = Post(kUsagePath, body.get());
  const std::optional<long> code =
      reply.state == Exchange::Answered ? ReplyCode(reply.json.get()) : std::nullopt;
  if (!code) return keepUnconfirmed();
  const cJSON* json = reply.json.get();
  const double bn = ReplyNumber(json, "bn", account.balance, account.balance);
  const double rc = ReplyNumber(json, "rc", 0, 0);
  const cJSON* oc = cJSON_GetObjectItemCaseSensitive(json, "oc");
  const cJSON* dc = cJSON_GetObjectItemCaseSensitive(json, "dc");
  // The server's counts replace the local ones in the caller's job when they differ.
  if (cJSON_IsNumber(oc) && oc->valueint != job.charCount) job.charCount = oc->valueint;
  if (cJSON_IsNumber(dc) && dc->valueint != job.chargedCharCount) job.chargedCharCount = dc->valueint;
  const double ded = std::max(0.0, ReplyNumber(json, "ded", 0, 0));
  account.unconfirmed = RunRound3(account.unconfirmed);
  job.estimatedCost = RunRound3(job.estimatedCost);

  // The server's balance for this row, counted against what is still unconfirmed.
  auto settle = [&](double serverBalance, bool recharge) {
    // On a first report the cost was never unconfirmed, so only the other outstanding amounts come
    // off. On a resend the cost leaves the unconfirmed total and must not be deducted again:
    // server balance 100, unconfirmed 3 and cost 1 give balance 98 and unconfirmed 2.
    if (!resend) {
      account.balance = RunRound3(serverBalance - account.unconfirmed);
      UpdateAccountBalance(account.balance, 0, 1);
    } else {
      account.balance = RunRound3(serverBalance - account.unconfirmed + job.estimatedCost);
      account.unconfirmed = RunRound3(account.unconfirmed - job.estimatedCost);
      UpdateAccountBalance(account.balance, account.unconfirmed, 3);
    }
    if (recharge) RecordRecharge(json, rc);
  };
  bool confirmed = false;
  if (*code == 200 || *code == 300) {
    settle(bn + rc, true);
    confirmed = true;
  } else if (*code == 301) {
    // The server's figure is adopted only when it is below the local total. If the total is at or
    // under bn + ded, nothing is settled, the row stays unconfirmed and a first report's cost is
    // added to the unconfirmed total.
    if (account.balance + account.unconfirmed > bn + rc + ded) {
      settle(bn + rc + ded, true);
      confirmed = true;
    } else if (account.balance + account.unconfirmed > bn + ded) {
      settle(bn + ded, false);
      confirmed = true;
    }
  }
  if (!CloudDb()) return;
  if (confirmed)
    MarkUsageRow(job, rc, true);
  else
    keepUnconfirmed();
}

// Parallels UploadUsage for gift traffic, with its own unconfirmed total. The reply's "bn" is not
// read, so the account balance does not change here.
void CClientRun::UploadTrafficUsage(CloudJob& job, std::int32_t resend) {
  CloudAccount& account = Account();
  RunJson body = UsageBody("C003", job);
  const double sentBalance =
      resend ? job.balanceAfter : (job.balanceAfter + job.estimatedCost) / 1000;
  if (body && (!AddText(body.get(), "tp", "2") ||
               !AddText(body.get(), "op", Format3(job.estimatedCost)) ||
               !AddText(body.get(), "lv", std::to_string(job.referenceLevel)) ||
               !AddText(body.get(), "bn", Format3(sentBalance)) ||
               !AddText(body.get(), "ua", Format3(RunRound3(account.unconfirmedTraffic / 1000)))))
    body.reset();
  auto keepUnconfirmed = [&] {
    if (resend) return;
    account.unconfirmedTraffic = RunRound3(account.unconfirmedTraffic + job.estimatedCost);
    UpdateAccountUa2(account.unconfirmedTraffic);
  };
  ServerReply reply = Post(kTrafficUsagePath, body.get());
  const std::optional<long> code =
      reply.state == Exchange::Answered ? ReplyCode(reply.json.get()) : std::nullopt;
  if (!code) return keepUnconfirmed();
  const double rc = ReplyNumber(reply.json.get(), "rc", 0, 0);
  account.unconfirmedTraffic = RunRound3(account.unconfirmedTraffic);
  job.estimatedCost = RunRound3(job.estimatedCost);
  const bool confirmed = *code == 200 || *code == 300;
  // Only a confirmed resend lowers the total, since a first report that succeeds was never added
  // to it. The result stops at 0: 5 unconfirmed less a cost of 2 leaves 3, less a cost of 6 leaves
  // 0.
  if (confirmed && resend) {
    account.unconfirmedTraffic =
        account.unconfirmedTraffic > job.estimatedCost
            ? RunRound3(account.unconfirmedTraffic - job.estimatedCost)
            : 0;
    UpdateAccountUa2(account.unconfirmedTraffic);
  } else if (!confirmed) {
    keepUnconfirmed();
  }
  if (!CloudDb()) return;
  // A recharge amount is stored in the row even when the usage was not accepted; cf is set only on
  // confirmation.
  if (confirmed || rc > 0) MarkUsageRow(job, rc, confirmed);
}

void CClientRun::UploadErrorLog(CloudJob& job, std::int32_t kind) {
  CloudAccount& account = Account();
  RunJson body(cJSON_CreateObject());
  bool built = body && AddIdentity(body.get(), "C004") && AddCallFields(body.get(), job) &&
               AddNumber(body.get(), "oc", job.charCount) &&
               AddText(body.get(), "ec", job.errorCode) && AddText(body.get(), "ed", job.errorText) &&
               AddText(body.get(), "tp", std::to_string(kind));
  // Kind 1 reports the paid balance and kind 2 the traffic figures, with the balance divided by
  // 1000. Any other kind sends neither "bn" nor "ua".
  if (built && kind == 1)
    built = AddText(body.get(), "bn", Format3(job.balanceAfter)) &&
            AddText(body.get(), "ua", Format3(account.unconfirmed));
  if (built && kind == 2)
    built = AddText(body.get(), "bn", Format3(job.balanceAfter / 1000)) &&
            AddText(body.get(), "ua", Format3(account.unconfirmedTraffic));
  if (!built) body.reset();
  ServerReply reply = Post(kErrorLogPath, body.get());
  const std::optional<long> code =
      reply.state == Exchange::Answered ? ReplyCode(reply.json.get()) : std::nullopt;
  // Without a code the report is dropped: no unconfirmed amount is kept and the row is not
  // touched.
  if (!code) return;
  const double rc = ReplyNumber(reply.json.get(), "rc", 0, 0);
  // A recharge announced in this reply is credited whatever the code. The balance is raised first,
  // so that the history record is made against the new amount.
  if (rc > 0) {
    account.balance += rc;
    UpdateAccountBalance(account.balance, 0, 1);
    RecordRecharge(reply.json.get(), rc);
  }
  account.unconfirmedTraffic = RunRound3(account.unconfirmedTraffic);
  job.estimatedCost = RunRound3(job.estimatedCost);
  if (!CloudDb()) return;
  // Stores only the recharge amount and leaves cf as it is, because an error report does not
  // confirm the row's usage.
  if (*code != 300 && rc > 0) MarkUsageRow(job, rc, false);
}

}  // namespace cloud
