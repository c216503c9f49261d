// The per-sentence steps of the whole-file runs, the statistics and review: find the sentence,
// analyse it, take a single word's dictionary translation or a memory hit and, when nothing
// local was found, ask the F2 engine and the account engines; and the new-term mining at the end
// of a run.
#include <optional>
#include <utility>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "document/DocGlobals.h"
#include "document/PreTranslate.h"
#include "document/VelumirDoc.h"
#include "memory/TransLocal.h"
#include "richtext/Placeholders.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/ICloudServices.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"
#include "services/terms/INewTermMining.h"
#include "services/terms/ISentenceTerms.h"

namespace doc {
namespace {

constexpr std::size_t kStepsNpos = std::wstring::npos;

const app::CloudSwitches& StepsSwitches() { return Client().App().cloudSwitches; }
bool StepsAccountEnginesOn() { return StepsSwitches().cloudApiEnabled || StepsSwitches().giftTrafficEnabled; }

// Each step keeps its own request for the life of the process.
cloud::CloudRequest& SentenceRequest() {
  static cloud::CloudRequest request;
  return request;
}
cloud::CloudRequest& RowRequest() {
  static cloud::CloudRequest request;
  return request;
}
cloud::CloudRequest& BatchRequest() {
  static cloud::CloudRequest request;
  return request;
}

void TrimLineEnds(std::wstring& text) {
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
}

// An engine's answer as the steps take it: the engines' empty leading fields dropped, the
// account engines' "name=msg:" prefixes removed and the line ends at its end trimmed on request.
std::wstring AnswerText(std::wstring_view prefix, const std::wstring& answer, bool account) {
  std::wstring a = L"|||" + std::wstring(prefix) + answer;
  if (account) a = common::StripEngineMessagePrefix(a);
  common::TrimLeftChar(a, L'|');
  if (account) TrimLineEnds(a);
  return a;
}

// An engine appends its list of new terms from the first "{>" after the text's start.
void TakeNewTerms(std::wstring& a, cloud::ICloudServices& cloud, int purpose) {
  const std::size_t at = a.find(L"{>");
  if (at == kStepsNpos || at == 0) return;
  cloud.MergeNewTerms(a.substr(at), purpose);
  a.resize(at);
  while (!a.empty() && a.back() == L'\n') a.pop_back();
}

// The row step keeps the first line and what follows the first "=msg:" after its start.
void CleanRowTarget(std::wstring& target) {
  target = common::FirstToken(target, L'\n');
  TrimLineEnds(target);
  const std::size_t at = target.find(L"=msg:");
  if (at != kStepsNpos && at > 0) target = target.substr(at + 5);
  TrimLineEnds(target);
}

// The request of one sentence; marks gets the term markers of the marked source.
void FillRequest(CVelumirDoc& doc, cloud::CloudRequest& request, std::wstring& marks) {
  // The request numbers a language by its code character's distance from English's.
  const common::Direction direction = common::TheDirection();
  const auto number = [](common::Lang language) {
    return language == common::Lang::None ? 0 : common::CodeChar(language) - L'1';
  };
  request.source = number(direction.Source());
  request.target = number(direction.Target());
  request.purpose = 1;
  request.value = -1;
  request.text = doc.Sentence().curSource;
  request.answer.clear();
  request.text2 = doc.Sentence().curSource;
  marks.clear();
  if (terms::ISentenceTerms* terms = doc.Links().sentenceTerms)
    request.text2 = terms->MarkTermsInSource(doc.Sentence().curSource, marks);
  request.termMarkers = marks;
  request.instructionZh.clear();
  request.instructionEn.clear();
}

std::wstring EngineTermList(CVelumirDoc& doc) {
  terms::ISentenceTerms* terms = doc.Links().sentenceTerms;
  if (!doc.Switches().termToGen || !terms) return {};
  std::wstring list;
  terms->GetSentenceTermList(list);
  return list.empty() ? list : L"参照下列术语：" + list;
}

std::wstring Restored(CVelumirDoc& doc, const std::wstring& a, const std::wstring& marks) {
  terms::ISentenceTerms* terms = doc.Links().sentenceTerms;
  return marks.empty() || !terms ? a : terms->RestoreMarkedTerms(a, marks);
}

// Removes "?" from both ends of the source; false when nothing remains.
bool TrimQuestionMarks(std::wstring& source) {
  common::TrimLeftChar(source, L'?');
  common::TrimRightChar(source, L'?');
  return !source.empty();
}

// The gate before the engines: a result code when the step ends here, else -100.
constexpr int kAskEngines = -100;
int EngineGate(CVelumirDoc& doc, bool useF2, bool useCloud) {
  if ((!useF2 && !useCloud) || doc.Sentence().hasResult) return kStepNoResult;
  if (!TrimQuestionMarks(doc.Sentence().curSource)) return kStepNoSentence;
  return doc.Links().cloud ? kAskEngines : kStepNoResult;
}

}  // namespace

// ---------------------------------------------------------------- sentence step

int CVelumirDoc::PreTranslateNextSentence(bool localFirst, bool useF2, bool useCloud) {
  ResetCurrentSentence();
  if (!GetASentOrPair(false, false)) {
    SetCaretOnPairCopy(sentence_.caretOnPair);
    return kStepNoSentence;
  }
  // The writers of the run tell a pair from a plain sentence by this copy.
  SetCaretOnPairCopy(sentence_.caretOnPair);
  if (sentence_.curSource.empty()) return kStepNoSentence;
  if (!sentence_.curWorkPair.empty()) {
    std::wstring target = GetPairField(sentence_.curWorkPair, 3);
    if (!common::TrimWhiteSpaceLeft(target).empty()) return kStepTranslated;
  }
  translation_.AnalyseBatchSentence();
  if (translation_.TakeDirectWord()) return kStepLocal;
  if (localFirst && translation_.TakeMemoryHit()) return kStepLocal;
  if (const int gate = EngineGate(*this, useF2, useCloud); gate != kAskEngines) return gate;
  cloud::ICloudServices* cloud = links_.cloud;

  cloud::CloudRequest& request = SentenceRequest();
  std::wstring marks;
  FillRequest(*this, request, marks);
  request.instructionZh = L"严格按照专利翻译要求（真实于原文、准确表达、不少译多译、术语前后一致），";
  request.instructionEn =
      L"Strictly follow the patent translation requirements (faithful to the source text, "
      L"accurate expression, no omittin or adding any information, and ensuring consistent "
      L"terminology throughout), ";
  const std::wstring termList = EngineTermList(*this);
  sentence_.matchField = sentence_.batchMatchField = L"AT";
  int result = kStepEngineFailed;
  if (StepsSwitches().f2Enabled) {
    sentence_.matchField = sentence_.batchMatchField = L"VL";
    const int code = cloud->TranslateWithEnginePlugin(request, L"SentP", termList);
    std::wstring a = AnswerText(L"", request.answer, false);
    if (code == 0) {
      TakeNewTerms(a, *cloud, request.purpose);
      sentence_.batchTarget += Restored(*this, a, marks);
      result = kStepEngine;
    } else if (!StepsAccountEnginesOn()) {
      cloud->HandleCloudTranslationFailure(a, code);
    }
  }
  if (StepsAccountEnginesOn()) {
    sentence_.matchField = sentence_.batchMatchField = L"VL";
    request.answer.clear();
    const int code = cloud->TranslateWithCloudAccount(request);
    std::wstring a = AnswerText(L"", request.answer, true);
    if (code == 1) {
      // A success is no failure: the prompt is not shown.
      TakeNewTerms(a, *cloud, request.purpose);
      sentence_.batchTarget += Restored(*this, a, marks);
      result = kStepEngine;
    } else {
      cloud->HandleCloudTranslationFailure(a, code);
      // An empty answer means an exhausted balance, unless the F2 engine has answered.
      if (a.empty() && result != kStepEngine) result = kStepNoBalance;
    }
  }
  return result;
}

// ---------------------------------------------------------------- row step

int CVelumirDoc::PreTranslateTableRow(int row, bool localFirst, bool useF2, bool useCloud) {
  table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
  if (!grid || row >= grid->RowCount()) return kStepNoSentence;
  ResetCurrentSentence();
  grid->SetCurrentRow(row);
  if (std::optional<table::SegmentTexts> texts = grid->GetCurrentSegment())
    sentence_.SetRowTexts(std::move(texts->source), std::move(texts->matchField),
                          std::move(texts->target));
  sentence_.curWorkSource = sentence_.curSource;
  sentence_.curPair = L"{0>" + sentence_.curSource + L"<}" + sentence_.matchField + L"{>" +
                      sentence_.curTarget + L"<0}";
  if (sentence_.curSource.empty()) return kStepNoSentence;
  if (!common::TrimmedWhiteSpace(sentence_.curTarget).empty()) return kStepTranslated;
  translation_.AnalyseBatchSentence();
  sentence_.curWorkPair = L"{0>" + sentence_.curWorkSource + L"<}" + sentence_.matchField + L"{>" +
                          sentence_.curTarget + L"<0}";
  const auto writeRow = [&] {
    // The row's placeholders go back to their objects as the row is written: one the target
    // lacks is kept at its end, so that no object of the source is lost.
    sentence_.batchTarget = rt::WithMissingPlaceholders(sentence_.curSource, sentence_.batchTarget);
    grid->SetItemText(row, 2, sentence_.batchMatchField);
    grid->SetItemText(row, 3, sentence_.batchTarget);
    links_.gridView->UpdateSegment(sentence_.curSource, sentence_.batchMatchField,
                                   sentence_.batchTarget, row, L"23");
  };
  if (localFirst && translation_.TakeMemoryHit()) {
    writeRow();
    return kStepLocal;
  }
  if (const int gate = EngineGate(*this, useF2, useCloud); gate != kAskEngines) return gate;
  cloud::ICloudServices* cloud = links_.cloud;

  cloud::CloudRequest& request = RowRequest();
  std::wstring marks;
  FillRequest(*this, request, marks);
  const std::wstring termList = EngineTermList(*this);
  sentence_.matchField = sentence_.batchMatchField = L"VL";
  if (StepsSwitches().f2Enabled) {
    request.answer.clear();
    const int code = cloud->TranslateWithEnginePlugin(request, L"SentR", termList);
    const std::wstring a = AnswerText(L"F2=msg:", request.answer, false);
    if (code == 0) {
      sentence_.batchTarget += Restored(*this, a, marks);
      CleanRowTarget(sentence_.batchTarget);
      writeRow();
      return kStepEngine;
    }
    if (!StepsAccountEnginesOn()) {
      cloud->HandleCloudTranslationFailure(a, code);
      return kStepEngineFailed;
    }
  }
  if (StepsAccountEnginesOn()) {
    request.answer.clear();
    const int code = cloud->TranslateWithCloudAccount(request);
    std::wstring a = AnswerText(L"", request.answer, false);
    TrimLineEnds(a);
    if (code == 1) {
      sentence_.batchTarget += Restored(*this, a, marks);
      CleanRowTarget(sentence_.batchTarget);
      writeRow();
      return kStepEngine;
    }
    if (StepsSwitches().f2Enabled) return kStepNoResult;
    cloud->HandleCloudTranslationFailure(a, code);
    return kStepEngineFailed;
  }
  return kStepNoResult;
}

// ---------------------------------------------------------------- statistics step

int CVelumirDoc::TranslateSentenceForBatch(bool useLocal, bool useF2, bool useCloud) {
  ResetCurrentSentence();
  if (!GetASentOrPair(false, false)) {
    SetCaretOnPairCopy(sentence_.caretOnPair);
    return kStepNoSentence;
  }
  if (sentence_.curSource.empty()) return kStepNoSentence;
  translation_.AnalyseBatchSentence();
  if (useLocal && (translation_.TakeDirectWord() || translation_.TakeMemoryHit())) return kStepLocal;
  // An existing pair keeps its target, so an engine's answer would have nowhere to go.
  if (sentence_.caretOnPair && !sentence_.curPair.empty()) return kStepNoResult;
  if (const int gate = EngineGate(*this, useF2, useCloud); gate != kAskEngines) return gate;
  cloud::ICloudServices* cloud = links_.cloud;

  cloud::CloudRequest& request = BatchRequest();
  std::wstring marks;
  FillRequest(*this, request, marks);
  sentence_.matchField = sentence_.batchMatchField = L"AT";
  if (StepsSwitches().f2Enabled) {
    sentence_.matchField = sentence_.batchMatchField = L"VL";
    request.answer.clear();
    const int code = cloud->TranslateWithEnginePlugin(request, L"Stas", L"");
    const std::wstring a = AnswerText(L"", request.answer, false);
    if (code == 0) {
      sentence_.batchTarget += Restored(*this, a, marks);
      return kStepEngine;
    }
    if (!StepsSwitches().giftTrafficEnabled) cloud->HandleCloudTranslationFailure(a, code);
  }
  if (!StepsAccountEnginesOn()) return kStepNoResult;
  sentence_.matchField = sentence_.batchMatchField =
      StepsSwitches().giftTrafficEnabled ? L"VL" : L"AT";
  request.answer.clear();
  const int code = cloud->TranslateWithCloudAccount(request);
  const std::wstring a = AnswerText(L"", request.answer, true);
  if (code == 1) {
    // A success is no failure: the prompt is not shown.
    sentence_.batchTarget += Restored(*this, a, marks);
    return kStepEngine;
  }
  cloud->HandleCloudTranslationFailure(a, code);
  return kStepNoResult;
}

// The new-term mining at the end of a run, in the source language's own way.
void CVelumirDoc::MineNewTerms() {
  if (!switches_.termNew || !links_.termMining || common::TheDirection().Empty()) return;
  if (common::TheDirection().Source() == common::Lang::English) links_.termMining->MineNewTermsEnglish();
  if (common::TheDirection().Source() == common::Lang::Chinese) links_.termMining->MineNewTermsChinese();
}

}  // namespace doc
