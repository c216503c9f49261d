/*
 * Turns text into JSON request bodies, posts them and takes the answer out of the JSON reply. A
 * caller builds a body with one of the two builders, hands it to PostChatRequest and gives the
 * reply to ExtractReplyText, going on only while the result is kClientOk. Bodies are put together
 * as strings, so escaping happens before assembly, while replies are parsed with cJSON.
 */
#include "plugins/chat/ChatClient.h"

#include <cstring>
#include <memory>

#include "plugins/chat/HttpsPost.h"
#include "plugins/frame/PluginFrame.h"

namespace plugins::chat {

// Built on the first call and shared afterwards; initialising a function-local static is
// thread-safe. The entries carry no codes, so adding or removing one shifts the position of those
// after it.
const plugins::frame::LanguageTable& Languages() {
  static const plugins::frame::LanguageTable table = plugins::frame::BuildLanguageTable({
      "", "英文", "中文", "日文", "韩文", "德语", "法语", "西班牙语", "意大利语", "俄语",
      "葡萄牙语", "罗马尼亚语", "克罗地亚语", "瑞典语", "芬兰语", "丹麦语", "挪威语",
      "冰岛语", "荷兰语", "爱尔兰语", "波兰语", "匈牙利语", "乌克兰语", "捷克语", "",
      "马耳他语", "卢森堡语", "希腊语", "立陶宛语", "", "土耳其语", "", "阿拉伯语",
      "希伯来语", "阿拉伯语", "", "蒙古语", "越南语", "印度尼西亚语", "菲律宾语", "泰语",
      "马来语", "乌尔都语"});
  return table;
}

std::string EscapeText(std::string_view text) {
  // Decided once for the whole text: "a\nb" alone has its LF written as an escaped CR LF, but in
  // "a\r\nb\nc" the second break stays a plain escaped LF.
  const bool hasCrLf = text.find("\r\n") != std::string_view::npos;
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\r\\n";
      ++i;
    } else if (c == '\n') {
      out += hasCrLf ? "\\n" : "\\r\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// Inserts the pieces as they are, so each must already be escaped; an unescaped quote would end
// its JSON string early.
std::string Body(std::string_view model, std::string_view systemContent,
                 std::string_view userContent) {
  std::string body = "{";
  body += "\"model\":\"";
  body += model;
  body += "\",";
  body += "\"messages\": [{\"role\":\"system\",\"content\":\"";
  body += systemContent;
  body += "\"},{\"role\":\"user\",\"content\":\"";
  body += userContent;
  body += "\"}]";
  body += ",\"stream\": false";
  body += "}";
  return body;
}

}  // namespace

int BuildTranslateRequest(std::string_view text, std::int32_t source, std::int32_t target,
                          std::string_view prefix, std::string_view suffix,
                          std::string_view instruction, std::string_view model, std::string& body) {
  std::string sourceName, targetName;
  // Checked even when an instruction is given, so a bad pair fails either way and leaves body
  // untouched.
  const int pair = plugins::frame::LookupLanguagePair(Languages(), source, target, sourceName, targetName);
  if (pair != plugins::frame::kPairOk) return pair;
  std::string order(instruction);
  if (order.empty()) order = "请将下列内容从 " + sourceName + " 翻译成 " + targetName;
  const std::string systemContent =
      EscapeText(prefix) + EscapeText(plugins::frame::Utf8ToAnsi(order)) + " : ";
  // Text and suffix are escaped separately, so the line-feed rule of EscapeText looks at each on
  // its own.
  body = Body(EscapeText(model), systemContent, EscapeText(text) + EscapeText(suffix));
  return kClientOk;
}

std::string BuildChatRequest(std::string_view text, std::string_view model) {
  return Body(EscapeText(model), kChatSystemContent, EscapeText(text));
}

int PostChatRequest(const ServiceAccess& access, const std::string& body, std::string& reply) {
  if (access.endpoint.empty() || access.key.empty()) return kNoEndpointOrKey;
  switch (HttpsPostJson(access.endpoint, access.key, access.caFile, body, reply)) {
    case 0: return kClientOk;
    case 2: return kNoSession;
    case kPostDeadlinePassed: return kNoSession;  // reported as a time-out, as the session's
    default: return kTransferFailed;
  }
}

namespace {

bool IsContainer(const cJSON* item) { return cJSON_IsObject(item) || cJSON_IsArray(item); }

bool NameIs(const cJSON* item, const char* name) {
  // Array elements have no name, so string is null there and must be tested before strcmp.
  return item->string && std::strcmp(item->string, name) == 0;
}

}  // namespace

// The walk ends at the first child that is not an object or array: {"error":{}} is found, but in
// {"id":"x","error":{}} the string stops it first.
bool HasTopLevelContainer(const cJSON* object, const char* name) {
  if (!object) return false;
  for (const cJSON* item = object->child; item; item = item->next) {
    if (!IsContainer(item)) return false;
    if (NameIs(item, name)) return true;
  }
  return false;
}

// Follows a single path down. In
// {"choices":[{"index":0,"message":{"role":"assistant","content":"Hi"}}]} it enters choices, its
// first element, passes the number, enters message, passes role and returns "Hi". The pointer
// belongs to the tree and dies with it.
const char* FindJsonString(const cJSON* node, const char* name) {
  if (!node) return nullptr;
  for (const cJSON* item = node->child; item; item = item->next) {
    if (cJSON_IsString(item)) {
      if (NameIs(item, name)) return item->valuestring;
    } else if (cJSON_IsNumber(item) || cJSON_IsRaw(item) || cJSON_IsNull(item) ||
               cJSON_IsBool(item)) {
      // a number or raw value of the wanted name is never taken as text
    } else if (IsContainer(item)) {
      // Final even when null: siblings after the first container are not searched.
      return FindJsonString(item, name);
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

int ExtractReplyText(const std::string& reply, char* answer, std::size_t size) {
  const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(
      cJSON_ParseWithLength(reply.data(), reply.size()), &cJSON_Delete);
  if (!root) return kNoAnswer;
  int result;
  std::string text;
  if (HasTopLevelContainer(root.get(), "error")) {
    const char* message = FindJsonString(root.get(), "message");
    // Leaves before WriteBounded, so answer keeps its old contents.
    if (!message) return kNoAnswer;
    text = message;
    // A null content also ends in the fixed text below, since FindJsonString accepts strings only.
    result = kServiceError;
  } else if (const char* content = FindJsonString(root.get(), "content")) {
    text = content;
    result = kClientOk;
  } else {
    text = "parse response data failed!";
    result = kNoAnswer;
  }
  // Line breaks are restored before the cut, so size bounds the final text.
  plugins::frame::WriteBounded(answer, size, plugins::frame::RestoreLineBreaks(std::move(text)));
  return result;
}

}  // namespace plugins::chat
