/*
 * Cuts Japanese text into blank-separated pieces and splits final endings off the phrases looked
 * up over them. NormalizeText hands its text to SpacePunctuation, which sets marks apart, asks
 * IsSpacedBeforeCharacter about each pair of neighbours and last sets apart a few whole hiragana
 * runs. GetBaseForms puts a word through the same spacing. AddEndingForms tries particle,
 * postposition and copula in that order and stops at the first that splits; a split writes its
 * output only when it returns true.
 */
#include "dict/members/DictJ.h"

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/SpacedText.h"

namespace dict {
namespace {

constexpr std::wstring_view kNumerals =
    L"０１２３４５６７８９一二三四五六七八九十壹|贰|叁|肆|伍|陆|柒|捌|玖|零|十|百|千|万|亿|拾|佰|扦|";
// Hiragana after which a word ends: the particles, "や", then the verb endings.
constexpr std::wstring_view kParticleOrEnding =
    L"|は|が|を|に|で|と|へ|も|か|の|よ|ね|さ|ぜ|や||る|す|い|て|で|ば|ら|う|け|え|ろ|よ|な|";
constexpr std::wstring_view kSetApartWords = L"|また|など|たり|だの|とか|やら|";

constexpr std::wstring_view kParticles = L"|は|が|を|に|で|と|へ|も|の|か||ぞ|や|し|";
constexpr std::wstring_view kPostpositions = L"|から|まで|より|ほど|など|やら|たり|ながら|";
constexpr std::wstring_view kCopulas = L"|だ|です|である||する|";

bool Contains(std::wstring_view text, wchar_t c) { return text.find(c) != std::wstring_view::npos; }

// Whether "|" + item + "|" stands in a bar list.
bool IsItem(std::wstring_view list, std::wstring_view item) {
  // The bars on both sides make this a whole-item match: "がら" is not found inside "ながら".
  return list.find(L"|" + std::wstring(item) + L"|") != std::wstring_view::npos;
}

// endingLength must not exceed the word's length, or the subtraction wraps; the callers leave at
// least one character of stem.
std::wstring Split(std::wstring_view word, std::size_t endingLength) {
  std::size_t stem = word.size() - endingLength;
  return std::wstring(word.substr(0, stem)) + std::wstring(kEndingsMarker) + std::wstring(word.substr(stem));
}

}  // namespace

bool DictJ::LoadBaseList(common::Direction direction) {
  LoadStemBaseList(L"jpkx", {common::Lang::Japanese, common::Lang::Chinese}, direction);
  return true;
}

std::wstring DictJ::BaseListKey(std::wstring head, BaseLine kind) const {
  return kind == BaseLine::Plain ? RemoveBlanks(head) : head;
}

bool DictJ::IsHiragana(wchar_t c) const { return c > 0xFF && Contains(hiraganaList, c); }
// The lower bound keeps the bars and slashes of katakanaList from counting as katakana.
bool DictJ::IsKatakana(wchar_t c) const { return c > 0xFF && Contains(katakanaList, c); }

// --- text preparation ---

std::wstring DictJ::NormalizeText(std::wstring text) const {
  common::NormalizeLineBreaks(text);
  if (text.empty()) return text;
  return SpacePunctuation(text);
}

// The order of the tests matters: after the first four, both characters are wide or c is NUL.
// Hiragana never gets a blank after a wide character, so endings stay on their stem, and a kanji
// gets one only after a hiragana of kParticleOrEnding: "私は学生です" becomes "私は 学生です". At the start of
// a text p is 0, and the blank this may give is trimmed later.
bool DictJ::IsSpacedBeforeCharacter(wchar_t p, wchar_t c) const {
  if (c == L' ' || p == L' ') return false;
  if (c >= 0x01 && c <= 0x7F) return p > 0x7F;
  if (c >= 0x80 && c <= 0xFF) return true;
  if (c > 0xFF && p <= 0xFF) return true;
  if (IsKatakana(c)) return IsHiragana(p);
  if (IsHiragana(c)) return false;
  if (Contains(kNumerals, c)) return !Contains(kNumerals, p);
  return IsHiragana(p) && Contains(kParticleOrEnding, p);
}

std::wstring DictJ::SpacePunctuation(const std::wstring& source) const {
  std::wstring text = source;
  std::wstring marks = wideMarkList;
  for (std::wstring mark = common::PopToken(marks, L'|'); !mark.empty(); mark = common::PopToken(marks, L'|'))
    common::ReplaceAllWide(text, mark, L" " + mark + L" ");
  // The script rules below would leave "東京及び大阪" in one piece: kanji follows kanji, and "び" is not
  // in kParticleOrEnding.
  common::ReplaceAllWide(text, L"及び", L" 及び ");
  common::ReplaceAllWide(text, L"  ", L" ");
  common::TrimWhiteSpace(text);

  std::wstring spaced;
  spaced.reserve(text.size() * 2);
  wchar_t previous = 0;
  for (wchar_t c : text) {
    if (IsSpacedBeforeCharacter(previous, c)) spaced += L' ';
    spaced += c;
    previous = c;
  }
  CollapseBlanks(spaced);
  // Blanks around the joiner go, so that what it joins stays one word. Collapsing first leaves at
  // most one blank on each side.
  const std::wstring joiner(1, kUnitJoiner);
  common::ReplaceAllWide(spaced, L" " + joiner + L" ", joiner);
  common::ReplaceAllWide(spaced, L" " + joiner, joiner);
  common::ReplaceAllWide(spaced, joiner + L" ", joiner);
  TrimBlanks(spaced);

  // The six words that stand apart, wherever a run of hiragana is one of them.
  std::wstring result;
  result.reserve(spaced.size() + 8);
  std::wstring run;
  auto flush = [&] {
    // Only the whole run counts: "など" between two kanji is set apart, "などが" stays as it is.
    if (IsItem(kSetApartWords, run))
      result.append(L" ").append(run).append(L" ");
    else
      result += run;
    run.clear();
  };
  for (wchar_t c : spaced) {
    if (IsHiragana(c)) {
      run += c;
      continue;
    }
    if (!run.empty()) flush();
    result += c;
  }
  if (!run.empty()) flush();
  return result;
}

// --- word look-ups ---

void DictJ::GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) {
  LookupFormMember::GetBaseForms(word, forms);
  std::wstring spaced = SpacePunctuation(word);
  if (spaced != word) forms.push_back(std::move(spaced));
}

bool DictJ::FindTemplateWord(const std::wstring& word, std::wstring& tag) {
  std::wstring baseForm;
  if (!FindBaseForm(word, baseForm)) return false;
  tag = common::GetCaretField4(word + L"^" + baseForm);
  return true;
}

// --- ending splits ---

bool DictJ::AddEndingForms(const std::wstring& phrase, std::vector<std::wstring>& forms) {
  std::wstring form;
  if (!SplitParticle(phrase, form) && !SplitPostposition(phrase, form) && !SplitCopula(phrase, form))
    return false;
  forms.push_back(std::move(form));
  // A single word is its stem and ending; a longer phrase may still be a template's words.
  return phrase.find(L' ') == std::wstring::npos;
}

// Three cases: a particle after a non-hiragana character comes off alone; two particles come off
// together ("東京では" gives "東京" and "では"); a particle after a postposition follows the split as a
// word of its own ("東京からは" gives "東京|Endings|から は").
bool DictJ::SplitParticle(const std::wstring& word, std::wstring& form) const {
  const std::size_t n = word.size();
  if (n < 2 || !Contains(kParticles, word[n - 1])) return false;
  const wchar_t before = word[n - 2];
  if (!IsHiragana(before)) {
    form = Split(word, 1);
    return true;
  }
  if (n < 3) return false;
  // Two particles in a row ("では", "には").
  if (Contains(kParticles, before)) {
    form = Split(word, 2);
    return true;
  }
  std::wstring postposition;
  if (!SplitPostposition(word.substr(0, n - 1), postposition)) return false;
  form = postposition + L" " + word[n - 1];
  return true;
}

bool DictJ::SplitPostposition(const std::wstring& word, std::wstring& form) const {
  const std::size_t n = word.size();
  if (n < 3) return false;
  for (std::size_t length : {2u, 3u}) {
    if (length >= n) break;
    // The character before the ending must not be hiragana, so no cut falls inside a longer
    // hiragana run. The break above keeps that index in range.
    if (IsItem(kPostpositions, std::wstring_view(word).substr(n - length)) && !IsHiragana(word[n - length - 1])) {
      form = Split(word, length);
      return true;
    }
  }
  return false;
}

bool DictJ::SplitCopula(const std::wstring& word, std::wstring& form) const {
  const std::size_t n = word.size();
  if (n < 2) return false;
  // The ending grows from the right for as long as some item still ends that way: for "勉強する", "る"
  // is only the tail of an item, then "する" is one and stands after a kanji, so it comes off.
  for (std::size_t length = 1; length < n; ++length) {
    std::wstring_view ending = std::wstring_view(word).substr(n - length);
    // No longer item can end this way either.
    if (kCopulas.find(std::wstring(ending) + L"|") == std::wstring_view::npos) return false;
    if (IsItem(kCopulas, ending) && !IsHiragana(word[n - length - 1])) {
      form = Split(word, length);
      return true;
    }
  }
  return false;
}

}  // namespace dict
