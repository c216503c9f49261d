// The document's cloud requests: the current sentence, reference and back translations through
// the default engine and the account engines, the new terms the engines list after their
// translation, words, phrases and word lists, the document's cloud commands and switch
// toggles, and the failure prompt of whole-file runs. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"
#include "services/ICloudServices.h"
#include "document/TipCaption.h"
#include "cloud/ChatWindow.h"
#include "services/EngineAbi.h"
#include "services/MemoryHost.h"

namespace app {
class CommandTable;
}

namespace doc {

class CVelumirDoc;

// The engine roads a request can take: the plug-ins by default, fakes in tests.
class ICloudRoads {
 public:
  virtual ~ICloudRoads() = default;
  // The default engine of F2Api.ini: 0 with the answer in request.answer.
  virtual int DefaultEngine(cloud::CloudRequest& request, std::wstring_view termList) = 0;
  // The word and phrase library road: 0 with the answer in request.answer.
  virtual int WordLibrary(cloud::CloudRequest& request) = 0;
  // The selected account engines (languages as engine numbers): 0 with the joined answer
  // text appended to result.
  virtual int AccountEngines(const std::wstring& text, const std::wstring& text2,
                             std::wstring& result, int sourceNumber, int targetNumber,
                             const TranslateConfig& prompts) = 0;
};
// The roads through the installed plug-ins.
ICloudRoads& PluginRoads();

using cloud::IChatWindow;

// The default engine's answers go through the QC repairs (switched with F2TERM; off at start).
bool DefaultEngineQcOn();
void SetDefaultEngineQcOn(bool on);

// The pre-translation settings as the engine choice; the default engine's QC follows a
// changed F2TERM.
void ShowCloudEngineChoice(CVelumirDoc& document);

// Texts of the commands and the failure prompt.
inline constexpr wchar_t kNoUserMessage[] =
    L"未找到此用户，不能进行云翻译；\n请检查是否连接到澄澜服务器。";
inline constexpr wchar_t kNoSelectionMessage[] = L"没有选中的翻译内容";
inline constexpr wchar_t kEmptyTargetMessage[] = L"译文区中无内容，无法反向回译。";
inline constexpr wchar_t kEmptySourceMessage[] = L"原文为空，无法翻译成其它文种。";
inline constexpr wchar_t kGiftTrafficUsedUp[] = L"赠送流量已经用完，您可选用云翻译引擎。";
inline constexpr wchar_t kZeroBalanceQuestion[] = L"您的云翻译账户余额为0，是否充值续费？";

// The purpose as the language rules read it: the in-place editor's 1200.. and 1500.. ranges
// are its 1300.. and 1400.. ones.
int NormalizedPurpose(int purpose);
// Source and target language values of a purpose under the direction; false (request
// unchanged) for a direction missing a language.
bool SetRequestLanguages(cloud::CloudRequest& request, int purpose, common::Direction direction);
// Cuts the new-term list ("{>" ... from its first "{>" after the first character) off the
// text, trimming line feeds from the end of the rest; "" when there is none.
std::wstring TakeNewTermList(std::wstring& text);
// The source and the dictionary value ("target^^S^From AGI") of one "source = target" pair,
// with "^" and line breaks of the engine's text made blanks; false for an empty source.
bool ParseNewTermPair(std::wstring_view pair, std::wstring& source, std::wstring& value);
// The failure prompt's text for an engine's error text.
std::wstring FailurePromptText(std::wstring_view errorText);

class CloudRequests : public cloud::ICloudServices {
 public:
  explicit CloudRequests(CVelumirDoc& document, ICloudRoads& roads = PluginRoads());

  // ---- cloud::ICloudServices
  void CloudTranslate(const std::wstring& text, int value, int purpose) override;
  // With the explicit-command flag up around the request.
  void CloudTranslateForCommand(const std::wstring& text, int value, int purpose) override;
  int TranslateWithEnginePlugin(cloud::CloudRequest& request, std::wstring_view purposeCode,
                                std::wstring_view termList) override;
  int TranslateWithCloudAccount(cloud::CloudRequest& request,
                                std::wstring_view termList = {}) override;
  void MergeNewTerms(const std::wstring& newTerms, int purpose) override;
  int HandleCloudTranslationFailure(const std::wstring& errorText, int code) override;
  void ToggleCloudTranslation() override;
  void ToggleF2Translation() override;
  void ToggleGiftTraffic() override;
  std::wstring LastCloudAnswer() const override { return joinedResult_; }
  void ClearLastCloudAnswer() override { joinedResult_.clear(); }
  void HideChatDialog() override;
  void ToggleF2Term() override;
  int CheckCloudAccount(int mode) override;
  void CloudTranslateCurrent(unsigned purpose, int value) override;
  void CloudTranslatePhrase(std::wstring& phrase, std::wstring& result, int show) override;
  int CloudTranslateWordList(const std::vector<std::wstring>& words,
                             std::vector<std::wstring>& results) override;

  // ---- the document's commands
  // Adds the cloud commands of the document to its table.
  void AddCommands(app::CommandTable& table);
  // IDC_TRANSCLOUD, ID_TRANSCLOUD_CURRENT, ID_TRANSCLOUD.
  void OnCloudTranslateSentence();
  // ID_TRANSCLOUD_REVERSE (purpose 11), ID_TRANSCLOUD_REF_TAR_EN.. (1400..).
  void OnTranslateTarget(int purpose);
  // ID_TRANSCLOUD_REF_EN.. (1300..).
  void OnTranslateSource(int purpose);
  // ID_TRANSCLOUD_REF, ID_TRANSCLOUD_REF_TAR.
  void OnReferenceHint(bool target);
  // IDC_PRETRANS_CLOUDS.
  void OnPreTranslationSettings();
  // ID_CLOUD_CHATGPT40, ID_CLOUD_CHATGPT.
  void OpenChat(const std::wstring& engineFile);

  // ---- the windows (installed by the GUI)
  void SetChatWindow(IChatWindow* chat) { chat_ = chat; }
  // Opens the failure prompt (modeless); it calls FailurePromptClosed when answered or closed.
  void SetFailurePromptOpener(std::function<void(const std::wstring& text)> opener) {
    openFailurePrompt_ = std::move(opener);
  }
  // The prompt's "不再提示".
  void SetFailurePromptOff(bool off) { failurePromptOff_ = off; }
  void FailurePromptClosed() { failurePrompts_ = 0; }

  // The per-document counters (the engine-choice prompts and the new-meaning preference).
  int sentencePrompts = 0;
  int phrasePrompts = 0;
  int meaningPreference = 0;

 private:
  bool AnyEngineOn() const;
  int EnginesOn() const;
  void OfferEngineChoice(int& counter);
  void RunDefaultEngine(std::wstring& work, const std::wstring& termList, int purpose);
  void RunAccountEngines(std::wstring& work, const std::wstring& termList, int purpose);
  void TakeNewTermsAndMarkers(std::wstring& work, int purpose);
  void RepairF1Answer(std::wstring& work);
  bool RepairedByQc(const std::wstring& text, std::wstring& repaired);
  void ShowResult(std::wstring work, int purpose);
  void FillCurrentSentence();
  void ShowAccountPanes();
  void FillPhraseRequest(cloud::CloudRequest& request, const std::wstring& text);
  std::wstring MergeIntoDictionary(const std::wstring& source, const std::wstring& value,
                                   bool explicitCommand);
  void MergeIntoProjectTerms(const std::wstring& source, const std::wstring& value,
                             bool explicitCommand);
  void FinishExplicitMerge();
  void DropAccountEngines();
  int TableRowValue() const;

  CVelumirDoc& doc_;
  ICloudRoads& roads_;
  IChatWindow* chat_ = nullptr;
  std::function<void(const std::wstring&)> openFailurePrompt_;
  bool failurePromptOff_ = false;
  int failurePrompts_ = 0;
  bool noUserShown_ = false;
  cloud::CloudRequest sentenceRequest_;
  cloud::CloudRequest phraseRequest_;
  cloud::CloudRequest wordListRequest_;
  std::wstring joinedResult_;
  std::wstring paneText_;
  bool dictionaryChanged_ = false;
};

// The memory's host: the cloud translation of the words the dictionary does not know, the
// ribbon's match-rate box and the document's interactive area.
class CloudWordListHost : public memory::MemoryHost {
 public:
  explicit CloudWordListHost(cloud::ICloudServices& cloud, CVelumirDoc* document = nullptr)
      : cloud_(cloud), document_(document) {}
  bool CloudTranslateWordList(const std::vector<std::wstring>& words,
                              std::vector<std::wstring>& translations) override {
    return cloud_.CloudTranslateWordList(words, translations) > 0;
  }
  void ShowMatchRate(std::wstring_view rate) override;
  // The table view shows no interactive area: nothing is refreshed while it is the work view.
  void RefreshInteractiveArea(bool reset) override;

 private:
  cloud::ICloudServices& cloud_;
  CVelumirDoc* document_;
};

}  // namespace doc
