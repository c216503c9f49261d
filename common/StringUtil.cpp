/*
 * Trims, replaces, case-maps and splits wide strings; no state is kept between calls. The trimming
 * functions and the splitter share one white-space test, and the whole-text case functions pass
 * each character through the single-character ones, so a text keeps its length. Trimming and
 * replacing edit the caller's string, while the case functions return a new one.
 */
#include "common/StringUtil.h"

#include "platform/CharCase.h"

namespace common {
bool IsWhiteSpace(wchar_t c) {
  if (c == L' ' || (c >= L'\t' && c <= L'\r')) return true;
  // The remaining white space starts at U+1680, so Latin text leaves here, the no-break space
  // U+00A0 included.
  if (c < 0x1680) return false;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000;
}

std::wstring& TrimWhiteSpaceLeft(std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  text.erase(0, i);
  return text;
}

std::wstring& TrimWhiteSpaceRight(std::wstring& text) {
  size_t n = text.size();
  while (n > 0 && IsWhiteSpace(text[n - 1])) --n;
  text.resize(n);
  return text;
}

std::wstring& TrimWhiteSpace(std::wstring& text) {
  // The right end goes first, so the erase at the left has fewer characters to move.
  return TrimWhiteSpaceLeft(TrimWhiteSpaceRight(text));
}

std::wstring TrimmedWhiteSpace(std::wstring_view text) {
  std::wstring copy(text);
  return TrimWhiteSpace(copy);
}

std::wstring& TrimLeftChar(std::wstring& text, wchar_t c) {
  // When text holds nothing but c the search gives npos, and erasing npos characters empties it.
  text.erase(0, text.find_first_not_of(c));
  return text;
}

std::wstring& TrimRightChar(std::wstring& text, wchar_t c) {
  const size_t last = text.find_last_not_of(c);
  text.resize(last == std::wstring::npos ? 0 : last + 1);
  return text;
}

int ReplaceAllWide(std::wstring& text, std::wstring_view pattern, std::wstring_view replacement) {
  if (pattern.empty()) return 0;
  size_t hit = text.find(pattern);
  if (hit == std::wstring::npos) return 0;
  std::wstring out;
  out.reserve(text.size());
  size_t from = 0;
  int count = 0;
  // The search resumes behind the match, so matches never overlap: "aa" in "aaa" is replaced once
  // and the last "a" stays. text is unchanged until the swap, so pattern and replacement may be
  // views into it.
  for (; hit != std::wstring::npos; hit = text.find(pattern, from), ++count) {
    out.append(text, from, hit - from).append(replacement);
    from = hit + pattern.size();
  }
  out.append(text, from, std::wstring::npos);
  text.swap(out);
  return count;
}

wchar_t ToUpperChar(wchar_t c) { return platform::UpperChar(c); }

wchar_t ToLowerChar(wchar_t c) { return platform::LowerChar(c); }

std::wstring ToUpperText(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = ToUpperChar(c);
  return out;
}

std::wstring ToLowerText(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = ToLowerChar(c);
  return out;
}

wchar_t ToUpperChar(wchar_t c, CaseMapping mapping) {
  // Only the two letters that differ are handled here; the rest take the common mapping.
  if (mapping == CaseMapping::Turkish) {
    if (c == L'i') return L'\u0130';
    if (c == L'\u0131') return L'I';
  }
  return ToUpperChar(c);
}

wchar_t ToLowerChar(wchar_t c, CaseMapping mapping) {
  if (mapping == CaseMapping::Turkish) {
    if (c == L'I') return L'\u0131';
    if (c == L'\u0130') return L'i';
  }
  return ToLowerChar(c);
}

std::wstring ToUpperText(std::wstring_view text, CaseMapping mapping) {
  std::wstring out(text);
  for (auto& c : out) c = ToUpperChar(c, mapping);
  return out;
}

std::wstring ToLowerText(std::wstring_view text, CaseMapping mapping) {
  std::wstring out(text);
  for (auto& c : out) c = ToLowerChar(c, mapping);
  return out;
}

int SplitToArray(std::wstring_view text, std::wstring_view separator,
                 std::vector<std::wstring>& parts, int keepEmpty) {
  parts.clear();
  const std::wstring trimmed = TrimmedWhiteSpace(text);
  if (trimmed.empty()) return 0;
  if (separator.empty()) {
    parts.push_back(trimmed);
    return 1;
  }
  const std::wstring_view rest(trimmed);
  size_t from = 0;
  for (size_t hit = rest.find(separator); hit != std::wstring_view::npos;
       hit = rest.find(separator, from)) {
    // With "," the text "a, b,,c" gives "a", "b", "c"; at the second of the two commas hit equals
    // from, so keepEmpty 1 adds an empty element there.
    if (hit > from || keepEmpty == 1) parts.emplace_back(rest.substr(from, hit - from));
    from = hit + separator.size();
    while (from < rest.size() && IsWhiteSpace(rest[from])) ++from;
  }
  // After a closing separator from equals the size, so "a," gets a final empty element only with
  // keepEmpty 1.
  if (from < rest.size() || keepEmpty == 1) parts.emplace_back(rest.substr(from));
  return static_cast<int>(parts.size());
}

}  // namespace common
