// The translate half of the sentence cycle and the steps the whole-file runs and review share
// with it.
#include "document/SentenceTranslation.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "document/CurrentSentence.h"
#include "document/DocGlobals.h"
#include "document/DocSwitches.h"
#include "document/ISentenceDocument.h"
#include "memory/MatchPopup.h"
#include "memory/MemoryState.h"
#include "memory/TransLocal.h"
#include "platform/ui.h"
#include "richtext/Placeholders.h"
#include "services/AppCore.h"
#include "services/ICloudServices.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/document/MatchFieldCode.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/ITargets.h"
#include "services/editor/IVelumirView.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"
#include "services/terms/IQualityControl.h"
#include "services/terms/ISentenceTerms.h"
#include "services/word/IWordFormView.h"

namespace cmd = common::cmd;

namespace doc {
namespace {

// Joins the words of one analysis unit in the memory's records and the unit lists.
constexpr wchar_t kUnitJoin = L'\x07';
// The longest sentence and paragraph the translate takes.
constexpr std::size_t kSentenceLimit = 2001;
constexpr std::size_t kParagraphLimit = 4801;

void ShowTranslateStatus(std::wstring_view text) { Client().Frame().SetStatusText(0, text); }

bool IsAsciiWordChar(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// A stored source of a language written without blanks as the translator wrote it: the blanks
// between its analysis units go, except between two Latin words or numbers ("0.5 mm"), and a
// unit's own blanks come back.
std::wstring UnspacedSource(std::wstring_view stored) {
  std::wstring out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const wchar_t c = stored[i];
    if (c == kUnitJoin) {
      out += L' ';
    } else if (c != L' ') {
      out += c;
    } else if (!out.empty() && i + 1 < stored.size() && IsAsciiWordChar(out.back()) &&
               IsAsciiWordChar(stored[i + 1])) {
      out += L' ';
    }
  }
  return out;
}

// A stored source of a spaced language as written: a unit's joined words with their blank,
// and the punctuation the analysis stands apart back against its words ("pack ." -> "pack.",
// "( 10 )" -> "(10)").
std::wstring SpacedSource(std::wstring_view stored) {
  static constexpr std::wstring_view kClosing = L".,;:!?)]}%";
  static constexpr std::wstring_view kOpening = L"([{";
  std::wstring out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const wchar_t c = stored[i];
    if (c == L' ') {
      const bool beforeClosing =
          i + 1 < stored.size() && kClosing.find(stored[i + 1]) != std::wstring_view::npos;
      const bool afterOpening = !out.empty() && kOpening.find(out.back()) != std::wstring_view::npos;
      if (beforeClosing || afterOpening) continue;
    }
    out += c == kUnitJoin ? L' ' : c;
  }
  return out;
}

std::wstring RateOf(float score) {
  std::wstring rate = std::to_wstring(static_cast<int>(score * 100.0f + 1e-4f));
  if (rate.size() > 3) rate.resize(3);
  return rate;
}

bool IsDigits(std::wstring_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The value a hit is offered with: its score, or for a project pair nobody confirmed what it
// was stored as (its engine code, or its match value where that is below its score).
std::wstring OfferedRate(std::wstring_view record, float score) {
  const std::wstring rate = RateOf(score);
  const std::wstring stored = memory::SentLib::UnconfirmedRate(record);
  if (stored.empty()) return rate;
  if (!IsDigits(stored)) return stored;
  return common::StringToInt(stored) < common::StringToInt(rate) ? stored : rate;
}

// "[85%] source\ntarget" per hit, the pair as the translator wrote it: no analysis blanks or
// joins in the source, the target's units as their targets.
std::wstring HitBlock(const memory::MatchHit& hit) {
  const std::wstring rate = OfferedRate(hit.record, hit.score);
  const std::wstring stored = memory::SentLib::GetRecordPart(hit.record, 1);
  const std::wstring source = common::TheDirection().SourceSpaced()
                                  ? SpacedSource(stored)
                                  : UnspacedSource(stored);
  std::wstring target = common::StripUnitHeads(memory::SentLib::GetRecordPart(hit.record, 3));
  std::erase(target, kUnitJoin);
  return L"[" + rate + (IsDigits(rate) ? L"%] " : L"] ") + source + L"\n" + target;
}

}  // namespace

// ---------------------------------------------------------------- the command

void SentenceTranslation::TranslateCurrentSentence() {
  rt::Pos start = 0, end = 0;
  doc_.GetSelectionAndText(start, end);
  if (!doc_.CheckTranslatableDocument()) return;
  doc_.RestoreSelection(start, end);
  doc_.ClearResultPanes();
  doc_.ResetCurrentSentence();
  memory::LastRepairState().Clear();

  if (common::TableMode()) {
    if (!TakeTableRow()) return;
  } else if (!TakeSentenceAtCaret()) {
    return;
  }
  if (sentence_.curSource.empty()) return;
  sentence_.curWorkSource = sentence_.curSource;
  ShowTranslateStatus(L"ParseCurSent...");
  AnalyseCurrentSentence();

  if (sentence_.caretOnPair) {
    ShowExistingTarget();
    QcExistingPair();
    if (ExistingPairIsTranslated()) return FinishTranslate();
  }
  TranslateWithoutPair(true);
}

void SentenceTranslation::TranslateWithoutPair(bool askCloud) {
  if (!TranslateSingleWord()) {
    if (common::TheSettings().localTmFirst.On()) {
      ShowTranslateStatus(L"TMTransCurSent");
      TranslateFromMemory(!memory::BatchRun());
    } else {
      sentence_.hasResult = false;
    }
    if (askCloud) TranslateInCloud();
  }
  FinishTranslate();
}

// ---------------------------------------------------------------- taking the sentence

// The grid's current row as the current sentence; false when the command ends with it.
bool SentenceTranslation::TakeTableRow() {
  table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
  if (!grid) return false;
  if (std::optional<table::SegmentTexts> texts = grid->GetCurrentSegment())
    sentence_.SetRowTexts(std::move(texts->source), std::move(texts->matchField),
                          std::move(texts->target));
  if (grid->CurrentRow() != sentence_.takenRow || sentence_.curSource != sentence_.takenRowSource) {
    sentence_.takenRow = grid->CurrentRow();
    sentence_.takenRowSource = sentence_.curSource;
    sentence_.takenRowTarget = sentence_.curTarget;
  }
  sentence_.curWorkSource = sentence_.curSource;
  sentence_.curPair = sentence_.curWorkPair = L"{0>" + sentence_.curSource + L"<}" +
                                              sentence_.matchField + L"{>" + sentence_.curTarget +
                                              L"<0}";
  memory::SetStatisticsSentenceNumber(grid->CurrentRow() - 1);
  std::wstring trimmed = sentence_.curTarget;
  common::TrimWhiteSpace(trimmed);
  if (trimmed.empty()) {
    if (links_.curSent) links_.curSent->LoadTranslationRtf(L"");
    return true;
  }
  if (links_.curSent) {
    // The row's own target cell, with its formatting, as the sentence editor's text.
    std::wstring cell;
    grid->GetCurrentRowText(cell, 3);
    links_.curSent->LoadTranslationRtf(cell);
  }
  if (GridCommandRunning()) return true;
  sentence_.curWorkSource = sentence_.curSource;
  AnalyseCurrentSentence();
  if (links_.sentenceTerms) links_.sentenceTerms->FillSentenceTerms();
  if (common::TheSettings().qcOnConfirm.On()) QcExistingPair();
  return false;
}

bool SentenceTranslation::TakeSentenceAtCaret() {
  doc_.LeaveSegmentMarks();
  ShowTranslateStatus(L"GetASentOrPair");
  if (!doc_.GetASentOrPair(sentence_.caretOnPair, true)) return false;
  SetCaretOnPairCopy(sentence_.caretOnPair);
  const std::size_t limit = switches_.paragraphMode ? kParagraphLimit : kSentenceLimit;
  if (sentence_.curSource.size() > limit) {
    platform::ShowMessage(L"句子不能超过2001字符！ / 段落不能超过4801字符！");
    return false;
  }
  if (doc_.InDocMode() && !sentence_.caretOnPair && !sentence_.curSource.empty())
    WrapSentenceInWorkMarks();
  return true;
}

// In Word the sentence under work stands between "{*]" and "[*}", shaded: the confirm turns the
// marks into the segment's, leaving the sentence takes them away. The recorded range and the
// source are the text between them.
void SentenceTranslation::WrapSentenceInWorkMarks() {
  word::IWordFormView* word = doc_.WordView();
  if (!word) return;
  const rt::Pos s = rt::seg::LastSelStart(), e = rt::seg::LastSelEnd();
  word->SetSelectionRange(e, e);
  if (!word->ReplaceSelection(L"[*}")) return;
  word->SetSelectionRange(s, s);
  if (!word->ReplaceSelection(L"{*]")) return;
  rt::seg::SetLastSelStart(s + 3);
  rt::seg::SetLastSelEnd(e + 3);
  word->SetSelectionRange(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  word->RunWordMacro(L"DefaultCharShading");
  sentence_.curSource = word->GetSelectedText();
  sentence_.curWorkSource = sentence_.curSource;
}

void SentenceTranslation::AnalyseCurrentSentence() {
  const bool masked = rt::HasPlaceholders(sentence_.curAnalysisSource);
  const std::wstring& text = masked ? sentence_.curAnalysisSource : sentence_.curWorkSource;
  const bool previous = memory::CloudAnalysis();
  if (masked) memory::SetCloudAnalysis(true);
  doc_.NormalizePhrase(text, 0, 1);
  memory::SetCloudAnalysis(previous);
  sentence_.SetAnalysed(true);
}

void SentenceTranslation::ShowExistingTarget() {
  const std::wstring target = doc_.PairField(sentence_.curPair, 3);
  if (target.empty() || target == L" ") return;
  if (!sentence_.curTargetRtf.empty()) {
    sentence_.curTargetMasked = rt::MaskRtfObjects(
        sentence_.curTargetRtf, sentence_.curTargetRtfMasked, sentence_.curSourceRtf);
  }
  if (!links_.curSent) return;
  if (doc_.InDocMode() && sentence_.curTargetRtfMasked.empty()) {
    // Word's pair has no RTF: its target goes into the editor as it reads.
    links_.curSent->SetTranslation(target, editor::kInsertAtCaret);
    return;
  }
  links_.curSent->SetTranslation(sentence_.curTargetRtfMasked, editor::kRtfContent);
}

void SentenceTranslation::QcExistingPair() {
  if (!common::TheSettings().qcOnConfirm.On() || !links_.qc) return;
  std::wstring& kept = doc_.SentenceQaText();
  kept.clear();
  std::wstring qaText;
  if (links_.qc->QcCurrentSentence(doc_.Knowledge().Entries, sentence_.curTargetMasked, qaText)) {
    if (links_.targets) links_.targets->ShowQaError(qaText);
    kept = qaText;
    common::ReplaceAllWide(kept, L"\n\n", L"\n");
  } else if (links_.targets) {
    links_.targets->ShowQaInfo(qaText);
  }
}

// A pair already translated keeps its target: "100", a confirmed field ("…K"), a rate from 60
// to 99, an engine code, or an empty field.
bool SentenceTranslation::ExistingPairIsTranslated() const {
  const std::wstring m = doc_.PairField(sentence_.curPair, 2);
  if (m.size() > 2) {
    if (m == L"100" || m.back() == L'K') return true;
  } else {
    const int rate = common::StringToInt(m);
    if (rate >= 60 && rate <= 99) return true;
  }
  return engineCodes.find(L"|" + m + L"|") != std::wstring_view::npos;
}

// A one-unit sentence takes its dictionary translation when word direct is on.
bool SentenceTranslation::TranslateSingleWord() {
  const memory::TransLocal& knowledge = doc_.Knowledge();
  if (!switches_.wordDirect || knowledge.Entries.size() != 1 || memory::SentenceUnitList().empty()) {
    return false;
  }
  const std::wstring unit = memory::SentenceUnitList().front();
  std::wstring translation = knowledge.Entries.front().translations;
  if (translation.empty()) {
    dict::IDict* member = knowledge.Dictionary ? knowledge.Dictionary->member.get() : nullptr;
    dict::WordLookup answer = member ? member->LookupWord(unit) : dict::WordLookup{};
    if (answer.matched && answer.known) {
      translation = common::FirstToken(common::GetCaretField2(answer.result), L'|');
    }
  }
  if (translation.empty()) {
    sentence_.matchField = L"00";
    sentence_.hasResult = false;
    return false;
  }
  translation = common::PopToken(translation, L'|');
  memory::LastMatchResult().hits[0] = {unit + L"|^|" + translation, 1.0f, L""};
  if (links_.curSent && links_.curSent->IsEditorEmpty()) {
    links_.curSent->SetTranslation(translation, editor::kInsertAtCaret);
  }
  sentence_.tmTarget = translation;
  sentence_.matchField = L"100";
  sentence_.hasResult = true;
  return true;
}

void SentenceTranslation::TranslateInCloud() {
  const app::CloudSwitches& switches = Client().App().cloudSwitches;
  if (!switches.cloudApiEnabled && !switches.giftTrafficEnabled && !switches.f2Enabled) {
    ShowTranslateStatus(L"云翻译自动开关已关闭！");
    return;
  }
  if (sentence_.hasResult) return;
  ShowTranslateStatus(L"CloudTrans...");
  const std::wstring field = doc_.PairField(sentence_.curPair, 2);
  if (field != L"00" && !field.empty()) return;
  if (!links_.cloud) return;
  const std::wstring& text = rt::HasPlaceholders(sentence_.curSourceMasked)
                                 ? sentence_.curSourceMasked
                                 : sentence_.curSource;
  const bool empty = !links_.curSent || links_.curSent->IsEditorEmpty();
  SetCloudCurrentSentenceFlag(true);
  links_.cloud->CloudTranslate(text, -1, empty ? cloud::kFillCurrentSentence
                                               : cloud::kCloudPaneOnly);
  SetCloudCurrentSentenceFlag(false);
}

void SentenceTranslation::FinishTranslate() {
  Client().Frame().ShowBottomPanes();
  Client().Frame().ShowRightPane();
  if (links_.view) links_.view->ShowCurrentSentence();
  if (links_.sentenceTerms) links_.sentenceTerms->FillSentenceTerms();
  // The translator goes on in the current sentence's editor; without one, in the work view.
  editor::IInPlaceRichEdit* target = links_.curSent ? links_.curSent->TargetEditor() : nullptr;
  if (target) {
    target->Focus();
  } else {
    doc_.FocusWorkView();
  }
  if (links_.curSent) links_.curSent->SetFontSize(links_.curSent->FontSize());
  ShowTranslateStatus(L"ASentTranslated");
}

void SentenceTranslation::ShowExampleMatch() {
  if (!links_.matchPopup) return;
  links_.matchPopup->ShowBestMatch();
  links_.matchPopup->Show();
}

void SentenceTranslation::TranslateFromMemoryAgain() {
  if (!doc_.CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
    std::wstring source;
    if (grid) source = grid->GetCurrentSegment().value_or(table::SegmentTexts{}).source;
    if (!source.empty()) {
      doc_.NormalizePhrase(source, 0, 0);
      sentence_.curWorkSource = source;
    }
  }
  if (sentence_.curWorkSource.empty()) {
    if (!doc_.GetASentOrPair(sentence_.caretOnPair, false)) return;
    doc_.NormalizePhrase(sentence_.curWorkSource, 0, 0);
  }
  if (links_.curSent) links_.curSent->LoadTranslationRtf(L"");
  TranslateFromMemory(true);
  if (!sentence_.hasResult && links_.targets) {
    links_.targets->SetMemoryText(L"");
    links_.targets->ShowTmMatch(L"");
  }
}

// ---------------------------------------------------------------- results

std::wstring SentenceTranslation::GetRateCode(const std::wstring& text, int index) {
  return MatchFieldCode(text, index);
}

std::optional<StoredMatch> SentenceTranslation::StoredResult() const {
  if (!sentence_.hasResult || sentence_.tmTarget.empty()) return std::nullopt;
  return StoredMatch{sentence_.matchField, sentence_.tmTarget};
}

// ---------------------------------------------------------------- the memory

std::optional<TmLookup> SentenceTranslation::LookupTm() {
  memory::TransLocal& knowledge = doc_.Knowledge();
  memory::SentLib* library = knowledge.Library.get();
  if (!library) return std::nullopt;
  sentence_.tmScore = 0.0;
  // The memory holds its sources as the dictionary normalises them (punctuation apart from
  // words, as an import or a confirm stores them): the sentence is looked up in that form, so
  // a stored sentence meets itself whole.
  dict::IDict* member = knowledge.Dictionary ? knowledge.Dictionary->member.get() : nullptr;
  const std::wstring source =
      member ? member->NormalizeText(sentence_.curWorkSource) : sentence_.curWorkSource;
  const std::optional<memory::BestHit> best = library->MatchSentence(source);
  if (!best) return std::nullopt;
  const float score = best->score;
  TmLookup found{best->record, {}, best->number, {}};
  // A statistics run matches the statistics pairs, which are never confirmed: their scores
  // count as they are.
  found.rate = memory::StatisticsRun() ? RateOf(score) : OfferedRate(found.hitRecord, score);
  // A stored match value below the score is what the hit is worth.
  sentence_.tmScore =
      IsDigits(found.rate) ? std::min<double>(score, common::StringToInt(found.rate) / 100.0)
                           : score;
  sentence_.tmSecondResult = found.number;
  if (memory::StatisticsRun()) {
    found.target = found.hitRecord;
  } else if (common::TheSettings().tmPlusPlus.On() || common::TheSettings().tmPlus.On()) {
    library->SetAnalysisEntries(&knowledge.Entries);
    found.target = common::TheSettings().tmPlusPlus.On()
                       ? library->RepairFuzzyMatch(found.hitRecord, 0.8f).target
                       : library->RepairFuzzyMatchPlus(found.hitRecord, 0.8f).target;
  } else {
    found.target = memory::SentLib::GetRecordPart(found.hitRecord, 3);
  }
  sentence_.tmTarget = found.target;
  sentence_.tmTargetMarked = common::ReplaceUnitMarks(sentence_.tmTarget);
  return found;
}

void SentenceTranslation::TranslateFromMemory(bool fillEditor) {
  const std::optional<TmLookup> found = LookupTm();
  sentence_.hasResult = found.has_value();
  sentence_.matchField = sentence_.hasResult ? found->rate : L"00";
  if (!sentence_.hasResult) return;
  ShowMemoryHits();
  if (fillEditor && links_.curSent && links_.curSent->IsEditorEmpty()) {
    links_.curSent->SetTranslation(sentence_.tmTarget, editor::kTranslationResult);
  }
  if (common::TheSettings().autoPopMatch.On() && links_.matchPopup) {
    links_.matchPopup->ShowBestMatch();
    links_.matchPopup->Show();
  }
}

// The memory pane: hit 1, and hits 2 and 3 unless only a 100 % hit is to be shown.
void SentenceTranslation::ShowMemoryHits() {
  const auto& hits = memory::LastMatchResult().hits;
  std::wstring text = HitBlock(hits[0]);
  sentence_.SetHit(1, memory::SentLib::GetRecordPart(hits[0].record, 3),
                   OfferedRate(hits[0].record, hits[0].score));
  if (common::TheSettings().Ribbon())
    Client().Frame().SetFormatBoxText(cmd::ID_COMBO_MATCHFACTOR, sentence_.hit1Rate);
  const bool onlyBest = switches_.matchOnly100 && sentence_.hit1Rate == L"100";
  for (int i = 1; i < 3 && !onlyBest; ++i) {
    if (hits[i].record.empty()) continue;
    text += L"\n\n" + HitBlock(hits[i]);
    sentence_.SetHit(i + 1, memory::SentLib::GetRecordPart(hits[i].record, 3),
                     OfferedRate(hits[i].record, hits[i].score));
  }
  if (links_.targets) {
    links_.targets->SetMemoryText(text);
    links_.targets->ShowTmMatch(text);
  }
}

// ---------------------------------------------------------------- the runs' shared steps

void SentenceTranslation::AnalyseBatchSentence() {
  doc_.NormalizePhrase(sentence_.curWorkSource, 0, 0);
  sentence_.batchWordCount = common::CountWords(sentence_.curWorkSource);
  sentence_.batchUnitCount = static_cast<int>(memory::SentenceUnitList().size());
}

// A one-entry analysis with a dictionary translation when word direct is on.
bool SentenceTranslation::TakeDirectWord() {
  const auto& entries = doc_.Knowledge().Entries;
  if (!switches_.wordDirect) return false;
  if (entries.size() != 1) {
    sentence_.matchField = L"00";
    sentence_.hasResult = false;
    return false;
  }
  std::wstring v = entries.front().translations;
  if (v.empty()) return false;
  v = common::PopToken(v, L'|');
  const std::wstring record = L"{0>" + sentence_.curWorkSource + L"<}100{>" + v + L"<0}";
  memory::LastMatchResult().hits[0] = {record, 1.0f, L""};
  memory::LastMatchResult().bestPass.clear();
  sentence_.tmSecondResult.clear();
  sentence_.matchField = L"100";
  sentence_.hasResult = true;
  sentence_.batchMatchField = sentence_.matchField;
  sentence_.batchBestHit = record;
  sentence_.batchMatchValue = 100;
  sentence_.SetBatchHit(L"", L"");
  sentence_.batchTarget = v;
  return true;
}

bool SentenceTranslation::TakeMemoryHit() {
  const std::optional<TmLookup> found = LookupTm();
  sentence_.hasResult = found.has_value();
  if (!sentence_.hasResult) {
    sentence_.matchField = L"00";
    return false;
  }
  sentence_.matchField = found->rate;
  sentence_.batchMatchField = sentence_.matchField;
  sentence_.batchBestHit = found->hitRecord;
  sentence_.batchMatchValue = static_cast<int>(sentence_.tmScore * 100.0 + 1e-4);
  sentence_.SetBatchHit(found->number, memory::LastMatchResult().bestPass);
  sentence_.batchTarget = memory::SentLib::GetRecordPart(sentence_.batchBestHit, 3);
  return true;
}

}  // namespace doc
