/*
 * Prepares Korean text, splits endings off words for look-up, and deletes and imports entries.
 * NormalizeText passes its text through SpacePunctuation, which sets marks apart and parts digits
 * from wide characters. AddEndingForms adds the stem-and-ending form that SplitEnding finds to the
 * other forms of a phrase. ImportLine writes values to baseTable and marks each head in
 * userFlagTable, whose flags DeleteEntry reads to decide how an entry goes.
 */
#include "dict/members/DictK.h"

#include <algorithm>

#include "common/Direction.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/EntryValues.h"
#include "dict/SpacedText.h"

namespace dict {
namespace {

// Particles, verb endings, then final endings and other items; repeats and empty items are
// part of the lists.
constexpr std::wstring_view kKoreanParticles =
    L"|은|는|을|를|에|도|만|에서|서|에게|께|와|과|로|으로|에게서|만|보다|처럼|까지|마다|밖에|부터|나|이나|"
    L"이|가|께서|의|에서|만큼|로|으로|지만|고|러|으러| |이|에|되고|";
constexpr std::wstring_view kVerbEndings =
    L"|고|지만|아|어서|여서|계기|이유|니까|으니까|ㄴ데|으ㄴ데|거나|는데|러|으러|려고|으려고|면서|으면서|면|"
    L"으면|게|ㅂ니까|습니까|ㅂ니다|습니다|아요|어요|아요평서형|어요평서형|평서형|의문형|청유형|지요|이지요|"
    L"고요|ㄹ까요|으ㄹ까요|ㄹ래요|으ㄹ래요|ㅂ시다|으ㅂ시다|세요|으세요|십시오|으십시오|ㄹ게요|으ㄹ게요|아서요|"
    L"어서요|니까요|으니까요|ㄴ데|ㄴ데요|으ㄴ데|으ㄴ데요|군요|는군요|네요|";
constexpr std::wstring_view kFinalEndings = L"|ㅂ니다|습니다|ㅂ니까|습니까|다|이다|을|를|||도록|하도록|된|";

// Marks set apart where a blank follows them, in this order.
constexpr std::wstring_view kMarksBeforeBlank[] = {L".", L",",  L"!",  L"?", L"\"", L"'", L"...", L"\u2026",
                                                   L":", L"~", L"/", L"\\", L"(", L")", L";"};

bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A blank before the last character when it is a blank, "|" or one of the marks.
void SpaceFinalMark(std::wstring& text) {
  if (text.empty()) return;
  const wchar_t last = text.back();
  bool mark = last == L' ' || last == L'|';
  for (std::wstring_view m : kMarksBeforeBlank) mark = mark || (m.size() == 1 && m[0] == last);
  if (mark) text.insert(text.size() - 1, 1, L' ');
}

}  // namespace

bool DictK::LoadBaseList(common::Direction direction) {
  LoadStemBaseList(L"krkx", {common::Lang::Korean, common::Lang::Chinese}, direction);
  return true;
}

bool DictK::LoadBaseTextAlt(const std::wstring& path, bool forward) {
  return ReadTextBaseList(path, forward, true);
}

// --- text preparation ---

std::wstring DictK::NormalizeText(std::wstring text) const {
  common::NormalizeLineBreaks(text);
  if (text.empty()) return text;
  // Done before the spacing, so that the mark rules there see the text in its converted form.
  if (common::TheDirection().TargetSpaced()) {
    text = common::ToHalfWidth(text);
    common::ReplaceAllWide(text, L"\u2116", L"No");
  }
  return SpacePunctuation(text);
}

std::wstring DictK::SpacePunctuation(const std::wstring& source) const {
  std::wstring text = source;
  // The loop below needs a blank after a mark, which the last character does not have: "좋다."
  // becomes "좋다 ." here.
  SpaceFinalMark(text);
  // Asking for the blank keeps marks inside numbers in place: "3.14" stays whole, while "좋다. 그"
  // becomes "좋다 . 그".
  for (std::wstring_view mark : kMarksBeforeBlank)
    common::ReplaceAllWide(text, std::wstring(mark) + L" ", L" " + std::wstring(mark) + L" ");
  common::ReplaceAllWide(text, L"\u318D", L" \u318D ");
  common::ReplaceAllWide(text, L"【", L" 【 ");
  common::ReplaceAllWide(text, L"】", L" 】 ");
  // Parentheses are spaced on their outer side even with no blank near them: "학교(서울)에" becomes "학교
  // (서울) 에".
  common::ReplaceAllWide(text, L"(", L" (");
  common::ReplaceAllWide(text, L")", L") ");
  common::ReplaceAllWide(text, L"  ", L" ");

  std::wstring spaced;
  spaced.reserve(text.size() * 2);
  wchar_t previous = 0;
  for (wchar_t c : text) {
    // Digits part from wide characters on both sides, "제3장" to "제 3 장"; ASCII letters stay with
    // them, as in "3D".
    if ((c > 0xFF && IsAsciiDigit(previous)) || (IsAsciiDigit(c) && previous > 0xFF)) spaced += L' ';
    spaced += c;
    previous = c;
  }
  CollapseBlanks(spaced);
  TrimBlanks(spaced);
  return spaced;
}

// --- look-ups ---

std::wstring DictK::SplitEnding(const std::wstring& word) {
  // Each list opens and closes with a bar, so no item runs across a seam when they are joined.
  endingList = std::wstring(kKoreanParticles) + std::wstring(kVerbEndings) + std::wstring(kFinalEndings);
  // The longest ending first; an ending always leaves a stem.
  for (std::size_t length = word.size() > 0 ? word.size() - 1 : 0; length > 0; --length) {
    std::wstring_view ending = std::wstring_view(word).substr(word.size() - length);
    // The bars ask for a whole item. In "학교에서" both "에서" and "서" are items; the longer one is met
    // first, which leaves the stem "학교".
    if (endingList.find(L"|" + std::wstring(ending) + L"|") != std::wstring::npos)
      return word.substr(0, word.size() - length) + std::wstring(kEndingsMarker) + std::wstring(ending);
  }
  return word;
}

bool DictK::AddEndingForms(const std::wstring& phrase, std::vector<std::wstring>& forms) {
  std::wstring form = SplitEnding(phrase);
  // SplitEnding hands the phrase back unchanged when no ending fits, so equality means there was
  // no split.
  if (form != phrase) forms.push_back(std::move(form));
  // False even after a split, where the Japanese member returns true for a single word.
  return false;
}

bool DictK::FindTemplateWord(const std::wstring& word, std::wstring& tag) {
  std::wstring value;
  if (!LookupValue(word, value)) return false;
  tag = common::GetCaretField4(word + L"^" + value);
  return true;
}

void DictK::PhraseForms(const std::wstring& phrase, std::vector<std::wstring>& forms) {
  GetBaseForms(phrase, forms);
  // ImportLine also stores a head with blanks under its blank-free key, which this form can meet.
  // It is added even when the phrase has no blanks, so it may repeat an earlier form.
  forms.push_back(RemoveBlanks(phrase));
}

bool DictK::DeleteEntry(const std::wstring& head, bool keep) {
  const std::wstring* flag = userFlagTable ? userFlagTable->Find(head) : nullptr;
  // Only with keep set and sourceTag in the head's flag do entry and flag both go here; a missing
  // flag or flag table leads to the base class.
  if (keep && flag && flag->find(sourceTag) != std::wstring::npos) {
    if (baseTable) baseTable->Remove(head);
    userFlagTable->Remove(head);
    return true;
  }
  return LookupFormMember::DeleteEntry(head, keep);
}

// --- word-list import ---

void DictK::ImportLine(std::wstring line, int policy) {
  if (!baseTable || !userFlagTable) return;
  // Tabs separate the fields only in a line without a caret; otherwise they stay part of the text.
  if (line.find(L'^') == std::wstring::npos) std::replace(line.begin(), line.end(), L'\t', L'^');
  std::size_t caret = line.find(L'^');
  std::wstring headField = line.substr(0, caret);
  std::wstring value = caret == std::wstring::npos ? std::wstring() : line.substr(caret);
  // Leading carets go, so the value begins at its first field with text. If nothing is left, the
  // loop below stores no head.
  common::TrimLeftChar(value, L'^');
  common::TrimWhiteSpace(headField);
  value = common::ToOneLine(std::move(value));
  // One line may give several heads, separated by "|", before its value.
  while (!headField.empty()) {
    std::wstring head = common::ToOneLine(common::PopToken(headField, L'|'));
    common::TrimWhiteSpace(head);
    if (value.empty() || !IsStorableHead(head)) continue;
    // A remembered miss or a hidden head holds no value to merge with.
    const std::wstring* present = baseTable->Find(head);
    if (present && (IsRememberedMiss(*present) || IsDeletedValue(*present))) present = nullptr;
    if (present) {
      // Policy 0 merges with the new value as first argument, 2 with the present one first; any
      // other policy replaces the present value. The merge has to read present before the Set
      // below writes the head.
      if (policy == 0) value = MergeValues(value, *present);
      if (policy == 2) value = MergeValues(*present, value);
      userFlagTable->Set(head, L"m");
    } else {
      userFlagTable->Set(head, L"n");
    }
    baseTable->Set(head, value);
    if (head.find(L' ') != std::wstring::npos) baseTable->Set(RemoveBlanks(head), value);
    AddPhrasePrefixes(head);
  }
}

}  // namespace dict
