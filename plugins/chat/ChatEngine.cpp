/*
 * Turns one translate or chat call into a single request to the configured service, and the reply
 * into the caller's answer buffer and a result code. Translate and Chat first take key and model
 * from the caller's config, then build a body and hand it to Exchange, which posts it and extracts
 * the text. Key and model outlast the call, so a call without a config uses what an earlier one
 * left. One mutex covers both flows from start to end.
 */
#include "plugins/chat/ChatEngine.h"

#include <cstdio>
#include <cstring>

namespace plugins::chat {

using plugins::frame::TranslateExport;

ChatEngine::ChatEngine(const plugins::frame::PluginSettings& settings)
    : endpoint_(settings.endpoint), caFile_(settings.caFile), iniModel_(settings.model) {
  if (!iniModel_.empty()) model_ = iniModel_;
}

void ChatEngine::AnnounceFirstAnswer() {
  if (answered_) return;
  answered_ = true;
  // The address without a user name or password that it might carry.
  std::string address = endpoint_;
  const std::size_t start = address.find("://");
  const std::size_t from = start == std::string::npos ? 0 : start + 3;
  const std::size_t at = address.find('@', from);
  // An '@' counts only before the first slash, so one in the path stays. Without a slash, find
  // gives npos, the largest value, and the test still holds. In "u:p@host/v1" the '@' is at 3 and
  // the slash at 8, so 4 characters go and "host/v1" is left.
  if (at != std::string::npos && at < address.find('/', from)) address.erase(from, at + 1 - from);
  std::fprintf(stderr, "TransMarbeckDsF2: %s answered, model %s\n", address.c_str(),
               model_.c_str());
}

// Takes no lock itself: TakeKeyModelAndTag calls it with lock_ held, and a std::mutex must not be
// locked twice by one thread. Both copies change together because Post sends the wide one.
void ChatEngine::SetEngineKey(const char* key, std::size_t length) {
  key_.assign(key, length);
  wideKey_ = plugins::frame::AnsiToWide(key_);
}

void ChatEngine::SetEngineModel(const char* model, std::size_t length) {
  model_.assign(model, length);
}

void ChatEngine::TakeKeyModelAndTag(TranslateConfig& config, bool writeTag) {
  SetEngineKey(config.key, plugins::frame::FieldLength(config.key, sizeof config.key));
  // A length equal to the field size means that no terminator was found. Such a model is ignored
  // like an empty one, and model_ stays as it is.
  const std::size_t modelLength = plugins::frame::FieldLength(config.model, sizeof config.model);
  // The model of the settings file wins over the one the program passes: it names what the
  // configured service serves.
  const bool usable =
      iniModel_.empty() && modelLength >= 1 && modelLength < sizeof config.model;
  if (usable) SetEngineModel(config.model, modelLength);
  if (!writeTag) return;
  std::memset(config.engineTag, 0, sizeof config.engineTag);
  std::memcpy(config.engineTag, "HS-", 3);
  // "HS-", at most 28 characters of the model and the terminator fill the 32 bytes.
  const std::string_view model = !iniModel_.empty() ? std::string_view(iniModel_)
                                 : usable ? std::string_view(config.model, modelLength)
                                          : std::string_view(kDefaultModel);
  plugins::frame::WriteBounded(config.engineTag + 3, 29, model);
}

ChatEngine::Prompts ChatEngine::TakePrompts(TranslateExport which, const TranslateConfig& config) {
  Prompts prompts;
  if (which == TranslateExport::Translate) return prompts;
  // Slots 0 and 1 are joined without a separator and a null slot adds nothing: "ab" and "c" give
  // the prefix "abc".
  for (int slot : {0, 1})
    if (config.prompts[slot]) prompts.prefix += config.prompts[slot];
  if (which == TranslateExport::F2 && config.prompts[4]) prompts.suffix = config.prompts[4];
  if (config.prompts[3]) prompts.instruction = config.prompts[3];
  return prompts;
}

std::uint16_t ChatEngine::Exchange(const std::string& body, char* answer, std::size_t size) {
  std::string reply;
  switch (Post(body, reply)) {
    case kClientOk: break;
    case kNoEndpointOrKey: return plugins::frame::kCodeEngineInfo;
    case kNoSession: return plugins::frame::kCodeTimeout;
    default: return plugins::frame::kCodeConnectFailed;
  }
  switch (ExtractReplyText(reply, answer, size)) {
    case kClientOk:
      AnnounceFirstAnswer();
      return plugins::frame::kCodeSuccess;
    case kServiceError: return plugins::frame::kCodeServerError;
    default: return plugins::frame::kCodeUndefined;
  }
}

std::uint16_t ChatEngine::Translate(TranslateExport which, const char* text, char* answer,
                                    std::int32_t source, std::int32_t target,
                                    TranslateConfig* config) {
  // Held through the network exchange too, so a second caller waits and cannot change key or model
  // halfway.
  const std::lock_guard<std::mutex> hold(lock_);
  Prompts prompts;
  if (config) {
    TakeKeyModelAndTag(*config, which != TranslateExport::Translate);
    prompts = TakePrompts(which, *config);
  }
  // Tested after the config is taken, so the stored key is replaced even when this returns.
  if (!text || !answer) return plugins::frame::kCodeEmptyArgument;
  std::string body;
  const int built = BuildTranslateRequest(text, source, target, prompts.prefix, prompts.suffix,
                                          prompts.instruction, model_, body);
  if (built != kClientOk) return plugins::frame::PairCode(built);
  const std::size_t size = plugins::frame::AnswerSize(which);
  const std::uint16_t code = Exchange(body, answer, size);
  if (code != plugins::frame::kCodeSuccess || !config) return code;
  // Charged on the characters of the answer.
  const std::int32_t count = plugins::frame::TransCount(answer);
  // A copy, since ComputeCost overwrites the price with the cost: 2000 characters at 0.5 cost 1.0,
  // and config->price stays 0.5.
  double cost = config->price;
  plugins::frame::ComputeCost(static_cast<std::uint32_t>(count), &cost, kDefaultPrice);
  config->charCount = count;
  config->cost = plugins::frame::RoundToDigits(cost, 5);
  return code;
}

std::uint16_t ChatEngine::Chat(const char* text, char* answer, TranslateConfig* config) {
  const std::lock_guard<std::mutex> hold(lock_);
  if (config) TakeKeyModelAndTag(*config, true);
  if (!text || !answer) return plugins::frame::kCodeEmptyArgument;
  return Exchange(BuildChatRequest(text, model_), answer, ENGINE_ANSWER_SIZE_CHAT);
}

int ChatEngine::Post(const std::string& body, std::string& reply) {
  return PostChatRequest(ServiceAccess{endpoint_, caFile_, plugins::frame::WideToUtf8(wideKey_)}, body,
                         reply);
}

}  // namespace plugins::chat
