// New lines of the three libraries: the record header, pair admission and unit indexing.
#include <algorithm>
#include <string>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {

// Both limits count the characters of a list, bars included. Above the first a stop word loses its
// list, above the second every unit does.
constexpr std::size_t kCapLength = 30000;
constexpr std::size_t kDropLength = 40000;
// The value a multiword unit unknown to the dictionary gets when indexing adds it.
constexpr std::wstring_view kToBeEdited = L"待编辑";

// Each entry stands between bars, so that ListIsDropped can look for "|the|" and does not hit a
// part of a longer entry. A new entry needs its bars too.
constexpr std::wstring_view kEnglishStopList =
    L"|,|;|.|a|an|the|of|for|in|on|at|by|from|to|off|out|with|without|over|about|after|before|"
    L"near|among|between|beside|up|down|under|wherein|which|";
constexpr std::wstring_view kChineseStopList =
    L"Chn=|，|；|。|一|二|三|一个|的|了|是|不|我|有|人|这|他|们|来|个|上|地|大|着|就|你|说|到|"
    L"和|子|要|里|么|得|去|也|那|会|主|时|出|下|国|过|为|好|看|生|可|以|还|学|起|都|年|小|没|"
    L"能|多|天|工|家|把|动|用|对|该|上|下|以|在|中|本|因此|所以|由于|如果|根据|按照|因此|所以|"
    L"由于|用于|";

common::Lang SourceLanguage() { return common::TheDirection().Source(); }

bool SourceIsCjk() { return common::TheDirection().SourceCjk(); }
bool RecordsSourceIsSpaced() { return common::TheDirection().SourceSpaced(); }

std::wstring RemoveBlanks(std::wstring text) {
  std::erase(text, L' ');
  return text;
}

// The code of the newest line of a list of lines.
template <typename Lines>
std::wstring NewestCode(const Lines& lines) {
  // Codes count lines from 0, so the line must be in the list before its units are indexed.
  return SentLib::EncodeSentenceNumber(static_cast<long long>(lines.size()) - 1);
}

// Calls fn with every blank-separated word of text that is not empty.
template <typename Fn>
void ForEachWord(std::wstring_view text, Fn fn) {
  while (!text.empty()) {
    const std::size_t blank = text.find(L' ');
    const std::wstring_view word = text.substr(0, blank);
    if (!word.empty()) fn(std::wstring(word));
    // Must leave here: npos + 1 wraps to 0, nothing would be removed and the loop would not end.
    if (blank == npos) break;
    text.remove_prefix(blank + 1);
  }
}

}  // namespace

// The search starts again after each replacement, because one can form a new separator: "||^||"
// becomes "|^|" and then "^". Each round shortens the text by two characters, so the loop ends.
std::wstring SentLib::WithoutSeparator(std::wstring source) {
  for (std::size_t at; (at = source.find(L"|^|")) != npos;) source.replace(at, 3, L"^");
  // "x|^" before the separator would make "x|^||^|", whose first "|^|" is the wrong one.
  if (source.ends_with(L"|^")) source.replace(source.size() - 2, 2, L"^");
  return source;
}

std::wstring SentLib::JoinRecordTexts(std::wstring_view source, std::wstring_view target) {
  const std::wstring kept = WithoutSeparator(std::wstring(source));
  // "^" when it is the first separator the reader finds and no "|^|" forms across it.
  std::wstring joined = kept + L"^" + std::wstring(target);
  // "a" and "b" give "a^b". "a|" and "|b" would give "a|^|b", which reads back as "a" and "b";
  // with the long separator it is "a||^||b", whose first "|^|" leaves both bars in place.
  if (kept.find(L'^') == npos && joined.find(L"|^|") == npos) return joined;
  return kept + L"|^|" + std::wstring(target);
}

// Null without a holder or without a member in it, so each caller has to test the result. The
// holder keeps ownership.
dict::IDict* SentLib::Dictionary() const { return holder_ ? holder_->member.get() : nullptr; }

// The header must hold no blank: KeyOf and UnconfirmedRate take its first blank as its end, and
// SplitRecord ends it at the first "| ". A user name of two words is therefore closed up.
std::wstring SentLib::HeaderTail() {
  const std::wstring& user = !common::TheSettings().account.userName.empty()   ? common::TheSettings().account.userName
                             : !common::TheSettings().account.userCode.empty() ? common::TheSettings().account.userCode
                                                         : std::wstring(L"Velumir");
  return RemoveBlanks(L"|0|1|" + user + L'|' + common::TheSettings().account.userCode + L'|' + common::TodayYymmdd());
}

std::wstring SentLib::MakeHeader(int wordCount, int joinCount) {
  return MakeHeader(wordCount, joinCount, HeaderTail());
}

// Counts from 0 to 999 come out as three digits: 12 is 1012, then "012", and with 3 joins "012-3".
// The tail is taken as it is and has to be free of blanks, as HeaderTail makes it; one tail can
// serve many records.
std::wstring SentLib::MakeHeader(int wordCount, int joinCount, std::wstring_view tail) {
  // The counts hold no blank: only the tail had any to lose.
  std::wstring header = std::to_wstring(wordCount + 1000).substr(1);
  header.append(L"-").append(std::to_wstring(joinCount)).append(tail);
  return header;
}

// Blanks inside a unit become U+0007, so that the blanks left are the borders between units: "New
// York" and "is" keep two units and count one join. SplitWordsAndUnits undoes this. The count is
// added to joinCount, which the caller must have set.
std::wstring SentLib::JoinUnits(const std::vector<std::wstring>& units, int& joinCount) {
  std::wstring joined;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (i > 0) joined += L' ';
    for (wchar_t c : units[i]) joined += c == L' ' ? kJoiner : c;
  }
  common::TrimWhiteSpaceLeft(joined);
  for (std::size_t i = 0; i < joined.size(); ++i) {
    // A run of U+0007 is one join, so only its first character counts.
    if (joined[i] == kJoiner && (i == 0 || joined[i - 1] != kJoiner)) ++joinCount;
  }
  return joined;
}

// Returns the position of the new record, which is also its sentence number.
int SentLib::AppendRecord(std::wstring record) {
  Records.push_back(record);
  return static_cast<int>(Records.size()) - 1;
}

void SentLib::AddPairRecord(float score, std::wstring_view target) {
  // Stored records have been made one line, so the target must be too before it is compared; with
  // a line break in it, it would not equal its own stored form.
  const std::wstring stored = OneLine(std::wstring(target));
  // A full match with the same target would add nothing. With another target the pair is still
  // stored.
  if (score == 1.0f && stored == GetRecordPart(LastMatchResult().hits[0].record, 3)) return;
  int joins = 0;
  const std::wstring source = WithoutSeparator(JoinUnits(SentenceValueList(), joins));
  // The header counts words, and a unit with n joins has n + 1 of them; GetRecordUnitCount takes
  // the joins off again.
  const int words = static_cast<int>(SentenceUnitList().size()) + joins;
  AppendRecord(MakeHeader(words, joins) + L"| " + source + L"|^|" + stored);
  // Has to follow AppendRecord, since the indexing takes the number of the last record.
  IndexLibraryUnits(SentenceUnitList());
}

// Adds a line "header| {0>source<}rate{>target<0}", with "00" for an empty rate. The source must
// lose any "|^|": SplitRecord reads such a line by its marks only if the first "|^|" lies in the
// target. OneLine goes over the finished line, so a line break in any part is covered.
void SentLib::AppendPair(std::vector<std::wstring>& pairs, std::wstring_view source,
                         std::wstring_view rate, std::wstring_view target) {
  const int joins = SentenceJoinCount();
  const int words = static_cast<int>(SentenceUnitList().size()) + joins;
  std::wstring line = MakeHeader(words, joins) + L"| {0>";
  line.append(WithoutSeparator(std::wstring(source))).append(L"<}").append(rate.empty() ? L"00" : rate);
  line.append(L"{>").append(target).append(L"<0}");
  pairs.push_back(OneLine(std::move(line)));
}

void SentLib::AddProjectPair(std::wstring_view source, std::wstring_view rate,
                             std::wstring_view target) {
  if (source.empty() || SentenceUnitList().empty()) return;
  const MatchHit& best = LastMatchResult().hits[0];
  // The pair is left out only if the best hit has the same source and the same target; the rate is
  // not compared. In a statistics run this test does not apply.
  if (!StatisticsRun() && best.score == 1.0f && (LastMatchResult().bestPass == L"0" || ExactHit) &&
      source == GetRecordPart(best.record, 1) && target == GetRecordPart(best.record, 3))
    return;
  AppendPair(ProjectPairs, source, rate, target);
  // The indexing comes after AppendPair because it takes the code of the newest pair. CJK units
  // are indexed whole, others by their words as well.
  if (SourceIsCjk())
    IndexProjectUnitsWhole(SentenceUnitList());
  else
    IndexProjectUnits(SentenceUnitList());
}

// Works like AddProjectPair but without a test against the best match, so a repeated pair is added
// each time.
void SentLib::AddStatisticsPair(std::wstring_view source, std::wstring_view rate,
                                std::wstring_view target) {
  if (source.empty() || SentenceUnitList().empty()) return;
  AppendPair(StatisticsPairs, source, rate, target);
  if (SourceIsCjk())
    IndexStatisticsUnitsWhole(SentenceUnitList());
  else
    IndexStatisticsUnits(SentenceUnitList());
}

// The rate of a pair line, or nothing if the record is no such line or its rate holds "K".
// "002-0|0|1|x| {0>a b<}85{>c<0}" gives "85"; an empty rate gives "00", so that it differs from no
// result.
std::wstring SentLib::UnconfirmedRate(std::wstring_view record) {
  std::size_t open = record.find(L"{0>");
  const std::size_t other = record.find(L"|^|");
  // A "|^|" before the mark shows a knowledge-base record that merely has "{0>" in its target.
  if (open == npos || (other != npos && other < open)) return {};
  // Only the header (up to its first blank) may stand before the pair.
  const std::size_t blank = record.find(L' ');
  // Rejects a "{0>" inside the text: in "002-0|0| see {0>" the word "see" stands between the first
  // blank and the mark.
  if (open != 0 && (blank == npos || blank > open ||
                    record.substr(blank, open - blank).find_first_not_of(L" \t") != npos))
    return {};
  const std::size_t rateAt = record.find(L"<}", open + 3);
  if (rateAt == npos) return {};
  const std::size_t rateEnd = record.find(L"{>", rateAt + 2);
  if (rateEnd == npos) return {};
  const std::wstring rate(record.substr(rateAt + 2, rateEnd - rateAt - 2));
  if (rate.find(L'K') != npos) return {};
  return rate.empty() ? std::wstring(L"00") : rate;
}

// Empty text counts as blank, as do one to five blanks; anything longer does not, whatever it
// holds.
bool SentLib::IsBlankText(std::wstring_view text) {
  return text.size() <= 5 && text.find_first_not_of(L' ') == npos;
}

bool SentLib::CanBeKey(std::wstring_view key) {
  // The index files cut a line at its first "^" and end it at a line feed: such a key could
  // not come back as itself and would overwrite another key's list.
  if (IsBlankText(key)) return false;
  for (const wchar_t c : key)
    if (c == L'^' || c == L'\r' || c == L'\n' || c == L'\0') return false;
  return true;
}

// The key is tested before its entry is asked for. False means that the key was refused or already
// has the code, and IndexLibraryUnits chooses its next step by that.
bool SentLib::AddCodeToKey(WordIndex& index, std::wstring_view key, std::wstring_view code) {
  if (code.empty() || !CanBeKey(key)) return false;
  return AddCodeToEntry(index.EntryOf(key), key, code, DecodeSentenceIndex(code));
}

// Appends a code to a list of the form "|c1|c2|". False means that the code was there already; a
// dropped list reports true though it does not change.
bool SentLib::AddCodeToEntry(WordIndex::Entry& entry, std::wstring_view key,
                             std::wstring_view code, long long number) {
  std::wstring& list = entry.list;
  // A dropped list takes the code and is dropped again at once (codes never hold "|", so
  // "o||" cannot hold one): it stays as it is.
  if (list.size() == kDropped.size() && list == kDropped) return true;
  // The opening bar gives the first code a bar on both sides like the others, which the search
  // below relies on.
  if (list.empty()) list = L"|";
  // The newest line's code is above every number of a list the indexing built, so the list
  // is read only where it came from a file with tokens outside the notation, or was filled
  // out of order.
  const std::size_t need = code.size() + 2;
  if ((entry.below < 0 || number < 0 || number < entry.below) && list.size() >= need) {
    // Looks at the last code before the whole list is searched.
    const std::wstring_view tail = std::wstring_view(list).substr(list.size() - need);
    if (tail.front() == L'|' && tail.back() == L'|' && tail.substr(1, code.size()) == code)
      return false;
    for (std::size_t at = list.find(code); at != npos; at = list.find(code, at + 1)) {
      // A code may also occur inside a longer one, so both neighbours must be bars: in "|1N|N|5|"
      // the search for "N" passes over the one in "1N" and stops at the next.
      if (at > 0 && list[at - 1] == L'|' && at + code.size() < list.size() && list[at + code.size()] == L'|')
        return false;
    }
  }
  list.append(code).append(L"|");
  // A dropped list is "o||" and what was appended after it; codes never hold "|".
  if (list.size() > kCapLength ? ListIsDropped(key, list.size()) : list.starts_with(kDropped)) {
    // The fields kept beside the text are reset with it, as the codes are gone. From now on the
    // test at the top returns early for this entry.
    list = kDropped;
    entry.numbers = {};
    entry.below = 0;
    entry.compact = true;
  } else {
    entry.Appended(code, number);
  }
  return true;
}

// Has no lower limit of its own: a stop word is dropped at any length. AddCodeToEntry therefore
// asks only once the list is longer than kCapLength. For source languages other than English and
// Chinese the length alone decides.
bool SentLib::ListIsDropped(std::wstring_view unit, std::size_t listLength) {
  if (listLength > kDropLength) return true;
  const std::wstring probe = common::ToLowerText(L"|" + std::wstring(unit) + L"|");
  const common::Lang source = SourceLanguage();
  return (source == common::Lang::English && kEnglishStopList.find(probe) != npos) ||
         (source == common::Lang::Chinese && kChineseStopList.find(probe) != npos);
}

std::wstring SentLib::CapNumberList(std::wstring_view unit, std::wstring_view list) {
  return ListIsDropped(unit, list.size()) ? std::wstring(kDropped) : std::wstring(list);
}

// Tries the unit as written, then in lower case, then its base form from the dictionary, and falls
// back to the unit itself. The base form is returned without a look at whether the index has it. A
// blank base form sets skip, and the caller then leaves the unit out.
std::wstring SentLib::IndexKeyFor(const WordIndex& index, const std::wstring& unit,
                                  bool& isBaseForm, bool& skip) const {
  isBaseForm = skip = false;
  if (index.Contains(unit)) return unit;
  std::wstring lower = common::ToLowerText(unit);
  if (index.Contains(lower)) return lower;
  std::wstring base;
  dict::IDict* member = Dictionary();
  if (member && member->FindBaseForm(unit, base)) {
    isBaseForm = true;
    skip = IsBlankText(base);
    return base;
  }
  return unit;
}

// Enters the units of the newest record under its number, so it must run before another record is
// appended. Each unit gets the code under its own key first and then under its words or parts.
void SentLib::IndexLibraryUnits(const std::vector<std::wstring>& units) {
  if (!LibraryIndex || Records.empty()) return;
  const long long number = static_cast<long long>(Records.size()) - 1;
  const std::wstring code = EncodeSentenceNumber(number);
  const bool cjk = SourceIsCjk(), spaced = RecordsSourceIsSpaced();
  std::wstring changed, found;
  for (const std::wstring& given : units) {
    if (IsBlankText(given)) continue;
    const std::wstring* unit = &given;
    if (cjk || given.find(kJoiner) != npos) {
      changed = given;
      if (cjk) {
        // The blanks must go before U+0007 is turned into blanks, so that those left in a CJK unit
        // mark its joins.
        changed = RemoveBlanks(std::move(changed));
        if (changed.empty()) continue;
      }
      unit = &changed;
      if (changed.find(kJoiner) != npos) {
        std::replace(changed.begin(), changed.end(), kJoiner, L' ');
        if (IsBlankText(changed)) continue;
        AddUnknownPhrase(changed);
      }
    }
    // Nearly every unit of an import is a key already: its entry, found once, takes the code.
    bool isBaseForm = false, skip = false, added = false;
    std::wstring_view key = *unit;
    // An entry found here is the one that IndexKeyFor's first test would choose, so the flags
    // rightly stay false.
    if (WordIndex::Entry* entry = LibraryIndex->FindEntry(*unit)) {
      added = CanBeKey(key) && AddCodeToEntry(*entry, key, code, number);
    } else {
      found = IndexKeyFor(*LibraryIndex, *unit, isBaseForm, skip);
      if (skip) continue;
      // key is a view, so found has to outlive its use below; that is why it is declared outside
      // the loop.
      key = found;
      added = AddCodeToKey(*LibraryIndex, key, code);
    }
    // If the base form did not take the code, the words of the unit itself are indexed in lower
    // case instead of those of the base form.
    if (isBaseForm && !added)
      IndexUnitWords(*LibraryIndex, common::ToLowerText(*unit), code);
    else if (spaced)
      IndexUnitWords(*LibraryIndex, key, code);
    else
      IndexUnitParts(key, code);
  }
}

void SentLib::AddUnknownPhrase(const std::wstring& phrase) {
  dict::IDict* member = Dictionary();
  if (!member) return;
  // Tested first, so that a phrase the dictionary knows keeps its entries.
  if (member->LookupWord(phrase).matched) return;
  if (member->baseTable) member->baseTable->Set(phrase, kToBeEdited);
  if (member->userFlagTable) member->userFlagTable->Set(phrase, L"n");
  member->AddPhrasePrefixes(phrase);
}

// Serves the project and the statistics lists alike. Unlike IndexLibraryUnits it neither turns
// U+0007 into blanks nor adds phrases to the dictionary. Without an index or without pairs it does
// nothing.
void SentLib::IndexPairUnits(WordIndex* index, const std::vector<std::wstring>& pairs,
                             const std::vector<std::wstring>& units) {
  if (!index || pairs.empty()) return;
  const std::wstring code = NewestCode(pairs);
  for (const std::wstring& unit : units) {
    bool isBaseForm = false, skip = false;
    const std::wstring key = IndexKeyFor(*index, unit, isBaseForm, skip);
    if (skip) continue;
    const bool added = AddCodeToKey(*index, key, code);
    IndexUnitWords(*index, isBaseForm && !added ? common::ToLowerText(unit) : key, code);
  }
}

// Uses the unit without blanks as the key, with no lower case, base form or single words tried. A
// unit of blanks alone becomes empty, and AddCodeToKey refuses it.
void SentLib::IndexPairUnitsWhole(WordIndex* index, const std::vector<std::wstring>& pairs,
                                  const std::vector<std::wstring>& units) {
  if (!index || pairs.empty()) return;
  const std::wstring code = NewestCode(pairs);
  for (const std::wstring& unit : units) AddCodeToKey(*index, RemoveBlanks(unit), code);
}

void SentLib::IndexProjectUnits(const std::vector<std::wstring>& units) {
  IndexPairUnits(ProjectIndex.get(), ProjectPairs, units);
}
void SentLib::IndexStatisticsUnits(const std::vector<std::wstring>& units) {
  IndexPairUnits(StatisticsIndex.get(), StatisticsPairs, units);
}
void SentLib::IndexProjectUnitsWhole(const std::vector<std::wstring>& units) {
  IndexPairUnitsWhole(ProjectIndex.get(), ProjectPairs, units);
}
void SentLib::IndexStatisticsUnitsWhole(const std::vector<std::wstring>& units) {
  IndexPairUnitsWhole(StatisticsIndex.get(), StatisticsPairs, units);
}

void SentLib::IndexUnitWords(WordIndex& index, std::wstring_view text, std::wstring_view code) {
  // A single word is left out, since the callers have offered it as a key already.
  if (text.find(L' ') == npos) return;
  const bool english = SourceLanguage() == common::Lang::English;
  dict::IDict* member = Dictionary();
  ForEachWord(text, [&](const std::wstring& word) {
    if (index.Contains(word)) return (void)AddCodeToKey(index, word, code);
    // Lower case is tried for English sources only, whereas IndexKeyFor tries it for every
    // language.
    if (english) {
      const std::wstring lower = common::ToLowerText(word);
      if (index.Contains(lower)) return (void)AddCodeToKey(index, lower, code);
    }
    std::wstring base;
    if (member && member->FindBaseForm(word, base))
      AddCodeToKey(index, base, code);
    else
      AddCodeToKey(index, word, code);
  });
}

// For languages without blanks the dictionary splits the text. A result without a blank is a
// single part and adds nothing to the key indexed before; without a dictionary only blanks already
// in the text split it.
void SentLib::IndexUnitParts(std::wstring_view text, std::wstring_view code) {
  if (!LibraryIndex) return;
  std::wstring parts(text);
  dict::IDict* member = Dictionary();
  if (parts.size() > 1 && member) parts = member->NormalizeText(std::move(parts));
  if (parts.find(L' ') == npos) return;
  ForEachWord(parts, [&](const std::wstring& part) { AddCodeToKey(*LibraryIndex, part, code); });
}

void SentLib::NormalizeUnitsForComparison(const std::vector<std::wstring>& units,
                                          std::vector<std::wstring>& out) const {
  out.assign(units.begin(), units.end());
  NormalizeUnitsForComparison(out, out.size());
}

// Rewrites the first count units in place, so count must not exceed units.size(). Without a
// dictionary they stay as they are.
void SentLib::NormalizeUnitsForComparison(std::vector<std::wstring>& units, std::size_t count,
                                          SegmentMemo* memo) const {
  dict::IDict* member = Dictionary();
  if (!member) return;
  const bool cjk = SourceIsCjk(), spaced = RecordsSourceIsSpaced();
  for (std::size_t k = 0; k < count; ++k) {
    std::wstring& unit = units[k];
    const bool blank = spaced && unit.find(L' ') != npos;
    const bool dash = spaced && !blank && unit.find(L'-') != npos;
    // Leaves alone what has nothing to split: a CJK unit of one character, or a spaced one with
    // neither blank nor dash.
    if (!(cjk && unit.size() > 1) && !blank && !dash) continue;
    // The memo is keyed by the unit's text alone, so one memo must not be used across a change of
    // language direction or dictionary.
    if (memo) {
      const auto known = memo->find(unit);
      if (known != memo->end()) {
        unit = known->second;
        continue;
      }
    }
    std::wstring text = unit;
    // "well-known" is segmented as "well known". The change is made in a copy because the memo
    // needs the unit as it came.
    if (!(cjk && unit.size() > 1) && dash) std::replace(text.begin(), text.end(), L'-', L' ');
    std::wstring segmented = member->SegmentText(text);
    // Has to come before the unit is overwritten, as the unit is still the key here.
    if (memo) memo->emplace(unit, segmented);
    unit = std::move(segmented);
  }
}

}  // namespace memory
