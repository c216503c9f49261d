/*
 * Sends a document's sentences, phrases and word lists to translation engines and puts the answers
 * where the user works. CloudTranslate fills a reused request, runs the default engine and then
 * the account engines; both add to one text whose parts are joined by "|||" and labelled
 * "name=msg:". Terms listed behind a translation are cut off and merged into the dictionary and
 * the project terms before the rest is shown. For sentences, the explicit-command flag decides
 * whether the engine choice may open and whether merged terms are saved at once. Phrases and word
 * lists have their own requests and merge no terms.
 */
#include "document/CloudRequests.h"

#include <algorithm>
#include <cstdio>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "document/PreTranslate.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/aids/IInterPart.h"
#include "cloud/CloudAccount.h"
#include "cloud/CloudJobs.h"
#include "cloud/DefaultEngine.h"
#include "cloud/SelectedEngines.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "dict/CDict.h"
#include "dict/IDict.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "services/editor/ICurSent.h"
#include "services/editor/ITargets.h"
#include "memory/TransLocal.h"
#include "platform/ui.h"
#include "services/table/IMyGridView.h"
#include "services/terms/IQualityControl.h"
#include "services/terms/ISentenceTerms.h"
#include "services/terms/ITermTables.h"
#include "services/terms/ITerms.h"
#include "richtext/Placeholders.h"

namespace cmd = common::cmd;

namespace doc {

namespace {

// One switch for the whole process, not one per document: ShowCloudEngineChoice moves it and
// RunDefaultEngine reads it.
bool defaultEngineQcOn = false;

namespace keys = common::settings::keys;
constexpr std::size_t npos = std::wstring::npos;
constexpr std::wstring_view kSeparator = L"|||";
constexpr std::wstring_view kMessageMark = L"=msg:";
constexpr std::wstring_view kF1Prefix = L"澄澜F1=msg:";
constexpr std::wstring_view kTermValueTail = L"^^S^From AGI";
constexpr wchar_t kPromptQuestion[] =
    L"是否结束本次全文翻译？\n\n点击“是”，结束；\n点击“否”，继续。";

bool Contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != npos; }

std::wstring& TrimLeftAny(std::wstring& text, std::wstring_view chars) {
  // When the text holds nothing but these characters the search gives npos, and the minimum turns
  // that into erasing the whole text.
  text.erase(0, std::min(text.find_first_not_of(chars), text.size()));
  return text;
}

std::wstring& TrimRightAny(std::wstring& text, std::wstring_view chars) {
  const std::size_t last = text.find_last_not_of(chars);
  text.erase(last == npos ? 0 : last + 1);
  return text;
}

std::wstring& TrimAny(std::wstring& text, std::wstring_view chars) {
  return TrimLeftAny(TrimRightAny(text, chars), chars);
}

// Empty once the "?" at both ends are gone.
bool OnlyQuestionMarks(std::wstring text) { return TrimAny(text, L"?").empty(); }

// The separator is added even to an empty work and then trimmed off the front with the other
// leading "|", so the first part stands alone: "" plus "F2=msg:Hi" gives "F2=msg:Hi".
void Append(std::wstring& work, std::wstring_view part) {
  work += kSeparator;
  work += part;
  common::TrimLeftChar(work, L'|');
}

app::CloudSwitches& CloudSwitchesOf() { return Client().App().cloudSwitches; }

int ReferenceTarget(int offset) {
  // The menus' Turkish and Arabic items: the language values of "U" and "Y".
  if (offset == 30) return L'U' - L'1';
  // By character code "U" - "1" is 36 and "Y" - "1" is 40, so purpose 1330 gives target 36 and
  // 1334 gives 40, while 1305 simply gives 5.
  if (offset == 34) return L'Y' - L'1';
  return offset;
}

// The next line of the text (line feeds before it skipped), taken off its front.
std::wstring TakeLine(std::wstring& text) {
  common::TrimLeftChar(text, L'\n');
  const std::size_t end = text.find(L'\n');
  std::wstring line = text.substr(0, end);
  text.erase(0, end == npos ? text.size() : end + 1);
  return line;
}

// Puts each word's next line of part in front of its result; false at an empty line.
bool DistributeLines(std::wstring& part, std::vector<std::wstring>& results) {
  for (std::wstring& result : results) {
    std::wstring line = TakeLine(part);
    TrimAny(line, L"\r\n");
    // The words before the empty line already carry their new text, so the results are complete
    // only when this function returns true.
    if (line.empty()) return false;
    result = line + L'|' + result;
  }
  return true;
}

void TrimRoadText(std::wstring& work) {
  common::TrimLeftChar(work, L'|');
  TrimRightAny(work, L"\r\n");
}

std::wstring BalanceText(double balance) {
  // A number too long for the buffer is cut by snprintf, not written past its end.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", balance);
  return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

// The plug-in roads of the cloud subsystem.
class PluginRoadsImpl : public ICloudRoads {
 public:
  int DefaultEngine(cloud::CloudRequest& request, std::wstring_view termList) override {
    return cloud::TranslateWithEnginePlugin(request, termList);
  }
  int WordLibrary(cloud::CloudRequest& request) override {
    return cloud::TranslateWithF2Library(request);
  }
  int AccountEngines(const std::wstring& text, const std::wstring& text2, std::wstring& result,
                     int sourceNumber, int targetNumber, const TranslateConfig& prompts) override {
    return cloud::CloudTranslateText(text, text2, result, sourceNumber, targetNumber, &prompts);
  }
};

}  // namespace

bool DefaultEngineQcOn() { return defaultEngineQcOn; }
void SetDefaultEngineQcOn(bool on) { defaultEngineQcOn = on; }

ICloudRoads& PluginRoads() {
  static PluginRoadsImpl roads;
  return roads;
}

// ---------------------------------------------------------------- rules of a request

int NormalizedPurpose(int purpose) {
  // SetRequestLanguages subtracts 1300 or 1400 to get the reference language. 1205 becomes 1305
  // and yields 5; unshifted it would yield 1205 - 1300 = -95.
  if (purpose >= 1200 && purpose <= 1261) return purpose + 100;
  if (purpose >= 1500 && purpose <= 1561) return purpose - 100;
  return purpose;
}

// Below 10 the request runs source to target, from 10 to 99 target to source, from 100 to 1399
// source to a reference language, and from 1400 on target to a reference language. With code
// characters "1" and "3", purpose 1 gives 0 to 2, purpose 11 gives 2 to 0, and purpose 1405 gives
// 2 to 5.
bool SetRequestLanguages(cloud::CloudRequest& request, int purpose, common::Direction direction) {
  if (direction.Source() == common::Lang::None || direction.Target() == common::Lang::None)
    return false;
  // The request numbers the languages from 0 where their code characters begin at "1".
  const int first = common::CodeChar(direction.Source()) - L'1';
  const int second = common::CodeChar(direction.Target()) - L'1';
  if (purpose < 10) {
    request.source = first;
    request.target = second;
  } else if (purpose < 100) {
    request.source = second;
    request.target = first;
  } else if (purpose < 1400) {
    request.source = first;
    request.target = ReferenceTarget(purpose - 1300);
  } else {
    request.source = second;
    request.target = ReferenceTarget(purpose - 1400);
  }
  return true;
}

std::wstring TakeNewTermList(std::wstring& text) {
  const std::size_t start = text.find(L"{>", 1);
  if (start == npos) return {};
  std::wstring list = text.substr(start);
  text.erase(start);
  common::TrimRightChar(text, L'\n');
  return list;
}

bool ParseNewTermPair(std::wstring_view pair, std::wstring& source, std::wstring& value) {
  // The spaced form is tried first so that a "=" inside a term survives: "a=b = c" splits into
  // "a=b" and "c". With no "=" at all the whole pair becomes the source and the target stays
  // empty.
  std::size_t cut = pair.find(L" = ");
  std::size_t skip = 3;
  if (cut == npos) {
    cut = pair.find(L'=');
    skip = 1;
  }
  // Fields of the dictionary value are split at "^"; the engine's text must not add any.
  auto clean = [](std::wstring_view part) {
    std::wstring text(part);
    for (wchar_t& c : text)
      if (c == L'^' || c == L'\r' || c == L'\n') c = L' ';
    return common::TrimWhiteSpace(text);
  };
  source = clean(pair.substr(0, cut));
  const std::wstring target = cut == npos ? std::wstring() : clean(pair.substr(cut + skip));
  value = target + std::wstring(kTermValueTail);
  return !source.empty();
}

std::wstring FailurePromptText(std::wstring_view errorText) {
  constexpr wchar_t kNetwork[] = L"云翻译失败，请检查网络、引擎API，或联系客服。\n\n";
  constexpr wchar_t kFunds[] = L"云翻译失败，请检查您的云翻译账户资金是否充足！\n\n";
  // 8110 outranks 9002: an error text with both gets the network wording, as does one with
  // neither.
  const bool funds = !Contains(errorText, L"8110") && Contains(errorText, L"9002");
  return std::wstring(funds ? kFunds : kNetwork) + kPromptQuestion;
}

// ---------------------------------------------------------------- the requests

CloudRequests::CloudRequests(CVelumirDoc& document, ICloudRoads& roads)
    : doc_(document), roads_(roads) {}

void ShowCloudEngineChoice(CVelumirDoc& document) {
  // Read before the settings open, so that the QC switch moves only on a real change; closing the
  // settings unchanged leaves a QC state set elsewhere alone.
  const int termsBefore = CloudSwitchesOf().f2TermEnabled;
  ShowPreTranslationSettings(&document);
  if (CloudSwitchesOf().f2TermEnabled != termsBefore) SetDefaultEngineQcOn(CloudSwitchesOf().f2TermEnabled != 0);
}

int CloudRequests::EnginesOn() const {
  const app::CloudSwitches& s = CloudSwitchesOf();
  // The switches are compared with 0 before adding, so any nonzero value counts as one engine and
  // the sum stays within 0 to 3.
  return (s.giftTrafficEnabled != 0) + (s.f2Enabled != 0) + (s.cloudApiEnabled != 0);
}

bool CloudRequests::AnyEngineOn() const { return EnginesOn() > 0; }

void CloudRequests::OfferEngineChoice(int& counter) {
  // With one engine or none there is nothing to choose between, and the counter stays at 0, so the
  // offer can still come once a second engine is switched on.
  if (counter == 0 && EnginesOn() > 1) {
    ShowCloudEngineChoice(doc_);
    ++counter;
  }
}

void CloudRequests::CloudTranslate(const std::wstring& text, int value, int purpose) {
  purpose = NormalizedPurpose(purpose);
  // Text that is empty, a single blank or nothing but "?" is dropped before anything is cleared,
  // so the previous answer stays readable through LastCloudAnswer.
  if (OnlyQuestionMarks(text) || text == L" ") return;
  joinedResult_.clear();
  paneText_.clear();

  cloud::CloudRequest& request = sentenceRequest_;
  terms::ISentenceTerms* terms = doc_.Links().sentenceTerms;
  std::wstring marks;
  // Only the plain sentence translation sends marked terms. The marks go into termMarkers below,
  // and TakeNewTermsAndMarkers needs them to put the terms back into the answer; for the other
  // purposes they stay empty, which switches that step off.
  if (purpose == 1 && terms) {
    request.text2 = terms->MarkTermsInSource(doc_.Sentence().curSource, marks);
  } else {
    request.text2 = doc_.Sentence().curSource;
  }
  request.termMarkers = marks;
  request.purpose = static_cast<std::int16_t>(purpose);
  request.value = value;
  request.text = text;
  // The request is a member used again for each sentence, so the last answer must go before a new
  // run.
  request.answer.clear();
  std::wstring termList;
  // The term list pairs source with target, so it goes along only with purposes below 10, which
  // translate in that direction.
  if (common::settings::ReadSwitch(keys::Term2Agi) && purpose < 10 && terms)
    terms->GetSentenceTermList(termList);
  SetRequestLanguages(request, purpose, common::TheDirection());

  // The dialogs belong to a translation the user asked for. Without the flag, a request with no
  // engine on just ends without a result.
  if (CloudCurrentSentenceFlag()) {
    OfferEngineChoice(sentencePrompts);
    if (!AnyEngineOn()) ShowCloudEngineChoice(doc_);
  }
  std::wstring work;
  // The switches are read after the dialogs, which may have changed them. The default engine goes
  // first and lowers the explicit-command flag, so the account engines' terms then merge without
  // questions or saving; with the default engine off, the flag reaches the account engines as the
  // caller left it.
  if (CloudSwitchesOf().f2Enabled) RunDefaultEngine(work, termList, purpose);
  const app::CloudSwitches& s = CloudSwitchesOf();
  if (s.giftTrafficEnabled || s.cloudApiEnabled) RunAccountEngines(work, termList, purpose);
  if (!work.empty()) ShowResult(std::move(work), purpose);
}

void CloudRequests::RunDefaultEngine(std::wstring& work, const std::wstring& termList,
                                     int purpose) {
  cloud::CloudRequest& request = sentenceRequest_;
  const int result = roads_.DefaultEngine(request, termList);
  // Added before the result is checked, so a failed call still contributes its "F2=msg:" part with
  // whatever the answer holds.
  Append(work, L"F2=msg:" + request.answer);
  if (result == 0) {
    // Done before the account engines add their part: the list is cut from its start to the end of
    // the text and would otherwise take their answers with it.
    TakeNewTermsAndMarkers(work, purpose);
    std::wstring repaired;
    if (DefaultEngineQcOn() && RepairedByQc(work, repaired)) work = repaired;
  }
  // Only the default engine's terms count as asked for by the command.
  SetCloudCurrentSentenceFlag(false);
}

void CloudRequests::RunAccountEngines(std::wstring& work, const std::wstring& termList,
                                      int purpose) {
  cloud::CloudRequest& request = sentenceRequest_;
  // TranslateWithCloudAccount leaves the answer untouched when it gives up; without this the
  // default engine's answer would be added a second time.
  request.answer.clear();
  const int result = TranslateWithCloudAccount(request, termList);
  work += kSeparator;
  work += request.answer;
  // With no default engine and no account answer, work is just "|||" here and is trimmed to
  // nothing, so CloudTranslate shows no result.
  TrimRoadText(work);
  if (result != 1) return;
  TakeNewTermsAndMarkers(work, purpose);
  RepairF1Answer(work);
}

void CloudRequests::TakeNewTermsAndMarkers(std::wstring& work, int purpose) {
  // The list is cut off first, so the markers are restored in the translation alone and not in the
  // term pairs.
  const std::wstring list = TakeNewTermList(work);
  if (!list.empty()) MergeNewTerms(list, purpose);
  const std::wstring& marks = sentenceRequest_.termMarkers;
  if (!marks.empty() && doc_.Links().sentenceTerms)
    work = doc_.Links().sentenceTerms->RestoreMarkedTerms(work, marks);
}

// False means "keep your text", whether QC is absent or changed nothing; repaired may then be
// empty, so callers must not use it. The text of QC's findings in qaText is dropped.
bool CloudRequests::RepairedByQc(const std::wstring& text, std::wstring& repaired) {
  terms::IQualityControl* qc = doc_.Links().qc;
  if (!qc) return false;
  std::wstring qaText;
  qc->QcCloudResult(doc_.Knowledge().Entries, text, repaired, qaText);
  return repaired != text;
}

// Repairs one engine's answer in place and leaves the others as they are: in
// "F2=msg:A|||澄澜F1=msg:B|||X=msg:C" only "B" goes through QC. This does not depend on
// DefaultEngineQcOn. When no separator follows, the answer runs to the end of the text.
void CloudRequests::RepairF1Answer(std::wstring& work) {
  const std::size_t prefix = work.find(kF1Prefix);
  if (prefix == npos) return;
  const std::size_t start = prefix + kF1Prefix.size();
  const std::size_t end = std::min(work.find(kSeparator, start), work.size());
  const std::wstring answer = work.substr(start, end - start);
  std::wstring repaired;
  if (RepairedByQc(answer, repaired)) work.replace(start, end - start, repaired);
}

void CloudRequests::ShowResult(std::wstring work, int purpose) {
  editor::ITargets* targets = doc_.Links().targets;
  if (!Client().Frame().LayoutText().empty()) {
    // This changes work itself, not just the pane: the blank line it puts between engines is what
    // FillCurrentSentence looks for as the end of an answer.
    common::ReplaceAllWide(work, kSeparator, L"\n\n");
    paneText_ += work;
    TrimAny(paneText_, L"\n");
    // Shortens the labels for display, "F2=msg:Hi" to "F2:Hi". It works on the pane's text only,
    // since joinedResult_ must keep the full mark for FillCurrentSentence.
    common::ReplaceAllWide(paneText_, L"=msg", L"");
    if (targets) targets->ShowCloudResult(paneText_);
  }
  TrimAny(work, L"\n");
  joinedResult_ += work;
  // Back translations and reference translations are for reading only; they must not touch the
  // sentence's translation, its match field or the table.
  if (purpose != 1) return;
  FillCurrentSentence();
  const std::size_t mark = work.find(kMessageMark);
  if (mark != npos && mark > 0)
    doc_.Sentence().matchField = common::EngineNameToCode(work.substr(0, mark));
  if (!common::TableMode()) return;
  // The table gets the first line of the first answer without its label: "F2=msg:Hi\n\nX=msg:Ho"
  // posts "Hi".
  std::wstring line = work.substr(0, work.find(L'\n'));
  const std::size_t first = line.find(kMessageMark);
  if (first != npos && first > 0) line.erase(0, first + kMessageMark.size());
  TrimRightAny(line, L"\r\n");
  if (!line.empty() && doc_.Links().gridView) doc_.Links().gridView->PostCloudResult(line);
}

// Collects the answers without their labels, one below the other, and drops repeats, so engines
// that agree fill the sentence once: "F2=msg:Hi\n\nX=msg:Hi\n\nY=msg:Ho" becomes "Hi\nHo".
void CloudRequests::FillCurrentSentence() {
  std::wstring collected;
  std::vector<std::wstring> taken;
  const std::wstring joined = joinedResult_;
  for (std::size_t mark = joined.find(kMessageMark); mark != npos;
       mark = joined.find(kMessageMark, mark + 1)) {
    const std::size_t start = mark + kMessageMark.size();
    const std::size_t end = std::min(joined.find(L"\n\n", start), joined.size());
    std::wstring text = joined.substr(start, end - start);
    if (std::find(taken.begin(), taken.end(), text) != taken.end()) continue;
    taken.push_back(text);
    collected += L'\n' + text;
  }
  TrimAny(collected, L"\n");
  if (doc_.Links().curSent) doc_.Links().curSent->SetTranslation(collected, editor::kInsertAtCaret);
}

int CloudRequests::TranslateWithEnginePlugin(cloud::CloudRequest& request, std::wstring_view,
                                             std::wstring_view termList) {
  // Passes the road's code on as it is, where 0 means success, the reverse of
  // TranslateWithCloudAccount.
  return roads_.DefaultEngine(request, termList);
}

// Returns 1 with the answer in the request, or 0 with the answer untouched, so callers that read
// it regardless clear it first. Text of only "?" is refused before the account check and so brings
// up no message.
int CloudRequests::TranslateWithCloudAccount(cloud::CloudRequest& request,
                                             std::wstring_view termList) {
  if (OnlyQuestionMarks(request.text) || !CheckCloudAccount(0)) return 0;
  if (request.text2.empty()) request.text2 = request.text;
  const int source = cloud::EngineLanguageNumber(request.source);
  const int target = cloud::EngineLanguageNumber(request.target);
  // The prompts in config point into the strings of slots, so slots must live and stay unchanged
  // until AccountEngines has returned. An unset slot is passed as null.
  const cloud::PromptSlots slots = cloud::BuildPromptSlots(request, termList);
  TranslateConfig config{};
  for (std::size_t i = 0; i < slots.size(); ++i)
    config.prompts[i] = slots[i] ? slots[i]->c_str() : nullptr;
  // The road appends to its result, so it gets an empty text of its own, which is handed over only
  // on success.
  std::wstring answer;
  if (roads_.AccountEngines(request.text, request.text2, answer, source, target, config) != 0)
    return 0;
  request.answer = answer;
  ShowAccountPanes();
  return 1;
}

void CloudRequests::ShowAccountPanes() {
  app::IMainFrame& frame = Client().Frame();
  const std::wstring balance = BalanceText(cloud::Account().balance);
  // The cast drops the decimals, so 1.9 still counts as low and gets the top-up hint, while 2.0
  // does not.
  const bool low = static_cast<long long>(cloud::Account().balance) <= 1;
  frame.SetStatusText(4, L"云翻译余额：" + balance + (low ? L"元（双击充值）" : L"元"));
  const double gift = cloud::ReadGiftTrafficBalance();
  // Gift traffic takes over the same pane, so the account balance written above shows only when
  // the gift is switched off or used up. The amount is shown times 1000: 2.5 reads as 2500.
  if (CloudSwitchesOf().giftTrafficEnabled && gift > 0.01) {
    frame.SetStatusText(4, L"云翻译赠送流量余额：" +
                               std::to_wstring(static_cast<long long>(gift * 1000)) + L"字符");
    frame.SetStatusText(5, L"赠送流量引擎：澄澜");
  }
}

int CloudRequests::CheckCloudAccount(int) {
  if (!common::TheSettings().account.nickname.empty()) return 1;
  // Within a whole-file run the refusal is said once; every command outside one says it.
  const bool inRun = memory::BatchRun() || memory::StatisticsRun();
  if (!inRun || !noUserShown_) platform::ShowMessage(kNoUserMessage);
  // Outside a run this falls back to false, so the next run can show the message again.
  noUserShown_ = inRun;
  return 0;
}

int CloudRequests::HandleCloudTranslationFailure(const std::wstring& errorText, int) {
  // An empty error text is the signal that a run starts, not a failure.
  if (errorText.empty()) {
    // A run starts: its refusals and its prompt are its own.
    noUserShown_ = false;
    failurePrompts_ = 0;
    return 0;
  }
  if (failurePromptOff_ || failurePrompts_ > 0) return 0;
  // Counted before the prompt opens. The prompt is modeless, so further failures can arrive while
  // it is up, and the check above drops them until FailurePromptClosed or the start of another run
  // sets the count back to 0.
  ++failurePrompts_;
  if (openFailurePrompt_) openFailurePrompt_(FailurePromptText(errorText));
  return 0;
}

// ---------------------------------------------------------------- new terms

void CloudRequests::MergeNewTerms(const std::wstring& newTerms, int purpose) {
  // Purposes from 10 on translate backwards or into a reference language, so their pairs do not
  // fit a dictionary from source to target.
  if (purpose >= 10) return;
  const bool explicitCommand = CloudCurrentSentenceFlag();
  std::size_t from = 0;
  while (true) {
    const std::size_t open = newTerms.find(L"{>", from);
    const std::size_t close = newTerms.find(L"<}", from);
    // A missing or misplaced bracket ends the loop; pairs merged before it stay merged.
    if (open == npos || close == npos || open >= close) break;
    const std::wstring_view pair = std::wstring_view(newTerms).substr(open + 2, close - open - 2);
    // Moved on before the pair is judged, so that skipping a bad pair cannot loop on it forever.
    from = close + 2;
    std::wstring source, value;
    if (pair.empty() || !ParseNewTermPair(pair, source, value)) continue;
    // The project terms receive the merged dictionary value, not the engine's bare one, so
    // meanings the dictionary already had go along.
    const std::wstring merged = MergeIntoDictionary(source, value, explicitCommand);
    MergeIntoProjectTerms(source, merged, explicitCommand);
  }
  if (explicitCommand) FinishExplicitMerge();
}

// Returns the value the project terms should take: the merged one, or the engine's own when there
// is no table or no earlier meaning. The user flag becomes "n" for a new word and "m" for a
// changed entry, and modified tells FinishExplicitMerge that there is something to save.
std::wstring CloudRequests::MergeIntoDictionary(const std::wstring& source,
                                                const std::wstring& value, bool explicitCommand) {
  dict::IDict* member =
      doc_.Knowledge().Dictionary ? doc_.Knowledge().Dictionary->member.get() : nullptr;
  if (!member || !member->baseTable) return value;
  auto store = [&](const std::wstring& stored, const wchar_t* flag) {
    member->baseTable->Set(source, stored);
    if (member->userFlagTable) member->userFlagTable->Set(source, flag);
    member->modified = 1;
  };
  const std::wstring* present = member->baseTable->Find(source);
  // A prefix marker is no meaning, so the word counts as new, and its own prefixes are then added
  // as well.
  if (!present || dict::IsPrefixMarker(*present)) {
    store(value, L"n");
    member->AddPhrasePrefixes(source);
    return value;
  }
  // A remembered miss is an entry without a meaning: it is overwritten, not merged.
  if (dict::IsRememberedMiss(*present)) {
    store(value, L"m");
    return value;
  }
  // Copied because the question below can keep the user waiting, and the text must not depend on
  // the table's entry meanwhile.
  const std::wstring existing = *present;
  if (existing == value) return value;
  const auto firstField = [](const std::wstring& text) { return text.substr(0, text.find(L'^')); };
  bool newFirst = false;
  // Each yes adds 1 and each no takes 1 away. From 0, four yes answers reach 4 and new meanings go
  // first unasked; four no answers reach -4 and the existing ones stay first unasked. In between,
  // an explicit command asks, and only if the first meanings, the text before "^", differ.
  if (meaningPreference >= 4) {
    newFirst = true;
  } else if (meaningPreference < -3 || !explicitCommand) {
    // A run without the translator keeps the meanings already there in front.
    newFirst = false;
  } else if (firstField(existing) != firstField(value)) {
    const std::wstring question = L"当前要修改的术语：\n原文=" + source + L";\n" + L"已有释义=" +
                                  firstField(existing) + L";\n" + L"新增释义=" + firstField(value) +
                                  L";\n" + L"将新增释义作为优先放在最前面吗？\n" +
                                  L"（否则将放在最后面。）";
    newFirst = platform::ShowMessage(question, L"VELUMIR", platform::Buttons::YesNo,
                                     platform::Icon::Question) == platform::Answer::Yes;
    meaningPreference += newFirst ? 1 : -1;
  }
  const std::wstring merged =
      newFirst ? member->MergeValues(value, existing) : member->MergeValues(existing, value);
  // A merge that adds nothing leaves the entry, its flag and modified alone.
  if (merged != existing) store(merged, L"m");
  return merged;
}

void CloudRequests::MergeIntoProjectTerms(const std::wstring& source, const std::wstring& value,
                                          bool explicitCommand) {
  terms::ITerms* list = doc_.ProjectTerms();
  dict::IDict* member =
      doc_.Knowledge().Dictionary ? doc_.Knowledge().Dictionary->member.get() : nullptr;
  if (!list || !member || !member->projectTermTable) return;
  const std::wstring* present = member->projectTermTable->Find(source);
  bool added = true;
  if (present && dict::IsRememberedMiss(*present)) {
    list->AddTerm(source + L'^' + value, terms::kReplaceTerm, false, true);
  } else if (present && *present != value) {
    // No question is asked here, and a balance of 1 is enough. The answer just given in
    // MergeIntoDictionary is already counted, so a first yes, 0 to 1, puts the new meaning in
    // front here too.
    const std::wstring merged = meaningPreference >= 1 ? member->MergeValues(value, *present)
                                                       : member->MergeValues(*present, value);
    if (merged != *present) {
      list->AddTerm(source + L'^' + merged, terms::kMergeExistingFirst, false, true);
    } else {
      added = false;
    }
  } else if (!present) {
    list->AddTerm(source + L'^' + value, terms::kMergeExistingFirst, false, true);
  } else {
    added = false;
  }
  // A background merge must not switch the user's tab, nor should a command that changed nothing.
  if (added && explicitCommand && doc_.Links().termTables)
    doc_.Links().termTables->PostShowTab(terms::kProjectTermsTab);
}

// Saves once after the whole list instead of after each pair. Each changed mark is cleared after
// its save, so an unchanged store is not written again.
void CloudRequests::FinishExplicitMerge() {
  if (terms::ITerms* list = doc_.ProjectTerms(); list && list->IsChanged()) {
    list->SaveTermFile();
    list->SetChanged(false);
  }
  dict::IDict* member =
      doc_.Knowledge().Dictionary ? doc_.Knowledge().Dictionary->member.get() : nullptr;
  if (member && member->modified) {
    member->SaveUserFile();
    member->modified = 0;
  }
  // Comes last so that the sentence is processed with the new terms already in place. A masked
  // source is used only while it really holds placeholders.
  const bool masked = rt::HasPlaceholders(doc_.Sentence().curSourceMasked);
  doc_.NormalizePhrase(masked ? doc_.Sentence().curSourceMasked : doc_.Sentence().curWorkSource, 1,
                       1);
}

// ---------------------------------------------------------------- words and phrases

void CloudRequests::FillPhraseRequest(cloud::CloudRequest& request, const std::wstring& text) {
  SetRequestLanguages(request, 1, common::TheDirection());
  request.text = text;
  request.text2 = text;
  request.answer.clear();
  // Phrases are sent without marked terms; markers left in the reused request would not belong to
  // this text.
  request.termMarkers.clear();
  request.purpose = 1;
  request.value = -1;
}

void CloudRequests::CloudTranslatePhrase(std::wstring& phrase, std::wstring& result, int show) {
  // This trims the caller's own string, so the phrase comes back without its outer "?" even when
  // nothing is translated.
  TrimAny(phrase, L"?");
  if (phrase.empty() || !CheckCloudAccount(0)) return;
  cloud::CloudRequest& request = phraseRequest_;
  FillPhraseRequest(request, phrase);
  OfferEngineChoice(phrasePrompts);
  std::wstring work;
  if (CloudSwitchesOf().f2Enabled) {
    roads_.WordLibrary(request);
    work = request.answer;
    TrimRoadText(work);
    // Stands only if the account engines are off; otherwise the joined text of both roads replaces
    // it below.
    result = work;
  }
  if (CloudSwitchesOf().giftTrafficEnabled || CloudSwitchesOf().cloudApiEnabled) {
    request.answer.clear();
    TranslateWithCloudAccount(request, {});
    work += kSeparator;
    work += request.answer;
    TrimRoadText(work);
    result = common::StripEngineMessagePrefix(work);
  }
  if (show != 1 || Client().Frame().LayoutText().empty() || work.empty()) return;
  common::ReplaceAllWide(work, kSeparator, L"\n\n");
  // Replaces the pane's text, where ShowResult adds to it.
  paneText_ = work;
  common::ReplaceAllWide(paneText_, L"=msg", L"");
  if (doc_.Links().targets) doc_.Links().targets->ShowCloudResult(paneText_);
}

// Sends all words as one text, a line per word, and matches the answer back by line position.
// Returns how many roads delivered, the account engines together counting as one, or 0 on failure,
// which CloudWordListHost turns into false.
int CloudRequests::CloudTranslateWordList(const std::vector<std::wstring>& words,
                                          std::vector<std::wstring>& results) {
  if (words.empty() || !CheckCloudAccount(0)) return 0;
  const bool korean = common::TheDirection().Source() == common::Lang::Korean;
  std::wstring joined;
  // For Korean, whatever follows the endings marker stays out of the request: "X|Endings|Y" sends
  // "X".
  for (const std::wstring& word : words)
    joined += L'\n' + (korean ? word.substr(0, word.find(L"|Endings|")) : word);
  common::TrimLeftChar(joined, L'\n');
  // Each road puts its line in front, so with a library line "a" and then an account line "b" the
  // entry grows from "|" to "a||" to "b|a||".
  results.assign(words.size(), L"|");
  cloud::CloudRequest& request = wordListRequest_;
  FillPhraseRequest(request, joined);
  OfferEngineChoice(phrasePrompts);

  int roads = 0;
  std::wstring work;
  // A library failure is not final: roads stays 0 and the account engines can still fill the
  // results.
  if (CloudSwitchesOf().f2Enabled && roads_.WordLibrary(request) == 0) {
    work = request.answer;
    TrimRoadText(work);
    // The lines are taken out of work as they are handed out, so they are not handed out again
    // with the account answer below.
    if (!DistributeLines(work, results)) return 0;
    ++roads;
  }
  if (!CloudSwitchesOf().giftTrafficEnabled && !CloudSwitchesOf().cloudApiEnabled) return roads;
  request.answer.clear();
  // A failed account road makes the whole call report 0, even if the library's lines are already
  // in the results.
  if (TranslateWithCloudAccount(request, {}) != 1) return 0;
  work += kSeparator;
  work += request.answer;
  TrimRoadText(work);
  work = common::StripEngineMessagePrefix(work);
  while (!work.empty()) {
    const std::size_t separator = work.find(kSeparator, 1);
    if (separator == npos) {
      // The last engine's part: every word takes its next line as it stands.
      for (std::wstring& result : results) {
        // When the lines run out, work is empty and the remaining words get an empty field,
        // whereas the earlier parts end the call at an empty line.
        const std::size_t end = work.find(L'\n');
        result = work.substr(0, end) + L'|' + result;
        work.erase(0, end == npos ? work.size() : end + 1);
      }
      break;
    }
    std::wstring part = work.substr(0, separator);
    work.erase(0, separator + kSeparator.size());
    if (!DistributeLines(part, results)) return 0;
  }
  return roads + 1;
}

// ---------------------------------------------------------------- the memory's host

void CloudWordListHost::ShowMatchRate(std::wstring_view rate) {
  Client().Frame().SetFormatBoxText(cmd::ID_COMBO_MATCHFACTOR, rate);
}

void CloudWordListHost::RefreshInteractiveArea(bool reset) {
  // The document is optional in the constructor, so a host without one simply refreshes nothing.
  if (!document_ || common::TableMode()) return;
  if (aids::IInterPart* area = document_->Links().interPart) area->RefreshAfterAnalysis(reset);
}

}  // namespace doc
