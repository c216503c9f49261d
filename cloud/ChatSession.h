// The chat window's conversation with a language-model engine: the engine table, the one
// configuration block of the window, a free chat or a translation through the engine's
// plug-in, the history entries and the conversation record file.
#pragma once
#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "services/EngineAbi.h"

namespace cloud {

struct ChatEngine {
  std::wstring_view boxText;
  std::wstring_view file;
  std::wstring_view keyName;  // in credentials.ini
  const char* model;          // nullptr leaves the block's model as it is
  std::wstring_view chatLabel;
};

// Index 0 is "请选择"; 1 GPT35 .. 5 DouBao.
std::span<const ChatEngine> ChatEngines();
// The engine box's index for a plug-in file name (0 when it names none of them).
int ChatEngineIndexForFile(std::wstring_view file);
// The process-wide block of the chat window.
TranslateConfig& ChatEngineConfig();
// Key, model (where the engine has one) and price 0.5 of the engine into ChatEngineConfig.
void FillChatEngineConfig(int index);

// "Please translate the following into Japanese: " + input; target is the target box index.
std::wstring TranslationRequest(int targetIndex, std::wstring_view input);
std::wstring ChatHistoryEntry(int index, std::wstring_view input, std::wstring_view answer);
std::wstring TranslationHistoryEntry(int index, std::wstring_view file, std::wstring_view input,
                                     std::wstring_view answer);
// "ChatGPT-2025239 5.txt" style name: year, month, day, hour and minute without zeros.
std::wstring ChatRecordFileName(const std::tm& local);

struct ChatOutcome {
  bool called = false;  // false after a refusal message; nothing changed
  std::wstring output;  // the answer, or "Gpt Error" / "Chat Error"
  bool answered = false;  // the history takes the entry
};
// A free chat (EnterDLL_Chat) or a translation (EnterDLL_Translate, languages as the boxes'
// indexes) with the engine of the index; messages of the Part on refusals and faults.
ChatOutcome RunChat(int index, std::wstring_view input);
ChatOutcome RunChatTranslation(int index, std::wstring_view input, int sourceIndex,
                               int targetIndex);

// Writes the history as UTF-8 into the record file in the program folder (asking before
// replacing one) and opens it with the desktop's program; false when nothing was written.
bool SaveChatHistory(std::wstring_view history, const std::tm& local);

}  // namespace cloud
