// The engine state of TransMarbeckDsF2 (endpoint, key, model) and the flows of its exports.
// Key and model live as long as the loaded library; one call at a time goes through.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "plugins/chat/ChatClient.h"
#include "plugins/frame/PluginFrame.h"
#include "plugins/frame/PluginSettings.h"
#include "services/EngineAbi.h"

namespace plugins::chat {

inline constexpr double kDefaultPrice = 0.5;

class ChatEngine {
 public:
  explicit ChatEngine(const plugins::frame::PluginSettings& settings);
  virtual ~ChatEngine() = default;

  std::uint16_t Translate(plugins::frame::TranslateExport which, const char* text, char* answer,
                          std::int32_t source, std::int32_t target, TranslateConfig* config);
  std::uint16_t Chat(const char* text, char* answer, TranslateConfig* config);

  void SetEngineKey(const char* key, std::size_t length);
  void SetEngineModel(const char* model, std::size_t length);
  const std::string& Model() const { return model_; }

 protected:
  // Posts a body to the service: PostChatRequest's results.
  virtual int Post(const std::string& body, std::string& reply);

 private:
  struct Prompts {
    std::string prefix, suffix, instruction;
  };
  void TakeKeyModelAndTag(TranslateConfig& config, bool writeTag);
  static Prompts TakePrompts(plugins::frame::TranslateExport which, const TranslateConfig& config);
  std::uint16_t Exchange(const std::string& body, char* answer, std::size_t size);
  // The one line on standard error that shows the service answered: at the first answer.
  void AnnounceFirstAnswer();

  std::mutex lock_;
  std::string endpoint_;
  std::string caFile_;
  std::string iniModel_;  // [Service] Model; empty: the program's or the built-in model
  std::string key_;
  std::u16string wideKey_;  // the copy the request header is made from
  std::string model_ = kDefaultModel;
  bool answered_ = false;
};

}  // namespace plugins::chat
