// The flows of Dorvane's exports. It keeps nothing between calls but its relay addresses, so
// calls may run on several threads at once.
#pragma once
#include <cstdint>
#include <string>

#include "plugins/frame/PluginFrame.h"
#include "plugins/frame/PluginSettings.h"
#include "plugins/webrelay/WebClient.h"
#include "services/EngineAbi.h"

namespace plugins::webrelay {

inline constexpr double kDefaultPrice = 0.1;

class WebEngine {
 public:
  explicit WebEngine(const plugins::frame::PluginSettings& settings);
  virtual ~WebEngine() = default;

  std::uint16_t Translate(plugins::frame::TranslateExport which, const char* text, char* answer,
                          std::int32_t source, std::int32_t target, TranslateConfig* config) const;

 protected:
  // The query's exchange with the relays: RelayTranslate's results.
  virtual int Exchange(const std::string& query, std::string& reply) const;

 private:
  RelayAddresses relays_;
};

}  // namespace plugins::webrelay
