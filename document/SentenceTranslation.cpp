// The translate half of the sentence cycle and the steps the whole-file runs share with it.
#include "document/SentenceTranslation.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "document/CurrentSentence.h"
#include "document/DocSwitches.h"
#include "document/ISentenceDocument.h"
#include "memory/MatchPopup.h"
#include "memory/TransLocal.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/document/MatchFieldCode.h"
#include "services/editor/ICurSent.h"
#include "services/editor/ITargets.h"

namespace cmd = common::cmd;

namespace doc {
namespace {

// Joins the words of one analysis unit in the memory's records and the unit lists.
constexpr wchar_t kUnitJoin = L'\x07';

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
