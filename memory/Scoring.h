// Candidate collection, length filters and scores of the sentence matching: stateless, every
// input an argument. Thresholds are floats and every product with one is a float product, as the
// match rates shown to the user depend on it (10 x 0.7f truncates to 7, in double to 6).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace memory {

// The score of a hit that must not count as exact although every word found its match (the
// same words in another order, a pair nobody confirmed): above every score of a sentence of
// fewer than a thousand words, and shown as 99.
constexpr float kBelowFullScore = 0.999f;

// n - trunc(n * x) in float: the number of lists or units a near match may miss.
int Tolerance(int n, float x);

// The positions from..to of m items that position i is compared with, for the half width w:
// 0 .. i + w at the head, i - w .. i + w in the middle, i - w .. m - 1 at the tail, clipped
// to the items (from > to when none).
void PositionWindow(int i, int w, int m, int& from, int& to);

// How many of n lists (dropped of them "o||") a candidate may be missing from: Tolerance,
// with fixed allowances for two to five lists.
int CandidateTolerance(int n, int dropped, float x);

// The sentence numbers (tokens, in the order accepted) found in at least N - e of the lists,
// seeded from the e + 1 shortest lists after the "o||" lists, which count as present
// everywhere. "o||" lists stand first whatever the order of the input.
bool CollectCandidates(const std::vector<std::wstring>& lists, std::vector<std::wstring>& candidates,
                       float x);

// Per record number, for one candidate collection at a time: whether the collection has seen
// it, how many lists hold it and the last list that counted it. A new collection starts in
// constant time (a new generation); the table grows with the records.
class RecordCounts {
 public:
  void Reset(std::size_t records);
  bool Seen(std::uint32_t r) const { return r < slots_.size() && slots_[r].generation == generation_; }
  // Counts list for r once, r seen from now on; false when r is past the records.
  bool Count(std::uint32_t r, int list) {
    if (r >= slots_.size()) return false;
    Slot& slot = slots_[r];
    if (slot.generation != generation_) slot = {generation_, 0, -1};
    if (slot.last != list) {
      ++slot.lists;
      slot.last = list;
    }
    return true;
  }
  int Lists(std::uint32_t r) const { return slots_[r].lists; }
  // Seen no more: a number taken once is not taken again.
  void Forget(std::uint32_t r) { slots_[r].generation = 0; }

 private:
  struct Slot {
    std::uint32_t generation = 0;
    std::int32_t lists = 0;
    std::int32_t last = -1;
  };
  std::vector<Slot> slots_;
  std::uint32_t generation_ = 0;
};

// A sentence-number list given by its numbers: the absent "|" and the dropped "o||" marked,
// length the characters of its text (which orders the lists as the texts are ordered).
struct NumberList {
  std::span<const std::uint32_t> numbers;
  std::size_t length = 0;
  bool absent = false, dropped = false;
};
// CollectCandidates on lists whose every token is a number's own code below the records of
// counts: the same numbers in the same order.
bool CollectCandidateNumbers(const std::vector<NumberList>& lists, RecordCounts& counts, float x,
                             std::vector<std::uint32_t>& candidates);

// Whether a record whose header (or whole line) is text stays a candidate for a sentence of n
// units or words.
bool LengthFilter(std::wstring_view text, int n, float x);
// The same for a record header given as its first field and the number of U+0007 in it before
// its first "^" (at most 50), as LengthFilter reads a header.
bool LengthFilterOnField(std::wstring_view field, int headerJoins, int n, float x);
// The same, rejecting at once a unit-count ratio below x - 0.3.
bool LengthFilterStrict(std::wstring_view text, int n, float x);
// (b - |a - b|) / b >= x in float; true also when the ratio is not a number.
bool IsLengthRatioWithin(int a, int b, float x);

// Units made ready for scoring: of each unit's "^" fields the first with A to Z lowered, the
// second and third as they stand (views into the units, which must outlive them). A matcher
// makes its sentence's once and reuses one for each candidate, so no unit is lowered twice and
// the buffers grow only while the units get longer.
struct ScoringUnits {
  std::vector<std::wstring> firsts;  // the first count are in use
  std::vector<std::wstring_view> seconds, thirds;
  std::size_t count = 0;

  void Assign(const std::vector<std::wstring>& units, std::size_t n);
};

// Score of candidate words against sentence units (both already normalised), with the "^"
// alternative segmentations; countText's leading number is the candidate's unit count.
float ScoreUnits(std::wstring_view countText, const std::vector<std::wstring>& sentence,
                 const std::vector<std::wstring>& candidate, float x);
// The same on prepared units; unitCount is countText's leading number.
float ScoreUnits(int unitCount, const ScoringUnits& sentence, const ScoringUnits& candidate,
                 float x);
// The same without alternatives.
float ScoreWords(std::wstring_view countText, const std::vector<std::wstring>& sentence,
                 const std::vector<std::wstring>& candidate, float x);

// ScoreWords, and ScoreUnits where no unit holds a "^" field, on words given as ids (equal ids
// for equal words with A to Z lowered); c is the candidate's count.
float ScoreIds(int c, std::span<const std::int32_t> sentence,
               std::span<const std::int32_t> candidate, float x);

// The highest score ScoreIds can give one sentence's candidates, from the counts alone: a
// candidate matches at most the words of it that the sentence holds, each as often as the
// sentence holds it, whatever their places. A matcher passes by unscored a candidate whose
// bound cannot reach the hits it keeps.
class IdScoreBound {
 public:
  explicit IdScoreBound(std::span<const std::int32_t> sentence);
  // At least ScoreIds(c, sentence, candidate, x) for every x.
  float Max(int c, std::span<const std::int32_t> candidate);

 private:
  // An open-addressing table of the sentence's distinct ids, twice as many slots as ids: a
  // candidate's id is found or refused in a slot or two, where a search of the sorted ids
  // took a branch per halving.
  struct Slot {
    std::int32_t id = 0;
    std::int32_t at = -1;  // into counts_; -1 for a free slot
  };
  std::size_t SlotOf(std::int32_t id) const {
    return (static_cast<std::uint32_t>(id) * 2654435761u) >> shift_;
  }

  int b_ = 0;
  std::vector<Slot> slots_;
  unsigned shift_ = 32;
  std::vector<int> counts_, left_;  // of each distinct id: in the sentence, not yet matched
  // By candidate count c, made when c first comes: the best final score of up to s matched
  // words at s, for s from 0 to the sentence's length.
  std::vector<std::vector<float>> bestUpTo_;
};

// 0 for "", else 1 plus the separators left once those at both ends are removed.
int CountParts(std::wstring_view text, wchar_t separator);
// Whether counting the parts of two alternatives brings the two lengths closer; shared
// counts the parts of sa that ca holds.
bool IsSplitMatchBetter(int b, std::wstring_view sa, std::wstring_view ca, int c, int& shared);

}  // namespace memory
