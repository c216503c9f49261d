// The translator's cycle on the current sentence: translate it (existing pair, single word,
// memory, cloud), confirm the edited target (checks, memory, pair markup, save) and move on,
// and the two writers of the whole-file runs.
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
#include "document/ObjectsQuestion.h"
#include "document/PairWriter.h"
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
#include "richtext/segments/SegmentView.h"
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

// Replaces every placeholder "{<prefix>n}" (n up to 100) by a blank, kind by kind.
std::wstring BlankPlaceholders(std::wstring text) {
  for (std::wstring_view prefix : {L"{Object#", L"{Picture#", L"{Link#", L"{Field#"}) {
    for (int n = 1; n <= 100 && CycleContains(text, prefix); ++n) {
      common::ReplaceAllWide(text, std::wstring(prefix) + std::to_wstring(n) + L"}", L" ");
    }
  }
  return text;
}

// Whether rtf holds, right before at, a control word that ends there without its delimiter
// ("\cf2" of "\cf2\v0 0.5" once "\v0 " is gone).
bool ControlWordEndsAt(std::wstring_view rtf, std::size_t at) {
  const auto isDigit = [](wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'-'; };
  const auto isLetter = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); };
  std::size_t i = at;
  while (i > 0 && isDigit(rtf[i - 1])) --i;
  const std::size_t letters = i;
  while (i > 0 && isLetter(rtf[i - 1])) --i;
  if (i == letters || i == 0 || rtf[i - 1] != L'\\') return false;
  std::size_t slashes = 0;
  for (std::size_t k = i; k > 0 && rtf[k - 1] == L'\\'; --k) ++slashes;
  return slashes % 2 == 1;  // "\\cf" is a backslash and letters of the text
}

// The hidden-text format of VU++ unit markup taken out of a target's RTF. Where a control
// word taken out leaves the one before it against text, that one gets its delimiter back:
// "\cf2\v0 0.5" must become "\cf2 0.5", not "\cf20.5" (colour 20 and ".5").
void StripHiddenUnitMarkup(std::wstring& rtf) {
  static const std::pair<const wchar_t*, const wchar_t*> kSteps[] = {
      {L"\\'07\\v\\{", L"\\v\\{"}, {L"\\v0\\'07", L"\\v0"}, {L"\\'07\\", L"\\"},
      {L"\\'07 \\", L"\\"},      {L"\\v\\{", L"\\{"},       {L"\\v\\", L"\\"},
      {L"\\v ", L""},             {L"\\v0 ", L""},          {L"\\v0", L""}};
  const auto joinsText = [](wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
           c == L' ' || c == L'-';
  };
  for (const auto& [from, to] : kSteps) {
    const std::wstring what(from), with(to);
    for (std::size_t at = rtf.find(what); at != std::wstring::npos; at = rtf.find(what, at)) {
      rtf.replace(at, what.size(), with);
      at += with.size();
      if (at < rtf.size() && joinsText(rtf[at]) && ControlWordEndsAt(rtf, at)) rtf.insert(at, 1, L' ');
    }
  }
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
    std::wstring answer;
    int found = 0;
    if (member && member->LookupWord(unit, answer, found) && found) {
      translation = common::FirstToken(common::GetCaretField2(answer), L'|');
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

// ---------------------------------------------------------------- confirm

bool CVelumirDoc::ConfirmInTable() {
  table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
  if (!grid) return false;
  std::wstring source, middle;
  grid->GetCurrentRowText(source, 1);
  std::wstring target;
  if (links_.curSent) {
    links_.curSent->GetTranslation(target, true);
    target = WithoutUnitMarkup(std::move(target));
    common::ReplaceAllWide(target, L"\\par\r\n}", L"}");
    while (!target.empty() && (target.back() == L'\r' || target.back() == L'\n')) target.pop_back();
  }
  common::TrimLeftChar(target, L' ');
  common::TrimRightChar(target, L' ');
  // An empty sentence editor gives RTF without text: the row's own target stays. So does a
  // sentence editor that still holds the target of the row as it was first taken: the text to
  // confirm is then the grid's target editor's, where the translator types. A memory hit the
  // translate put into the editor and the cell is the editor's text to confirm.
  std::wstring plain = rt::RtfToPlainText(target);
  if (common::TrimWhiteSpace(plain).empty() ||
      plain == common::TrimmedWhiteSpace(sentence_.takenRowTarget))
    target.clear();
  grid->GetCurrentRowText(middle, 2);
  middle = rt::RtfToPlainText(middle);
  // A confirm the QC prompt stopped stores nothing.
  const std::optional<table::SegmentTexts> confirmed =
      grid->ConfirmCurrentSentence({source, middle, target});
  if (!confirmed) return false;
  sentence_.takenRow = -1;  // the row's next take starts from what was confirmed
  SavePairToTM(rt::RtfToPlainText(confirmed->source), rt::RtfToPlainText(confirmed->target));
  CycleSetStatus(L"SavedIntoTM");
  return true;
}

// The sentence or pair at the remembered range is still the one translated; sel gets its text.
bool CVelumirDoc::CheckSentenceUnchanged(std::wstring& sel) {
  rt::Pos start = 0, end = 0;
  sel = GetSelectionAndText(start, end);
  const std::wstring& expected = CaretOnPairCopy() ? sentence_.curPair : sentence_.curSource;
  if (sel == expected) return true;
  word::IWordFormView* word = InDocMode() ? WordView() : nullptr;
  if (word) {
    word->SetSelectionRange(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  } else {
    RestoreSelection(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  }
  sel = GetSelectionAndText(start, end);
  const bool editedBefore = links_.view && links_.view->EditedBeforeSentence();
  if (!CaretOnPairCopy()) {
    if (word) {
      if (sel == sentence_.curSource) return true;
      if (word->CheckTranslationFormatMarks(sentence_.curPair) != 1) return false;
      // The text between the working marks is the sentence now.
      sel = GetSelectionAndText(start, end);
      rt::seg::SetLastSelStart(start);
      rt::seg::SetLastSelEnd(end);
      return true;
    }
    if (sel == sentence_.curSource) return true;
    if (editedBefore) {
      platform::ShowMessage(
          L"当前翻译句子之前内容有变化影响了当前翻译/校对句子的位置，请重新翻译/校对当前句！");
    } else if (sel == sentence_.curPair) {
      platform::ShowMessage(L"不能重复确认操作，请重新翻译当前句！");
    } else {
      platform::ShowMessage(L"当前翻译句子内容有变化，请重新翻译当前句！");
    }
    return false;
  }
  if (sel == sentence_.curPair) return true;
  const auto ask = [&](std::wstring_view question) {
    if (platform::ShowMessage(question, L"VELUMIR", platform::Buttons::YesNo,
                              platform::Icon::Question) == platform::Answer::Yes) {
      return true;
    }
    if (word) {
      word->SetSelectionRange(rt::seg::LastSelStart(), rt::seg::LastSelStart());
    } else {
      text_.SetSel(rt::seg::LastSelStart(), rt::seg::LastSelStart());
    }
    return false;
  };
  if (word) {
    platform::ShowMessage(L"文章区所选校对内容已变化，请检查或重新翻译/校对。");
    return ask(L"文章区所选翻译/校对内容已变化，继续保存吗？");
  }
  if (editedBefore && text_.TextRange(rt::seg::LastSelStart(), rt::seg::LastSelStart() + 3) != L"{0>") {
    platform::ShowMessage(
        L"当前翻译/校对句子之前内容有变化影响了当前翻译/校对句子的位置，请重新翻译/校对当前句！");
    return false;
  }
  if (!ask(L"当前翻译/校对句子内容已变化，继续保存吗？")) return false;
  TakeEditedPair(sel);
  return true;
}

// The pair at the remembered start as it now stands, the translator's edits in the view and
// all, is selected whole; a target edited there is the one confirmed.
void CVelumirDoc::TakeEditedPair(std::wstring& sel) {
  if (text_.TextRange(rt::seg::LastSelStart(), rt::seg::LastSelStart() + 3) != L"{0>") return;
  rt::Range open, close;
  const auto find = [this](std::wstring_view what, rt::Pos from, rt::Range* found) {
    return text_.FindText(from, -1, what, rt::find::Down | rt::find::MatchCase, found) >= 0;
  };
  if (!find(L"<}", rt::seg::LastSelStart(), &open) || !find(L"{>", open.end, &open) ||
      !find(L"<0}", open.end, &close)) {
    return;
  }
  const std::wstring pair = text_.TextRange(rt::seg::LastSelStart(), close.end);
  if (GetPairField(pair, 1) != GetPairField(sentence_.curPair, 1))
    return;  // another pair: changed text
  rt::seg::SetLastSelEnd(close.end);
  RestoreSelection(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  rt::Pos start = 0, end = 0;
  sel = GetSelectionAndText(start, end);
  if (!links_.curSent || GetPairField(sel, 3) == GetPairField(sentence_.curPair, 3)) return;
  links_.curSent->SetTranslation(text_.GetRangeRtf(open.end, close.start, true), editor::kRtfContent);
}

// The editor's target, plain and without unit markup; false (after the message) when empty.
bool CVelumirDoc::ConfirmedTarget(std::wstring& plain, std::wstring& target) {
  if (links_.curSent) links_.curSent->GetTranslation(plain, false);
  RemoveChar(plain, kJoin);
  target = common::StripUnitHeads(plain);
  const std::size_t first = target.find_first_not_of(kJoin);
  target = first == kCycleNpos ? std::wstring() : target.substr(first, target.find_last_not_of(kJoin) - first + 1);
  common::ReplaceAllWide(target, L"\x07\x07", L"\x07");
  RemoveChar(target, kJoin);
  if (!target.empty()) return true;
  platform::ShowMessage(L"翻译结果为空，请在译文区输入译文");
  return false;
}

bool CVelumirDoc::PassQc(const std::wstring& plain, const std::wstring& target) {
  (void)plain;
  if (links_.targets) links_.targets->SetQaText(L"");
  return !links_.qc || links_.qc->ConfirmWithQc(transLocal_->Entries, target);
}

bool CVelumirDoc::OnConfirmSentence() {
  if (common::TableMode()) return ConfirmInTable();
  if (!CheckTranslatableDocument()) return false;
  std::wstring sel;
  if (!CheckSentenceUnchanged(sel)) return false;
  std::wstring plain, target;
  if (!ConfirmedTarget(plain, target)) return false;
  if (!ConfirmWithoutObjects(sentence_.curSourceMasked, target)) return false;
  if (!PassQc(plain, target)) return false;
  if (CaretOnPairCopy()) {
    const std::size_t middle = sel.find(L"<}");
    const std::size_t open = middle == kCycleNpos ? kCycleNpos : sel.find(L"{>", middle);
    if (open != kCycleNpos) {
      const std::wstring written = sel.substr(middle + 2, open - middle - 2);
      if (written.size() <= 3 && written != sentence_.matchField) sentence_.matchField = written;
    }
  }
  const std::wstring source = CaretOnPairCopy() ? GetPairField(sel, 1) : sel;
  if (InDocMode()) {
    // Word checks the working marks as it writes the pair: a pair it refused to write goes
    // into the memory no more than into the file.
    const std::wstring field = sentence_.matchField;
    sentence_.matchField = GetRateCode(sentence_.matchField, 10);
    if (!WritePairIntoText(ConfirmedRtf(target))) {
      sentence_.matchField = field;
      return false;
    }
    SavePairToTM(source, plain);
    CycleSetStatus(L"SavedIntoTM");
  } else {
    SavePairToTM(source, plain);
    CycleSetStatus(L"SavedIntoTM");
    sentence_.matchField = GetRateCode(sentence_.matchField, 10);
    WritePairIntoText(ConfirmedRtf(target));
  }
  sentence_.SetAnalysed(false);
  return SaveAfterConfirm();
}

// The editor's content as RTF with the source's embedded objects back in their places.
std::wstring CVelumirDoc::ConfirmedRtf(const std::wstring& target) {
  std::wstring rtfText;
  if (links_.curSent) links_.curSent->GetTranslation(rtfText, true);
  if (rt::HasPlaceholders(target) || CycleContains(target, L"{Field")) {
    std::wstring restored;
    rt::RestoreRtfObjects(rtfText, restored, sentence_.curSourceRtf);
    rtfText = restored;
  }
  return rtfText;
}

std::wstring CVelumirDoc::WithoutUnitMarkup(std::wstring rtf) {
  const std::wstring given = rtf;
  if (common::TheSettings().tmPlusPlus.On()) StripHiddenUnitMarkup(rtf);
  // A target without unit heads is written as the editor gave it.
  if (!CycleContains(rt::RtfToPlainText(rtf), L"{\\")) return given;
  rt::ProtectMarkupOff off;
  rt::COleRichEditCtrl scratch;
  scratch.SetRtf(rtf);
  rt::Pos from = 0, to = scratch.TextLength();
  rt::seg::SegmentView(scratch, *this).StripUnitMarkupInRange(from, to);
  scratch.GetRtf(rtf, true);
  return rtf;
}

bool CVelumirDoc::WritePairIntoText(std::wstring rtf) {
  if (InDocMode()) {
    word::IWordFormView* word = WordView();
    if (!word) return false;
    word->SetSelectionRange(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
    return word->ConfirmSentence(rtf, sentence_.matchField, CaretOnPairCopy(), rt::ProtectMarkup());
  }
  rt::SetProtectMarkup(false);
  if (common::TheSettings().tmPlusPlus.On()) StripHiddenUnitMarkup(rtf);
  if (links_.view) {
    links_.view->ConfirmSegment(rtf, sentence_.matchField, CaretOnPairCopy(), false);
  } else {
    // Without a bilingual view the segment rules write on the text itself.
    RestoreSelection(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
    rt::seg::SegmentView(text_, *this).ConfirmSegment(rtf, sentence_.matchField, CaretOnPairCopy());
  }
  rt::SetProtectMarkup(true);
  SetCaretOnPairCopy(false);
  return true;
}

bool CVelumirDoc::SaveAfterConfirm() {
  if (InDocMode()) {
    word::IWordFormView* word = WordView();
    if (!word) return false;
    word->RunFileSave();
    std::wstring folder, name;
    const std::wstring path = word->GetDocumentPath(folder, name);
    if (!folder.empty() || !name.empty()) SetPathName(path, true);
    return true;
  }
  rt::SetProtectMarkup(false);
  const bool saved = SaveCurrentDocument();
  rt::SetProtectMarkup(true);
  return saved;
}

void CVelumirDoc::SavePairToTM(const std::wstring& source, const std::wstring& target) {
  if (!common::TableMode() && source != sentence_.curSource && source != sentence_.curWorkSource &&
      source != sentence_.curPair) {
    const std::wstring s = BlankPlaceholders(sentence_.curSource);
    const std::wstring p = BlankPlaceholders(sentence_.curPair);
    if (source != s && source != p &&
        platform::ShowMessage(L"原文已改变，是否继续保存句库？", {}, platform::Buttons::YesNo,
                              platform::Icon::Question) != platform::Answer::Yes) {
      return;
    }
  }
  std::wstring stored = target;
  if (common::TheDirection().TargetSpaced()) {
    std::replace(stored.begin(), stored.end(), kJoin, L' ');
    common::ReplaceAllWide(stored, L"  ", L" ");
  } else {
    RemoveChar(stored, kJoin);
  }
  memory::SentLib* library = transLocal_->Library.get();
  if (!library) return;
  library->AddPairRecord(static_cast<float>(sentence_.tmScore), stored);
  library->AddProjectPair(sentence_.curUnits, GetRateCode(sentence_.matchField, 10), stored);
  // Large libraries are written on close and after imports; the bilingual file saved after
  // the confirm keeps the translation meanwhile.
  library->SaveAfterConfirm();
}

// ---------------------------------------------------------------- moving on

void CVelumirDoc::OnTranslateNextSentence() {
  if (!CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    if (table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr) {
      grid->GoToNextSentence();
    }
    return;
  }
  if (InDocMode()) {
    if (word::IWordFormView* word = WordView()) {
      word->LeaveCurrentSegment();
      SetCaretOnPairCopy(false);
      word->CollapseSelectionToEnd();
    }
  } else {
    const rt::Pos end = text_.GetSel().end;
    const rt::Pos caret = text_.TextRange(end, end + 3) == L"[*}" ? end + 3 : end;
    text_.SetSel(caret, caret);
  }
  OnTranslateCurrentSentence();
}

// A refused confirm stays on its sentence, so the translator can mend it; the grid's rows move
// on after a confirm the QC prompt stopped as well, as its own command does.
void CVelumirDoc::OnConfirmAndContinue() {
  if (!CheckTranslatableDocument()) return;
  const bool confirmed = OnConfirmSentence();
  if (!confirmed && !common::TableMode()) return;
  if (common::TableMode()) {
    if (table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr) {
      grid->GoToNextSentence();
    }
    return;
  }
  OnTranslateNextSentence();
}

void CVelumirDoc::OnAddContent() {
  if (links_.curSent && !links_.curSent->IsEditorEmpty() &&
      platform::ShowMessage(L"译文区中的内容将被清除，是否继续？", L"温馨提示",
                            platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes) {
    return;
  }
  if (!CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    if (table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr) {
      grid->OnMergeNextSentence();
    }
    return;
  }
  LeaveSegmentMarks();
  std::wstring selected = GetSelectedText();
  if (selected.empty()) return OnTranslateCurrentSentence();
  if (!CheckSelectedPairMarkup(selected)) return;
  if ((CycleContains(selected, L"{*>") && CycleContains(selected, L"<*}")) ||
      (CycleContains(selected, L"{0>") && CycleContains(selected, L"<0}"))) {
    TrimSelectionText(selected);
  }
  if (InDocMode()) {
    if (word::IWordFormView* word = WordView()) {
      word->RunWordMacro(L"DefaultCharShading");
      word->ExtendSentence(selected, SentenceDelimiters(), dict::NspList(), 2000);
      word->RunWordMacro(L"DefaultCharShading");
    }
  } else if (links_.view) {
    links_.view->MergeWithNextSentence();
  } else {
    rt::seg::SegmentView(text_, *this).AppendNextSentence();
  }
  OnTranslateCurrentSentence();
}

// ---------------------------------------------------------------- writers of the runs

void CVelumirDoc::WritePairTarget(const std::wstring& target) {
  WritePairWithMatch(sentence_.matchField, target);
}

void CVelumirDoc::WritePairWithMatch(const std::wstring& match, const std::wstring& target) {
  const bool inDocMode = InDocMode();
  PairWriter(text_, inDocMode, inDocMode ? WordView() : nullptr).Write(match, target);
}

}  // namespace doc
