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
    engine_ = std::make_unique<webrelay::WebEngine>(plugin::OwnSettings());
    return true;
  }
  const webrelay::WebEngine& Engine() const { return *engine_; }

 private:
  std::unique_ptr<webrelay::WebEngine> engine_;
};

CFenwarpApp theApp;

}  // namespace

double plugin::EngineDefaultPrice() { return webrelay::kDefaultPrice; }

std::uint16_t plugin::EngineTranslate(TranslateExport which, const char* text, char* answer,
                                      std::int32_t source, std::int32_t target,
                                      TranslateConfig* config) {
  return theApp.Engine().Translate(which, text, answer, source, target, config);
}

std::uint16_t plugin::EngineChat(const char*, char*, TranslateConfig*) {
  return plugin::kCodeNoChat;
}
