// The sentence cycle's reading side in mode "Doc": the sentence or segment at the cursor, its
// extension to the next sentence end, and the selection operations the document's commands
// use. Windows of two or three characters are read from the document's model directly; only
// the ranges the commands act on are selected, so a scan does not flood the view with
// selection changes.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/TextHelpers.h"
#include "platform/ui.h"
#include "richtext/Editor.h"
#include "richtext/segments/SegmentView.h"
#include "word/WordFormView.h"

namespace word {

namespace {

constexpr auto npos = std::wstring::npos;
constexpr wchar_t kCr = L'\r', kLf = L'\n', kVt = L'\v', kTab = L'\t';
constexpr wchar_t kWideSpace = L'\x3000';

bool Has(std::wstring_view text, std::wstring_view what) { return text.find(what) != npos; }
bool HasChar(std::wstring_view text, wchar_t c) { return text.find(c) != npos; }

// The one-character marks that end a sentence wherever they stand.
constexpr std::wstring_view kWideEnds = L"。？！；：";

// A window that ends a sentence; at is where its mark stands in it.
bool IsEndWindow(std::wstring_view window, std::size_t& at) {
  static constexpr std::wstring_view kExact[] = {L". ", L"? ", L"! ", L"; ", L": "};
  for (std::wstring_view e : kExact)
    if (window == e) {
      at = 0;
      return true;
    }
  at = window.find_first_of(kWideEnds);
  return at != npos;
}

bool IsBreakChar(wchar_t c) { return c == kCr || c == kLf || c == kVt || c == L'\f'; }

// A selection that holds a whole segment, plain or hidden.
bool IsSegmentText(std::wstring_view t) {
  return (Has(t, L"{*>") && Has(t, L"<}") && Has(t, L"{>") && Has(t, L"<*}")) ||
         (Has(t, L"{0>") && Has(t, L"<}") && Has(t, L"{>") && Has(t, L"<0}"));
}

// Opening bracket of a heading number and the window that closes it.
bool ClosesHeading(std::wstring_view head, std::wstring_view window) {
  if (head.empty() || window.empty()) return false;
  switch (head[0]) {
    case L'[':
      return window == L"] ";
    case L'［':
      return window[0] == L'］';
    case L'【':
      return window[0] == L'】';
    case L'〖':
      return window[0] == L'〗';
    default:
      return false;
  }
}

bool IsBlankChar(wchar_t c) { return c == L' ' || c == kWideSpace; }

// Cut after the first character of each delimiter in turn: the end becomes origin plus the
// delimiter's place in the searched text plus one. The search begins at from, past a paragraph
// number the sentence opens with.
template <typename SearchedFn, typename CutFn>
void CutAtDelimiters(const std::vector<std::wstring>& delimiters, long origin,
                     SearchedFn searched, CutFn cut, std::size_t from = 0) {
  for (const std::wstring& d : delimiters) {
    if (d.empty()) continue;
    const std::size_t p = searched().find(d, from);
    if (p != npos) cut(origin + static_cast<long>(p) + 1);
  }
}

}  // namespace

// ---------------------------------------------------------------- reading and selecting

std::wstring WordFormView::Read(long a, long b) {
  const rt::Editor* editor = ActiveEditor();
  if (!editor) return {};
  const long length = editor->TextLength();
  a = std::clamp<long>(a, 0, length);
  b = std::clamp<long>(b, a, length);
  return editor->TextRange(a, b);
}

void WordFormView::Select(long a, long b) {
  IWordSelection* selection = Selection();
  if (!selection) return;
  selection->SetStart(a);
  selection->SetEnd(b);
}

std::wstring WordFormView::SelectAndRead(long a, long b) {
  IWordSelection* selection = Selection();
  if (!selection) return {};
  Select(a, b);
  return selection->GetText();
}

// ---------------------------------------------------------------- the sentence at the cursor

bool WordFormView::IsSentenceEnd(const std::vector<std::wstring>& nonDelimiters,
                                 std::wstring_view text) {
  for (const std::wstring& w : nonDelimiters) {
    if (w.empty()) continue;  // an empty entry would refuse every end before a blank
    if (text.size() > w.size() && text.back() == L' ' &&
        text.substr(text.size() - w.size() - 1, w.size()) == w) {
      return false;
    }
  }
  return true;
}

bool WordFormView::TakeWholeSegment(long s0, long end, int limit, std::wstring& pair) {
  rt::Editor* editor = ActiveEditor();
  if (!editor) return false;
  const long from = std::max<long>(end - 1, s0);
  const long to = std::min<long>(from + limit + 3, editor->TextLength());
  const rt::Pos plainClose = editor->FindText(from, to, L"<0}", rt::find::Down | rt::find::MatchCase);
  const rt::Pos hiddenClose = editor->FindText(from, to, L"<*}", rt::find::Down | rt::find::MatchCase);
  if (plainClose < 0 && hiddenClose < 0) return false;
  long start = 0, close = 0;
  if (plainClose >= 0 && (hiddenClose < 0 || plainClose < hiddenClose)) {
    rt::seg::FixedSentenceSettings settings;
    rt::seg::FoundSegment found;
    if (!rt::seg::SegmentView(*editor, settings).FindSegmentAt(s0, to, &found, false, false))
      return false;
    start = found.start;
    close = found.end;
  } else {
    // A hidden segment opens with its own mark, not with a plain segment's.
    const rt::Pos open = editor->FindText(s0 + 2, std::max<long>(s0 - limit, 0), L"{*>",
                                          rt::find::MatchCase);
    if (open < 0) return false;
    start = open;
    close = hiddenClose + 3;
  }
  pair = SelectAndRead(start, close);
  rt::seg::SetLastSelStart(start);
  rt::seg::SetLastSelEnd(close);
  return true;
}

bool WordFormView::InsideSegment(long position, int limit) {
  const rt::Editor* editor = ActiveEditor();
  if (!editor) return false;
  const rt::Pos from = std::max<rt::Pos>(position - limit, 0);
  const auto last = [&](std::wstring_view mark) {
    return editor->FindText(position, from, mark, rt::find::MatchCase);
  };
  const rt::Pos open = std::max(last(L"{0>"), last(L"{*>"));
  return open >= 0 && open > std::max(last(L"<0}"), last(L"<*}"));
}

std::optional<SentenceAtSelection> WordFormView::FindCurrentSentence(
    const std::vector<std::wstring>& delimiters, const std::vector<std::wstring>& nonDelimiters,
    int limit) {
  IWordSelection* selection = Selection();
  if (!selection) return std::nullopt;
  TakeFocus();
  SentenceAtSelection found;
  std::wstring& source = found.source;
  std::wstring& pair = found.pair;
  long s = selection->GetStart();
  long e = selection->GetEnd();
  if (s != e) {
    const std::wstring t = selection->GetText();
    (IsSegmentText(t) ? pair : source) = t;
    rt::seg::SetLastSelStart(s);
    rt::seg::SetLastSelEnd(e);
    return found;
  }

  // To the sentence's start over blanks and line ends.
  int loneMarks = 0;
  std::wstring head;
  for (;;) {
    head = Read(s, e + 2);
    if (head == L"\r" && ++loneMarks > 6) return found;  // the end of the document
    if (head.empty()) return found;
    if (head == L"\r\n" || head == L"\n\r") {
      s += 2;
      e += 2;
    } else if (head[0] == kCr || head[0] == kLf || head[0] == kVt || HasChar(head, kCr) ||
               HasChar(head, kLf) || head[0] == kWideSpace || head[0] == L' ' ||
               head[0] == kTab) {
      ++s;
      ++e;
    } else {
      break;
    }
  }
  const long s0 = s;
  const std::wstring opening = Read(s0, s0 + 3);
  if (opening == L"{*>" || opening == L"{0>") {
    long end = s0;
    if (opening == L"{0>") {
      rt::seg::FixedSentenceSettings settings;
      rt::seg::FoundSegment found;
      if (rt::seg::SegmentView(*ActiveEditor(), settings)
              .FindSegmentAt(s0, s0 + 3 + limit + 3, &found, false, false)) {
        end = found.end;
      }
    } else {
      const rt::Pos close = ActiveEditor()->FindText(s0 + 3, s0 + 3 + limit + 3, L"<*}",
                                                     rt::find::Down | rt::find::MatchCase);
      if (close >= 0) end = close + 3;
    }
    pair = SelectAndRead(s0, end);
    rt::seg::SetLastSelStart(s0);
    rt::seg::SetLastSelEnd(end);
    return found;
  }

  // The cursor stood in a segment's match value or target: the segment is the pair, as it is
  // from its source. Working marks put around a part of a segment would break it.
  if (InsideSegment(s0, limit)) {
    if (!TakeWholeSegment(s0, s0, limit, pair)) pair.clear();
    return found;
  }

  // A cursor inside a sentence stands for the whole sentence: it begins at its own start.
  const long start = SentenceStartAt(s0, delimiters, nonDelimiters, limit);
  long end = start;
  if (!ScanSentence(start, delimiters, nonDelimiters, limit, end, source)) {
    source.clear();
    if (!TakeWholeSegment(start, end, limit, pair)) pair.clear();
    return found;
  }
  Select(start, end);
  rt::seg::SetLastSelStart(start);
  rt::seg::SetLastSelEnd(end);
  pair.clear();
  return found;
}

bool WordFormView::ScanSentence(long s0, const std::vector<std::wstring>& delimiters,
                                const std::vector<std::wstring>& nonDelimiters, int limit,
                                long& end, std::wstring& source) {
  source.clear();
  const std::wstring head = Read(s0, s0 + 2);
  // A claim, list or paragraph number at the paragraph's start ("1. ", "[0005] ") belongs to
  // the sentence after it.
  const std::wstring before = s0 > 0 ? Read(s0 - 1, s0) : std::wstring();
  const bool opensParagraph = before.empty() || IsBreakChar(before.front());
  end = s0;
  long k = s0;
  bool cut = false;  // source already read: only the cut follows
  const bool stopAtTab = common::TheSettings().tabDelimiter.On();
  const bool stopAtLineBreak = common::TheSettings().lineBreakDelimiter.On();
  for (int i = 0; i < limit && !cut; ++i) {
    const std::wstring t = Read(k, k + 2);
    if (t.empty()) break;
    if (stopAtTab && HasChar(t, kTab) && end > s0) break;
    if (stopAtLineBreak && HasChar(t, kVt) && end > s0) break;
    if ((HasChar(t, kCr) || HasChar(t, kLf)) && end > s0) break;
    if (i > 0 && (Has(t, L"{*") || Has(t, L"{0"))) {
      if (end > s0) --end;
      break;
    }
    if (Has(t, L"<}")) return false;
    std::size_t at = 0;
    if (IsEndWindow(t, at) && !(at == 0 && opensParagraph &&
                                common::IsParagraphNumber(Read(s0, k + 1)))) {
      if (Has(Read(k + 2, k + 4), L"<}")) return false;
      source = Read(s0, k + 2);
      if (IsSentenceEnd(nonDelimiters, source)) {
        // The range takes the mark wherever it stands in the window (a blank after it stays
        // out).
        end = std::max<long>(end, k + static_cast<long>(at) + 1);
        cut = true;
        continue;
      }
      source.clear();
    }
    if (ClosesHeading(head, t) &&
        !(opensParagraph && common::IsBracketedParagraphNumber(Read(s0, k + 1)))) {
      source = Read(s0, k + 1);
      // A full-width bracket needs no blank after it: the next sentence's first character
      // stays out of the range.
      end = (t.size() > 1 && (t == L"] " || IsBlankChar(t[1]))) ? k + 2 : k + 1;
      cut = true;
      continue;
    }
    end = k + 2;
    ++k;
  }
  end = std::min<long>(end, ActiveEditor()->TextLength());
  if (!cut) source = Read(s0, end);
  // Each delimiter is sought in the text the earlier ones left, past a paragraph number the
  // sentence opens with ("]" ends no sentence inside "[0005]").
  CutAtDelimiters(
      delimiters, s0, [&] { return source; },
      [&](long cutEnd) {
        end = cutEnd;
        source = Read(s0, end);
      },
      opensParagraph ? common::LeadingParagraphNumberLength(source) : 0);
  return true;
}

long WordFormView::SentenceStartAt(long p, const std::vector<std::wstring>& delimiters,
                                   const std::vector<std::wstring>& nonDelimiters, int limit) {
  const bool stopAtTab = common::TheSettings().tabDelimiter.On();
  const bool stopAtLineBreak = common::TheSettings().lineBreakDelimiter.On();
  // No sentence crosses a line end, a stop the settings make one, or a segment's or working
  // mark.
  const auto crossesNone = [&](long q) {
    if (q <= 0) return true;
    const std::wstring before = Read(q - 3, q);
    const wchar_t c = before.empty() ? L'\0' : before.back();
    if (c == kCr || c == kLf || (stopAtTab && c == kTab) || (stopAtLineBreak && c == kVt))
      return true;
    return before == L"<0}" || before == L"<*}" || before == L"{*]" || before == L"[*}";
  };
  const auto isSkipped = [](wchar_t c) {
    return c == kCr || c == kLf || c == kVt || c == kTab || c == L' ' || c == kWideSpace;
  };
  long from = p;
  for (int i = 0; i < limit && !crossesNone(from); ++i) --from;
  if (!crossesNone(from)) return p;
  for (int i = 0; i < limit; ++i) {
    long s = from;
    for (std::wstring c = Read(s, s + 1); s < p && !c.empty() && isSkipped(c[0]);
         c = Read(s, s + 1)) {
      ++s;
    }
    if (s >= p) return p;
    long end = s;
    std::wstring source;
    if (!ScanSentence(s, delimiters, nonDelimiters, limit, end, source) || end <= s) return p;
    if (p < end) return s;
    from = end;
  }
  return p;
}

void WordFormView::ExtendSentence(std::wstring& text, const std::vector<std::wstring>& delimiters,
                                  const std::vector<std::wstring>& nonDelimiters, int limit) {
  IWordSelection* selection = Selection();
  if (!selection) return;
  TakeFocus();
  const std::wstring old = selection->GetText();
  const long start = selection->GetStart();
  long end = selection->GetEnd();
  const long end0 = end;
  long k = end;
  const bool stopAtTab = common::TheSettings().tabDelimiter.On();
  const bool stopAtLineBreak = common::TheSettings().lineBreakDelimiter.On();
  // Shows the stretch so far and asks whether to go on across the stop at k.
  const auto crossing = [&](long shown, std::wstring_view question, std::wstring_view caption) {
    Select(start, shown);
    ToggleShading();
    RunWordMacro(L"DefaultCharShading");
    return platform::ShowMessage(question, caption, platform::Buttons::YesNo,
                                 platform::Icon::Question) == platform::Answer::Yes;
  };
  bool readSource = true;  // the source is read from the range at the end
  for (int i = 0; i < limit; ++i) {
    const std::wstring t = Read(k, k + 2);
    if (t.empty()) break;
    if (stopAtLineBreak && t[0] == kVt && end > start &&
        !crossing(k, L"增加内容时碰到一个手动换行符（假回车），是否跨过该手动换行符取句？",
                  L"Kaltavisoft")) {
      end = k;
      break;
    }
    if (stopAtTab && t[0] == kTab && end > start &&
        !crossing(k, L"增加内容时碰到一个制表符，是否跨过该制表符取句？", L"Kaltavisoft")) {
      end = k;
      break;
    }
    if ((t[0] == kCr || t[0] == kLf) && end > start &&
        !crossing(k + 1, L"增加内容时碰到一个段落符，是否跨过该段落取句？", L"Velumir")) {
      end = k;
      break;
    }
    if (Has(t, L"{*")) {
      if (end > start) end = k;
      break;
    }
    std::size_t at = 0;
    if (IsEndWindow(t, at)) {
      const std::wstring source = Read(start, k + 2);
      if (IsSentenceEnd(nonDelimiters, source)) {
        text = source;
        end = std::max<long>(end, k + static_cast<long>(at) + 1);
        readSource = false;
        break;
      }
    }
    end = k + 2;
    ++k;
  }
  end = std::min<long>(end, ActiveEditor()->TextLength());
  if (readSource) text = Read(start, end);
  // Only the added part is cut; every delimiter is sought in all of it.
  if (text.size() > old.size()) {
    const std::wstring added = text.substr(old.size());
    CutAtDelimiters(
        delimiters, end0, [&] { return added; },
        [&](long cutEnd) {
          end = cutEnd;
          text = Read(start, end);
        });
  }
  Select(start, end);
  rt::seg::SetLastSelStart(start);
  rt::seg::SetLastSelEnd(end);
}

// ---------------------------------------------------------------- the selection

std::wstring WordFormView::GetSelectedText() {
  IWordSelection* selection = Selection();
  if (!selection) return {};
  TakeFocus();
  if (selection->GetStart() == selection->GetEnd()) return {};
  return selection->GetText();
}

std::wstring WordFormView::GetSelectedTextAndRange(rt::Pos& start, rt::Pos& end) {
  IWordSelection* selection = Selection();
  if (!selection) return {};
  TakeFocus();
  start = selection->GetStart();
  end = selection->GetEnd();
  return start == end ? std::wstring() : selection->GetText();
}

void WordFormView::SetSelectionRange(rt::Pos start, rt::Pos end) {
  if (!Selection()) return;
  TakeFocus();
  Select(start, end);
}

void WordFormView::CollapseSelectionToEnd() {
  IWordSelection* selection = Selection();
  if (!selection) return;
  TakeFocus();
  const long end = selection->GetEnd();
  Select(end, end);
}

bool WordFormView::ReplaceSelection(const std::wstring& text) {
  IWordSelection* selection = Selection();
  if (!selection) return false;
  TakeFocus();
  try {
    selection->SetText(text);
  } catch (const WordError&) {
    return false;
  }
  Redraw();
  return true;
}

bool WordFormView::FindText(const std::wstring& text, rt::Pos& start, rt::Pos& end) {
  IWordSelection* selection = Selection();
  if (!selection) return false;
  IWordFind& find = selection->GetFind();
  find.ClearFormatting();
  find.SetText(text);
  find.SetWrap(1);
  find.SetMatchCase(true);
  if (!find.Execute()) return false;
  start = selection->GetStart();
  end = selection->GetEnd();
  return true;
}

void WordFormView::GoToTranslationMark() {
  if (!Selection()) return;
  TakeFocus();
  rt::Pos start = 0, end = 0;
  if (FindText(L"{*]", start, end)) Select(start, start);
}

void WordFormView::ToggleShading() {
  IWordSelection* selection = Selection();
  if (!selection) return;
  TakeFocus();
  try {
    selection->SetFont(*selection->GetFont());
  } catch (const WordError&) {
    // The shading below is what counts.
  }
  RunWordMacro(L"DefaultCharShading");
}

}  // namespace word
