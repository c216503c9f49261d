#include "memory/Scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "common/Convert.h"
#include "common/TextHelpers.h"
#include "memory/SentLib.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {

constexpr std::wstring_view kAbsent = L"|";

// Calls fn with each token of a number list: the leading "|" goes, then each text up to the
// next "|", with the "|" characters after it.
template <typename Fn>
void ForEachToken(std::wstring_view list, Fn fn) {
  const wchar_t* p = list.data();
  const wchar_t* const end = p + list.size();
  while (p < end) {
    while (p < end && *p == L'|') ++p;
    const wchar_t* start = p;
    while (p < end && *p != L'|') ++p;
    if (p > start) fn(std::wstring_view(start, static_cast<std::size_t>(p - start)));
  }
}

// The seed numbers of a candidate collection with their counts: open addressing over keys of
// the numbers, cleared by a new generation, so a collection allocates only when it needs more
// slots. Keys are the numbers' texts, or (NumberKey) their values with their lengths.
template <typename Key>
class TokenCounts {
 public:
  struct Entry {
    int lists = 0;
    int last = -1;
    bool taken = false;
  };
  // Room for the numbers of lists of this many characters, all slots free.
  void Reset(std::size_t chars) {
    std::size_t wanted = 64;
    while (wanted < chars + 1) wanted <<= 1;  // a number and its "|" take two characters
    if (wanted > slots_.size()) {
      slots_.assign(wanted, Slot{});
      generation_ = 0;
    }
    mask_ = slots_.size() - 1;
    if (++generation_ == 0) {
      for (Slot& slot : slots_) slot.generation = 0;
      generation_ = 1;
    }
  }
  // Gives back a table grown past kKept slots, so a thread keeps at most about 2 MB.
  void Trim() {
    if (slots_.size() <= kKept) return;
    slots_ = {};
    generation_ = 0;
  }
  Entry& Insert(Key key) {
    Slot* slot = Probe(key);
    if (slot->generation != generation_) {
      slot->generation = generation_;
      slot->key = key;
      slot->entry = Entry{};
    }
    return slot->entry;
  }
  Entry* Find(Key key) {
    Slot* slot = Probe(key);
    return slot->generation == generation_ ? &slot->entry : nullptr;
  }

 private:
  struct Slot {
    Key key{};
    unsigned generation = 0;
    Entry entry;
  };
  static std::uint64_t HashOf(std::wstring_view key) {
    std::uint64_t h = 1469598103934665603ull;
    for (wchar_t c : key) h = (h ^ static_cast<std::uint32_t>(c)) * 1099511628211ull;
    return h ^ (h >> 29);
  }
  static std::uint64_t HashOf(std::uint64_t key) {
    const std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
  }
  // The slot of key, or the free slot where it would go.
  Slot* Probe(Key key) {
    std::size_t at = static_cast<std::size_t>(HashOf(key)) & mask_;
    while (slots_[at].generation == generation_ && slots_[at].key != key) at = (at + 1) & mask_;
    return &slots_[at];
  }

  static constexpr std::size_t kKept = std::size_t{1} << 16;

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  unsigned generation_ = 0;
};

// A number's value with its length: one key for each text of the notation (base-100 digits of
// a given length), so that counting by it counts the texts; 0 for a text outside the notation.
std::uint64_t NumberKey(std::wstring_view token) {
  const long long value = token.size() > 9 ? -1 : SentLib::DecodeSentenceIndex(token);
  if (value < 0) return 0;
  return static_cast<std::uint64_t>(value) << 4 | token.size();
}

// The collection over the keys that keyOf makes; false, with nothing added, when keyOf gives
// the empty key for a seed number.
template <typename Key, typename KeyOf>
bool CountAndCollect(const std::vector<std::wstring_view>& ordered, int g, int seedEnd, int need,
                     KeyOf keyOf, std::vector<std::wstring>& candidates) {
  using Entry = typename TokenCounts<Key>::Entry;
  const int n = static_cast<int>(ordered.size());
  // A number found in N - e lists is found in one of the seed lists; its first seed list and
  // every list after it count, so counting the lists that hold each seed number once over all
  // lists gives what walking the lists for each number gives, in one pass.
  std::size_t seedChars = 0;
  for (int i = g; i < seedEnd; ++i) seedChars += ordered[i].size();
  thread_local TokenCounts<Key> counts;
  counts.Reset(seedChars);
  bool keyed = true;
  for (int i = g; i < seedEnd && keyed; ++i) {
    ForEachToken(ordered[i], [&](std::wstring_view t) {
      const Key key = keyOf(t);
      if (key == Key{}) keyed = false;
      Entry& c = counts.Insert(key);
      if (c.last != i) {
        ++c.lists;
        c.last = i;
      }
    });
  }
  if (!keyed) return false;
  for (int i = seedEnd; i < n; ++i) {
    if (ordered[i] == kAbsent) continue;
    ForEachToken(ordered[i], [&](std::wstring_view t) {
      Entry* c = counts.Find(keyOf(t));
      if (c && c->last != i) {
        ++c->lists;
        c->last = i;
      }
    });
  }
  // Each number once, in the order of the seed lists; one that falls short falls short again.
  std::wstring_view previous;
  bool havePrevious = false;
  for (int i = g; i < seedEnd; ++i) {
    if (havePrevious && ordered[i] == previous) continue;
    ForEachToken(ordered[i], [&](std::wstring_view t) {
      Entry& c = *counts.Find(keyOf(t));
      if (c.taken || g + c.lists < need) return;
      candidates.emplace_back(t);
      c.taken = true;
    });
    previous = ordered[i];
    havePrevious = true;
  }
  counts.Trim();
  return true;
}

// (n - |u - n|) / n in float.
float Ratio(int u, int n) {
  return static_cast<float>(n - std::abs(u - n)) / static_cast<float>(n);
}

// A to Z lowered; nothing else changes.
std::wstring Lowered(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return out;
}

// Field k (from 0) of a "^"-separated text; "" when missing.
std::wstring_view CaretField(std::wstring_view text, int k) {
  for (; k > 0; --k) {
    const std::size_t caret = text.find(L'^');
    if (caret == npos) return {};
    text.remove_prefix(caret + 1);
  }
  return text.substr(0, text.find(L'^'));
}

bool ScoringContains(std::wstring_view text, std::wstring_view part) { return text.find(part) != npos; }

// The candidate items already taken by a sentence position of the score being made: each
// item serves one position at most, so a repeated word ("the outer outer") cannot match the
// one word of the candidate ("the outer shell") twice.
std::vector<std::uint8_t>& FreshTakenItems(int m) {
  thread_local std::vector<std::uint8_t> taken;
  taken.assign(static_cast<std::size_t>(std::max(m, 0)), 0);
  return taken;
}

// Position i takes the first free item of its window that equal accepts; -1 when none does.
// The windows move forward with i, so taking the first free one never loses a later match.
template <typename Equal>
int TakeInWindow(int from, int to, std::vector<std::uint8_t>& taken, Equal equal) {
  for (int k = from; k <= to; ++k) {
    if (taken[static_cast<std::size_t>(k)] || !equal(k)) continue;
    taken[static_cast<std::size_t>(k)] = 1;
    return k;
  }
  return -1;
}

// A full score is kept for a candidate whose items are the sentence's, each in its place;
// any other (the same words in another order) stays just below it.
float BelowFullUnlessSame(float score, bool same) {
  return score >= 1.0f && !same ? kBelowFullScore : score;
}

float FinalScore(int e, int b, int c) {
  if (b <= 0) return 0.0f;
  const int gap = std::abs(c - b);
  const float u = static_cast<float>(b - gap) / static_cast<float>(b);
  float score = static_cast<float>(e) * u / static_cast<float>(b);
  if (static_cast<double>(score) < 0.6 && c > 0) {
    const float v = static_cast<float>(c - gap) / static_cast<float>(c);
    const float other = static_cast<float>(e) * v / static_cast<float>(c);
    if (v > u && other > score) score = other;
  }
  return score;
}

// The stages on the first field f of a header; joins() counts its U+0007, needed last.
template <typename Joins>
bool LengthFilterStages(std::wstring_view f, Joins joins, int n, float x, bool strict) {
  if (n <= 0) return false;
  const double near = static_cast<double>(x) - 0.1, far = static_cast<double>(x) - 0.3;
  const std::size_t dash = f.find(L'-');
  if (dash != npos) {
    std::wstring_view joins = f.substr(dash);
    joins.remove_prefix(std::min(joins.find_first_not_of(L'-'), joins.size()));
    const int u = common::StringToInt(f.substr(0, dash)) - common::StringToInt(joins);
    const float g = Ratio(u, n);
    if (g >= x) return true;
    if (g <= 0.0f) return false;
    if (static_cast<double>(g) > near) return true;
    if (strict && static_cast<double>(g) < far) return false;
  }
  const int c = common::StringToInt(f);
  const float g2 = Ratio(c, n);
  if (g2 >= x) return true;
  if (g2 <= 0.0f) return false;
  if (static_cast<double>(g2) < far) return false;
  if (static_cast<double>(g2) > near) return true;
  // Multiword units written with U+0007 count as their words.
  return IsLengthRatioWithin(c + joins(), n, x);
}

bool LengthFilterStages(std::wstring_view text, int n, float x, bool strict) {
  auto joins = [text] {
    const std::wstring_view beforeCaret = text.substr(0, text.find(L'^'));
    int count = 0;
    for (std::size_t k = beforeCaret.size(); k > 0 && count < 50; --k)
      if (beforeCaret[k - 1] == kJoiner) ++count;
    return count;
  };
  return LengthFilterStages(text.substr(0, text.find(L'|')), joins, n, x, strict);
}

}  // namespace

void PositionWindow(int i, int w, int m, int& from, int& to) {
  if (i < w) {
    from = 0;
    to = i + w;
  } else if (i < m - w) {
    from = i - w;
    to = i + w;
  } else {
    from = i - w;
    to = m - 1;
  }
  if (from < 0) from = 0;
  if (to > m - 1) to = m - 1;
}

int Tolerance(int n, float x) {
  const float product = static_cast<float>(n) * x;
  return n - static_cast<int>(std::trunc(product));
}

int CandidateTolerance(int n, int dropped, float x) {
  int e = Tolerance(n, x);
  const float h = static_cast<float>(n) - static_cast<float>(n) * x;
  const int g = dropped;
  const double hd = static_cast<double>(h);
  if (hd < 1.0) {
    if (n == 2 || n == 3) e = g == 0 ? 1 : 0;
    else if (n == 4) e = g <= 1 ? 1 : 0;
    else if (n == 5) e = g <= 2 ? 1 : 0;
  } else if (hd > 1.0 && hd < 2.0) {
    if (n == 2 || n == 3) e = g == 0 ? 1 : 0;
    else if (n == 4) e = g == 0 ? 2 : g == 1 ? 1 : 0;
    else if (n == 5) e = g <= 1 ? 2 : g == 2 ? 1 : 0;
  }
  return e;
}

bool CollectCandidates(const std::vector<std::wstring>& lists, std::vector<std::wstring>& candidates,
                       float x) {
  // Shortest first, the absent "|" last, equal lengths later first. A dropped "o||" list is as
  // long as a one-number list, so it is put at the head explicitly: there it counts as present
  // and is never read as a list of sentence number "o".
  std::vector<std::wstring_view> ordered;
  std::size_t dropped = 0;
  for (const std::wstring& list : lists) {
    if (list == kDropped) {
      ordered.insert(ordered.begin(), list);
      ++dropped;
      continue;
    }
    if (list == kAbsent) {
      ordered.push_back(list);
      continue;
    }
    std::size_t at = dropped;
    while (at < ordered.size() && ordered[at].size() < list.size() && ordered[at] != kAbsent) ++at;
    ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), list);
  }
  const int n = static_cast<int>(ordered.size());
  if (n == 0) return false;
  const int g = static_cast<int>(dropped);
  const int e = CandidateTolerance(n, g, x);
  const int need = n - e;
  const int seedEnd = std::min(g + e + 1, n);

  // Numbers by their values, or by their texts where a list holds one outside the notation.
  if (!CountAndCollect<std::uint64_t>(ordered, g, seedEnd, need, NumberKey, candidates))
    CountAndCollect<std::wstring_view>(ordered, g, seedEnd, need,
                                       [](std::wstring_view t) { return t; }, candidates);
  return !candidates.empty();
}

void RecordCounts::Reset(std::size_t records) {
  if (slots_.size() < records) slots_.resize(records);
  if (++generation_ == 0) {
    for (Slot& slot : slots_) slot.generation = 0;
    generation_ = 1;
  }
}

bool CollectCandidateNumbers(const std::vector<NumberList>& lists, RecordCounts& counts, float x,
                             std::vector<std::uint32_t>& candidates) {
  // The order of CollectCandidates: "o||" at the head, "|" at the end, the rest by length.
  std::vector<const NumberList*> ordered;
  std::size_t dropped = 0;
  for (const NumberList& list : lists) {
    if (list.dropped) {
      ordered.insert(ordered.begin(), &list);
      ++dropped;
      continue;
    }
    if (list.absent) {
      ordered.push_back(&list);
      continue;
    }
    std::size_t at = dropped;
    while (at < ordered.size() && ordered[at]->length < list.length && !ordered[at]->absent) ++at;
    ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), &list);
  }
  const int n = static_cast<int>(ordered.size());
  if (n == 0) return false;
  const int g = static_cast<int>(dropped);
  const int need = n - CandidateTolerance(n, g, x);
  const int seedEnd = std::min(g + n - need + 1, n);
  // As CountAndCollect: the seed lists' numbers counted in every list that holds them.
  for (int i = g; i < seedEnd; ++i)
    for (const std::uint32_t r : ordered[i]->numbers) counts.Count(r, i);
  for (int i = seedEnd; i < n; ++i)
    for (const std::uint32_t r : ordered[i]->numbers)
      if (counts.Seen(r)) counts.Count(r, i);
  const NumberList* previous = nullptr;
  for (int i = g; i < seedEnd; ++i) {
    const NumberList* list = ordered[i];
    // A seed list equal to the one before gives nothing new.
    if (previous && previous->absent == list->absent &&
        std::ranges::equal(previous->numbers, list->numbers))
      continue;
    for (const std::uint32_t r : list->numbers) {
      if (!counts.Seen(r) || g + counts.Lists(r) < need) continue;
      candidates.push_back(r);
      counts.Forget(r);
    }
    previous = list;
  }
  return !candidates.empty();
}

bool LengthFilter(std::wstring_view text, int n, float x) {
  return LengthFilterStages(text, n, x, false);
}

bool LengthFilterOnField(std::wstring_view field, int headerJoins, int n, float x) {
  return LengthFilterStages(field, [headerJoins] { return headerJoins; }, n, x, false);
}

bool LengthFilterStrict(std::wstring_view text, int n, float x) {
  return LengthFilterStages(text, n, x, true);
}

bool IsLengthRatioWithin(int a, int b, float x) {
  const float r = static_cast<float>(b - std::abs(a - b)) / static_cast<float>(b);
  return std::isnan(r) || x <= r;
}

int CountParts(std::wstring_view text, wchar_t separator) {
  if (text.empty()) return 0;
  const std::size_t first = text.find_first_not_of(separator);
  if (first == npos) return 1;
  text = text.substr(first, text.find_last_not_of(separator) - first + 1);
  int parts = 1;
  for (wchar_t c : text) parts += c == separator;
  return parts;
}

bool IsSplitMatchBetter(int b, std::wstring_view sa, std::wstring_view ca, int c, int& shared) {
  const int pa = CountParts(sa, L'|'), pc = CountParts(ca, L'|');
  shared = 0;
  const std::wstring framed = L"|" + std::wstring(ca) + L"|";
  std::wstring rest(sa);
  while (!rest.empty()) {
    const std::wstring part = common::PopToken(rest, L'|');
    if (part.empty()) break;
    if (ScoringContains(framed, L"|" + part + L"|")) ++shared;
  }
  if (shared == 0) return false;
  const float f = Ratio(c, b);
  const int g = b + pa - 1;
  const float m = Ratio(c + pc - 1, g);
  return f < m;
}

void ScoringUnits::Assign(const std::vector<std::wstring>& units, std::size_t n) {
  count = n;
  if (firsts.size() < n) firsts.resize(n);
  seconds.resize(n);
  thirds.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::wstring_view unit = units[k];
    std::wstring& first = firsts[k];
    first.assign(CaretField(unit, 0));
    for (wchar_t& c : first)
      if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    seconds[k] = CaretField(unit, 1);
    thirds[k] = CaretField(unit, 2);
  }
}

float ScoreUnits(std::wstring_view countText, const std::vector<std::wstring>& sentence,
                 const std::vector<std::wstring>& candidate, float x) {
  ScoringUnits s, c;
  s.Assign(sentence, sentence.size());
  c.Assign(candidate, candidate.size());
  return ScoreUnits(common::StringToInt(countText), s, c, x);
}

float ScoreUnits(int unitCount, const ScoringUnits& sentence, const ScoringUnits& candidate,
                 float x) {
  const int n = static_cast<int>(sentence.count);
  int b = n;
  int c = unitCount;
  int w = Tolerance(b, x);
  int e = 0;
  const int m = static_cast<int>(candidate.count);
  const std::vector<std::wstring>& firsts = candidate.firsts;
  std::vector<std::uint8_t>& taken = FreshTakenItems(m);
  bool inPlace = m == n, split = false;
  for (int i = 0; i < n; ++i) {
    const std::wstring& s = sentence.firsts[i];
    const std::wstring_view a1 = sentence.seconds[i], a2 = sentence.thirds[i];
    int from, to;
    PositionWindow(i, w, m, from, to);
    const int k = TakeInWindow(from, to, taken, [&](int item) { return firsts[item] == s; });
    if (k >= 0) {
      ++e;
      inPlace = inPlace && k == i;
      continue;
    }
    // Alternative segmentations: the first rule that fires decides the position.
    auto unitSplit = [&](std::wstring_view a, std::wstring_view d) {
      if (a.empty() || !ScoringContains(a, d) || CountParts(a, L'|') != 2) return false;
      ++e;
      ++b;
      if (c >= b) w = Tolerance(b, x);
      return true;
    };
    auto itemSplit = [&](std::wstring_view d) {
      if (d.empty() || !ScoringContains(d, s) || CountParts(d, L'|') != 2) return false;
      ++e;
      if (b >= c) ++c;
      return true;
    };
    auto bothSplit = [&](std::wstring_view a, std::wstring_view d) {
      int shared = 0;
      if (a.empty() || d.empty() || !IsSplitMatchBetter(b, a, d, c, shared)) return false;
      e += shared;
      b += CountParts(a, L'|') - 1;
      c += CountParts(d, L'|') - 1;
      w = Tolerance(b, x);
      return true;
    };
    // The item that fires a rule serves this position and no other.
    const int fired = TakeInWindow(from, to, taken, [&](int item) {
      const std::wstring& d = firsts[item];
      const std::wstring_view d1 = candidate.seconds[item], d2 = candidate.thirds[item];
      return unitSplit(a1, d) || itemSplit(d1) || unitSplit(a2, d) || itemSplit(d2) ||
             bothSplit(a1, d1) || bothSplit(a1, d2) || bothSplit(a2, d1) || bothSplit(a2, d2);
    });
    split = split || fired >= 0;
  }
  // Where a unit matched split into words the positions shift; the units taken once decide.
  return BelowFullUnlessSame(FinalScore(e, b, c), inPlace || split);
}

float ScoreIds(int c, std::span<const std::int32_t> sentence,
               std::span<const std::int32_t> candidate, float x) {
  const int b = static_cast<int>(sentence.size());
  const int w = Tolerance(b, x);
  const int m = static_cast<int>(candidate.size());
  std::vector<std::uint8_t>& taken = FreshTakenItems(m);
  bool inPlace = m == b;
  int e = 0;
  for (int i = 0; i < b; ++i) {
    const std::int32_t s = sentence[static_cast<std::size_t>(i)];
    int from, to;
    PositionWindow(i, w, m, from, to);
    const int k = TakeInWindow(from, to, taken,
                               [&](int item) { return candidate[static_cast<std::size_t>(item)] == s; });
    if (k < 0) continue;
    ++e;
    inPlace = inPlace && k == i;
  }
  return BelowFullUnlessSame(FinalScore(e, b, c), inPlace);
}

IdScoreBound::IdScoreBound(std::span<const std::int32_t> sentence)
    : b_(static_cast<int>(sentence.size())) {
  unsigned bits = 3;
  while ((std::size_t{1} << bits) < 2 * sentence.size()) ++bits;
  slots_.resize(std::size_t{1} << bits);
  shift_ = 32 - bits;
  const std::size_t mask = slots_.size() - 1;
  for (const std::int32_t id : sentence) {
    std::size_t k = SlotOf(id);
    while (slots_[k].at >= 0 && slots_[k].id != id) k = (k + 1) & mask;
    if (slots_[k].at < 0) {
      slots_[k] = {id, static_cast<std::int32_t>(counts_.size())};
      counts_.push_back(0);
    }
    ++counts_[static_cast<std::size_t>(slots_[k].at)];
  }
  left_.resize(counts_.size());
}

float IdScoreBound::Max(int c, std::span<const std::int32_t> candidate) {
  int shared = 0;
  std::copy(counts_.begin(), counts_.end(), left_.begin());
  const std::size_t mask = slots_.size() - 1;
  for (const std::int32_t id : candidate) {
    for (std::size_t k = SlotOf(id); slots_[k].at >= 0; k = (k + 1) & mask) {
      if (slots_[k].id != id) continue;
      int& left = left_[static_cast<std::size_t>(slots_[k].at)];
      if (left > 0) {
        --left;
        ++shared;
      }
      break;
    }
  }
  // The final score is not monotone in the words matched (it changes its formula at 0.6), so
  // every count up to the shared ones is tried; a full score only ever drops below one.
  const auto bestUpTo = [&](std::vector<float>& row) {
    row.resize(static_cast<std::size_t>(b_) + 1);
    float best = FinalScore(0, b_, c);
    row[0] = best;
    for (int e = 1; e <= b_; ++e) row[static_cast<std::size_t>(e)] = best = std::max(best, FinalScore(e, b_, c));
  };
  constexpr int kRows = 4096;
  if (c < 0 || c >= kRows) {
    std::vector<float> row;
    bestUpTo(row);
    return row[static_cast<std::size_t>(shared)];
  }
  if (bestUpTo_.size() <= static_cast<std::size_t>(c)) bestUpTo_.resize(static_cast<std::size_t>(c) + 1);
  std::vector<float>& row = bestUpTo_[static_cast<std::size_t>(c)];
  if (row.empty()) bestUpTo(row);
  return row[static_cast<std::size_t>(shared)];
}

float ScoreWords(std::wstring_view countText, const std::vector<std::wstring>& sentence,
                 const std::vector<std::wstring>& candidate, float x) {
  const int b = static_cast<int>(sentence.size());
  const int c = common::StringToInt(countText);
  const int w = Tolerance(b, x);
  const int m = static_cast<int>(candidate.size());
  std::vector<std::wstring> lowered;
  lowered.reserve(candidate.size());
  for (const std::wstring& item : candidate) lowered.push_back(Lowered(item));
  std::vector<std::uint8_t>& taken = FreshTakenItems(m);
  bool inPlace = m == b;
  int e = 0;
  for (int i = 0; i < b; ++i) {
    const std::wstring s = Lowered(sentence[i]);
    int from, to;
    PositionWindow(i, w, m, from, to);
    const int k = TakeInWindow(from, to, taken, [&](int item) { return lowered[item] == s; });
    if (k < 0) continue;
    ++e;
    inPlace = inPlace && k == i;
  }
  return BelowFullUnlessSame(FinalScore(e, b, c), inPlace);
}

}  // namespace memory
