/*
 * Translates a request with one engine library, either the default engine chosen in the settings
 * or the fixed F2 library. Both entry functions pass the request through PrepareRequest, which
 * picks the UTF-8 text, and end in CallEngine, which loads the library, calls its export and
 * stores the converted answer. The settings road also builds ten prompt slots, trims them by the
 * engine's SlotRule and hands them over in a TranslateConfig. That block only borrows the slot
 * texts, so they must stay unchanged until the call returns.
 */
#include "cloud/DefaultEngine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cloud/CloudText.h"
#include "cloud/EngineCredentials.h"
#include "cloud/EngineLoader.h"
#include "common/AppSettings.h"
#include "common/Convert.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "platform/ui.h"

namespace cloud {

namespace {

namespace keys = common::settings::keys;
using R = SlotRule;

// clang-format off
constexpr DefaultEngine kEngines[] = {
    {L"HSDS",  L"MarbeckDS.dll",     true,  "deepseek-v3-250324",        0.5, R::TermsAndInstructions, false},
    {L"HSDB",  L"MarbeckDoubao.dll", true,  "doubao-1-5-pro-32k-250115", 0.5, R::TermsAndInstructions, false},
    {L"DSAPI", L"Tolvane.dll",       true,  "",                          0.5, R::AllSlots,             false},
    {L"VLF1",  L"VelumirF1.dll",     true,  "deepseek-v3-250324",        0.5, R::TermsAndInstructions, false},
    {L"VLGAI", L"VelumirGAI.dll",    true,  "",                          1.0, R::AllSlots,             false},
    {L"GPT40", L"Orlin_40.dll",      true,  "",                          0.5, R::Gpt40,                false},
    {L"GPT35", L"Orlin_35.dll",      true,  "",                          0.5, R::Gpt35,                false},
    {L"GGAPI", L"Fenwarp.dll",       true,  "",                          0.5, R::NoSlots,              true},
    {L"GGWEB", L"Kivastra.dll",      false, "",                          0.0, R::NoBlock,              true},
    {L"XNIU",  L"Pallory.dll",       true,  "",                          0.5, R::NoSlots,              true},
    {L"MCYF",  L"Quenmoor.dll",      false, "",                          0.0, R::NoBlock,              true},
    {L"DEEPL", L"Zandel.dll",        false, "",                          0.0, R::NoBlock,              true},
};
// clang-format on

constexpr wchar_t kF2LibraryFile[] = L"Merrowin.dll";
// Six plain characters, a backslash followed by u200b, as an engine may write them out; not the
// zero-width space itself.
constexpr wchar_t kDefaultEscapedZeroWidthSpace[] = L"\\u200b";

// One call of one export, the library loaded for it and freed on every way out.
struct PluginCall {
  // The caller's views and config pointer are borrowed, so they must live until CallEngine
  // returns.
  std::wstring_view file;
  std::wstring_view loadFailure;  // shown when the library does not load
  const char* exportName;
  std::size_t answerSize;
  TranslateConfig* config;
  bool showsExceptions;
};

// Returns 0 with request.answer replaced, -1 for a failure on this side, or the engine's own code.
// The answer stays as it was unless 0 is returned.
std::int32_t CallEngine(CloudRequest& request, const std::string& text, const PluginCall& call) {
  EnginePlugin plugin;
  if (!plugin.Load(call.file)) {
    platform::ShowMessage(call.loadFailure);
    return -1;
  }
  auto translate = plugin.Bind<EngineTranslateProc>(call.exportName);
  if (!translate) return -1;
  // The export is not told the buffer's size, so answerSize must cover the longest answer that
  // export can write.
  std::vector<char> answer(call.answerSize, '\0');
  std::uint16_t code = 0;
  // Only C++ exceptions can be caught here; a crash inside a plug-in ends the program.
  try {
    code = translate(text.c_str(), answer.data(), EngineLanguageNumber(request.source),
                     EngineLanguageNumber(request.target), call.config);
  } catch (...) {
    if (call.showsExceptions) platform::ShowMessage(L"F2 errors");
    return -1;
  }
  // The code is an unsigned 16-bit value, so it can't be mistaken for the -1 of the other
  // failures.
  if (code != ENGINE_CODE_SUCCESS) return code;
  std::wstring converted;
  // The length search stops at the buffer's end, even if the library left no terminator.
  const std::string bytes(answer.data(), strnlen(answer.data(), answer.size()));
  if (!common::Utf8ToCStringAssign(converted, bytes.c_str())) {
    platform::ShowMessage(L"Output Error!");
    return -1;
  }
  common::ReplaceAllWide(converted, kDefaultEscapedZeroWidthSpace, L"");
  request.answer = std::move(converted);
  return 0;
}

// Steps both roads share: a text of only "?" is nothing, the second text defaults to the text,
// and the marked text goes out when the default engine keeps terms consistent. The UTF-8 text
// to send, nullopt when there is nothing to translate.
std::optional<std::string> PrepareRequest(CloudRequest& request) {
  std::wstring trimmed = request.text;
  common::TrimLeftChar(common::TrimRightChar(trimmed, L'?'), L'?');
  if (trimmed.empty()) return std::nullopt;
  // Written back into the request, so the caller sees the filled second text afterwards.
  if (request.text2.empty()) request.text2 = request.text;
  const bool withMarkers =
      common::settings::ReadSwitch(keys::F2Term) && !request.termMarkers.empty();
  std::string text = common::CStringToUtf8(withMarkers ? request.text2 : request.text);
  // The wide text wasn't empty, so this is reached when the conversion to UTF-8 yields nothing.
  if (text.empty()) {
    platform::ShowMessage(L"No Input!");
    return std::nullopt;
  }
  return text;
}

std::wstring RemoveLeadingLineFeeds(std::wstring_view text) {
  const std::size_t start = text.find_first_not_of(L'\n');
  return start == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(start));
}

}  // namespace

// Adding to "1" gives back the direction character: 0 becomes "1" and 16 becomes "A".
std::int32_t EngineLanguageNumber(std::int32_t value) {
  // The same rule as a direction-code character's number.
  return common::CodeCharToLanguageNumber(static_cast<wchar_t>(L'1' + value));
}

std::wstring ChineseTermText(std::wstring_view termList) {
  return L"参照下列术语（" + std::wstring(termList) + L"), ";
}

std::wstring EnglishTermText(std::wstring_view termList) {
  return L"Refering to the following terms (" + std::wstring(termList) +
         L") and list new noun technical terms in the form of {>souce = target<} after the "
         L"translation text if you found, ";
}

// Needs at least 10 wide characters and a purpose below 10, so a back-translation (11) never asks
// for new terms.
bool WantsNewTerms(const CloudRequest& request) {
  return common::settings::ReadNumber(keys::TermNewAgi) != 0 && request.text.size() > 9 &&
         request.purpose < 10;
}

// Chinese texts take slots 0 to 4 and their English counterparts sit 5 higher: terms 0 and 5,
// patent instruction 1 and 6, new-term request 4 and 9. Slots not set here stay empty and reach
// the engine as null.
PromptSlots BuildPromptSlots(const CloudRequest& request, std::wstring_view termList) {
  PromptSlots slots;
  if (!termList.empty()) {
    slots[0] = common::CStringToUtf8(ChineseTermText(termList));
    slots[5] = common::CStringToUtf8(EnglishTermText(termList));
  }
  slots[1] = common::CStringToUtf8(kChinesePatentInstruction);
  slots[6] = common::CStringToUtf8(kEnglishPatentInstruction);
  if (WantsNewTerms(request)) {
    slots[4] = common::CStringToUtf8(kChineseNewTermRequest);
    slots[9] = common::CStringToUtf8(kEnglishNewTermRequest);
  }
  return slots;
}

std::span<const DefaultEngine> DefaultEngineTable() { return kEngines; }

// The match is exact, including case. The pointer leads into the constant table and stays valid
// for the whole run; an unknown code gives null.
const DefaultEngine* FindDefaultEngine(std::wstring_view code) {
  for (const DefaultEngine& engine : kEngines)
    if (engine.code == code) return &engine;
  return nullptr;
}

// Expects the slots as BuildPromptSlots left them. Rules that break out of the switch lose the
// new-term slots 4 and 9 at the end; those that return skip that step.
void ApplySlotRule(const DefaultEngine& engine, const CloudRequest& request,
                   std::wstring_view termList, PromptSlots& slots) {
  switch (engine.rule) {
    case R::AllSlots:
      return;
    case R::TermsAndInstructions:
      break;
    case R::Gpt40: {
      // Terms and new-term request are merged into slot 5, so the request survives the clearing of
      // slot 9. With neither, the slot holds an empty text rather than being unset.
      std::wstring merged = termList.empty() ? std::wstring() : EnglishTermText(termList);
      if (WantsNewTerms(request)) merged += RemoveLeadingLineFeeds(kEnglishNewTermRequest);
      slots[5] = common::CStringToUtf8(merged);
      break;
    }
    case R::Gpt35: {
      slots[0].reset();
      slots[5].reset();
      // The request numbers its languages from 0, the code characters from "1".
      const auto source = static_cast<common::Lang>(L'1' + request.source);
      // For a source outside CJK the Chinese instruction goes out in the English slot as well; a
      // CJK source keeps the English one there.
      if (!common::IsCjk(source)) slots[6] = slots[1];
      break;
    }
    case R::NoSlots:
    case R::NoBlock:
      // Both rules clear the slots alike; they differ in TranslateWithEnginePlugin, where NoBlock
      // passes no config at all.
      for (auto& slot : slots) slot.reset();
      return;
  }
  slots[4].reset();
  slots[9].reset();
}

std::int32_t TranslateWithEnginePlugin(CloudRequest& request, std::wstring_view termList) {
  const std::optional<std::string> text = PrepareRequest(request);
  if (!text) return -1;
  const DefaultEngine* engine = FindDefaultEngine(common::TheSettings().defaultEngine);
  if (!engine) return -1;

  PromptSlots slots = BuildPromptSlots(request, termList);
  ApplySlotRule(*engine, request, termList, slots);
  TranslateConfig config{};
  // Engines without a key keep the zeroed field from the initialisation above.
  if (engine->hasKey)
    CopyToField(config.key, sizeof config.key, common::CStringToUtf8(ReadEngineKey(engine->code)));
  CopyToField(config.model, sizeof config.model, engine->model);
  config.price = engine->price;
  // These pointers lead into slots, so no slot may be changed or reset from here until CallEngine
  // has returned.
  for (std::size_t i = 0; i < slots.size(); ++i)
    config.prompts[i] = slots[i] ? slots[i]->c_str() : nullptr;

  const PluginCall call{engine->file, L"Load Corvapis.dll Fail!", "EnterDLL_TranslateF2",
                        ENGINE_ANSWER_SIZE_F2,
                        engine->rule == R::NoBlock ? nullptr : &config, engine->showsExceptions};
  return CallEngine(request, *text, call);
}

// Uses neither the engine table nor prompts: the export gets a null config, and exceptions are
// always reported.
std::int32_t TranslateWithF2Library(CloudRequest& request) {
  const std::optional<std::string> text = PrepareRequest(request);
  if (!text) return -1;
  const PluginCall call{kF2LibraryFile, L"Load Merrowin.dll Fail!", "EnterDLL_Translate",
                        ENGINE_ANSWER_SIZE_TRANSLATE, nullptr, true};
  return CallEngine(request, *text, call);
}

}  // namespace cloud
