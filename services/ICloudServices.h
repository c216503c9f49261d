// What the other subsystems need of the cloud translation client: one cloud request and the
// services that translate it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One cloud request of the document: languages, purpose, the texts and the answer of the road
// that ran last. Each entry operation keeps one and refills it on every call.
namespace cloud {

struct CloudRequest {
  // Language values: the direction-code character minus "1" ("1" 0, "A" 16, "U" 36, "Y" 40),
  // or a number the purpose sets.
  std::int32_t source = 0;
  std::int32_t target = 0;
  // Below 10 a sentence of the document; 11 back-translation; 1300.. and 1400.. references.
  std::int16_t purpose = 0;
  std::int32_t value = -1;    // the caller's, passed through
  std::wstring text;          // the text to translate
  std::wstring text2;         // the text with term markers
  std::wstring answer;        // the answer of the road that ran last
  std::wstring termMarkers;   // the marker list of the text; empty unless purpose 1
  // Instructions put before the text for the language-model engines (Chinese, English);
  // empty for plain translation.
  std::wstring instructionZh;
  std::wstring instructionEn;
};

}  // namespace cloud

// What the document and the batch runs need of the cloud translation client: the translation
// of the current sentence and of one request through the default engine's plug-in or the
// account engines, the failure prompt, the merge of engine-found terms and the switch
// toggles, words, phrases and word lists. The cloud subsystem implements ICloudServices;
// without one nothing is translated.
namespace cloud {

// Purposes of CloudTranslate.
inline constexpr int kCloudPaneOnly = 0;
inline constexpr int kFillCurrentSentence = 1;

class ICloudServices {
 public:
  virtual ~ICloudServices() = default;
  // Translates the text for the current sentence with the switched-on engines (purpose 1 may
  // fill the current-sentence editor, 0 only the cloud pane); reports failures itself.
  virtual void CloudTranslate(const std::wstring& text, int value, int purpose) = 0;
  // The same request as a command asks for it, from an editor's menu or key: the engine choice
  // is offered when no engine is switched on.
  virtual void CloudTranslateForCommand(const std::wstring& text, int value, int purpose) {
    CloudTranslate(text, value, purpose);
  }
  // 0 with the answer in request.answer; another value with the error text there; -1 for a
  // text that is empty after removing "?".
  virtual int TranslateWithEnginePlugin(CloudRequest& request, std::wstring_view purposeCode,
                                        std::wstring_view termList) = 0;
  // 1 with the answers of the selected account engines in request.answer (each may begin
  // with an engine's code and "=msg:"); another value with the error text there.
  virtual int TranslateWithCloudAccount(CloudRequest& request,
                                        std::wstring_view termList = {}) = 0;
  // Merges the "{>" source " = " target "<}" pairs an engine listed into the project terms.
  virtual void MergeNewTerms(const std::wstring& newTerms, int purpose) = 0;
  // Opens the failure prompt unless switched off or already open; returns 0. An empty error
  // text marks the start of a run.
  virtual int HandleCloudTranslationFailure(const std::wstring& errorText, int code) = 0;
  // [CLOUDS] API, [RQX60] F2 and [CLOUDS] Traffic; each writes its key. The gift-traffic
  // toggle refuses with "赠送流量已经用完，您可选用云翻译引擎。" below 0.01.
  virtual void ToggleCloudTranslation() = 0;
  virtual void ToggleF2Translation() = 0;
  virtual void ToggleGiftTraffic() = 0;
  // The engine client's last answer text.
  virtual std::wstring LastCloudAnswer() const = 0;
  virtual void ClearLastCloudAnswer() = 0;
  // The chat dialog (DlgChatGpt), created hidden.
  virtual void HideChatDialog() = 0;
  // [RQX60] F2TERM, switching F2 on with it.
  virtual void ToggleF2Term() = 0;
  // 1 when the account server named the user, else 0 (the message once a run).
  virtual int CheckCloudAccount(int mode) = 0;
  // The table view's current row for a purpose (9 the sentence, 11 back translation, 1300..
  // and 1400.. references); value is the row's.
  virtual void CloudTranslateCurrent(unsigned purpose, int value) = 0;
  // Every engine's answer for a word or phrase; phrase loses its "?" at both ends. With show
  // 1 the answers also go to the cloud pane.
  virtual void CloudTranslatePhrase(std::wstring& phrase, std::wstring& result, int show) = 0;
  // Each word's result gets every answering road's line for it; returns the number of roads
  // whose answers were distributed, 0 when one had too few lines or nothing could be asked.
  virtual int CloudTranslateWordList(const std::vector<std::wstring>& words,
                                     std::vector<std::wstring>& results) = 0;
};

}  // namespace cloud
