// The chat-completions client of TransMarbeckDsF2: the request bodies, the post over HTTPS and
// the answer taken from the service's JSON reply.
#pragma once
#include <cjson/cJSON.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/frame/LanguageTable.h"

namespace plugins::chat {

// Results of the client steps, which the exports turn into codes.
enum ClientResult : int {
  kClientOk = 0,
  kNoEndpointOrKey = -9,
  kNoSession = -3,
  kTransferFailed = -21,
  kServiceError = -30,
  kNoAnswer = -4,
};

// The language table with the Chinese display names.
const plugins::frame::LanguageTable& Languages();

inline constexpr char kDefaultModel[] = "deepseek-v3-241226";
inline constexpr char kChatSystemContent[] = "You are a helpful assistant.";

// A piece of text as the inside of a JSON string: CR LF becomes backslash-r-backslash-n, and a
// lone LF too when the text holds no CR LF (else backslash-n); backslash, quote, tab and every
// other control character escaped as JSON escapes them.
std::string EscapeText(std::string_view text);

// 0 with the body, or the pair check's -2 or -41. The pieces are given unescaped.
int BuildTranslateRequest(std::string_view text, std::int32_t source, std::int32_t target,
                          std::string_view prefix, std::string_view suffix,
                          std::string_view instruction, std::string_view model, std::string& body);
std::string BuildChatRequest(std::string_view text, std::string_view model);

// Where and with what the requests go.
struct ServiceAccess {
  std::string endpoint;  // https URL; an http one is sent over TLS as well
  std::string caFile;    // an extra CA file; the system's store when empty
  std::string key;
};

// 0 with the reply, -9 (endpoint or key empty, nothing sent), -3 (no session, or the exchange
// outlived its total time) or -21 (also a reply too large to be an answer).
int PostChatRequest(const ServiceAccess& access, const std::string& body, std::string& reply);

// 0 with the answer, -30 with the service's error message, -4 with nothing or with "parse
// response data failed!". The answer is cut to fit size bytes with its terminator; for -4
// without a text the buffer is not touched.
int ExtractReplyText(const std::string& reply, char* answer, std::size_t size);

bool HasTopLevelContainer(const cJSON* object, const char* name);
// The text of the first string member of that name on the search path; nullptr if none.
const char* FindJsonString(const cJSON* node, const char* name);

}  // namespace plugins::chat
