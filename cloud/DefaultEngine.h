// The default engine, chosen by the engine code of F2Api.ini and called directly through its
// plug-in, the word and phrase road through Merrowin, and the prompt texts both roads give the
// engines. Main thread, synchronous.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/ICloudServices.h"
#include "services/EngineAbi.h"

namespace cloud {

// The engine's language number of a request's language value: "1"-"9" 1-9, "A" 10, "U" 30,
// "Y" 34.
std::int32_t EngineLanguageNumber(std::int32_t value);

inline constexpr wchar_t kChinesePatentInstruction[] =
    L"严格按照专利翻译要求（真实于原文、准确表达、术语前后一致、不要多译少译），我只要译文（不需要你做其它解释）！";
inline constexpr wchar_t kChineseNewTermRequest[] =
    L"\n\n 如你发现句中有新的专业术语请在译文后用{>原文 = 译文<}形式将其列出。";
inline constexpr wchar_t kEnglishPatentInstruction[] =
    L"Strictly follow the patent translation requirements (faithful to the original text, "
    L"accurate expression, no omitting and adding any information, and ensuring consistent "
    L"terminology throughout), ";
inline constexpr wchar_t kEnglishNewTermRequest[] =
    L"\n\n Please list new noun technical terms in the form of {>souce = target<} after the "
    L"translation text.";
std::wstring ChineseTermText(std::wstring_view termList);
std::wstring EnglishTermText(std::wstring_view termList);

// The ten prompt slots as UTF-8 texts; nullopt is a null slot.
using PromptSlots = std::array<std::optional<std::string>, ENGINE_PROMPT_SLOTS>;

// [QORVANT] TermNewAgi on, a text longer than 9 characters and a sentence of the document.
bool WantsNewTerms(const CloudRequest& request);
// Slots 0 and 5 for a term list, 1 and 6 always, 4 and 9 when new terms are wanted.
PromptSlots BuildPromptSlots(const CloudRequest& request, std::wstring_view termList);

// Which block and slots an engine gets.
enum class SlotRule {
  TermsAndInstructions,  // 0, 1, 5, 6
  AllSlots,              // 0, 1, 4, 5, 6, 9
  Gpt40,                 // 0, 1, 6 and slot 5 = English term text + new-term request
  Gpt35,                 // 1 and 6, slot 6 by how the source language is written
  NoSlots,               // a block without prompts
  NoBlock,               // no block at all
};

struct DefaultEngine {
  std::wstring_view code;
  std::wstring_view file;  // in the program folder
  bool hasKey;             // from credentials.ini under the engine code
  const char* model;       // "" leaves the field zero
  double price;
  SlotRule rule;
  bool showsExceptions;    // "F2 errors" when the call throws
};

std::span<const DefaultEngine> DefaultEngineTable();
// Exact, case-sensitive; nullptr for any other code.
const DefaultEngine* FindDefaultEngine(std::wstring_view code);
// The slots the engine's rule leaves of what BuildPromptSlots built.
void ApplySlotRule(const DefaultEngine& engine, const CloudRequest& request,
                   std::wstring_view termList, PromptSlots& slots);

// The request to the default engine of the settings. 0 with the answer in request.answer; -1 when
// there was nothing to translate, the code names no engine, the plug-in or its export is
// missing, it threw, or the answer could not be read; else the plug-in's own code (the answer
// then stays as it was).
std::int32_t TranslateWithEnginePlugin(CloudRequest& request, std::wstring_view termList);
// Words and phrases through Merrowin's EnterDLL_Translate; the same results.
std::int32_t TranslateWithF2Library(CloudRequest& request);

}  // namespace cloud
