#include "cloud/PluginUpdate.h"

#include <cjson/cJSON.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "cloud/ClientRun.h"
#include "cloud/CloudText.h"
#include "cloud/CloudAccount.h"
#include "cloud/EngineLoader.h"
#include "cloud/HttpClient.h"
#include "cloud/LocalTable.h"
#include "cloud/SelectedEngines.h"
#include "cloud/TransCloundManage.h"
#include "common/Cipher.h"
#include "common/Convert.h"
#include "common/Log.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/System.h"

namespace cloud {
namespace {

constexpr const char* kListRoutine = "CTransCloundManage::ManageDLLUpdate";
constexpr const char* kTaskRoutine = "CCTransUpgradeTask::runTask";
constexpr const char* kAddRoutine = "CCTransUpgradeTask::add";
constexpr const char* kDownloadRoutine = "CCTransUpgradeTask::download";
constexpr const char* kStoreRoutine = "CCTransUpgradeTask::storagedll";
constexpr std::size_t kShortTextMax = 31;
constexpr unsigned kAnswerSlack = 4096;

struct UpdateJsonDeleter {
  void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using UpdateJson = std::unique_ptr<cJSON, UpdateJsonDeleter>;

std::string Line(int line) { return std::to_string(line); }
std::wstring Wide(std::string_view utf8) { return common::Utf8ToCString(utf8); }
std::string Narrow(std::wstring_view text) { return common::CStringToUtf8(text); }

std::string ValueOf(const EngineUpdateRecord& record, const char* key) {
  auto it = record.find(key);
  return it == record.end() ? std::string() : it->second;
}

std::wstring RowValue(const CloudEngine& row, const wchar_t* key) {
  auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

// The integer value of a text as strtol reads it (0 for none).
long IntegerOf(std::string_view text) {
  const std::string copy(text);
  return std::strtol(copy.c_str(), nullptr, 10);
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return common::ToLowerText(a) == common::ToLowerText(b);
}

// The longest text the server may give for a member (bytes of UTF-8): names, versions, file
// names and codes are short, descriptions and the enciphered credentials somewhat longer. A
// longer one makes the reply bad instead of being stored.
constexpr std::size_t kNameMax = 256;
constexpr std::size_t kLongTextMax = 8192;
std::size_t TextLimitOf(std::string_view key) {
  return key == "cd" || key == "ch" || key == "cl" || key == "pfkey" || key == "pfuc" ? kLongTextMax
                                                                                      : kNameMax;
}

// The numbers cen, cr and db may hold: integers of 32 bits for cen and cr, prices below this.
constexpr double kPriceMax = 1e9;

// A reply member that no engine can have: the reply is bad as a whole.
struct BadMember {};

// What a reply member puts into the record: the text of a string, nullopt otherwise.
std::optional<std::string> TextMember(const cJSON* element, const char* key) {
  const cJSON* item = cJSON_GetObjectItemCaseSensitive(element, key);
  if (!cJSON_IsString(item)) return std::nullopt;
  std::string text(item->valuestring);
  if (text.size() > TextLimitOf(key)) throw BadMember{};
  return text;
}

// cen and cr: a string cut to 31 characters, a number's integer value in decimal (a number
// beyond 32 bits, or none at all, makes the reply bad).
std::optional<std::string> ShortNumberMember(const cJSON* item) {
  if (cJSON_IsString(item)) return CutUtf8(item->valuestring, kShortTextMax);
  if (cJSON_IsNumber(item)) {
    const double value = item->valuedouble;
    if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0) throw BadMember{};
    return std::to_string(static_cast<long long>(value));
  }
  return std::nullopt;
}

// Fills the record from one element of the reply's "mo"; false when the element is skipped.
// Throws BadMember for a member out of range.
bool ReadReplyElement(const cJSON* element, EngineUpdateRecord& record) {
  const auto op = TextMember(element, "op");
  const auto cn = TextMember(element, "cn");
  if (!op || !cn) return false;
  record.emplace("op", *op);
  record.emplace("cn", *cn);
  const bool adds = *op == "81" || *op == "82";
  if (const auto cv = TextMember(element, "cv"))
    record.emplace("cv", *cv);
  else if (adds)
    return false;
  if (const auto cp = TextMember(element, "cp"))
    record.emplace("cp", *cp);
  else if (*op == "81")
    return false;
  for (const char* key : {"cd", "ch", "cl", "pfkey", "pfuc"})
    record.emplace(key, TextMember(element, key).value_or(""));
  record.emplace("cen", ShortNumberMember(cJSON_GetObjectItemCaseSensitive(element, "cen"))
                            .value_or("1"));
  const cJSON* cr = cJSON_GetObjectItemCaseSensitive(element, "cr");
  const auto crText = ShortNumberMember(cr);
  if (!crText && *op == "10") return false;
  record.emplace("cr", crText ? *crText : cr ? "" : "0");
  record.emplace("ct", TextMember(element, "ct").value_or("dll"));
  record.emplace("cs", TextMember(element, "cs").value_or("0"));
  const cJSON* db = cJSON_GetObjectItemCaseSensitive(element, "db");
  if (const auto text = TextMember(element, "db")) {
    record.emplace("db", *text);
  } else if (cJSON_IsNumber(db)) {
    if (!std::isfinite(db->valuedouble) || std::fabs(db->valuedouble) >= kPriceMax) throw BadMember{};
    char text[64];
    std::snprintf(text, sizeof text, "%.03f", db->valuedouble);
    record.emplace("db", text);
  } else {
    record.emplace("db", "");
  }
  return true;
}

// The installed plug-in is current for the record: the same version (81, 82) or rank (10).
bool IsCurrent(const EngineUpdateRecord& record, const std::vector<CloudEngine>& installed) {
  const std::wstring cn = Wide(ValueOf(record, "cn"));
  const std::string op = ValueOf(record, "op");
  for (const CloudEngine& row : installed) {
    if (!SameIgnoringCase(RowValue(row, L"cn"), cn)) continue;
    if (op == "81" || op == "82")
      return SameIgnoringCase(RowValue(row, L"cv"), Wide(ValueOf(record, "cv")));
    if (op == "10") return IntegerOf(Narrow(RowValue(row, L"cr"))) == IntegerOf(ValueOf(record, "cr"));
    return false;
  }
  return false;
}

UpdateJson EngineListRequest(const std::map<std::string, std::string>& fields,
                       std::wstring_view selector) {
  UpdateJson body(cJSON_CreateObject());
  if (!body) return nullptr;
  auto field = [&](const char* key) {
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
  };
  if (!cJSON_AddStringToObject(body.get(), "reg", "C010")) return nullptr;
  for (const char* key : {"sn", "ip", "un"})
    if (!cJSON_AddStringToObject(body.get(), key, field(key).c_str())) return nullptr;
  cJSON* mo = cJSON_AddArrayToObject(body.get(), "mo");
  if (!mo) return nullptr;
  for (const CloudEngine& row : InstalledEngines()) {
    if (selector != L"DLL_ALL" && !SameIgnoringCase(RowValue(row, L"cn"), selector)) continue;
    cJSON* element = cJSON_CreateObject();
    if (!element || !cJSON_AddItemToArray(mo, element)) {
      cJSON_Delete(element);
      return nullptr;
    }
    for (const auto* key : {L"cn", L"cv", L"cd"})
      if (!cJSON_AddStringToObject(element, Narrow(key).c_str(), Narrow(RowValue(row, key)).c_str()))
        return nullptr;
    for (const auto* key : {L"cen", L"cr"})
      if (!cJSON_AddNumberToObject(element, Narrow(key).c_str(),
                                   static_cast<double>(IntegerOf(Narrow(RowValue(row, key))))))
        return nullptr;
  }
  return body;
}

// Runs the statements as one transaction: all of them or none.
bool ExecTransaction(const std::vector<std::pair<std::string, std::vector<SqlValue>>>& steps) {
  if (!ExecSql("BEGIN IMMEDIATE")) return false;
  for (const auto& [sql, values] : steps) {
    if (!ExecSql(sql, values)) {
      ExecSql("ROLLBACK");
      return false;
    }
  }
  if (ExecSql("COMMIT")) return true;
  ExecSql("ROLLBACK");
  return false;
}

// The engine's selection and engine rows deleted (each only when its table exists).
void AddDeleteSteps(const std::string& name,
                    std::vector<std::pair<std::string, std::vector<SqlValue>>>& steps) {
  if (TableExists("tblCTS"))
    steps.push_back({"DELETE FROM 'tblCTS' WHERE cn = ? AND un = ?", {name, Account().accountKey}});
  if (TableExists("tblCT")) steps.push_back({"DELETE FROM 'tblCT' WHERE cn = ?", {name}});
}

// Reloads the installed engines and reconciles the selection with them.
void ReloadEngines() {
  OpenAccountTable();
  RefreshSelectedEngines();
}

// The numbers of a version text in order ("v1.10.2": 1, 10, 2); each saturates.
std::vector<unsigned long long> VersionNumbers(std::string_view text) {
  std::vector<unsigned long long> numbers;
  bool inNumber = false;
  for (char c : text) {
    if (c < '0' || c > '9') {
      inNumber = false;
      continue;
    }
    if (!inNumber) numbers.push_back(0);
    inNumber = true;
    unsigned long long& n = numbers.back();
    n = n > (~0ull - 9) / 10 ? ~0ull : n * 10 + static_cast<unsigned>(c - '0');
  }
  return numbers;
}

// The installed engine's version would go down: the add or upgrade is refused.
bool WouldDowngrade(const EngineUpdateRecord& record, const std::string& owner) {
  CloudEngine installed;
  if (FindEngineRow(Wide(owner), kInstalledList, installed) != 0) return false;
  return IsLowerVersion(ValueOf(record, "cv"), Narrow(RowValue(installed, L"cv")));
}

// The installed engine whose library file the record's cp names, else the record's cn: a
// download over an installed engine's file updates that engine, with its checks, whatever
// name the record gives it.
std::string OwnerOf(const std::string& cn, const std::string& cp) {
  const std::optional<std::wstring> target = PluginPath(Wide(cp));
  if (!target) return cn;
  for (const CloudEngine& row : InstalledEngines())
    if (PluginPath(RowValue(row, L"cp")) == target) return Narrow(RowValue(row, L"cn"));
  return cn;
}

// How long a library may take to load and tell its version in its child process.
constexpr std::uint64_t kVersionTimeoutMs = 30000;

// The signed library checked before anything is stored: a whole shared object that loads and
// tells its version in a child process of its own (a damaged one takes only the child along),
// and that version not lower than the installed library's (the record's cv is only the
// server's word, so a replayed old library announced under a new cv is caught here). 0,
// kUpdateBadLibrary or kUpdateDowngrade.
std::int32_t CheckLibrary(const std::string& cn, std::string_view library) {
  if (!IsWholeSharedObject(library)) return kUpdateBadLibrary;
  static std::atomic<unsigned> serial{0};
  const std::wstring name = Wide(kCheckFilePrefix) + std::to_wstring(platform::ProcessId()) +
                           L"-" + std::to_wstring(++serial) + L".so";
  const std::optional<std::wstring> path = PluginPath(name);
  if (!path || !platform::WriteFileAtomic(*path, library)) return kUpdateBadLibrary;
  const std::optional<std::string> fresh = PluginVersionApart(*path, kVersionTimeoutMs);
  platform::RemoveFile(*path);
  if (!fresh) return kUpdateBadLibrary;
  CloudEngine installed;
  if (FindEngineRow(Wide(cn), kInstalledList, installed) != 0) return 0;
  const std::optional<std::wstring> oldPath = PluginPath(RowValue(installed, L"cp"));
  if (!oldPath) return 0;
  const std::optional<std::string> old = PluginVersionApart(*oldPath, kVersionTimeoutMs);
  return old && IsLowerVersion(*fresh, *old) ? kUpdateDowngrade : 0;
}

std::int32_t AddOrUpgrade(const EngineUpdateRecord& record, bool logged) {
  const std::string cn = ValueOf(record, "cn");
  if (logged) common::LogInfo(1, "Entry - " + cn, kAddRoutine, Line(__LINE__));
  const std::string owner = OwnerOf(cn, ValueOf(record, "cp"));
  if (owner != cn)
    common::LogInfo(0, "file of engine " + owner + " - update of " + owner, kAddRoutine,
                    Line(__LINE__));
  if (WouldDowngrade(record, owner)) {
    common::LogError(kUpdateDowngrade, "older version refused - " + cn, kAddRoutine, Line(__LINE__));
    return kUpdateDowngrade;
  }
  std::string received;
  std::int32_t result = CCTransUpgradeTask::download(record, received);
  if (result != 0) {
    if (logged) common::LogError(result, "download failed - " + cn, kAddRoutine, Line(__LINE__));
    return result;
  }
  std::string library;
  result = VerifyPluginSignature(received, library);
  received.clear();
  if (result != 0) {
    if (logged) common::LogError(result, "signature refused - " + cn, kAddRoutine, Line(__LINE__));
  } else if ((result = CheckLibrary(owner, library)) == kUpdateDowngrade) {
    common::LogError(result, "older library refused - " + cn, kAddRoutine, Line(__LINE__));
  } else if (result != 0) {
    common::LogError(result, "damaged library refused - " + cn, kAddRoutine, Line(__LINE__));
  } else {
    std::lock_guard guard(PluginStoreLock());
    result = CCTransUpgradeTask::storagedll(owner, library, record);
  }
  if (logged) common::LogInfo(1, "End - " + cn, kAddRoutine, Line(__LINE__));
  return result;
}

}  // namespace

std::mutex& PluginStoreLock() {
  static std::mutex lock;
  return lock;
}

std::int32_t VerifyPluginSignature(std::string_view received, std::string& library) {
  library.clear();
  const std::string keyText = Narrow(common::settings::ReadText(common::settings::keys::PluginSignKey));
  unsigned char key[crypto_sign_PUBLICKEYBYTES + 4] = {};
  std::size_t keyLength = sizeof key;
  if (keyText.empty() ||
      common::Base64Decode(keyText.data(), keyText.size(), key, keyLength) != common::kBase64Done ||
      keyLength != crypto_sign_PUBLICKEYBYTES)
    return kUpdateBadSignature;
  const std::size_t trailer = kSignatureSize + kSignatureMarkSize;
  if (received.size() <= trailer ||
      received.substr(received.size() - kSignatureMarkSize) != kSignatureMark)
    return kUpdateBadSignature;
  if (sodium_init() < 0) return kUpdateBadSignature;
  const std::size_t length = received.size() - trailer;
  const auto* bytes = reinterpret_cast<const unsigned char*>(received.data());
  if (crypto_sign_verify_detached(bytes + length, bytes, length, key) != 0)
    return kUpdateBadSignature;
  library.assign(received.data(), length);
  return 0;
}

bool IsLowerVersion(std::string_view candidate, std::string_view installed) {
  std::vector<unsigned long long> a = VersionNumbers(candidate), b = VersionNumbers(installed);
  if (a.empty() || b.empty()) return false;
  const std::size_t size = std::max(a.size(), b.size());
  a.resize(size, 0);
  b.resize(size, 0);
  return a < b;
}

std::int32_t ReadEngineListReply(const std::string& reply,
                                 const std::map<std::string, std::string>& fields,
                                 std::vector<EngineUpdateRecord>& updates) {
  updates.clear();
  UpdateJson json(ParseServerReply(reply));
  if (!json) {
    common::LogError(kUpdateBadRequest, "json data format error", kListRoutine, Line(__LINE__));
    return kUpdateBadRequest;
  }
  const cJSON* co = cJSON_GetObjectItemCaseSensitive(json.get(), "co");
  if (!cJSON_IsString(co)) return kUpdateBadRequest;
  if (std::strcmp(co->valuestring, "200") != 0) return kUpdateRefused;
  const cJSON* mo = cJSON_GetObjectItemCaseSensitive(json.get(), "mo");
  if (!cJSON_IsArray(mo)) return kUpdateNoList;
  // Each listed engine may become a download: a list longer than any account has is no list.
  if (cJSON_GetArraySize(mo) > kMostListedEngines) {
    common::LogError(kUpdateBadRequest, "reply lists too many engines", kListRoutine, Line(__LINE__));
    return kUpdateBadRequest;
  }
  // Every element is read before any is acted on: a member out of range makes the reply bad
  // and changes nothing.
  std::vector<EngineUpdateRecord> records;
  const cJSON* element = nullptr;
  try {
    cJSON_ArrayForEach(element, mo) {
      EngineUpdateRecord record;
      for (const char* key : {"sn", "ip", "un"}) {
        auto it = fields.find(key);
        record.emplace(key, it == fields.end() ? std::string() : it->second);
      }
      if (ReadReplyElement(element, record)) records.push_back(std::move(record));
    }
  } catch (const BadMember&) {
    common::LogError(kUpdateBadRequest, "reply member out of range", kListRoutine, Line(__LINE__));
    return kUpdateBadRequest;
  }
  const std::vector<CloudEngine> installed = InstalledEngines();
  for (EngineUpdateRecord& record : records) {
    if (record["op"] == "0" || IsCurrent(record, installed))
      UpdateEngineCredentials(Wide(record["cn"]), record["pfkey"], record["pfuc"], record["db"]);
    else
      updates.push_back(std::move(record));
  }
  return 0;
}

std::int32_t CTransCloundManage::ManageDLLUpdate(const std::map<std::string, std::string>& fields,
                                                 std::wstring_view selector) {
  common::LogInfo(1, "Entry", kListRoutine, Line(__LINE__));
  std::int32_t result = kUpdateBadRequest;
  if (UpdateJson body = EngineListRequest(fields, selector)) {
    char* printed = cJSON_Print(body.get());
    if (printed) {
      std::string text(printed);
      cJSON_free(printed);
      // Neither the request's nor the reply's text is logged: the reply holds the credentials.
      const std::wstring url = AccountServerUrl(kEngineListPath);
      std::string reply;
      CHttpClient client(kHttpCodePage, kHttpAgent);
      if (url.empty() || client.Post(url, reply, std::move(text)) != kHttpOk) {
        common::LogError(kUpdateHttpFailed, "http post error", kListRoutine, Line(__LINE__));
        result = kUpdateHttpFailed;
      } else {
        std::vector<EngineUpdateRecord> updates;
        result = ReadEngineListReply(reply, fields, updates);
        if (result == 0) result = ScheduleUpgrade(updates);
      }
    }
  }
  if (result != 0)
    common::LogError(result, "finally return code", kListRoutine, Line(__LINE__));
  common::LogInfo(1, "End", kListRoutine, Line(__LINE__));
  return result;
}

std::int32_t CTransCloundManage::ScheduleUpgrade(const std::vector<EngineUpdateRecord>& list) {
  if (list.empty()) return 0;
  CThreadPool& pool = GetThreadPool();
  for (const EngineUpdateRecord& record : list) {
    auto order = std::make_shared<UpgradeOrder>();
    order->record = record;
    pool.addTask(std::make_unique<CCTransUpgradeTask>(std::move(order)));
  }
  return 0;
}

void CCTransUpgradeTask::runTask() {
  if (!order_) return;
  const EngineUpdateRecord& record = order_->record;
  const std::string op = ValueOf(record, "op");
  common::LogInfo(1, "Entry", kTaskRoutine, Line(__LINE__));
  common::LogInfo(0, ValueOf(record, "cn"), kTaskRoutine, Line(__LINE__));
  std::int32_t result = kUpdateUnknownOp;
  if (op == "81")
    result = add(record);
  else if (op == "82")
    result = upgrade(record);
  else if (op == "83")
    result = remove(record);
  else if (op == "10")
    result = update(record);
  order_->result = result;
  order_->done = 1;
  order_.reset();
  common::LogInfo(1, "End", kTaskRoutine, Line(__LINE__));
}

std::int32_t CCTransUpgradeTask::add(const EngineUpdateRecord& record) {
  return AddOrUpgrade(record, true);
}

std::int32_t CCTransUpgradeTask::upgrade(const EngineUpdateRecord& record) {
  return AddOrUpgrade(record, false);
}

std::int32_t CCTransUpgradeTask::download(const EngineUpdateRecord& record, std::string& bytes) {
  bytes.clear();
  UpdateJson body(cJSON_CreateObject());
  if (!body || !cJSON_AddStringToObject(body.get(), "reg", "C011")) return kUpdateBadRequest;
  for (const char* key : {"sn", "ip", "un", "op", "cn", "cv"})
    if (!cJSON_AddStringToObject(body.get(), key, ValueOf(record, key).c_str()))
      return kUpdateBadRequest;
  char* printed = cJSON_Print(body.get());
  if (!printed) return kUpdateBadRequest;
  std::string text(printed);
  cJSON_free(printed);
  unsigned size = 0;
  // The server chooses the buffer's size: a size beyond any plug-in is refused.
  if (!common::ParseUnsigned(ValueOf(record, "cs"), size) || size > kMaxPluginSize)
    return kUpdateBadRequest;
  try {
    bytes.assign(size + kAnswerSlack, '\0');
  } catch (const std::bad_alloc&) {
    bytes.clear();
    return kUpdateNoMemory;
  }
  common::LogInfo(10, "dll dowload request", kDownloadRoutine, Line(__LINE__));
  const std::wstring url = AccountServerUrl(kDownloadPath);
  std::uint32_t count = static_cast<std::uint32_t>(bytes.size());
  std::int32_t sent = kHttpFailed;
  if (!url.empty()) {
    CHttpClient client(kHttpCodePage, kHttpAgent);
    sent = client.PostToBuffer(url, bytes.data(), std::move(text), &count);
  }
  if (sent != kHttpOk) {
    common::LogError(kUpdateHttpFailed, "http post error", kDownloadRoutine, Line(__LINE__));
    bytes.clear();
    return kUpdateHttpFailed;
  }
  common::LogInfo(11, std::to_string(count), kDownloadRoutine, Line(__LINE__));
  bytes.resize(count);
  if (count == 0) return kUpdateBadRequest;
  // The bytes up to the first zero byte as text: a JSON object with a text "co" is the
  // server's message instead of a library. The text itself is not logged.
  const std::size_t end = bytes.find('\0');
  UpdateJson answer(cJSON_ParseWithLength(bytes.data(), end == std::string::npos ? bytes.size() : end));
  if (cJSON_IsObject(answer.get()) &&
      cJSON_IsString(cJSON_GetObjectItemCaseSensitive(answer.get(), "co"))) {
    bytes.clear();
    return kUpdateServerMessage;
  }
  return 0;
}

std::int32_t CCTransUpgradeTask::storagedll(const std::string& name, std::string_view library,
                                            const EngineUpdateRecord& record) {
  common::LogInfo(1, "Entry", kStoreRoutine, Line(__LINE__));
  std::int32_t result = 0;
  // The file of another installed engine makes this that engine's update.
  const std::string owner = OwnerOf(name, ValueOf(record, "cp"));
  const std::wstring wideName = Wide(owner);
  const std::optional<std::wstring> path = PluginPath(Wide(ValueOf(record, "cp")));
  CloudEngine selected, installed;
  const bool wasSelected = FindEngineRow(wideName, kSelectedList, selected) == 0;
  const bool wasInstalled = FindEngineRow(wideName, kInstalledList, installed) == 0;
  if (!path) {
    result = kUpdateNotStored;
  } else if (wasInstalled &&
             IsLowerVersion(ValueOf(record, "cv"), Narrow(RowValue(installed, L"cv")))) {
    result = kUpdateDowngrade;
  } else if (CloudDb()) {
    common::LogInfo(0, "dll path : " + Narrow(*path), kStoreRoutine, Line(__LINE__));
    common::LogInfo(0, "dll length : " + std::to_string(library.size()), kStoreRoutine,
                    Line(__LINE__));
    // The new library goes to a temporary file that replaces the name only once it is whole.
    std::string error;
    if (!platform::WriteFileAtomic(*path, library, &error)) {
      result = kUpdateNotStored;
    } else {
      // An old library of another name goes only now that the new one is in place.
      if (wasInstalled) {
        const auto old = PluginPath(RowValue(installed, L"cp"));
        if (old && *old != *path) platform::RemoveFile(*old);
      }
      RemoveEngineRow(wideName, kInstalledList);
      RemoveEngineRow(wideName, kSelectedList);
      std::vector<std::pair<std::string, std::vector<SqlValue>>> steps;
      AddDeleteSteps(owner, steps);
      if (wasSelected && TableExists("tblCTS"))
        steps.push_back({"INSERT INTO 'tblCTS' (crs, cn, un) VALUES(?, ?, ?)",
                         {static_cast<std::int64_t>(IntegerOf(Narrow(RowValue(selected, L"crs")))),
                          owner, Account().accountKey}});
      if (TableExists("tblCT"))
        steps.push_back({"INSERT INTO 'tblCT' (cn, cv, cd, cen, cr, cp, tkey, tcode, db, ch, cl) "
                         "VALUES(?, ?, ?, ?, ?, ?, '', '', 1.0, ?, ?)",
                         {owner, ValueOf(record, "cv"), ValueOf(record, "cd"),
                          ValueOf(record, "cen"), ValueOf(record, "cr"), ValueOf(record, "cp"),
                          ValueOf(record, "ch"), ValueOf(record, "cl")}});
      if (!ExecTransaction(steps))
        common::LogError(-1, "engine rows not replaced", kStoreRoutine, Line(__LINE__));
      OpenAccountTable();
      UpdateEngineCredentials(wideName, ValueOf(record, "pfkey"), ValueOf(record, "pfuc"),
                              ValueOf(record, "db"));
      RefreshSelectedEngines();
    }
  }
  if (result != 0) common::LogError(result, "finally return code", kStoreRoutine, Line(__LINE__));
  common::LogInfo(0, "finally return code2 " + std::to_string(result), kStoreRoutine,
                  Line(__LINE__));
  common::LogInfo(1, "End", kStoreRoutine, Line(__LINE__));
  return result;
}

std::int32_t CCTransUpgradeTask::remove(const EngineUpdateRecord& record) {
  const std::string name = ValueOf(record, "cn");
  CloudEngine installed;
  if (FindEngineRow(Wide(name), kInstalledList, installed) != 0) return 0;
  if (!CloudDb()) return 0;
  std::lock_guard guard(PluginStoreLock());
  std::vector<std::pair<std::string, std::vector<SqlValue>>> steps;
  AddDeleteSteps(name, steps);
  ExecTransaction(steps);
  // A job still running the library keeps its mapped copy; the name goes at once.
  if (const auto path = PluginPath(RowValue(installed, L"cp"))) platform::RemoveFile(*path);
  ReloadEngines();
  return 0;
}

std::int32_t CCTransUpgradeTask::update(const EngineUpdateRecord& record) {
  if (!CloudDb()) return 0;
  std::lock_guard guard(PluginStoreLock());
  if (TableExists("tblCT"))
    ExecSql("UPDATE 'tblCT' SET cr = ? WHERE cn = ?", {ValueOf(record, "cr"), ValueOf(record, "cn")});
  ReloadEngines();
  return 0;
}

}  // namespace cloud
