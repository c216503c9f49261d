/*
 * Builds the "|" lists of candidate words for one dictionary unit. InflectEnglish first takes the
 * irregular forms of the SAO entry, whose marks tell which regular forms to skip, then adds the
 * remaining ones by spelling rules. BuildPhraseByWordClass looks up the unit's counterpart with or
 * without "的" for a Chinese source, or picks particles by tag for an English one. Both clear their
 * outputs first, and the helpers rely on that when they append or return early.
 */
#include "common/Inflection.h"

#include "common/StringUtil.h"
#include "common/TextHelpers.h"

namespace common {
namespace {

constexpr std::wstring_view kPastMark = L"{past}", kThirdPersonMark = L"{s}",
                            kParticipleMark = L"{ing}", kPluralMark = L"{plu}";
// Marks that only remove themselves: those forms come from the SAO value alone.
constexpr std::wstring_view kPlainMarks[] = {L"{pp}", L"{er}", L"{est}"};

// Forms the SAO entry supplies, so the rules must not make them.
struct IrregularMarks {
  bool past = false, thirdPerson = false, participle = false, plural = false;
};

bool EndsWith(std::wstring_view text, std::wstring_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// True when tags hold the item: exactly it, "item|...", "...|item|..." or "...|item".
bool HasTagItem(std::wstring_view tags, std::wstring_view item) {
  // For "n" the barred text is "|n|"; its slices "n|" and "|n" match a first and a last item, so
  // "adj|n" holds "n" but "pron" does not.
  const std::wstring inner = L"|" + std::wstring(item) + L"|";
  const std::wstring_view barred(inner);
  return tags == item || tags.starts_with(barred.substr(1)) ||
         tags.find(barred) != std::wstring_view::npos ||
         EndsWith(tags, barred.substr(0, barred.size() - 1));
}

bool Contains(std::wstring_view text, std::wstring_view part) {
  return text.find(part) != std::wstring_view::npos;
}

// The word without its trailing run of the given characters.
std::wstring WithoutTrailing(std::wstring_view word, std::wstring_view chars) {
  // chars is a set, not a suffix: with "fe", "knife" loses both letters and becomes "kni".
  std::size_t end = word.size();
  while (end > 0 && chars.find(word[end - 1]) != std::wstring_view::npos) --end;
  return std::wstring(word.substr(0, end));
}

// "ay", "ey", "iy", "oy", "uy".
bool EndsInVowelY(std::wstring_view word) {
  return word.size() >= 2 && word.back() == L'y' &&
         std::wstring_view(L"aeiou").find(word[word.size() - 2]) != std::wstring_view::npos;
}

// For a word ending in "y": the vowel suffix after the whole word, else the consonant suffix
// after the word without its "y" run.
std::wstring YForm(std::wstring_view word, std::wstring_view afterVowel,
                   std::wstring_view afterConsonant) {
  // With the past suffixes, "play" keeps its "y" and gives "played", while "study" loses it and
  // gives "studied".
  if (EndsInVowelY(word)) return std::wstring(word) + std::wstring(afterVowel);
  return WithoutTrailing(word, L"y") + std::wstring(afterConsonant);
}

bool EndsInSibilant(std::wstring_view word) {
  return EndsWith(word, L"s") || EndsWith(word, L"x") || EndsWith(word, L"ch") ||
         EndsWith(word, L"sh");
}

std::wstring PastForm(const std::wstring& word) {
  if (EndsWith(word, L"y")) return YForm(word, L"ed", L"ied");
  return word + (EndsWith(word, L"e") ? L"d" : L"ed");
}

std::wstring ThirdPersonForm(const std::wstring& word) {
  if (EndsWith(word, L"y")) return YForm(word, L"s", L"ies");
  return word + (EndsInSibilant(word) ? L"es" : L"s");
}

std::wstring ParticipleForm(const std::wstring& word) {
  if (EndsWith(word, L"y")) return YForm(word, L"ing", L"ing");
  if (EndsWith(word, L"e")) return WithoutTrailing(word, L"e") + L"ing";
  return word + L"ing";
}

std::wstring PluralForm(const std::wstring& word) {
  // Plurals of these words are spelled like the third person: "box" gives "boxes", "city" gives
  // "cities".
  if (EndsWith(word, L"y") || EndsInSibilant(word)) return ThirdPersonForm(word);
  if (EndsWith(word, L"f")) return WithoutTrailing(word, L"f") + L"ves";
  if (EndsWith(word, L"fe")) return WithoutTrailing(word, L"fe") + L"ves";
  return word + L"s";
}

// Removes every occurrence of mark from value; true when there was one.
bool TakeMark(std::wstring& value, std::wstring_view mark) {
  return ReplaceAllWide(value, mark, L"") > 0;
}

// Starts the list with what the SAO entry supplies and notes which forms it covers.
IrregularMarks ReadSaoEntry(const std::wstring& word, const InflectionDictionary* dictionary,
                            std::wstring& forms) {
  IrregularMarks marks;
  std::wstring value;
  // Without a dictionary or an entry all marks stay false, so the rules make every form the tags
  // call for.
  if (!dictionary || !dictionary->LookupSao(ToLowerText(word), value)) return marks;
  marks.past = TakeMark(value, kPastMark);
  marks.thirdPerson = TakeMark(value, kThirdPersonMark);
  marks.participle = TakeMark(value, kParticipleMark);
  marks.plural = TakeMark(value, kPluralMark);
  for (std::wstring_view mark : kPlainMarks) TakeMark(value, mark);
  // AppendForm puts no bar before a form, so a non-empty value has to end in one. Were the value
  // for "take" "took|{past}", forms would become "|took|" here, and a verb would end up with
  // "took|takes|taking|".
  forms = L"|" + value;
  return marks;
}

void AppendForm(std::wstring& forms, const std::wstring& form) {
  std::wstring item = form + L"|";
  // The closing bar is part of the search, so "walk" is not taken for listed when only "walked|"
  // is there.
  if (!Contains(forms, item)) forms += item;
}

bool IsNominalForArticles(const std::wstring& tags) {
  return HasTagItem(tags, L"n") || tags.empty() || tags == L"S" || tags == L"ST" ||
         tags == L"SS";
}

void BuildChineseSourcePhrase(const std::wstring& unit, const std::wstring& tags,
                              std::wstring& translation, std::wstring& companions,
                              const InflectionDictionary* dictionary) {
  std::wstring lookup;
  // The unit "的" alone goes to the other branch; any other match has at least two characters, so
  // size() - 2 cannot wrap.
  if (EndsWith(unit, L"的") && unit != L"的") {
    // In the dictionary's spaced text the particle follows a blank: drop both.
    lookup = unit.substr(0, unit.size() - 2);
    TrimWhiteSpaceRight(lookup);
    // Nothing is left of a unit such as "红的", and leaving here skips the articles too.
    if (lookup.empty()) return;
  } else {
    lookup = unit + L" 的";
  }
  std::wstring line;
  // A failed lookup leaves the translation empty, yet nominal tags still bring the articles.
  if (dictionary && dictionary->LookupWord(lookup, line)) {
    translation = GetCaretField2(line);
    companions = GetCaretField3(line) + L"|of";
  }
  if (IsNominalForArticles(tags)) companions += L"|a|an|the";
}

void BuildEnglishSourceCompanions(const std::wstring& tags, std::wstring& companions) {
  // The verb test needs a whole item because "adv" also ends in "v". The tests are independent and
  // their lists add up: "n|adj" gets both, with "的" twice.
  if (HasTagItem(tags, L"v"))
    companions += L"|将|来|就|了|以|以便|正在|已经|因此|所以";
  if (Contains(tags, L"n") || Contains(tags, L"S") || tags.empty())
    companions += L"|的|将|以|在|向|";
  if (Contains(tags, L"adj")) companions += L"|的|地|得|很|可|";
  if (Contains(tags, L"adv")) companions += L"|的|地|得|很|将|以|在|并|可|向|";
}

}  // namespace

// Without a dictionary, "watch" tagged "v|n" gives "watched|watches|watching|": the plural
// "watches" is already listed and not repeated. For any other direction tags is left untrimmed.
void InflectEnglish(std::wstring& tags, const std::wstring& word, Direction direction,
                    std::wstring& forms, const InflectionDictionary* dictionary) {
  forms.clear();
  if (!direction.IsChineseToEnglish()) return;
  IrregularMarks marks = ReadSaoEntry(word, dictionary, forms);
  TrimRightChar(tags, L'|');
  if (HasTagItem(tags, L"v")) {
    if (!marks.past) AppendForm(forms, PastForm(word));
    if (!marks.thirdPerson) AppendForm(forms, ThirdPersonForm(word));
    if (!marks.participle) AppendForm(forms, ParticipleForm(word));
  }
  if ((Contains(tags, L"n") || Contains(tags, L"S")) && !marks.plural)
    AppendForm(forms, PluralForm(word));
  // Drops the bar ReadSaoEntry put in front; the one at the end stays.
  TrimLeftChar(forms, L'|');
}

void BuildPhraseByWordClass(const std::wstring& unit, const std::wstring& tags,
                            Direction direction, std::wstring& translation,
                            std::wstring& companions, const InflectionDictionary* dictionary) {
  translation.clear();
  companions.clear();
  if (direction.IsChineseToEnglish() || direction == Direction(Lang::Chinese, Lang::Japanese))
    BuildChineseSourcePhrase(unit, tags, translation, companions, dictionary);
  else if (direction.IsEnglishToChinese())
    BuildEnglishSourceCompanions(tags, companions);
}

}  // namespace common
