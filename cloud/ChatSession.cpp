/*
 * Sends a question or a translation request to a language-model engine loaded as a plug-in, and
 * turns its answer into chat output, history text and a record file. Both kinds of request end in
 * Call, which fills the shared configuration block, loads the engine's library and runs one of its
 * exports. The position in kChatEngines ties the steps together, as it selects the library, the
 * key, the model and the history label. The block is a single static object that each request
 * writes again, so it holds the settings of the engine used last.
 */
#include "cloud/ChatSession.h"

#include <cstring>
#include <string>
#include <vector>

#include "cloud/CloudText.h"
#include "cloud/EngineCredentials.h"
#include "cloud/EngineLoader.h"
#include "common/Convert.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "common/StringUtil.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/ui.h"

namespace cloud {

namespace {

// clang-format off
constexpr ChatEngine kChatEngines[] = {
    {L"请选择",   L"",                  L"",             nullptr,                     L""},
    {L"GPT35",    L"Orlin_35.dll",      L"CHAT_OPENAI",  nullptr,                     L"\nResult35: "},
    {L"GPT40",    L"Orlin_40.dll",      L"CHAT_OPENAI",  nullptr,                     L"\nResult40: "},
    {L"DeepSeek", L"Tolvane.dll",       L"CHAT_DEEPSEEK", nullptr,                    L"\nResultDS: "},
    {L"HSDS",     L"MarbeckDS.dll",     L"CHAT_VOLCANO", "deepseek-v3-250324",        L"\nResultHSDS: "},
    {L"DouBao",   L"MarbeckDoubao.dll", L"CHAT_VOLCANO", "doubao-1-5-pro-32k-250115", L"\nResultHSDB: "},
};
// clang-format on

constexpr const wchar_t* kTargetNames[] = {
    L"",       L"English", L"Chinese", L"Japanese", L"Koren",   L"German",
    L"French", L"Spanlish", L"Italian", L"Russian", L"Portuguese",
};

// The doubled backslash makes this the six characters of the escape as an engine may spell it out
// in its answer, not the single character U+200B.
constexpr wchar_t kEscapedZeroWidthSpace[] = L"\\u200b";

// The suffix test is case-sensitive: "Orlin_35.dll" becomes "Orlin_35", while a name ending in
// ".DLL" comes back whole.
std::wstring WithoutDll(std::wstring_view file) {
  std::wstring name(file);
  if (name.size() >= 4 && name.ends_with(L".dll")) name.resize(name.size() - 4);
  return name;
}

// What differs between the two exports: the name to bind, the texts shown on failure and the
// signature. The languages are read only when translate is set, so a free chat passes 0 for both.
struct ChatCall {
  const char* exportName;
  std::wstring loadFailure;
  std::wstring errorOutput;
  bool translate;
  int source, target;
};

// An index outside the table, the prompt at 0 included, or a library that does not load ends with
// a message and called still false. After that point the output carries either the answer or an
// error text, and answered tells the two apart.
ChatOutcome Call(int index, const std::string& text, const ChatCall& call) {
  ChatOutcome outcome;
  if (index <= 0 || index >= static_cast<int>(std::size(kChatEngines))) {
    platform::ShowMessage(L"请选择API后再试");
    return outcome;
  }
  FillChatEngineConfig(index);
  EnginePlugin plugin;
  if (!plugin.Load(kChatEngines[index].file)) {
    platform::ShowMessage(call.loadFailure);
    return outcome;
  }
  outcome.called = true;
  // Each export has its own answer size; the translate export's contract allows more.
  std::vector<char> answer(call.translate ? ENGINE_ANSWER_SIZE_TRANSLATE : ENGINE_ANSWER_SIZE_CHAT,
                           '\0');
  std::uint16_t code = ENGINE_CODE_SUCCESS;
  try {
    if (call.translate) {
      if (auto proc = plugin.Bind<EngineTranslateProc>(call.exportName))
        code = proc(text.c_str(), answer.data(), call.source, call.target, &ChatEngineConfig());
    } else if (auto proc = plugin.Bind<EngineChatProc>(call.exportName)) {
      code = proc(text.c_str(), answer.data(), &ChatEngineConfig());
    }
  } catch (...) {
    platform::ShowMessage(L"...Chat errors");
    code = 0;
  }
  if (code != ENGINE_CODE_SUCCESS) {
    outcome.output = L"Gpt Error";
    return outcome;
  }
  // The buffer starts zeroed and strnlen stops at its size, so an answer that fills it without a
  // terminator is still read within bounds.
  std::wstring converted;
  if (!common::Utf8ToCStringAssign(converted,
                                   std::string(answer.data(), strnlen(answer.data(), answer.size()))
                                       .c_str())) {
    platform::ShowMessage(L"Output Error!");
    // This text depends on the export, "Gpt Error" for a chat and "Chat Error" for a translation,
    // whereas a failure code from the engine gives "Gpt Error" for both.
    outcome.output = call.errorOutput;
    return outcome;
  }
  common::ReplaceAllWide(converted, kEscapedZeroWidthSpace, L"");
  outcome.output = std::move(converted);
  outcome.answered = true;
  return outcome;
}

}  // namespace

std::span<const ChatEngine> ChatEngines() { return kChatEngines; }

// The digits are tried before the stems and may stand anywhere in the name, so a name with both
// "35" and "40" gives 1. The other engines match by their file name without the extension:
// "Tolvane" and "Tolvane.dll" both give 3.
int ChatEngineIndexForFile(std::wstring_view file) {
  if (file.find(L"35") != std::wstring_view::npos) return 1;
  if (file.find(L"40") != std::wstring_view::npos) return 2;
  for (int index : {3, 4, 5}) {
    const std::wstring stem = WithoutDll(kChatEngines[index].file);
    if (file.find(stem) != std::wstring_view::npos) return index;
  }
  return 0;
}

TranslateConfig& ChatEngineConfig() {
  static TranslateConfig config{};
  return config;
}

// The index is used unchecked; Call rejects bad ones before it gets here, and another caller must
// do the same.
void FillChatEngineConfig(int index) {
  const ChatEngine& engine = kChatEngines[index];
  TranslateConfig& config = ChatEngineConfig();
  CopyToField(config.key, sizeof config.key, common::CStringToUtf8(ReadEngineKey(engine.keyName)));
  if (engine.model) CopyToField(config.model, sizeof config.model, engine.model);
  config.price = 0.5;
}

// Index 3 with "abc" ends in "into Japanese: abc". Index 0, or one past the table, leaves the name
// empty and ends in "into : abc".
std::wstring TranslationRequest(int targetIndex, std::wstring_view input) {
  const bool named = targetIndex >= 0 && targetIndex < static_cast<int>(std::size(kTargetNames));
  return L"Please translate the following into " +
         std::wstring(named ? kTargetNames[targetIndex] : L"") + L": " + std::wstring(input);
}

std::wstring ChatHistoryEntry(int index, std::wstring_view input, std::wstring_view answer) {
  return L"Chat: " + std::wstring(input) + std::wstring(kChatEngines[index].chatLabel) +
         std::wstring(answer) + L"\n\n";
}

std::wstring TranslationHistoryEntry(int index, std::wstring_view file, std::wstring_view input,
                                     std::wstring_view answer) {
  const wchar_t* label = index == 1 ? L"\nTarget35: " : L"\nTarget40: ";
  return WithoutDll(file) + L"\nSource: " + std::wstring(input) + label + std::wstring(answer) +
         L"\n\n";
}

// std::tm counts years from 1900 and months from 0, hence the additions: 3 February 2025, 09:05
// gives "ChatGPT-20252395.txt". Saves within the same minute share a name, which brings up the
// question in SaveChatHistory.
std::wstring ChatRecordFileName(const std::tm& local) {
  return L"ChatGPT-" + std::to_wstring(local.tm_year + 1900) + std::to_wstring(local.tm_mon + 1) +
         std::to_wstring(local.tm_mday) + std::to_wstring(local.tm_hour) +
         std::to_wstring(local.tm_min) + L".txt";
}

ChatOutcome RunChat(int index, std::wstring_view input) {
  return Call(index, common::CStringToUtf8(std::wstring(input)),
              {"EnterDLL_Chat", L"Load ..._Chat.dll Fail!", L"Gpt Error", false, 0, 0});
}

// The target is used twice: its box position picks the language name written into the request, and
// its converted number goes to the export as an argument.
ChatOutcome RunChatTranslation(int index, std::wstring_view input, int sourceIndex,
                               int targetIndex) {
  const std::string text = common::CStringToUtf8(TranslationRequest(targetIndex, input));
  // The boxes list Turkish and Arabic at 11 and 12; the engines know them as 30 and 34.
  return Call(index, text,
              {"EnterDLL_Translate", L"Load ...Chat.dll Fail!", L"Chat Error", true,
               common::LanguageListIndexToNumber(sourceIndex),
               common::LanguageListIndexToNumber(targetIndex)});
}

// The question comes up only when the file exists, and any answer but Yes leaves the old file
// alone. True means the file was written; whether the desktop could open it is not reported.
bool SaveChatHistory(std::wstring_view history, const std::tm& local) {
  const std::wstring path = platform::JoinPath(common::ProgramFolder(), ChatRecordFileName(local));
  if (platform::FileExists(path) &&
      platform::ShowMessage(L"ChatGPT记录文件已经存在，是否替换？", L"VELUMIR",
                            platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes)
    return false;
  if (!platform::WriteFileAtomic(path, common::CStringToUtf8(std::wstring(history)))) {
    platform::ShowMessage(L"无法创建ChatGPT记录文件！");
    return false;
  }
  platform::ShellOpen(path);
  return true;
}

}  // namespace cloud
