// The translator's cycle on the current sentence: its commands, and the translate (existing
// pair, single word, memory, cloud). The confirm of the edited target, the moving on and the
// two writers of the whole-file runs are the document's SentenceConfirmation's.
#include <algorithm>
#include <optional>
#include <utility>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/ICloudServices.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Convert.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "services/document/MatchFieldCode.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "memory/MatchPopup.h"
#include "memory/TransLocal.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/Placeholders.h"
#include "richtext/Protection.h"
#include "richtext/RichEditWnd.h"
#include "richtext/RtfTextFunctions.h"
#include "richtext/segments/SegmentMarks.h"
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

constexpr std::size_t kCycleNpos = std::wstring::npos;
constexpr wchar_t kJoin = L'\x07';
constexpr std::size_t kSentenceLimit = 2001;
constexpr std::size_t kParagraphLimit = 4801;

bool CycleContains(std::wstring_view text, std::wstring_view part) { return text.find(part) != kCycleNpos; }

void CycleSetStatus(std::wstring_view text) { Client().Frame().SetStatusText(0, text); }

void RemoveChar(std::wstring& text, wchar_t c) { std::erase(text, c); }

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
    if (c == kJoin) {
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
      const bool beforeClosing = i + 1 < stored.size() && kClosing.find(stored[i + 1]) != kCycleNpos;
      const bool afterOpening = !out.empty() && kOpening.find(out.back()) != kCycleNpos;
      if (beforeClosing || afterOpening) continue;
    }
    out += c == kJoin ? L' ' : c;
  }
  return out;
}

// "[85%] source\ntarget" per hit, the pair as the translator wrote it: no analysis blanks or
// joins in the source, the target's units as their targets.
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

std::wstring HitBlock(const memory::MatchHit& hit) {
  const std::wstring rate = OfferedRate(hit.record, hit.score);
  const std::wstring stored = memory::SentLib::GetRecordPart(hit.record, 1);
  const std::wstring source = common::TheDirection().SourceSpaced()
                                  ? SpacedSource(stored)
                                  : UnspacedSource(stored);
  std::wstring target = common::StripUnitHeads(memory::SentLib::GetRecordPart(hit.record, 3));
  RemoveChar(target, kJoin);
  return L"[" + rate + (IsDigits(rate) ? L"%] " : L"] ") + source + L"\n" + target;
}

// Units joined by one blank, each unit's own blanks as U+0007; count gets the U+0007 runs.
std::wstring JoinUnitList(const std::vector<std::wstring>& units, int& count) {
  std::wstring joined;
  for (const std::wstring& unit : units) {
    std::wstring marked = unit;
    bool inRun = false;
    for (wchar_t& c : marked) {
      if (c == L' ') {
        c = kJoin;
        if (!inRun) ++count;
        inRun = true;
      } else {
        inRun = false;
      }
    }
    if (!joined.empty()) joined += L' ';
    joined += marked;
  }
  const std::size_t first = joined.find_first_not_of(L' ');
  return first == kCycleNpos ? std::wstring() : joined.substr(first);
}

}  // namespace

// ---------------------------------------------------------------- commands

void CVelumirDoc::AddSentenceCycleCommands() {
  const auto confirmable = [this](app::CommandState& state) {
    state.enabled = sentence_.analysedForConfirm;
  };
  const auto continuable = [this](app::CommandState& state) {
    state.enabled = sentence_.analysedForContinue;
  };
  commands_.Add(cmd::ID_TRANS_ASENT, [this] { OnTranslateCurrentSentence(); });
  commands_.Add(cmd::ID_TRANS_ASENT_COMP, [this] { OnTranslateCurrentSentence(); });
  commands_.Add(cmd::ID_TRANS_OK, [this] { OnConfirmSentence(); }, confirmable);
  commands_.Add(cmd::ID_TRANS_GONEXT, [this] { OnTranslateNextSentence(); });
  commands_.Add(cmd::ID_TRANS_OKGONEXT, [this] { OnConfirmAndContinue(); }, continuable);
  commands_.Add(cmd::ID_TRANS_ASENT_PLUS, [this] { OnAddContent(); });
  commands_.Add(cmd::ID_TMPP_DIFFSHOW, [this] { OnShowExampleMatch(); });
  commands_.Add(cmd::ID_TMPP_MATCH, [this] { OnTmMatchTranslate(); });
}

std::wstring CVelumirDoc::GetRateCode(const std::wstring& text, int index) {
  return MatchFieldCode(text, index);
}

std::wstring CVelumirDoc::JoinSentenceUnits(int& count) const {
  return JoinUnitList(memory::SentenceUnitList(), count);
}

std::wstring CVelumirDoc::JoinSentenceValues(int& count) const {
  return JoinUnitList(memory::SentenceValueList(), count);
}

// ---------------------------------------------------------------- translate

bool CVelumirDoc::StoredResult(std::wstring& field, std::wstring& target) const {
  if (!sentence_.hasResult || sentence_.tmTarget.empty()) return false;
  field = sentence_.matchField;
  target = sentence_.tmTarget;
  return true;
}

void CVelumirDoc::OnTranslateCurrentSentence() {
  rt::Pos start = 0, end = 0;
  GetSelectionAndText(start, end);
  if (!CheckTranslatableDocument()) return;
  RestoreSelection(start, end);
  ClearResultPanes();
  ResetCurrentSentence();
  memory::LastRepairState().Clear();

  if (common::TableMode()) {
    if (!TakeTableRow()) return;
  } else if (!TakeSentenceAtCaret()) {
    return;
  }
  if (sentence_.curSource.empty()) return;
  sentence_.curWorkSource = sentence_.curSource;
  CycleSetStatus(L"ParseCurSent...");
  AnalyseCurrentSentence();

  if (sentence_.caretOnPair) {
    ShowExistingTarget();
    QcExistingPair();
    if (ExistingPairIsTranslated()) return FinishTranslate();
  }
  if (TranslateSingleWord()) return FinishTranslate();
  if (common::TheSettings().localTmFirst.On()) {
    CycleSetStatus(L"TMTransCurSent");
    TranslateFromMemory(!memory::BatchRun());
  } else {
    sentence_.hasResult = false;
  }
  TranslateInCloud();
  FinishTranslate();
}

// The grid's current row as the current sentence; false when the command ends with it.
bool CVelumirDoc::TakeTableRow() {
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

bool CVelumirDoc::TakeSentenceAtCaret() {
  LeaveSegmentMarks();
  CycleSetStatus(L"GetASentOrPair");
  if (!GetASentOrPair(sentence_.caretOnPair, true)) return false;
  SetCaretOnPairCopy(sentence_.caretOnPair);
  const std::size_t limit = switches_.paragraphMode ? kParagraphLimit : kSentenceLimit;
  if (sentence_.curSource.size() > limit) {
    platform::ShowMessage(L"句子不能超过2001字符！ / 段落不能超过4801字符！");
    return false;
  }
  if (InDocMode() && !sentence_.caretOnPair && !sentence_.curSource.empty())
    WrapSentenceInWorkMarks();
  return true;
}

// In Word the sentence under work stands between "{*]" and "[*}", shaded: the confirm turns the
// marks into the segment's, leaving the sentence takes them away. The recorded range and the
// source are the text between them.
void CVelumirDoc::WrapSentenceInWorkMarks() {
  word::IWordFormView* word = WordView();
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

void CVelumirDoc::AnalyseCurrentSentence() {
  const bool masked = rt::HasPlaceholders(sentence_.curAnalysisSource);
  const std::wstring& text = masked ? sentence_.curAnalysisSource : sentence_.curWorkSource;
  const bool previous = memory::CloudAnalysis();
  if (masked) memory::SetCloudAnalysis(true);
  NormalizePhrase(text, 0, 1);
  memory::SetCloudAnalysis(previous);
  sentence_.SetAnalysed(true);
}

void CVelumirDoc::ShowExistingTarget() {
  const std::wstring target = GetPairField(sentence_.curPair, 3);
  if (target.empty() || target == L" ") return;
  if (!sentence_.curTargetRtf.empty()) {
    sentence_.curTargetMasked = rt::MaskRtfObjects(
        sentence_.curTargetRtf, sentence_.curTargetRtfMasked, sentence_.curSourceRtf);
  }
  if (!links_.curSent) return;
  if (InDocMode() && sentence_.curTargetRtfMasked.empty()) {
    // Word's pair has no RTF: its target goes into the editor as it reads.
    links_.curSent->SetTranslation(target, editor::kInsertAtCaret);
    return;
  }
  links_.curSent->SetTranslation(sentence_.curTargetRtfMasked, editor::kRtfContent);
}

void CVelumirDoc::QcExistingPair() {
  if (!common::TheSettings().qcOnConfirm.On() || !links_.qc) return;
  sentenceQaText_.clear();
  std::wstring qaText;
  if (links_.qc->QcCurrentSentence(transLocal_->Entries, sentence_.curTargetMasked, qaText)) {
    if (links_.targets) links_.targets->ShowQaError(qaText);
    sentenceQaText_ = qaText;
    common::ReplaceAllWide(sentenceQaText_, L"\n\n", L"\n");
  } else if (links_.targets) {
    links_.targets->ShowQaInfo(qaText);
  }
}

// A pair already translated keeps its target: "100", a confirmed field ("…K"), a rate from 60
// to 99, an engine code, or an empty field.
bool CVelumirDoc::ExistingPairIsTranslated() const {
  const std::wstring m = GetPairField(sentence_.curPair, 2);
  if (m.size() > 2) {
    if (m == L"100" || m.back() == L'K') return true;
  } else {
    const int rate = common::StringToInt(m);
    if (rate >= 60 && rate <= 99) return true;
  }
  return CycleContains(engineCodes, L"|" + m + L"|");
}

// A one-unit sentence takes its dictionary translation when word direct is on.
bool CVelumirDoc::TranslateSingleWord() {
  if (!switches_.wordDirect || transLocal_->Entries.size() != 1 || memory::SentenceUnitList().empty()) {
    return false;
  }
  const std::wstring unit = memory::SentenceUnitList().front();
  std::wstring translation = transLocal_->Entries.front().translations;
  if (translation.empty()) {
    dict::IDict* member = transLocal_->Dictionary ? transLocal_->Dictionary->member.get() : nullptr;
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

std::optional<TmLookup> CVelumirDoc::LookupTm() {
  memory::SentLib* library = transLocal_->Library.get();
  if (!library) return std::nullopt;
  sentence_.tmScore = 0.0;
  // The memory holds its sources as the dictionary normalises them (punctuation apart from
  // words, as an import or a confirm stores them): the sentence is looked up in that form, so
  // a stored sentence meets itself whole.
  dict::IDict* member = transLocal_->Dictionary ? transLocal_->Dictionary->member.get() : nullptr;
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
    library->SetAnalysisEntries(&transLocal_->Entries);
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

void CVelumirDoc::TranslateFromMemory(bool fillEditor) {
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
void CVelumirDoc::ShowMemoryHits() {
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

void CVelumirDoc::TranslateInCloud() {
  const app::CloudSwitches& switches = Client().App().cloudSwitches;
  if (!switches.cloudApiEnabled && !switches.giftTrafficEnabled && !switches.f2Enabled) {
    CycleSetStatus(L"云翻译自动开关已关闭！");
    return;
  }
  if (sentence_.hasResult) return;
  CycleSetStatus(L"CloudTrans...");
  const std::wstring field = GetPairField(sentence_.curPair, 2);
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

void CVelumirDoc::FinishTranslate() {
  Client().Frame().ShowBottomPanes();
  Client().Frame().ShowRightPane();
  if (links_.view) links_.view->ShowCurrentSentence();
  if (links_.sentenceTerms) links_.sentenceTerms->FillSentenceTerms();
  // The translator goes on in the current sentence's editor; without one, in the work view.
  editor::IInPlaceRichEdit* target = links_.curSent ? links_.curSent->TargetEditor() : nullptr;
  if (target) {
    target->Focus();
  } else {
    FocusWorkView();
  }
  if (links_.curSent) links_.curSent->SetFontSize(links_.curSent->FontSize());
  CycleSetStatus(L"ASentTranslated");
}

void CVelumirDoc::OnShowExampleMatch() {
  if (!links_.matchPopup) return;
  links_.matchPopup->ShowBestMatch();
  links_.matchPopup->Show();
}

void CVelumirDoc::OnTmMatchTranslate() {
  if (!CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
    std::wstring source;
    if (grid) source = grid->GetCurrentSegment().value_or(table::SegmentTexts{}).source;
    if (!source.empty()) {
      NormalizePhrase(source);
      sentence_.curWorkSource = source;
    }
  }
  if (sentence_.curWorkSource.empty()) {
    if (!GetASentOrPair(sentence_.caretOnPair, false)) return;
    NormalizePhrase(sentence_.curWorkSource);
  }
  if (links_.curSent) links_.curSent->LoadTranslationRtf(L"");
  TranslateFromMemory(true);
  if (!sentence_.hasResult && links_.targets) {
    links_.targets->SetMemoryText(L"");
    links_.targets->ShowTmMatch(L"");
  }
}

}  // namespace doc
