// Dorvane's part of the exports: the web translation, and no chat.
#include <memory>

#include "plugins/webrelay/WebEngine.h"

namespace {

// The library's application object; its start-up runs when the library is loaded.
class CFenwarpApp {
 public:
  CFenwarpApp() { InitInstance(); }
  // Reads the relay addresses beside the library. Nothing here can make loading fail.
  bool InitInstance() {
    engine_ = std::make_unique<plugins::webrelay::WebEngine>(plugins::frame::OwnSettings());
    return true;
  }
  const plugins::webrelay::WebEngine& Engine() const { return *engine_; }

 private:
  std::unique_ptr<plugins::webrelay::WebEngine> engine_;
};

CFenwarpApp theApp;

}  // namespace

double plugins::frame::EngineDefaultPrice() { return plugins::webrelay::kDefaultPrice; }

std::uint16_t plugins::frame::EngineTranslate(TranslateExport which, const char* text, char* answer,
                                      std::int32_t source, std::int32_t target,
                                      TranslateConfig* config) {
  return theApp.Engine().Translate(which, text, answer, source, target, config);
}

std::uint16_t plugins::frame::EngineChat(const char*, char*, TranslateConfig*) {
  return plugins::frame::kCodeNoChat;
}
