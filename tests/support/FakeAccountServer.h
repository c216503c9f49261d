// The account server for the cloud tests, on FakeHttpServer: its paths, reply builders and
// readers of what the client sent. Header only; the caller links cJSON and velumir_platform.
#pragma once
#include <cjson/cJSON.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "support/FakeHttpServer.h"

namespace test_support {

// The POST paths of the account server, the price page and the IP-echo page (GET).
namespace account_paths {
inline constexpr char kAuth[] = "/manager/cloud/qev/A00111.shtml";
inline constexpr char kLogout[] = "/manager/interface/soft/logoutClose.shtml";
inline constexpr char kVersion[] = "/manager/interface/soft/getSoftVersion.shtml";
inline constexpr char kUsage[] = "/manager/cloud/client/upload.shtml";
inline constexpr char kTrafficUsage[] = "/manager/cloud/qev/upload.shtml";
inline constexpr char kErrorLog[] = "/manager/cloud/qev/uploadErrLog.shtml";
inline constexpr char kEngineList[] = "/manager/cloud/client/getcloudstatus.shtml";
inline constexpr char kDownload[] = "/manager/cloud/client/downloadcloud.shtml";
inline constexpr char kPrice[] = "/manager/cloud/client/getprirce.shtml";
inline constexpr char kIpEcho[] = "/ip";
}  // namespace account_paths

// One "mo" element of an authentication reply.
struct LevelReply {
  std::string lvl = "1";
  std::string lv_na = "体验版";
  std::string pl_na = "澄澜";
  double tra = 100, ud = 100;
  int val = 1;
};

// An authentication reply; a field left empty is not sent.
struct AuthReply {
  std::optional<std::string> co = "200";
  std::optional<double> bn, rc, ded;
  std::optional<std::string> pt, pg, ms, ds;
  std::vector<LevelReply> mo;
  bool sendMo = false;

  std::string Json() const {
    cJSON* json = cJSON_CreateObject();
    if (co) cJSON_AddStringToObject(json, "co", co->c_str());
    if (ds) cJSON_AddStringToObject(json, "ds", ds->c_str());
    if (ms) cJSON_AddStringToObject(json, "ms", ms->c_str());
    if (bn) cJSON_AddNumberToObject(json, "bn", *bn);
    if (rc) cJSON_AddNumberToObject(json, "rc", *rc);
    if (pt) cJSON_AddStringToObject(json, "pt", pt->c_str());
    if (pg) cJSON_AddStringToObject(json, "pg", pg->c_str());
    if (ded) cJSON_AddNumberToObject(json, "ded", *ded);
    if (sendMo || !mo.empty()) {
      cJSON* array = cJSON_AddArrayToObject(json, "mo");
      for (const LevelReply& level : mo) {
        cJSON* element = cJSON_CreateObject();
        cJSON_AddStringToObject(element, "lvl", level.lvl.c_str());
        cJSON_AddStringToObject(element, "lv_na", level.lv_na.c_str());
        cJSON_AddStringToObject(element, "pl_na", level.pl_na.c_str());
        cJSON_AddNumberToObject(element, "tra", level.tra);
        cJSON_AddNumberToObject(element, "ud", level.ud);
        cJSON_AddNumberToObject(element, "val", level.val);
        cJSON_AddItemToArray(array, element);
      }
    }
    char* printed = cJSON_PrintUnformatted(json);
    std::string text(printed);
    cJSON_free(printed);
    cJSON_Delete(json);
    return text;
  }
};

// An IP-echo page as the outside service writes it, in GBK.
inline std::string IpEchoPage(const std::wstring& afterMarker) {
  return platform::WideToCodePage(L"<html><body>您的IP地址信息:" + afterMarker + L"</body></html>",
                                  936);
}

// The members of a request body, in the order sent: key and value as text (strings as they
// are, numbers as cJSON prints them, arrays and objects printed unformatted).
inline std::vector<std::pair<std::string, std::string>> BodyMembers(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> members;
  cJSON* json = cJSON_Parse(body.c_str());
  const cJSON* item = nullptr;
  cJSON_ArrayForEach(item, json) {
    std::string value;
    if (cJSON_IsString(item)) {
      value = item->valuestring;
    } else {
      char* printed = cJSON_PrintUnformatted(item);
      value = printed ? printed : "";
      cJSON_free(printed);
    }
    members.emplace_back(item->string ? item->string : "", value);
  }
  cJSON_Delete(json);
  return members;
}

// The bodies the server received on a path, in order.
inline std::vector<std::string> BodiesOn(const FakeHttpServer& server, const std::string& path) {
  std::vector<std::string> bodies;
  for (const RecordedRequest& request : server.Requests())
    if (request.path == path) bodies.push_back(request.body);
  return bodies;
}

}  // namespace test_support
