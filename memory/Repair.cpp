// Fuzzy-match repair: the best hit's source aligned with the new sentence unit by unit, and the
// hit's target rewritten where they differ. Translation units in a target read
// "{\" source unit "|" position "|" target text "/}"; the position is the unit's place in its
// sentence ("=" from the dictionary reads as 0).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/Convert.h"
#include "common/Direction.h"
#include "common/TextClass.h"
#include "common/TextHelpers.h"
#include "dict/IDict.h"
#include "memory/MemoryState.h"
#include "memory/Scoring.h"
#include "memory/SentLib.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {

constexpr std::wstring_view kUnitOpen = L"{\\";
constexpr std::wstring_view kUnitClose = L"/}";

// n - trunc(n x factor): the differences a list of n units may have and still be near.
int Allowance(std::size_t n, float factor) {
  const int count = static_cast<int>(n);
  return count - static_cast<int>(std::trunc(static_cast<float>(count) * factor));
}

// The larger half of the allowance.
int HalfWindow(std::size_t n, float factor) {
  const int a = Allowance(n, factor);
  return a - a / 2;
}


bool Contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != npos; }

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::wstring Marked(const std::wstring& unit) { return L"[[" + unit + L"]]"; }

// The units with those at the positions marked.
std::vector<std::wstring> MarkAt(std::vector<std::wstring> units,
                                 const std::vector<unsigned>& positions) {
  for (unsigned p : positions)
    if (p < units.size()) units[p] = Marked(units[p]);
  return units;
}

// Each unit after a blank.
std::wstring JoinAfterBlanks(const std::vector<std::wstring>& units) {
  std::wstring out;
  for (const std::wstring& unit : units) out.append(L" ").append(unit);
  return out;
}

void Append(std::vector<unsigned>& to, const std::vector<unsigned>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Whether a unit equal to units[k] stands in listB between from and to (both inclusive,
// clipped to the list).
bool FoundIn(const std::wstring& unit, const std::vector<std::wstring>& list, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, static_cast<int>(list.size()) - 1);
  for (int i = from; i <= to; ++i)
    if (list[static_cast<std::size_t>(i)] == unit) return true;
  return false;
}

// The target language writes blanks between words (English, German, French, Spanish, Italian,
// Russian, Portuguese).
bool TargetIsSpaced() {
  using common::Lang;
  switch (common::TheDirection().Target()) {
    case Lang::English: case Lang::German: case Lang::French: case Lang::Spanish:
    case Lang::Italian: case Lang::Russian: case Lang::Portuguese:
      return true;
    default:
      return false;
  }
}

// Whether the place at e lies outside every unit of text.
bool OutsideUnits(std::wstring_view text, std::size_t e) {
  const std::size_t close = text.find(kUnitClose, e);
  if (close == npos) return true;
  const std::size_t open = text.find(kUnitOpen, e);
  return open != npos && open < close;
}

bool IsDigit1To8(wchar_t c) { return c >= L'1' && c <= L'8'; }

std::wstring UnitText(std::wstring_view unit, std::wstring_view position,
                      std::wstring_view translation) {
  std::wstring out(kUnitOpen);
  out.append(unit).append(L"|").append(position).append(L"|").append(translation).append(
      kUnitClose);
  return out;
}

// How the places of a searched text are judged.
enum class PlaceRule {
  Translation,      // alternatives of terms, nouns, phrases, adjectives, pronouns
  WordTranslation,  // alternatives of other words: digits 1 to 8 beside them also count
  Number,           // a number's own text: digits 1 to 8 and "|" beside it count
  CompoundNumber,   // a code's own text: digits 1 to 8 beside it count
};

// Whether the occurrence of a text of length n at e in target may be wrapped.
bool PlaceIsTaken(std::wstring_view target, std::size_t e, std::size_t n, PlaceRule rule) {
  const std::size_t end = e + n;
  const bool atStart = e == 0, atEnd = end >= target.size();
  const wchar_t before = atStart ? L'\0' : target[e - 1];
  const wchar_t after = atEnd ? L'\0' : target[end];
  if (TargetIsSpaced()) {
    if (atStart) return after == L' ';
    if (atEnd) return before == L' ';
    return before == L' ' && after == L' ' && OutsideUnits(target, e);
  }
  auto blocks = [rule](wchar_t c) {
    switch (rule) {
      case PlaceRule::Translation:
        return c == L'|';
      case PlaceRule::WordTranslation:
      case PlaceRule::Number:
        return c == L'|' || IsDigit1To8(c);
      case PlaceRule::CompoundNumber:
        return IsDigit1To8(c);
    }
    return false;
  };
  if (atStart) return !blocks(after);
  if (atEnd) return !blocks(before);
  return !blocks(before) && !blocks(after) && OutsideUnits(target, e);
}

constexpr int kMaxPlaces = 10;

// Wraps the first place of the alternative that the rule takes, examining at most ten.
int WrapOnePlace(std::wstring& target, std::wstring_view unit, std::wstring_view positionText,
                 std::wstring_view alternative, PlaceRule rule) {
  if (alternative.empty()) return 0;
  std::size_t e = target.find(alternative);
  for (int examined = 0; e != npos && examined < kMaxPlaces; ++examined) {
    if (PlaceIsTaken(target, e, alternative.size(), rule)) {
      target.replace(e, alternative.size(), UnitText(unit, positionText, alternative));
      return 1;
    }
    e = target.find(alternative, e + alternative.size());
  }
  return 0;
}

// Wraps every place of a unit's own text that the rule takes, examining at most ten.
std::wstring WrapOwnText(std::wstring_view target, std::wstring_view unit,
                         std::wstring_view positionText, PlaceRule rule) {
  std::wstring text(target);
  if (unit.empty()) return text;
  std::size_t e = text.find(unit);
  for (int examined = 0; e != npos && examined < kMaxPlaces; ++examined) {
    if (PlaceIsTaken(text, e, unit.size(), rule)) {
      text.replace(e, unit.size(), UnitText(unit, positionText, unit));
      // On at the wrapped unit's own copy of the text, which counts as one examined place.
      e = text.find(unit, e + kUnitOpen.size() + unit.size() + positionText.size() + 2);
    } else {
      e = text.find(unit, e + unit.size());
    }
  }
  return text;
}

bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Whether the number of length n at e in text stands whole: no digit beside it, and no decimal
// point or comma between it and a digit ("5" is not a number of its own in "0.5" or "1,5").
bool IsWholeNumberAt(std::wstring_view text, std::size_t e, std::size_t n) {
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : L'\0'; };
  const std::size_t end = e + n;
  const bool separator = [&] {
    if (e >= 2 && (at(e - 1) == L'.' || at(e - 1) == L',') && IsAsciiDigit(at(e - 2))) return true;
    return (at(end) == L'.' || at(end) == L',') && IsAsciiDigit(at(end + 1));
  }();
  return !(e > 0 && IsAsciiDigit(at(e - 1))) && !IsAsciiDigit(at(end)) && !separator;
}

// The places where number stands whole in text, outside units, in order.
std::vector<std::size_t> WholeNumberPlaces(std::wstring_view text, std::wstring_view number) {
  std::vector<std::size_t> places;
  if (number.empty()) return places;
  for (std::size_t e = text.find(number); e != npos; e = text.find(number, e + number.size())) {
    if (IsWholeNumberAt(text, e, number.size()) && OutsideUnits(text, e)) places.push_back(e);
  }
  return places;
}

// How often number stands whole in the units before position end.
std::size_t WholeNumbersBefore(const std::vector<std::wstring>& units, std::size_t end,
                               std::wstring_view number) {
  std::size_t count = 0;
  for (std::size_t k = 0; k < end && k < units.size(); ++k) count += WholeNumberPlaces(units[k], number).size();
  return count;
}

// The first alternative of a value, or the unit itself when the value is empty.
std::wstring FirstAlternative(std::wstring_view value, std::wstring_view unit) {
  if (value.empty()) return std::wstring(unit);
  return std::wstring(value.substr(0, value.find(L'|')));
}

// A unit list compared word by word: each word of a multiword unit replaced by its dictionary
// line ("" when the dictionary has none).
std::vector<std::wstring> WordList(const std::vector<std::wstring>& units, dict::IDict* member) {
  std::vector<std::wstring> words;
  for (const std::wstring& unit : units) {
    if (unit.find(L' ') == npos) {
      words.push_back(unit);
      continue;
    }
    std::wstring rest = unit;
    while (!rest.empty()) {
      std::wstring word = common::PopToken(rest, L' ');
      if (word.empty()) break;
      words.push_back(dict::MatchedLine(member, word));
    }
  }
  return words;
}

// Positions of word differences as the units that hold those words.
void MapWordsToUnits(const std::vector<std::wstring>& units, const std::vector<unsigned>& words,
                     std::vector<unsigned>& out) {
  std::size_t first = 0, scan = 0;
  for (std::size_t u = 0; u < units.size(); ++u) {
    const std::size_t count = static_cast<std::size_t>(std::max(common::CountWords(units[u]), 1));
    const std::size_t last = first + count - 1;
    while (scan < words.size() && words[scan] < first) ++scan;
    if (scan < words.size() && words[scan] <= last) out.push_back(static_cast<unsigned>(u));
    first += count;
  }
}

// The words of a unit list in order, each unit cut at its blanks.
std::vector<std::wstring_view> WordsOf(const std::vector<std::wstring>& units) {
  std::vector<std::wstring_view> words;
  for (const std::wstring& unit : units) {
    std::wstring_view rest = unit;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(L' ');
      if (blank != 0) words.push_back(rest.substr(0, blank));
      rest.remove_prefix(blank == npos ? rest.size() : blank + 1);
    }
  }
  return words;
}

// The hit's source units. A source stored without its unit marks (an imported sentence of a
// language written with blanks: its words as the dictionary normalised them) is analysed as the
// new sentence was, so that a phrase such as "battery pack" stands as one unit on both sides
// and its translation is kept or replaced whole.
std::vector<std::wstring> HitSourceUnits(std::wstring_view source, dict::IDict* member) {
  std::vector<std::wstring> units;
  SentLib::SplitSourceWords(source, units);
  if (!member || units.size() < 2 || source.find(L'\a') != npos ||
      !common::TheDirection().SourceSpaced())
    return units;
  std::wstring sentence;
  for (const std::wstring& unit : units) sentence.append(sentence.empty() ? L"" : L" ").append(unit);
  std::vector<std::wstring> analysed = member->TranslateSentence(sentence).units;
  // The analysis may only group the stored words, never change them.
  if (analysed.empty() || WordsOf(analysed) != WordsOf(units)) return units;
  return analysed;
}

// The new sentence's units as the hit's are stored: a language written without blanks keeps
// none inside a unit ("根据权利要求1所述的 装置" of the analysis is the stored
// "根据权利要求1所述的装置"), so that the unit is not taken for a difference.
std::vector<std::wstring> ComparableNewUnits(std::vector<std::wstring> units) {
  if (common::TheDirection().SourceSpaced()) return units;
  for (std::wstring& unit : units) {
    std::wstring joined = unit;
    std::erase(joined, L' ');
    if (!joined.empty()) unit = std::move(joined);
  }
  return units;
}

// A new sentence's differing units not yet placed in the target: their positions and their
// texts, side by side.
struct UnplacedUnits {
  std::vector<unsigned> positions;
  std::vector<std::wstring> units;

  std::size_t size() const { return positions.size(); }
  bool empty() const { return positions.empty(); }
  // Units first to last (both inclusive) have found their place.
  void Placed(std::size_t first, std::size_t last) {
    const auto from = static_cast<std::ptrdiff_t>(first);
    const auto to = static_cast<std::ptrdiff_t>(last) + 1;
    positions.erase(positions.begin() + from, positions.begin() + to);
    units.erase(units.begin() + from, units.begin() + to);
  }
};

// The rewriting of a hit's target for the new sentence, once the target is renumbered to the
// new sentence and the differing hit units' plain translations carry their markup again.
//
// It works in two phases. The first replaces in place: a run of adjacent differing hit units
// gives way to the run of differing new units that stands in its window between the same
// neighbours, so that a changed word keeps its place in the translation; a run that nothing
// fits loses its old translations. The second inserts what is left, the new units that stand
// where the hit has no unit, beside the translation of a neighbouring new unit. Only the
// first phase removes text, so it runs first and leaves the second a target whose old
// translations no longer stand where new ones go.
//
// The first phase takes two turns, each one differing hit unit (a turn that closes a run at
// the unit before it counts too): a replacement rewrites every copy of the run's markup and
// is judged on one neighbour alone, which in a fuzzy hit of a few differences is sound for
// the first run or two; past them a wrong replacement would take out a translation the
// translator could not see was lost. Later differences keep their old translations beside
// the inserted new ones, for the translator to see, and the numbers the turns did not reach
// are matched by both their neighbours before the second phase.
class HitTargetRewrite {
 public:
  // target: the renumbered hit target; hitDiffUnits: the hit's unit at each of hitDiffs;
  // entries: the analysis entries of the new sentence, one per new unit.
  HitTargetRewrite(std::wstring target, const std::vector<std::wstring>& hitUnits,
                   const std::vector<unsigned>& hitDiffs,
                   const std::vector<std::wstring>& hitDiffUnits,
                   const std::vector<std::wstring>& newUnits,
                   const std::vector<unsigned>& newDiffs,
                   const std::vector<common::CDictEntry>& entries, float factor)
      : target_(std::move(target)),
        hitUnits_(hitUnits),
        newUnits_(newUnits),
        hitDiffs_(hitDiffs),
        hitDiffUnits_(hitDiffUnits),
        entries_(entries),
        newAllowance_(Allowance(newUnits.size(), factor)),
        window_(HalfWindow(newUnits.size(), factor)),
        hitCount_(static_cast<int>(hitUnits.size())),
        newCount_(static_cast<int>(newUnits.size())) {
    // Positions outside the new sentence (from a caller's lists of other sentences) are no
    // differences of its units.
    for (unsigned q : newDiffs)
      if (q < newUnits.size()) {
        unplaced_.positions.push_back(q);
        unplaced_.units.push_back(newUnits[q]);
      }
  }

  // The rewritten target; "" when it gives up: every unit of a side differs, the hit differs
  // in more units than the new sentence allows, or a new unit finds no place in the target.
  std::wstring Result() {
    if (hitDiffs_.size() >= hitUnits_.size() || unplaced_.size() >= newUnits_.size() ||
        static_cast<int>(hitDiffs_.size()) > newAllowance_ + 1)
      return {};
    ReplaceRuns();
    ReplaceNumbers();
    InsertUnplaced();
    // A new unit left out would give a target without its word (and perhaps without the old
    // one the first phase removed): the repair gives up, and the translator gets the fuzzy
    // hit.
    if (!unplaced_.empty()) return {};
    return target_;
  }

 private:
  static constexpr int kTurns = 2;

  enum class RunPlace { Start, Middle, End };
  // Which neighbour of a run judges the new units gathered for it.
  enum class Neighbour { Following, Preceding };

  // The adjacent differing hit units being gathered by the first phase.
  struct Run {
    std::wstring markup;  // their markup, as the target holds it in a row
    int count = 0;
    // Closed because the next differing unit's markup is missing from the target.
    bool closedByMissing = false;
  };

  static std::wstring Head(const std::wstring& unit, unsigned position) {
    return std::wstring(kUnitOpen) + unit + L"|" + std::to_wstring(position) + L"|";
  }
  static std::wstring Markup(const std::wstring& unit, unsigned position,
                             const std::wstring& translation) {
    return UnitText(unit, std::to_wstring(position), translation);
  }

  // The markup of the hit unit at position as the target holds it: from its head to its
  // "/}", or to the end of the target where none follows; "" when the target lacks it.
  std::wstring HitMarkup(const std::wstring& unit, unsigned position) const {
    const std::wstring head = Head(unit, position);
    const std::size_t found = target_.find(head);
    if (found == npos) return {};
    const std::size_t end = target_.find(kUnitClose, found + head.size());
    return end == npos ? target_.substr(found)
                       : target_.substr(found, end + kUnitClose.size() - found);
  }

  // The translation of a new unit from the entries from index `from` on: the last entry of
  // the unit, or the first whose head is the unit with or without its blanks.
  std::wstring TranslateFrom(const std::wstring& unit, std::size_t from, bool lastMatch) const {
    const std::wstring* value = nullptr;
    for (std::size_t k = from; k < entries_.size(); ++k) {
      const std::wstring& head = entries_[k].head;
      if (lastMatch) {
        if (head == unit) value = &entries_[k].translations;
      } else {
        std::wstring bare = head;
        std::erase(bare, L' ');
        if (head == unit || bare == unit) {
          value = &entries_[k].translations;
          break;
        }
      }
    }
    return FirstAlternative(value ? std::wstring_view(*value) : std::wstring_view(), unit);
  }
  // The translation of the new unit at position p from its own entry.
  std::wstring TranslateAt(std::size_t p) const {
    return FirstAlternative(p < entries_.size() ? std::wstring_view(entries_[p].translations)
                                                : std::wstring_view(),
                            newUnits_[p]);
  }
  // The markup of unplaced unit j with its translation.
  std::wstring UnplacedMarkup(std::size_t j, const std::wstring& translation) const {
    return Markup(unplaced_.units[j], unplaced_.positions[j], translation);
  }

  // First phase: runs of differing hit units replaced by the new units in their place.
  void ReplaceRuns() {
    const std::vector<unsigned>& diffs = hitDiffs_;
    std::size_t next = 0;
    for (int turn = 0; turn < kTurns && next < diffs.size(); ++turn) {
      const unsigned position = diffs[next];
      const std::wstring markup = HitMarkup(hitDiffUnits_[next], position);
      if (markup.empty() && run_.markup.empty()) {
        ++next;
      } else if (!markup.empty() && Contains(target_, run_.markup + markup)) {
        run_.markup += markup;
        ++run_.count;
        ++next;
        if (next < diffs.size() && diffs[next] == position + 1) continue;
        CloseRun(static_cast<int>(position));
      } else {
        // The run ends at the difference before this one, which the next turn takes again
        // as the start of a run of its own.
        run_.closedByMissing = markup.empty();
        CloseRun(static_cast<int>(diffs[next - 1]));
      }
    }
  }

  // Replaces the run that ends at hit position end by the differing new units that fit in its
  // place, or removes it when none do.
  void CloseRun(int end) {
    const int begin = end - run_.count + 1;
    const RunPlace place = begin <= 0               ? RunPlace::Start
                           : end < hitCount_ - 1 ? RunPlace::Middle
                                                  : RunPlace::End;
    const std::vector<unsigned>& positions = unplaced_.positions;
    for (std::size_t j = 0; j < positions.size(); ++j) {
      const int q = static_cast<int>(positions[j]);
      const bool inWindow = q <= end + window_ &&
                            (place == RunPlace::Start || begin - window_ <= q);
      if (!inWindow) continue;
      const bool lastOfSentence = q == newCount_ - 1;
      if (place == RunPlace::Start && lastOfSentence) return EndRun();  // the target stays
      if (place == RunPlace::End && q == 0) continue;
      if (lastOfSentence) {
        // One unit at the end of the sentence, judged by the unit before it.
        const std::wstring gathered =
            UnplacedMarkup(j, TranslateFrom(unplaced_.units[j], j, true));
        if (Fits(Neighbour::Preceding, begin, end, j, j)) return ReplaceRun(gathered, j, j);
        continue;
      }
      const bool lastMatch = !(place == RunPlace::Middle && q > 0);
      std::wstring gathered;
      std::size_t last = j;
      for (;; ++last) {
        gathered += UnplacedMarkup(last, TranslateFrom(unplaced_.units[last], last, lastMatch));
        if (last + 1 >= positions.size() || positions[last + 1] != positions[last] + 1) break;
      }
      const Neighbour judge =
          place == RunPlace::End ? Neighbour::Preceding : Neighbour::Following;
      if (Fits(judge, begin, end, j, last)) return ReplaceRun(gathered, j, last);
      j = last;  // the walk goes on after the gathered units
    }
    // No new unit fits in the run's place: its old translations go; the new units stay for
    // the second phase.
    ReplaceAll(target_, run_.markup, L"");
    EndRun();
  }

  // Whether the unplaced units first..last may stand in the place of the run begin..end of
  // the hit: the new unit after them is the hit unit after the run, or the one before them
  // the hit unit before it.
  bool Fits(Neighbour judge, int begin, int end, std::size_t first, std::size_t last) const {
    const std::vector<unsigned>& positions = unplaced_.positions;
    if (judge == Neighbour::Following) {
      const int d = run_.closedByMissing ? end + 1 : end;
      const int after = static_cast<int>(positions[last]) + 1;
      return d + 1 >= hitCount_ || after >= newCount_ ||
             newUnits_[static_cast<std::size_t>(after)] ==
                 hitUnits_[static_cast<std::size_t>(d + 1)];
    }
    const int before = static_cast<int>(positions[first]) - 1;
    return before >= 0 && begin >= 1 && begin - 1 < hitCount_ &&
           newUnits_[static_cast<std::size_t>(before)] ==
               hitUnits_[static_cast<std::size_t>(begin - 1)];
  }

  void ReplaceRun(const std::wstring& gathered, std::size_t first, std::size_t last) {
    ReplaceAll(target_, run_.markup, gathered);
    unplaced_.Placed(first, last);
    EndRun();
  }
  void EndRun() { run_ = Run(); }

  static bool IsNumber(const std::wstring& unit) {
    const int cls = common::ClassifyCodeToken(unit);
    return cls >= 1 && cls <= 4;
  }

  // Differing numbers the two turns did not reach (a sentence's third reference sign): a hit
  // number whose unit stands in the target takes the new number that stands between the
  // same neighbours, near its place, each in the order of the sentence.
  void ReplaceNumbers() {
    for (unsigned p : hitDiffs_) {
      if (p >= hitUnits_.size() || !IsNumber(hitUnits_[p])) continue;
      const std::wstring markup = HitMarkup(hitUnits_[p], p);
      if (markup.empty() || !markup.ends_with(kUnitClose)) continue;
      const int pi = static_cast<int>(p);
      for (std::size_t j = 0; j < unplaced_.size(); ++j) {
        const int q = static_cast<int>(unplaced_.positions[j]);
        if (!IsNumber(unplaced_.units[j]) || q < pi - window_ || q > pi + window_) continue;
        const bool sameBefore =
            pi == 0 ? q == 0 : q > 0 && newUnits_[q - 1] == hitUnits_[p - 1];
        const bool sameAfter = pi == hitCount_ - 1
                                   ? q == newCount_ - 1
                                   : q + 1 < newCount_ && newUnits_[q + 1] == hitUnits_[p + 1];
        if (!sameBefore || !sameAfter) continue;
        ReplaceAll(target_, markup,
                   UnplacedMarkup(j, TranslateFrom(unplaced_.units[j], j, true)));
        unplaced_.Placed(j, j);
        break;
      }
    }
  }

  // The whole markup of the new sentence's unit at position x as the target holds it, or ""
  // when the target lacks it.
  std::wstring NewUnitMarkup(int x) const {
    if (x < 0 || x >= newCount_) return {};
    const std::wstring head =
        newUnits_[static_cast<std::size_t>(x)] + L"|" + std::to_wstring(x) + L"|";
    const std::size_t at = target_.find(head);
    if (at == npos) return {};
    const std::size_t end = target_.find(kUnitClose, at + head.size());
    if (end == npos) return {};
    return std::wstring(kUnitOpen) + target_.substr(at, end - at) + std::wstring(kUnitClose);
  }
  // NewUnitMarkup(x) where the target holds it whole, else "".
  std::wstring NeighbourMarkup(int x) const {
    std::wstring markup = NewUnitMarkup(x);
    if (!markup.empty() && !Contains(target_, markup)) markup.clear();
    return markup;
  }

  // Second phase: the remaining new units inserted beside a neighbouring unit of the target.
  void InsertUnplaced() {
    while (!unplaced_.empty()) {
      const int p = static_cast<int>(unplaced_.positions[0]);
      const std::wstring text = UnplacedMarkup(0, TranslateAt(unplaced_.positions[0]));
      const std::wstring previous = p > 0 ? NeighbourMarkup(p - 1) : std::wstring();
      const std::wstring next = p < newCount_ - 1 ? NeighbourMarkup(p + 1) : std::wstring();
      if (p == 0 && newCount_ == 1) return;
      if (p > 0 && !previous.empty()) {
        ReplaceAll(target_, previous, previous + text);
      } else if (p < newCount_ - 1 && !next.empty()) {
        ReplaceAll(target_, next, text + next);
      } else if (p < newCount_ - 1 && unplaced_.size() > 1) {
        if (!InsertLeadingRun()) return;
        continue;
      } else {
        return;
      }
      unplaced_.Placed(0, 0);
    }
  }

  // Inserts the run of directly following differences at the front before the unit after it.
  bool InsertLeadingRun() {
    const std::vector<unsigned>& positions = unplaced_.positions;
    std::size_t k = 0;
    while (k + 1 < positions.size() && positions[k + 1] == positions[k] + 1) ++k;
    // The difference before a gap is not taken; when all follow directly all are.
    const bool all = k + 1 == positions.size();
    const std::size_t taken = all ? positions.size() : k;
    if (taken == 0) return false;
    const int r = static_cast<int>(positions[k]);
    if (r >= newCount_ - 1) return false;
    const std::wstring next = NewUnitMarkup(r + 1);
    if (next.empty() || !Contains(target_, next)) return false;
    std::wstring text;
    for (std::size_t m = 0; m < taken; ++m) text += UnplacedMarkup(m, TranslateAt(positions[m]));
    ReplaceAll(target_, next, text + next);
    unplaced_.Placed(0, taken - 1);
    return true;
  }

  std::wstring target_;
  const std::vector<std::wstring>& hitUnits_;
  const std::vector<std::wstring>& newUnits_;
  const std::vector<unsigned>& hitDiffs_;
  const std::vector<std::wstring>& hitDiffUnits_;
  const std::vector<common::CDictEntry>& entries_;
  const int newAllowance_, window_, hitCount_, newCount_;
  UnplacedUnits unplaced_;
  Run run_;
};

}  // namespace

int ClassifyNumericToken(std::wstring_view unit, std::wstring_view translations) {
  if (unit.empty()) return -1;
  if (!translations.empty()) return 0;
  return common::ClassifyCodeToken(unit);
}

void SentLib::AlignUnits(const std::vector<std::wstring>& listA,
                         const std::vector<std::wstring>& listB, std::vector<unsigned>& diffA,
                         std::vector<unsigned>& diffB, float factor) {
  if (listB.empty()) return;
  const int w = HalfWindow(listA.size(), factor);
  const int sizeA = static_cast<int>(listA.size()), sizeB = static_cast<int>(listB.size());
  int from = 0, to = 0;
  for (int i = 0; i < sizeA; ++i) {
    // A list B no longer than the window leaves the tail of A unjudged.
    if (i >= w && sizeB - w <= 0) continue;
    PositionWindow(i, w, sizeB, from, to);
    if (!FoundIn(listA[static_cast<std::size_t>(i)], listB, from, to))
      diffA.push_back(static_cast<unsigned>(i));
  }
  for (int k = 0; k < sizeB; ++k) {
    PositionWindow(k, w, sizeA, from, to);
    if (!FoundIn(listB[static_cast<std::size_t>(k)], listA, from, to))
      diffB.push_back(static_cast<unsigned>(k));
  }
}

std::wstring SentLib::RenumberTargetUnits(std::wstring_view hitRecord,
                                          const std::vector<std::wstring>& newUnits,
                                          float factor) {
  std::wstring target = GetRecordPart(hitRecord, 3);
  if (!Contains(target, kUnitOpen) || !Contains(target, L"|")) return target;
  const int w = HalfWindow(newUnits.size(), factor);
  for (std::size_t n = 0; n < newUnits.size(); ++n) {
    const int i = static_cast<int>(n);
    const std::wstring head = std::wstring(kUnitOpen) + newUnits[n] + L"|";
    for (std::size_t at = target.find(head); at != npos; at = target.find(head, at + 2)) {
      const std::size_t numberAt = at + head.size();
      const std::size_t bar = target.find(L'|', numberAt);
      const std::wstring oldNumber =
          target.substr(numberAt, bar == npos ? npos : bar - numberAt);
      const int h = common::StringToInt(oldNumber);
      if (h == i) continue;
      const bool near = i - w <= h && h <= i + w;
      // Farther off only a head that stands once in the target, so that no unit of the
      // same text elsewhere is renumbered with it.
      const bool alone = target.find(head) == at && target.find(head, at + 2) == npos &&
                         i - w - 2 <= h && h <= i + w + 2;
      if (near || alone)
        ReplaceAll(target, head + oldNumber + L"|", head + std::to_wstring(i) + L"|");
    }
  }
  return target;
}

std::wstring SentLib::StripRepairUnits(std::wstring_view text) {
  std::wstring out(text);
  if (!Contains(out, kUnitOpen)) return out;
  for (std::size_t removed = 0; removed < out.size(); ++removed) {
    const std::size_t b = out.find(kUnitOpen);
    if (b == npos) break;
    const std::size_t c = out.find(L'|', b);
    if (c == npos) break;
    const std::size_t d = out.find(L'|', c + 1);
    if (d == npos) break;
    out.erase(b, d - b + 1);
  }
  ReplaceAll(out, kUnitClose, L"");
  return out;
}

FuzzyRepair SentLib::RepairFuzzyMatchPlus(std::wstring_view hitRecord, float factor) {
  return RepairFuzzyMatch(hitRecord, factor);
}

FuzzyRepair SentLib::RepairFuzzyMatch(std::wstring_view hitRecord, float factor) {
  RepairState& state = LastRepairState();
  FuzzyRepair repair;
  std::wstring& markedNew = repair.markedNew;
  std::wstring& markedHit = repair.markedHit;
  const auto with = [&repair](std::wstring target) {
    repair.target = std::move(target);
    return repair;
  };
  const std::vector<std::wstring> newUnits = ComparableNewUnits(SentenceUnitList());
  dict::IDict* member = Dictionary();
  const std::vector<std::wstring> hitUnits = HitSourceUnits(GetRecordPart(hitRecord, 1), member);
  const std::wstring hitTarget = GetRecordPart(hitRecord, 3);
  // The hit's target without its unit heads: what the translator gets when no repair is made.
  const std::wstring unrepaired = IsBlankTarget(hitTarget) ? hitTarget : StripRepairUnits(hitTarget);
  const int allowance = Allowance(newUnits.size(), factor);

  state.wordByWord = false;
  state.wordText.clear();
  std::vector<unsigned> dN, dH;
  AlignUnits(newUnits, hitUnits, dN, dH, factor);
  // The same words grouped otherwise are the same sentence: nothing differs, nothing is
  // replaced.
  if ((!dN.empty() || !dH.empty()) && WordsOf(newUnits) == WordsOf(hitUnits)) {
    dN.clear();
    dH.clear();
  }

  // Renumbers the hit's target to the new sentence and rewrites it with the hit units given.
  auto rewrite = [&](const std::vector<std::wstring>& hit) {
    Append(state.repairedUnits, dN);
    const std::vector<std::wstring> markedUnits = MarkAt(newUnits, dN);
    markedNew += JoinAfterBlanks(markedUnits);
    const std::wstring renumbered = RenumberTargetUnits(hitRecord, markedUnits, factor);
    if (IsBlankTarget(renumbered)) return renumbered;
    std::wstring result = RewriteHitTarget(renumbered, hit, dH, SentenceUnitList(), dN, factor);
    // A rewriting that gives up leaves the translator the unadapted hit, never nothing.
    return result.empty() ? unrepaired : result;
  };

  if (static_cast<int>(dN.size()) <= allowance) {
    Append(state.hitDifferences, dH);
    markedHit += JoinAfterBlanks(MarkAt(hitUnits, dH));
    state.markedHitSource = markedHit;
    return with(rewrite(hitUnits));
  }

  // Too many differences: compare the hit word by word.
  std::vector<std::wstring> hitWords = WordList(hitUnits, member);
  const int hitAllowance = Allowance(hitWords.size(), factor);
  dN.clear();
  dH.clear();
  AlignUnits(newUnits, hitWords, dN, dH, factor);
  auto acceptHitWords = [&] {
    state.wordByWord = true;
    Append(state.hitDifferences, dH);
    hitWords = MarkAt(hitWords, dH);
    state.markedHitSource = JoinAfterBlanks(hitWords);
  };

  if (static_cast<int>(dN.size()) <= allowance) {
    bool accepted = static_cast<int>(dH.size()) <= hitAllowance;
    if (!accepted) {
      std::vector<unsigned> discarded;
      dH.clear();
      AlignUnits(WordList(newUnits, member), hitWords, discarded, dH, factor);
      accepted = static_cast<int>(dH.size()) <= hitAllowance;
    }
    if (accepted) acceptHitWords();
    return with(rewrite(hitWords));
  }

  if (static_cast<int>(dH.size()) <= hitAllowance) {
    acceptHitWords();
    // These differences are positions of whole new units already.
    Append(state.repairedUnits, dN);
    return with(unrepaired);
  }

  dN.clear();
  dH.clear();
  AlignUnits(WordList(newUnits, member), hitWords, dN, dH, factor);
  if (static_cast<int>(dH.size()) > hitAllowance) {
    if (!IsBlankTarget(hitTarget)) {
      markedHit += JoinAfterBlanks(hitUnits);
      state.markedHitSource = markedHit;
    }
    return with(unrepaired);
  }
  acceptHitWords();
  MapWordsToUnits(newUnits, dN, state.repairedUnits);
  return with(unrepaired);
}

std::wstring SentLib::RewriteHitTarget(std::wstring_view target,
                                       const std::vector<std::wstring>& hitUnits,
                                       const std::vector<unsigned>& hitDiffs,
                                       const std::vector<std::wstring>& newUnits,
                                       const std::vector<unsigned>& newDiffs, float factor) const {
  std::vector<std::wstring> hitDiffUnits;
  for (unsigned p : hitDiffs)
    hitDiffUnits.push_back(p < hitUnits.size() ? hitUnits[p] : std::wstring());
  static const std::vector<common::CDictEntry> kNoEntries;
  HitTargetRewrite rewrite(MarkPlainTranslations(target, hitDiffUnits, hitDiffs, &hitUnits),
                           hitUnits, hitDiffs, hitDiffUnits, newUnits, newDiffs,
                           entries_ ? *entries_ : kNoEntries, factor);
  return rewrite.Result();
}

std::wstring SentLib::MarkPlainTranslations(std::wstring_view target,
                                            const std::vector<std::wstring>& units,
                                            const std::vector<unsigned>& positions,
                                            const std::vector<std::wstring>* hitUnits) const {
  std::wstring T(target);
  dict::IDict* member = Dictionary();
  auto lineOf = [member](const std::wstring& unit) { return dict::MatchedLine(member, unit); };
  std::vector<std::wstring> values;
  for (const std::wstring& unit : units) {
    const std::wstring line = lineOf(unit);
    const std::size_t caret = line.find(L'^');
    values.push_back(caret == npos ? std::wstring() : line.substr(caret + 1));
  }
  for (std::size_t k = 0; k < units.size() && k < positions.size(); ++k) {
    const std::wstring& u = units[k];
    const std::wstring t = std::to_wstring(positions[k]);
    if (Contains(T, u + L"|" + t + L"|")) continue;
    const std::wstring line = lineOf(u);
    const std::wstring p = common::GetCaretField4(line);
    const std::wstring A = common::GetCaretField2(line);
    const bool alternatives =
        Contains(p, L"S") || p == L"n" || p.starts_with(L"n|") || p.ends_with(L"|n") ||
        ((p.empty() || p == L"|") && Contains(u, L" ")) || p == L"adj" || p == L"adj|Me|n" ||
        p == L"adj|n" || p == L"pron" || Contains(p, L"pn");
    int cls = 0;
    if (!alternatives) {
      cls = ClassifyNumericToken(u, A);
      if (cls >= 1 && cls <= 4 && hitUnits) {
        T = WrapNumberOccurrence(T, u, t, *hitUnits, positions[k]);
        continue;
      }
      if (cls == 1) {
        T = WrapNumber(T, u, t, A, p);
        continue;
      }
      if (cls >= 2 && cls <= 4) {
        T = WrapCompoundNumber(T, u, t, A, p);
        continue;
      }
      if (cls != 0) continue;
    }
    std::wstring rest = A;
    while (!rest.empty()) {
      const std::wstring G = common::PopToken(rest, L'|');
      if (G.empty()) break;
      const std::size_t J = T.find(G);
      if (J == npos) continue;
      if (IsOwnTranslation(T, G, J, values, k) != 1) continue;
      const int wrapped = alternatives ? WrapTranslation(T, u, t, G, p)
                                       : WrapWordTranslation(T, u, t, G, p);
      if (wrapped == 1) break;
    }
  }
  return T;
}

std::wstring SentLib::WrapNumberOccurrence(std::wstring_view target, std::wstring_view unit,
                                           std::wstring_view positionText,
                                           const std::vector<std::wstring>& hitUnits,
                                           std::size_t position) {
  std::wstring text(target);
  const std::vector<std::size_t> places = WholeNumberPlaces(text, unit);
  const std::size_t inHit = WholeNumbersBefore(hitUnits, hitUnits.size(), unit);
  const std::size_t before = WholeNumbersBefore(hitUnits, position, unit);
  // Another count in the target than in the hit: which one is the unit's cannot be told.
  if (places.size() != inHit || before >= places.size()) return text;
  text.replace(places[before], unit.size(), UnitText(unit, positionText, unit));
  return text;
}

int SentLib::IsOwnTranslation(std::wstring_view target, std::wstring_view alternative,
                              std::size_t at, const std::vector<std::wstring>& values,
                              std::size_t k) {
  for (std::size_t m = 0; m < values.size(); ++m) {
    if (m == k || !Contains(values[m], alternative)) continue;
    const std::wstring_view value = values[m];
    const std::wstring_view r = value.substr(0, value.find(L'|'));
    if (r == alternative || target.find(r) == at) return 0;
  }
  return 1;
}

int SentLib::WrapTranslation(std::wstring& target, std::wstring_view unit,
                             std::wstring_view positionText, std::wstring_view alternative,
                             std::wstring_view /*partOfSpeech*/) {
  return WrapOnePlace(target, unit, positionText, alternative, PlaceRule::Translation);
}

int SentLib::WrapWordTranslation(std::wstring& target, std::wstring_view unit,
                                 std::wstring_view positionText, std::wstring_view alternative,
                                 std::wstring_view partOfSpeech) {
  if (!(partOfSpeech.empty() || partOfSpeech == L"|") || Contains(unit, L" ")) return 0;
  return WrapOnePlace(target, unit, positionText, alternative, PlaceRule::WordTranslation);
}

std::wstring SentLib::WrapNumber(std::wstring_view target, std::wstring_view unit,
                                 std::wstring_view positionText,
                                 std::wstring_view /*translations*/,
                                 std::wstring_view /*partOfSpeech*/) {
  return WrapOwnText(target, unit, positionText, PlaceRule::Number);
}

std::wstring SentLib::WrapCompoundNumber(std::wstring_view target, std::wstring_view unit,
                                         std::wstring_view positionText,
                                         std::wstring_view /*translations*/,
                                         std::wstring_view /*partOfSpeech*/) {
  return WrapOwnText(target, unit, positionText, PlaceRule::CompoundNumber);
}

}  // namespace memory
