#include "dict/members/DictG.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/EngineWordLookup.h"
#include "dict/WordPrefixes.h"

namespace dict {
namespace {

std::wstring GermanWithoutLast(std::wstring_view text, std::size_t count) {
  return std::wstring(text.substr(0, text.size() - std::min(count, text.size())));
}

// Small a, o and u take their umlaut; "äü" goes back to "äu", so a diphthong "au" becomes "äu".
std::wstring UmlautVariant(std::wstring text) {
  for (auto [plain, umlaut] : {std::pair{L'a', L'ä'}, std::pair{L'o', L'ö'}, std::pair{L'u', L'ü'}})
    std::replace(text.begin(), text.end(), plain, umlaut);
  common::ReplaceAllWide(text, L"äü", L"äu");
  return text;
}

// Endings compare exactly, in small or in capital letters only.
bool GermanEndsWith(std::wstring_view text, std::wstring_view small, std::wstring_view capital) {
  return text.ends_with(small) || text.ends_with(capital);
}

// Capitals have no sharp s, so "SS" in a word in capitals may stand for "ß": the lower-case
// form with "ß" there ("GRÖSSE" -> "größe"); empty when the text holds no "SS".
std::wstring SharpSVariant(std::wstring_view text, std::wstring_view lower) {
  if (text.find(L"SS") == std::wstring_view::npos) return {};
  std::wstring out;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (i + 1 < text.size() && text[i] == L'S' && text[i + 1] == L'S') {
      out += L'ß';
      ++i;
    } else {
      out += lower[i];
    }
  }
  return out;
}

}  // namespace

void DictG::GetPhraseForms(const std::wstring& phrase, std::vector<std::wstring>& forms) {
  const std::wstring& w = phrase;
  const std::wstring lower = common::ToLowerText(w);
  const std::wstring upper = common::ToUpperText(w);
  const std::wstring first = common::CapitalizeFirst(w);
  const std::wstring words = [&] {
    std::wstring text = first;
    common::CapitalizeWords(first, text);
    return text;
  }();
  const std::wstring hyphens = [&] {
    std::wstring text = w;
    std::replace(text.begin(), text.end(), L'-', L' ');
    return text;
  }();
  const std::wstring umlauts = UmlautVariant(w);

  forms.clear();
  forms.push_back(w);
  for (const std::wstring* variant : {&lower, &upper, &first})
    if (*variant != w) forms.push_back(*variant);
  if (words != first) forms.push_back(words);
  for (const std::wstring* variant : {&hyphens, &umlauts})
    if (*variant != w) forms.push_back(*variant);
  // A noun written in capitals is stored with one ("HUND" -> "Hund").
  if (w == upper && lower != w) {
    std::wstring noun = common::CapitalizeFirst(lower);
    if (noun != w) forms.push_back(std::move(noun));
  }
  // Before any ending comes off, so "STRASSE" finds "Straße" and not "strass".
  if (std::wstring sharp = SharpSVariant(w, lower); !sharp.empty()) {
    std::wstring capital = common::CapitalizeFirst(sharp);
    forms.push_back(std::move(sharp));
    if (capital != forms.back()) forms.push_back(std::move(capital));
  }

  if (apsTable) {
    for (const std::wstring* key : {&w, &lower}) {
      if (const std::wstring* other = apsTable->Find(*key)) {
        forms.push_back(*other);
        return;
      }
    }
  }
  if (w.size() < 2) return;

  // One German ending comes off; the first row that applies completes the list.
  auto cut = [&](std::size_t count, std::initializer_list<const std::wstring*> from) {
    for (const std::wstring* form : from) forms.push_back(GermanWithoutLast(*form, count));
  };
  if (GermanEndsWith(w, L"e", L"E")) return cut(1, {&w, &lower, &upper, &first, &words, &umlauts});
  if (GermanEndsWith(w, L"er", L"ER")) return cut(2, {&w, &lower, &upper, &first, &words, &umlauts});
  if (GermanEndsWith(w, L"en", L"EN")) return cut(2, {&w, &lower, &upper, &first, &words});
  if (GermanEndsWith(w, L"n", L"N")) return cut(1, {&w, &lower, &upper, &first, &words});
  if (GermanEndsWith(w, L"s", L"S")) return cut(1, {&w, &lower, &upper, &first, &words});
  if (GermanEndsWith(w, L"(s)", L"(S)")) return cut(3, {&w, &lower});
  // What is left of the English rules ("ed", "ing", "est"), for single words only.
  AppendEnglishSuffixForms(w, forms);
}

void DictG::AddUpdatePrefixes(const std::wstring& head) {
  if (!updateTable) return;
  ForEachWordPrefix(head, false, [this](const std::wstring& prefix) { updateTable->SetPrefixMarker(prefix); });
}

}  // namespace dict
