// TransMarbeckDsF2's part of the exports: one engine per loaded library.
#include <memory>

#include "plugins/chat/ChatEngine.h"

namespace {

// The library's application object; its start-up runs when the library is loaded.
class DAvarazovizOda {
 public:
  DAvarazovizOda() { InitInstance(); }
  // Reads the settings beside the library and sets the engine state: the endpoint, an empty
  // key and the default model. Nothing here can make loading fail.
  bool InitInstance() {
    engine_ = std::make_unique<plugins::chat::ChatEngine>(plugins::frame::OwnSettings());
    return true;
  }
  plugins::chat::ChatEngine& Engine() { return *engine_; }

 private:
  std::unique_ptr<plugins::chat::ChatEngine> engine_;
};

DAvarazovizOda theApp;

}  // namespace

double plugins::frame::EngineDefaultPrice() { return plugins::chat::kDefaultPrice; }

std::uint16_t plugins::frame::EngineTranslate(TranslateExport which, const char* text, char* answer,
                                      std::int32_t source, std::int32_t target,
                                      TranslateConfig* config) {
  return theApp.Engine().Translate(which, text, answer, source, target, config);
}

std::uint16_t plugins::frame::EngineChat(const char* text, char* answer, TranslateConfig* config) {
  return theApp.Engine().Chat(text, answer, config);
}
