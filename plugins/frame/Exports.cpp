// The nine exports of an engine plug-in. Each plug-in supplies its engine's translate and chat
// flows and its default price; no exception leaves an export.
#include "plugins/frame/PluginFrame.h"
#include "services/EngineAbi.h"

using plugins::frame::TranslateExport;

namespace {

// The four translate exports meet here and differ only in which, the value that tells the engine
// who was called. An exception from the engine comes back as 8500, GuardExport's default, since a
// C caller could not handle it.
std::uint16_t TranslateVia(TranslateExport which, const char* text, char* answer,
                           std::int32_t source, std::int32_t target, TranslateConfig* config) {
  return plugins::frame::GuardExport(
      [&] { return plugins::frame::EngineTranslate(which, text, answer, source, target, config); });
}

}  // namespace

extern "C" {

uint16_t EnterDLL_Translate(const char* text, char* answer, int32_t srcLang, int32_t dstLang,
                            TranslateConfig* config) {
  return TranslateVia(TranslateExport::Translate, text, answer, srcLang, dstLang, config);
}

uint16_t EnterDLL_TranslateApi(const char* text, char* answer, int32_t srcLang, int32_t dstLang,
                               TranslateConfig* config) {
  return TranslateVia(TranslateExport::Api, text, answer, srcLang, dstLang, config);
}

uint16_t EnterDLL_TranslateFree(const char* text, char* answer, int32_t srcLang, int32_t dstLang,
                                TranslateConfig* config) {
  return TranslateVia(TranslateExport::Free, text, answer, srcLang, dstLang, config);
}

uint16_t EnterDLL_TranslateF2(const char* text, char* answer, int32_t srcLang, int32_t dstLang,
                              TranslateConfig* config) {
  return TranslateVia(TranslateExport::F2, text, answer, srcLang, dstLang, config);
}

uint16_t EnterDLL_Chat(const char* text, char* answer, TranslateConfig* config) {
  return plugins::frame::GuardExport([&] { return plugins::frame::EngineChat(text, answer, config); });
}

int32_t Translate_GetTransCount(const char* text, int32_t) {
  // The failure value is given as 0, because the default would read as a count of 8500 characters.
  return plugins::frame::GuardExport([&] { return plugins::frame::TransCount(text); }, 0);
}

// Needs no GuardExport: it copies a fixed text or returns 8410, and neither throws.
uint16_t Translate_GetVersion(char* buffer) { return plugins::frame::GetVersion(buffer); }

int32_t Translate_GetWordsByPrice(double balance, double price) {
  // The default price steps in only for a price of exactly 0. A balance of 1 at price 0.5 gives
  // 2000 characters.
  return plugins::frame::WordsByPrice(balance, price, plugins::frame::EngineDefaultPrice());
}

// Counting is the one step of GetInfo that allocates, and it runs before the first write, so a
// call that ends in 8500 leaves out and the balance unchanged.
uint16_t Translate_GetInfo(TranslateInfoIn* in, TranslateInfoOut* out) {
  return plugins::frame::GuardExport([&] { return plugins::frame::GetInfo(in, out, plugins::frame::EngineDefaultPrice()); });
}

}  // extern "C"
