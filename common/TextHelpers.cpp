#include "common/TextHelpers.h"

#include <algorithm>
#include <optional>

#include "common/StringUtil.h"
#include "platform/System.h"
#include "platform/Utf.h"

namespace common {
namespace {

constexpr std::wstring_view kUnitOpen = L"{\\";
constexpr std::wstring_view kUnitJoin = L"|=|";
constexpr std::wstring_view kUnitClose = L"/}";
constexpr size_t npos = std::wstring::npos;

// Position of the n-th "^" (n from 1), if the line has that many.
std::optional<size_t> NthCaret(std::wstring_view line, int n) {
  size_t pos = npos;
  for (int i = 0; i < n; ++i) {
    pos = line.find(L'^', pos == npos ? 0 : pos + 1);
    if (pos == npos) return std::nullopt;
  }
  return pos;
}

// The field that starts after the n-th "^" and ends at the next "^" or the line's end.
std::wstring FieldAfterCaret(std::wstring_view line, int n) {
  const auto caret = NthCaret(line, n);
  if (!caret) return {};
  const std::wstring_view rest = line.substr(*caret + 1);
  return std::wstring(rest.substr(0, rest.find(L'^')));
}

// The head of the next unit at or after from, as [start, end): it begins at the last "{\"
// before its closing delimiter, so an earlier "{\" without a head of its own stays text.
struct HeadSpan {
  size_t firstOpen;  // the first "{\" at or after from
  size_t start;
  size_t end;
};

// Heads whose closing delimiter is "|=|" (complete units).
std::optional<HeadSpan> FindJoinedHead(const std::wstring& text, size_t from) {
  const size_t open = text.find(kUnitOpen, from);
  if (open == npos) return std::nullopt;
  const size_t join = text.find(kUnitJoin, open + kUnitOpen.size());
  if (join == npos) return std::nullopt;
  return HeadSpan{open, text.rfind(kUnitOpen, join), join + kUnitJoin.size()};
}

// Heads closed by the second "|" (any middle field: "=" or a repair position). A "{\" between
// the two bars begins a later unit, so the first bar was literal text and the search goes on
// from that "{\": a stray "{\" never takes the text up to a later unit with it.
std::optional<HeadSpan> FindBarHead(const std::wstring& text, size_t from) {
  for (;;) {
    const size_t open = text.find(kUnitOpen, from);
    if (open == npos) return std::nullopt;
    const size_t bar = text.find(L'|', open);
    if (bar == npos) return std::nullopt;
    const size_t secondBar = text.find(L'|', bar + 1);
    if (secondBar == npos) return std::nullopt;
    const size_t later = text.find(kUnitOpen, bar + 1);
    if (later < secondBar) {
      from = later;
      continue;
    }
    return HeadSpan{open, text.rfind(kUnitOpen, bar), secondBar + 1};
  }
}

// Everything before the first "{\" is free of units; one character earlier may join with the
// text after a removed head into a new "{\".
size_t RescanFrom(const HeadSpan& head) { return head.firstOpen > 0 ? head.firstOpen - 1 : 0; }

std::wstring ReduceUnitHeads(std::wstring_view text, std::wstring_view replacement) {
  std::wstring out(text);
  if (out.find(kUnitOpen) == npos) return out;
  size_t from = 0;
  for (size_t round = 0, limit = out.size(); round < limit; ++round) {
    const auto head = FindBarHead(out, from);
    if (!head) break;
    out.replace(head->start, head->end - head->start, replacement);
    from = RescanFrom(*head);
  }
  ReplaceAllWide(out, kUnitClose, replacement);
  return out;
}

// Copies text and asks at every occurrence of pattern whether a boundary mark goes before it
// (or, with after set, behind it). needsMark sees the copy so far and the text's position
// right after the occurrence.
template <typename NeedsMark>
std::wstring MarkAtEach(std::wstring_view text, std::wstring_view pattern, bool after,
                        NeedsMark needsMark) {
  std::wstring out;
  out.reserve(text.size() + 8);
  size_t from = 0;
  for (size_t hit = text.find(pattern); hit != npos; hit = text.find(pattern, from)) {
    out.append(text.substr(from, hit - from));
    from = hit + pattern.size();
    if (!after && needsMark(out, from)) out += kUnitBoundaryMark;
    out += pattern;
    if (after && needsMark(out, from)) out += kUnitBoundaryMark;
  }
  out.append(text.substr(from));
  return out;
}

// A mark before each "{" that lacks one; "/}" mark "{" (adjacent units) gets a second.
std::wstring MarkBeforeHeads(std::wstring_view text) {
  return MarkAtEach(text, kUnitOpen, false, [](const std::wstring& out, size_t) {
    if (out.empty() || out.back() != kUnitBoundaryMark) return true;
    return out.size() >= 4 && out.compare(out.size() - 3, 2, kUnitClose) == 0;
  });
}

// A mark after each "/}" that lacks one; "/}" mark "{" gets a second.
std::wstring MarkAfterEnds(std::wstring_view text) {
  return MarkAtEach(text, kUnitClose, true, [text](const std::wstring&, size_t next) {
    if (next >= text.size() || text[next] != kUnitBoundaryMark) return true;
    return text.substr(next + 1).starts_with(kUnitOpen);
  });
}

}  // namespace

std::wstring FirstToken(std::wstring_view text, wchar_t separator) {
  if (text.empty() || text.front() == separator) return {};
  return std::wstring(text.substr(0, text.find(separator)));
}

std::wstring SecondToken(std::wstring& text, wchar_t separator) {
  TrimLeftChar(text, L'|');
  TrimLeftChar(text, separator);
  const size_t first = text.find(separator);
  if (first == npos) return text;
  const size_t start = text.find_first_not_of(separator, first);
  if (start == npos) return {};
  return text.substr(start, text.find(separator, start) - start);
}

std::wstring PopToken(std::wstring& text, wchar_t separator) {
  TrimLeftChar(text, separator);
  if (text.empty()) return {};
  std::wstring token = FirstToken(text, separator);
  text.erase(0, token.size());
  TrimLeftChar(text, separator);
  return token;
}

namespace {

// The text with separators, "|", blanks and "^" trimmed off its end, in that order.
std::wstring_view TrimTokenTail(std::wstring_view text, wchar_t separator) {
  for (wchar_t c : {separator, L'|', L' ', L'^'}) {
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::wstring LastToken(std::wstring_view text, wchar_t separator) {
  const std::wstring_view trimmed = TrimTokenTail(text, separator);
  const size_t last = trimmed.rfind(separator);
  return std::wstring(last == npos ? trimmed : trimmed.substr(last + 1));
}

std::wstring PopLastToken(std::wstring& text, wchar_t separator) {
  // Cut where LastToken found the token, so that trailing separators or bars after it do not
  // leave the token itself in the text.
  const std::wstring_view trimmed = TrimTokenTail(text, separator);
  const size_t last = trimmed.rfind(separator);
  std::wstring token(last == npos ? trimmed : trimmed.substr(last + 1));
  text.resize(last == npos ? 0 : last);
  TrimRightChar(text, separator);
  return token;
}

std::wstring GetCaretField2(std::wstring_view line) { return FieldAfterCaret(line, 1); }

std::wstring GetCaretField3(std::wstring_view line) {
  if (!NthCaret(line, 3)) return {};
  return FieldAfterCaret(line, 2);
}

std::wstring GetCaretField4(std::wstring_view line) { return FieldAfterCaret(line, 3); }
std::wstring GetCaretField5(std::wstring_view line) { return FieldAfterCaret(line, 4); }

CaretFields SplitCaretFields(std::wstring_view line) {
  CaretFields split;
  std::wstring_view rest = line;
  for (std::wstring& field : split.fields) {
    const size_t caret = rest.find(L'^');
    field.assign(rest.substr(0, caret));
    ++split.count;
    if (caret == npos) break;
    rest.remove_prefix(caret + 1);
  }
  return split;
}

std::wstring ToHalfWidth(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) {
    if (c == 0x3000) c = L' ';
    else if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<wchar_t>(c - 0xFEE0);
  }
  return out;
}

std::wstring NormalizeLineBreaks(std::wstring& text) {
  for (std::wstring_view breakText : {L"\r\n", L"\n\r", L"\r", L"\n", L"\t", L"\v"}) {
    ReplaceAllWide(text, breakText, L" ");
  }
  return text;
}

std::wstring ToOneLine(std::wstring text) {
  if (text.find_first_of(std::wstring_view(L"\r\n\0", 3)) == npos) return text;
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\0') continue;
    if (c == L'\r' || c == L'\n') {
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      out += L' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::wstring CapitalizeFirst(std::wstring_view text) {
  std::wstring out(text);
  if (!out.empty()) out[0] = ToUpperChar(out[0]);
  return out;
}

std::wstring LowercaseFirst(std::wstring_view text) {
  std::wstring out(text);
  if (!out.empty()) out[0] = ToLowerChar(out[0]);
  return out;
}

void CapitalizeWords(std::wstring_view source, std::wstring& output) {
  CapitalizeWords(source, output, CaseMapping::Unicode);
}

void CapitalizeWords(std::wstring_view source, std::wstring& output, CaseMapping mapping) {
  if (source.empty()) return;
  std::wstring out(source);
  out[0] = ToUpperChar(out[0], mapping);
  TrimWhiteSpaceRight(out);
  // Only a-z: other characters after a blank may be unit markup such as "{\".
  for (size_t i = 1; i + 1 < out.size(); ++i) {
    if (out[i] == L' ' && out[i + 1] >= L'a' && out[i + 1] <= L'z')
      out[i + 1] = ToUpperChar(out[i + 1], mapping);
  }
  TrimLeftChar(out, L' ');
  output = std::move(out);
}

int CountWords(std::wstring_view text) {
  if (text.empty()) return 0;
  return static_cast<int>(std::count(text.begin(), text.end(), L' ')) + 1;
}

std::wstring MergeBarLists(std::wstring& target, std::wstring& source) {
  target = L"|" + target + L"|";
  std::wstring_view rest = source;
  while (!rest.empty()) {
    const std::wstring_view item = rest.substr(0, rest.find(L'|'));
    rest.remove_prefix(item.size());
    while (!rest.empty() && rest.front() == L'|') rest.remove_prefix(1);
    std::wstring wrapped = L"|";
    wrapped.append(item).append(L"|");
    if (target.find(wrapped) == npos) target.append(item).append(L"|");
  }
  source.clear();
  TrimLeftChar(target, L'|');
  TrimRightChar(target, L'|');
  return target;
}

std::wstring StripUnitMarkup(std::wstring_view sentence) {
  std::wstring out(sentence);
  size_t from = 0;
  while (const auto head = FindJoinedHead(out, from)) {
    const size_t close = out.find(kUnitClose, head->end);
    if (close == npos) break;
    out.erase(close, kUnitClose.size());
    out.erase(head->start, head->end - head->start);
    from = RescanFrom(*head);
  }
  return out;
}

std::wstring StripUnitHeads(std::wstring_view text) { return ReduceUnitHeads(text, L""); }

std::wstring ReplaceUnitMarks(std::wstring_view text) {
  return ReduceUnitHeads(text, std::wstring_view(&kUnitBoundaryMark, 1));
}

std::wstring MarkUnitBoundaries(std::wstring_view text) {
  if (text.find(kUnitOpen) == npos || text.find(kUnitClose) == npos) return std::wstring(text);
  std::wstring marked = MarkBeforeHeads(text);
  // A text that begins with an end mark is left as the first pass made it.
  if (marked.starts_with(kUnitClose)) return marked;
  return MarkAfterEnds(marked);
}

bool IsParagraphNumber(std::wstring_view text) {
  if (text.size() < 2 || text.size() > 5) return false;
  const wchar_t mark = text.back();
  if (mark != L'.' && mark != L')' && mark != L'\uFF0E' && mark != L'\uFF09') return false;
  text.remove_suffix(1);
  for (wchar_t c : text)
    if (c < L'0' || c > L'9') return false;
  return true;
}

bool IsBracketedParagraphNumber(std::wstring_view text) {
  if (text.size() < 3 || text.size() > 8) return false;
  const wchar_t open = text.front(), close = text.back();
  if (!((open == L'[' && close == L']') || (open == L'\u3010' && close == L'\u3011') ||
        (open == L'\uFF3B' && close == L'\uFF3D')))
    return false;
  for (wchar_t c : text.substr(1, text.size() - 2))
    if (c < L'0' || c > L'9') return false;
  return true;
}

std::size_t LeadingParagraphNumberLength(std::wstring_view text) {
  const std::size_t close = text.find_first_of(L"]\u3011\uFF3D");
  if (close == std::wstring_view::npos) return 0;
  return IsBracketedParagraphNumber(text.substr(0, close + 1)) ? close + 1 : 0;
}

bool IsWrittenNumber(std::wstring_view text) {
  bool digit = false;
  for (wchar_t c : text) {
    if (c >= L'0' && c <= L'9') {
      digit = true;
    } else if (std::wstring_view(L" .,-~+/:%()[]\u2013\u00B1\uFF08\uFF09\uFF05\uFF5E").find(c) ==
               std::wstring_view::npos) {
      return false;
    }
  }
  return digit;
}

std::wstring CannotWriteFileText(std::wstring_view path, int error) {
  std::wstring text = L"无法写入文件：" + std::wstring(path);
  if (error != 0) text += L"\n" + platform::Utf8ToWide(platform::ErrnoText(error));
  return text;
}

}  // namespace common
