/*
 * Carries one translation from the caller's text to the caller's answer buffer and turns each
 * client result into an export code. Translate encodes the text, builds the query, passes it
 * through Exchange, parses the reply and writes the text with its line breaks restored. Exchange
 * is virtual, so a derived class can replace the relays and keep the rest of the flow.
 */
#include "plugins/webrelay/WebEngine.h"

#include <cstring>

namespace plugins::webrelay {

using plugins::frame::TranslateExport;

namespace {

void ResetBlock(TranslateConfig* config) {
  if (!config) return;
  config->charCount = 0;
  config->cost = 0;
  std::memset(config->engineTag, 0, sizeof config->engineTag);
  // sizeof counts the terminating zero, so engineTag needs room for 12 bytes.
  std::memcpy(config->engineTag, "google-free", sizeof "google-free");
}

// German and French to each other end their pieces with the line-feed marker.
bool UsesLineFeedMarker(std::int32_t source, std::int32_t target) {
  // 5 is German and 6 French, by their places in the table of Languages().
  return (source == 5 && target == 6) || (source == 6 && target == 5);
}

}  // namespace

WebEngine::WebEngine(const plugins::frame::PluginSettings& settings)
    : relays_(RelayAddressesOf(settings.relay1, settings.relay2, settings.relayPort, settings.relayWait)) {}

std::uint16_t WebEngine::Translate(TranslateExport which, const char* text, char* answer,
                                   std::int32_t source, std::int32_t target,
                                   TranslateConfig* config) const {
  // For this export a null argument leaves config untouched; for the others the block is reset
  // first and the same code returned.
  if (which == TranslateExport::Translate && (!text || !answer)) return plugins::frame::kCodeEmptyArgument;
  ResetBlock(config);
  if (!text || !answer) return plugins::frame::kCodeEmptyArgument;
  std::string query;
  const int built = BuildWebQuery(EncodeText(text), source, target, query);
  if (built != kClientOk) return plugins::frame::PairCode(built);
  std::string reply;
  switch (Exchange(query, reply)) {
    case kClientOk: break;
    case kTimedOut: return plugins::frame::kCodeTimeout;
    case kWaitFailed: return plugins::frame::kCodeConnectFailed;
    // kSocketFailed ends here, which includes a malformed relay address and port 0.
    default: return plugins::frame::kCodeUndefined;
  }
  const std::size_t size = plugins::frame::AnswerSize(which);
  std::string translation;
  const int parsed = UsesLineFeedMarker(source, target) ? ParseWebReplyLf(reply, translation)
                                                        : ParseWebReply(reply, translation);
  if (parsed != kClientOk) {
    // The caller gets the raw reply along with the error code. kInvalidReply also comes this way,
    // as it lacks the opening marker the parser looks for.
    plugins::frame::WriteBounded(answer, size, reply);
    return plugins::frame::kCodeBadServerData;
  }
  plugins::frame::WriteBounded(answer, size, plugins::frame::RestoreLineBreaks(std::move(translation)));
  return plugins::frame::kCodeSuccess;
}

int WebEngine::Exchange(const std::string& query, std::string& reply) const {
  return RelayTranslate(relays_, query, reply);
}

}  // namespace plugins::webrelay
