// Sentence matching: the passes over the three libraries, the two matchers and the ranking of
// their candidates into the three best hits of the last match.
#include <array>
#include <bit>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Convert.h"
#include "common/Direction.h"
#include "common/StringUtil.h"
#include "dict/IDict.h"
#include "memory/MemoryState.h"
#include "memory/Scoring.h"
#include "memory/SentLib.h"
#include "platform/Utf.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {



std::wstring PassCode(int pass) { return std::to_wstring(pass); }

// Whether a candidate repeats a hit: the same source and the same target.
bool Repeats(const std::wstring& record, const MatchHit& hit) {
  return SentLib::GetRecordPart(record, 1) == SentLib::GetRecordPart(hit.record, 1) &&
         SentLib::GetRecordPart(record, 3) == SentLib::GetRecordPart(hit.record, 3);
}

// Whether RankHit looks at a candidate of this score at all: false exactly where it returns
// at once, so a record that is not kept is never copied.
bool MayRank(const MatchResult& result, float score) {
  return score >= result.hits[0].score || score >= result.hits[1].score ||
         score >= result.hits[2].score;
}

// The candidates are spread over the records, so each form and its ids is a wait on memory:
// the form of the candidate eight ahead and the ids of the one four ahead are asked for now.
void PrefetchAhead(const RecordForms& forms, const std::vector<std::uint32_t>& candidates,
                   std::size_t k) {
  if (k + 8 < candidates.size()) forms.PrefetchForm(candidates[k + 8]);
  if (k + 4 < candidates.size()) forms.PrefetchIds(candidates[k + 4]);
}

bool HasDroppedList(const std::vector<const WordIndex::Entry*>& lists) {
  return std::any_of(lists.begin(), lists.end(),
                     [](const WordIndex::Entry* entry) { return entry && entry->list == L"o||"; });
}

// A list of the records' own word lists, as the candidate collection walks it.
struct WordList {
  std::int32_t id;
  std::span<const std::uint32_t> numbers;
  std::size_t input;
};

// The seeds' numbers merged in ascending order, each tested in the longer lists (a bit each for
// the lists of common words, a cursor that only moves on for the others) until it is in need
// lists or can no longer get there; the accepted ones with the first seed that holds them.
void AcceptByMerge(const RecordForms& forms, const std::vector<WordList>& lists, int seedEnd,
                   int need, std::vector<std::pair<std::uint32_t, int>>& accepted) {
  const int n = static_cast<int>(lists.size());
  std::vector<std::size_t> at(lists.size(), 0);
  constexpr std::uint32_t kEnd = UINT32_MAX;
  for (;;) {
    std::uint32_t r = kEnd;
    for (int i = 0; i < seedEnd; ++i) {
      const WordList& list = lists[static_cast<std::size_t>(i)];
      if (at[static_cast<std::size_t>(i)] < list.numbers.size())
        r = std::min(r, list.numbers[at[static_cast<std::size_t>(i)]]);
    }
    if (r == kEnd) return;
    int count = 0, first = -1;
    for (int i = 0; i < seedEnd; ++i) {
      const WordList& list = lists[static_cast<std::size_t>(i)];
      std::size_t& cursor = at[static_cast<std::size_t>(i)];
      if (cursor < list.numbers.size() && list.numbers[cursor] == r) {
        ++cursor;
        ++count;
        if (first < 0) first = i;
      }
    }
    for (int i = seedEnd; i < n && count < need && count + (n - i) >= need; ++i) {
      const WordList& list = lists[static_cast<std::size_t>(i)];
      if (forms.HasBits(list.id)) {
        count += forms.Holds(list.id, r);
        continue;
      }
      std::size_t& cursor = at[static_cast<std::size_t>(i)];
      const auto from = list.numbers.begin() + static_cast<std::ptrdiff_t>(cursor);
      const auto found = std::lower_bound(from, list.numbers.end(), r);
      cursor = static_cast<std::size_t>(found - list.numbers.begin());
      count += found != list.numbers.end() && *found == r;
    }
    if (count >= need) accepted.emplace_back(r, first);
  }
}

// The same on 64 records at a time, for seeds that hold many numbers: every list as bits (its
// own, or made now for a list of a rarer word), the lists counted per record by a counter of a
// few bit planes, and the records of a block that no seed holds skipped.
void AcceptByBlocks(const RecordForms& forms, const std::vector<WordList>& lists, int seedEnd,
                    int need, std::vector<std::pair<std::uint32_t, int>>& accepted) {
  const std::size_t blocks = (forms.Covered() + 63) / 64;
  std::vector<std::vector<std::uint64_t>> made;
  std::vector<std::span<const std::uint64_t>> bits;
  for (const WordList& list : lists) {
    std::span<const std::uint64_t> own = forms.Bits(list.id);
    if (own.empty() && !list.numbers.empty()) {
      std::vector<std::uint64_t>& words = made.emplace_back(blocks, 0);
      for (const std::uint32_t r : list.numbers)
        if (r / 64 < blocks) words[r / 64] |= std::uint64_t{1} << (r % 64);
      own = words;
    }
    bits.push_back(own);
  }
  int planes = 1;
  while ((std::size_t{1} << planes) <= lists.size()) ++planes;
  std::vector<std::uint64_t> count(static_cast<std::size_t>(planes));
  const auto word = [&](std::size_t i, std::size_t b) -> std::uint64_t {
    return b < bits[i].size() ? bits[i][b] : 0;
  };
  for (std::size_t b = 0; b < blocks; ++b) {
    std::uint64_t seeded = 0;
    for (int i = 0; i < seedEnd; ++i) seeded |= word(static_cast<std::size_t>(i), b);
    if (seeded == 0) continue;
    std::fill(count.begin(), count.end(), 0);
    for (std::size_t i = 0; i < lists.size(); ++i) {
      std::uint64_t carry = word(i, b) & seeded;
      for (std::size_t p = 0; carry != 0 && p < count.size(); ++p) {
        const std::uint64_t next = count[p] & carry;
        count[p] ^= carry;
        carry = next;
      }
    }
    // The records whose count is at least need, plane by plane from the highest.
    std::uint64_t greater = 0, equal = ~std::uint64_t{0};
    for (std::size_t p = count.size(); p-- > 0;) {
      if ((static_cast<unsigned>(need) >> p) & 1u) {
        equal &= count[p];
      } else {
        greater |= equal & count[p];
        equal &= ~count[p];
      }
    }
    const std::uint64_t reached = need <= 0 ? ~std::uint64_t{0} : greater | equal;
    for (std::uint64_t hits = reached & seeded; hits != 0; hits &= hits - 1) {
      const int bit = std::countr_zero(hits);
      int first = 0;
      while (((word(static_cast<std::size_t>(first), b) >> bit) & 1) == 0) ++first;
      accepted.emplace_back(static_cast<std::uint32_t>(b * 64 + static_cast<std::size_t>(bit)), first);
    }
  }
}

// The candidate collection of CollectCandidates on the records' own word lists, which are never
// dropped: the same order of lists (shortest first, of equal ones the later first, empty ones
// last), the same tolerance and the numbers in the same order, by the first seed list that holds
// them and ascending in it. A candidate must be in need of the n lists, so it is in one of the
// n - need + 1 shortest (the seeds): only the numbers of the seeds are taken, and the long lists
// of the frequent words only answer whether they hold one of them.
void CollectFromWordLists(const RecordForms& forms, const std::vector<std::int32_t>& ids,
                          float x, std::vector<std::uint32_t>& candidates) {
  std::vector<WordList> lists;
  for (std::size_t k = 0; k < ids.size(); ++k) lists.push_back({ids[k], forms.RecordsWith(ids[k]), k});
  std::stable_sort(lists.begin(), lists.end(), [](const WordList& a, const WordList& b) {
    if (a.numbers.empty() || b.numbers.empty()) return !a.numbers.empty() && b.numbers.empty();
    if (a.numbers.size() != b.numbers.size()) return a.numbers.size() < b.numbers.size();
    return a.input > b.input;
  });
  const int n = static_cast<int>(lists.size());
  if (n == 0) return;
  const int need = n - CandidateTolerance(n, 0, x);
  const int seedEnd = std::max(0, std::min(n - need + 1, n));
  std::size_t seedNumbers = 0;
  for (int i = 0; i < seedEnd; ++i) seedNumbers += lists[static_cast<std::size_t>(i)].numbers.size();
  std::vector<std::pair<std::uint32_t, int>> accepted;
  // A block of 64 records costs about as much as a few numbers of the merge.
  if (seedNumbers * 16 < forms.Covered())
    AcceptByMerge(forms, lists, seedEnd, need, accepted);
  else
    AcceptByBlocks(forms, lists, seedEnd, need, accepted);
  // Seed by seed, each ascending: the order in which the seeds' walk accepted them.
  std::stable_sort(accepted.begin(), accepted.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [r, first] : accepted) candidates.push_back(r);
}

}  // namespace

bool SentLib::CollectFromRecordWords(const std::vector<std::wstring>& texts, int pass,
                                     float threshold, std::vector<std::uint32_t>& candidates) {
  RecordForms* forms = LibraryForms(pass);
  if (!forms || !HasDroppedList(lookedUp_)) return false;
  forms->Cover(Records);
  std::vector<std::int32_t> ids;
  forms->IdsOf(texts, ids);
  CollectFromWordLists(*forms, ids, threshold, candidates);
  return !candidates.empty();
}

bool SentLib::CollectFor(const std::vector<std::wstring>& texts, int pass, float threshold,
                         std::vector<std::uint32_t>& candidates) {
  const std::size_t records = pass == kLibraryPass      ? Records.size()
                              : pass == kProjectPass    ? ProjectPairs.size()
                              : pass == kStatisticsPass ? StatisticsPairs.size()
                                                        : 0;
  // The lists' numbers where every token is a number's own code; else the texts are read.
  bool compact = !lookedUp_.empty();
  std::vector<NumberList> lists;
  for (const WordIndex::Entry* entry : lookedUp_) {
    if (!entry || entry->list == L"|") {
      lists.push_back({{}, 1, true, false});
      continue;
    }
    if (!entry->compact || entry->below > static_cast<long long>(records)) {
      compact = false;
      break;
    }
    lists.push_back({entry->numbers, entry->list.size(), false, entry->list == L"o||"});
  }
  bool found = false;
  if (compact) {
    counts_.Reset(records);
    found = CollectCandidateNumbers(lists, counts_, threshold, candidates);
  } else {
    std::vector<std::wstring> tokens;
    found = CollectCandidates(IndexLists(), tokens, threshold);
    // A token outside the notation names no record; one past the records is skipped later.
    for (const std::wstring& token : tokens) {
      const long long i = DecodeSentenceIndex(token);
      if (i >= 0 && i <= UINT32_MAX) candidates.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return found || CollectFromRecordWords(texts, pass, threshold, candidates);
}

void SentLib::RankHit(MatchResult& result, float score, std::wstring record,
                      std::wstring number) {
  std::array<MatchHit, 3>& hits = result.hits;
  const float s1 = hits[0].score, s2 = hits[1].score, s3 = hits[2].score;
  // A repeat of a hit is not ranked again; where the hit is a project pair nobody confirmed
  // and the repeat is not (the stored pair the run took it from), the repeat takes its place,
  // so the sentence keeps the value of what was confirmed.
  auto repeats = [&](std::size_t k) {
    if (!Repeats(record, hits[k])) return false;
    if (!UnconfirmedRate(hits[k].record).empty() && UnconfirmedRate(record).empty())
      hits[k] = MatchHit{std::move(record), score, std::move(number)};
    return true;
  };
  std::size_t place;
  if (score > s1) {
    place = 0;
  } else if (score == s1) {
    if (repeats(0)) return;
    if (score == s2 && repeats(1)) return;
    if (score == s3 && repeats(2)) return;
    place = 0;
  } else if (score > s2) {
    place = 1;
  } else if (score == s2) {
    if (repeats(1)) return;
    if (score == s3 && repeats(2)) return;
    place = 1;
  } else if (score >= s3) {
    if (score == s3 && repeats(2)) return;
    place = 2;
  } else {
    return;
  }
  for (std::size_t k = hits.size() - 1; k > place; --k) hits[k] = std::move(hits[k - 1]);
  hits[place] = MatchHit{std::move(record), score, std::move(number)};
}

void SentLib::LookupWordIndex(const std::vector<std::wstring>& units,
                              std::vector<std::wstring>& lists, int pass) {
  LookupWordIndex(units, pass);
  lists = IndexLists();
}

const std::vector<std::wstring>& SentLib::IndexLists() {
  std::vector<std::wstring>& lists = LastMatchResult().unitIndexLists;
  if (!listsPending_) return lists;
  listsPending_ = false;
  lists.clear();
  for (const WordIndex::Entry* entry : lookedUp_)
    lists.push_back(entry ? entry->list : std::wstring(L"|"));
  return lists;
}

void SentLib::LookupWordIndex(const std::vector<std::wstring>& units, int pass) {
  LastMatchResult().unitIndexLists.clear();
  lookedUp_.clear();
  listsPending_ = false;
  if (units.empty()) return;
  const WordIndex* index = pass == kLibraryPass      ? LibraryIndex.get()
                           : pass == kProjectPass    ? ProjectIndex.get()
                           : pass == kStatisticsPass ? StatisticsIndex.get()
                                                     : nullptr;
  if (!index) return;
  // The pair libraries also find a unit under a base form; without a dictionary member only
  // the unit itself is looked up.
  dict::IDict* member = pass == kLibraryPass ? nullptr : Dictionary();
  std::vector<std::wstring> forms;
  for (const std::wstring& unit : units) {
    const WordIndex::Entry* entry = index->FindEntry(unit);
    if (!entry && member) {
      forms.clear();
      member->GetBaseForms(unit, forms);
      for (const std::wstring& form : forms)
        if ((entry = index->FindEntry(form))) break;
    }
    lookedUp_.push_back(entry);
  }
  listsPending_ = true;
}

RecordForms* SentLib::LibraryForms(int pass) {
  if (pass != kLibraryPass) return nullptr;
  libraryForms_.Update(Records, common::TheDirection().SourceSpaced());
  return &libraryForms_;
}

std::wstring_view SentLib::FetchCandidate(int pass, long long i, int n, float threshold,
                                          std::wstring& buffer) const {
  if (i < 0) return {};
  if (pass == kLibraryPass) {
    if (static_cast<unsigned long long>(i) >= Records.size()) return {};
    const std::string_view bytes = Records.Utf8(static_cast<std::size_t>(i));
    const std::size_t bar = bytes.find("| ");
    if (bar == std::string_view::npos) return {};
    platform::Utf8ToWide(bytes.substr(0, bar), buffer);
    if (!LengthFilter(buffer, n, threshold)) return {};
    platform::Utf8ToWide(bytes, buffer);
    return buffer;
  }
  const std::vector<std::wstring>* pairs = pass == kProjectPass      ? &ProjectPairs
                                           : pass == kStatisticsPass ? &StatisticsPairs
                                                                     : nullptr;
  if (!pairs || static_cast<unsigned long long>(i) >= pairs->size()) return {};
  const std::wstring& line = (*pairs)[static_cast<std::size_t>(i)];
  if (!LengthFilter(GetRecordFields(line).header, n, threshold)) return {};
  return line;
}

bool SentLib::WriteBestHit(BestHit& best) const {
  const MatchHit& hit = LastMatchResult().hits[0];
  std::wstring_view rest = hit.record;
  const std::size_t blank = rest.find(L' ');
  rest.remove_prefix(blank == npos ? rest.size() : blank);
  while (!rest.empty() && common::IsWhiteSpace(rest.front())) rest.remove_prefix(1);
  best.record = std::wstring(rest);
  if (best.record.empty()) return false;
  best.number = hit.number;
  best.score = hit.score;
  return true;
}

bool SentLib::MatchByUnits(const std::vector<std::wstring>& units, BestHit& best, float threshold,
                           int pass) {
  std::vector<std::uint32_t> candidates;
  LookupWordIndex(units, pass);
  if (!CollectFor(units, pass, threshold, candidates)) return false;
  const int n = static_cast<int>(units.size());
  std::vector<std::wstring> sentence;
  NormalizeUnitsForComparison(units, sentence);
  ScoringUnits sentenceUnits, candidateUnits;
  sentenceUnits.Assign(sentence, sentence.size());
  // Buffers of one candidate after the other: the widened record and its words.
  std::wstring buffer, count;
  std::vector<std::wstring> words;
  SegmentMemo segments;
  auto scoreRecord = [&](long long i) {
    const std::wstring_view line = FetchCandidate(pass, i, n, threshold, buffer);
    if (line.empty()) return;
    const RecordFields fields = GetRecordFields(line);
    if (pass == kProjectPass && IsBlankTarget(fields.target)) return;
    const int unitCount = GetRecordUnitCount(fields.header, count);
    const std::size_t m = FillSourceWords(fields.source, words, 0);
    if (m == 0) return;
    NormalizeUnitsForComparison(words, m, &segments);
    candidateUnits.Assign(words, m);
    const float s = ScoreUnits(unitCount, sentenceUnits, candidateUnits, threshold);
    if (pass == kProjectPass) {
      if (s < 1.0f && fields.rate.find(L'K') == npos) return;
      if (s < threshold && !StatisticsRun()) return;
    }
    if (BatchRun() && IsBlankTarget(fields.target)) return;
    if (s == 1.0f && pass == kProjectPass) ExactHit = true;
    if (!MayRank(LastMatchResult(), s)) return;
    RankHit(LastMatchResult(), s, std::wstring(line), std::to_wstring(i));
  };

  // The library's records by their forms, where no unit has alternatives and the comparison's
  // normalisation leaves the record's words as they are.
  RecordForms* forms = LibraryForms(pass);
  bool plainSentence = forms != nullptr;
  for (std::size_t k = 0; plainSentence && k < sentenceUnits.count; ++k)
    plainSentence = sentenceUnits.seconds[k].empty() && sentenceUnits.thirds[k].empty();
  std::vector<std::int32_t> sentenceIds;
  if (plainSentence)
    for (std::size_t k = 0; k < sentenceUnits.count; ++k)
      sentenceIds.push_back(forms->IdOf(sentenceUnits.firsts[k]));
  IdScoreBound bound(sentenceIds);
  const bool normalises = Dictionary() != nullptr;
  const bool cjk = common::TheDirection().SourceCjk();
  const bool spaced = common::TheDirection().SourceSpaced();

  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const long long i = candidates[k];
    if (pass == kStatisticsPass && StatisticsRun() && i > StatisticsSentenceNumber()) continue;
    if (!forms) {
      scoreRecord(i);
      continue;
    }
    PrefetchAhead(*forms, candidates, k);
    const RecordForms::Form* form = forms->Get(i, Records);
    if (!form || !form->candidate) continue;
    const RecordForms::Form& f = *form;
    // The length filter first, as reading the record would apply it; then the record is read
    // where its form cannot stand for it.
    if (f.exact && !LengthFilterOnField(f.Field(), f.headerJoins, n, threshold)) continue;
    const bool changes = normalises && ((cjk && f.piecesLong) || (spaced && f.piecesBlankOrDash));
    if (!plainSentence || !f.exact || f.piecesHaveCaret || changes) {
      scoreRecord(i);
      continue;
    }
    if (f.pieceCount == 0) continue;
    if (!MayRank(LastMatchResult(), bound.Max(f.recordUnits, forms->Pieces(f)))) continue;
    const float s = ScoreIds(f.recordUnits, sentenceIds, forms->Pieces(f), threshold);
    if (BatchRun() && f.blankTarget) continue;
    if (!MayRank(LastMatchResult(), s)) continue;
    RankHit(LastMatchResult(), s, Records[static_cast<std::size_t>(i)], std::to_wstring(i));
  }
  if (!WriteBestHit(best)) return false;
  return StatisticsRun() || LastMatchResult().hits[0].score >= threshold;
}

bool SentLib::MatchByWords(std::wstring_view source, BestHit& best, float threshold, int pass) {
  std::wstring text(source);
  std::replace(text.begin(), text.end(), kJoiner, L' ');
  std::vector<std::wstring> words, units;
  SplitWordsAndUnits(text, words, units, 0);
  if (words.size() < 2) return false;
  const int n = static_cast<int>(words.size());
  std::vector<std::uint32_t> candidates;
  LookupWordIndex(words, pass);
  if (!CollectFor(words, pass, threshold, candidates)) return false;
  std::vector<std::wstring> cWords, cUnits;
  std::wstring buffer;
  auto scoreRecord = [&](long long i) {
    std::wstring line(FetchCandidate(pass, i, n, threshold, buffer));
    if (line.empty()) return;
    const std::wstring target = GetRecordPart(line, 3);
    if (IsBlankTarget(target)) return;
    if (pass == kProjectPass && common::StringToInt(GetRecordPart(line, 2)) < 60) return;
    std::wstring wordCount, unitCount;
    GetRecordCounts(GetRecordPart(line, 0), wordCount, unitCount);
    SplitWordsAndUnits(GetRecordPart(line, 1), cWords, cUnits, 0);
    const float s = std::max(ScoreWords(wordCount, words, cWords, threshold),
                             ScoreWords(unitCount, SentenceUnitList(), cUnits, threshold));
    // A batch run takes a project pair only as the unit matcher does: the same sentence, or
    // a confirmed one within the threshold.
    if (BatchRun() && pass == kProjectPass &&
        ((s < 1.0f && GetRecordPart(line, 2).find(L'K') == npos) || s < threshold))
      return;
    if (s == 1.0f && pass == kProjectPass) ExactHit = true;
    RankHit(LastMatchResult(), s, std::move(line), std::to_wstring(i));
  };

  RecordForms* forms = LibraryForms(pass);
  std::vector<std::int32_t> wordIds, unitIds;
  if (forms) {
    forms->IdsOf(words, wordIds);
    forms->IdsOf(SentenceUnitList(), unitIds);
  }
  // A sentence and a record without multiword units score their words and units alike.
  const bool unitsAreWords = wordIds == unitIds;
  IdScoreBound wordBound(wordIds), unitBound(unitIds);
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const long long i = candidates[k];
    if (!forms) {
      scoreRecord(i);
      continue;
    }
    PrefetchAhead(*forms, candidates, k);
    const RecordForms::Form* form = forms->Get(i, Records);
    if (!form || !form->candidate) continue;
    const RecordForms::Form& f = *form;
    if (!f.exact) {
      scoreRecord(i);
      continue;
    }
    if (!LengthFilterOnField(f.Field(), f.headerJoins, n, threshold)) continue;
    if (f.blankTarget) continue;
    // A score whose bound cannot be ranked is not made: the other one decides, or neither.
    const bool same = unitsAreWords && f.units == f.words && f.unitCount == f.wordCount &&
                      f.headerUnits == f.headerWords;
    const bool byWords = MayRank(LastMatchResult(), wordBound.Max(f.headerWords, forms->Words(f)));
    const bool byUnits =
        !same && MayRank(LastMatchResult(), unitBound.Max(f.headerUnits, forms->Units(f)));
    if (!byWords && !byUnits) continue;
    constexpr float kNone = std::numeric_limits<float>::lowest();
    const float s =
        std::max(byWords ? ScoreIds(f.headerWords, wordIds, forms->Words(f), threshold) : kNone,
                 byUnits ? ScoreIds(f.headerUnits, unitIds, forms->Units(f), threshold) : kNone);
    if (!MayRank(LastMatchResult(), s)) continue;
    RankHit(LastMatchResult(), s, Records[static_cast<std::size_t>(i)], std::to_wstring(i));
  }
  if (!WriteBestHit(best)) return false;
  // The translator sees a hit a little below the threshold; a batch run writes its hit into
  // the text, so there it must reach the threshold, as on the unit matcher.
  const double accepted = BatchRun() ? static_cast<double>(threshold)
                                   : static_cast<double>(threshold) - 0.2;
  return static_cast<double>(LastMatchResult().hits[0].score) >= accepted;
}

bool SentLib::MatchPass(std::wstring_view source, BestHit& best, float threshold, int pass) {
  const common::Direction direction = common::TheDirection();
  if (direction.SourceSpaced()) {
    return MatchByWords(source, best, threshold, pass) ||
           MatchByUnits(SentenceUnitList(), best, threshold, pass);
  }
  if (BatchRun() || direction.SourceCjk())
    return MatchByUnits(SentenceUnitList(), best, threshold, pass);
  return false;
}

std::optional<BestHit> SentLib::MatchSentence(std::wstring_view source) {
  LastMatchResult().hits = {};
  LastMatchResult().unitIndexLists.clear();
  listsPending_ = false;
  LastRepairState().repairedUnits.clear();
  LastRepairState().hitDifferences.clear();
  LastRepairState().markedHitSource.clear();
  ExactHit = false;
  const float x = common::TheSettings().matchRate.Threshold();
  BestHit best;

  if (StatisticsRun()) {
    if (!MatchByUnits(SentenceUnitList(), best, x, kStatisticsPass))
      return std::nullopt;
    LastMatchResult().bestPass = L"0";
    return best;
  }

  // The translator's road and a batch run look the sentence up alike (MatchPass), so a
  // sentence meets its stored record on both; a batch run keeps the best pass it found and
  // stops at a confirmed exact project pair.
  if (!BatchRun()) LastMatchResult().bestPass.clear();
  bool found = false;
  for (int pass : {kProjectPass, kLibraryPass}) {
    if (!MatchPass(source, best, x, pass)) continue;
    found = true;
    LastMatchResult().bestPass = PassCode(pass);
    // A confirmed exact project pair settles the sentence of a batch run.
    if (BatchRun() && pass == kProjectPass && best.score == 1.0f &&
        GetRecordPart(best.record, 2).find(L'K') != npos)
      return best;
  }
  if (found && HoldsUnconfirmedExactHit()) {
    // An engine's answer or a fuzzy target put into the project while nobody confirmed it is
    // no exact hit, whatever its source: it stays just below one, after any stored exact hit.
    for (MatchHit& hit : LastMatchResult().hits)
      if (hit.score >= 1.0f && !UnconfirmedRate(hit.record).empty())
        hit.score = kBelowFullScore;
    std::stable_sort(LastMatchResult().hits.begin(), LastMatchResult().hits.end(),
                     [](const MatchHit& a, const MatchHit& b) { return a.score > b.score; });
    WriteBestHit(best);
  }
  if (!found) return std::nullopt;
  return best;
}

bool SentLib::HoldsUnconfirmedExactHit() {
  return std::any_of(LastMatchResult().hits.begin(), LastMatchResult().hits.end(), [](const MatchHit& hit) {
    return hit.score >= 1.0f && !UnconfirmedRate(hit.record).empty();
  });
}

}  // namespace memory
