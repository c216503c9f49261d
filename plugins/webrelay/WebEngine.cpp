#include "plugins/webrelay/WebEngine.h"

#include <cstring>

namespace webrelay {

using plugin::TranslateExport;

namespace {

void ResetBlock(TranslateConfig* config) {
  if (!config) return;
  config->charCount = 0;
  config->cost = 0;
  std::memset(config->engineTag, 0, sizeof config->engineTag);
  std::memcpy(config->engineTag, "google-free", sizeof "google-free");
}

// German and French to each other end their pieces with the line-feed marker.
bool UsesLineFeedMarker(std::int32_t source, std::int32_t target) {
  return (source == 5 && target == 6) || (source == 6 && target == 5);
}

}  // namespace

WebEngine::WebEngine(const plugin::PluginSettings& settings)
    : relays_(RelayAddressesOf(settings.relay1, settings.relay2, settings.relayPort)) {}

std::uint16_t WebEngine::Translate(TranslateExport which, const char* text, char* answer,
                                   std::int32_t source, std::int32_t target,
                                   TranslateConfig* config) const {
  if (which == TranslateExport::Translate && (!text || !answer)) return plugin::kCodeEmptyArgument;
  ResetBlock(config);
  if (!text || !answer) return plugin::kCodeEmptyArgument;
  std::string query;
  const int built = BuildWebQuery(EncodeText(text), source, target, query);
  if (built != kClientOk) return plugin::PairCode(built);
  std::string reply;
  switch (Exchange(query, reply)) {
    case kClientOk: break;
    case kTimedOut: return plugin::kCodeTimeout;
    case kWaitFailed: return plugin::kCodeConnectFailed;
    default: return plugin::kCodeUndefined;
  }
  const std::size_t size = plugin::AnswerSize(which);
  std::string translation;
  const int parsed = UsesLineFeedMarker(source, target) ? ParseWebReplyLf(reply, translation)
                                                        : ParseWebReply(reply, translation);
  if (parsed != kClientOk) {
    plugin::WriteBounded(answer, size, reply);
    return plugin::kCodeBadServerData;
  }
  plugin::WriteBounded(answer, size, plugin::RestoreLineBreaks(std::move(translation)));
  return plugin::kCodeSuccess;
}

int WebEngine::Exchange(const std::string& query, std::string& reply) const {
  return RelayTranslate(relays_, query, reply);
}

}  // namespace webrelay
