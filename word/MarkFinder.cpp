/*
 * Searches and edits by document position through one shared Word selection, so searching, reading
 * and editing all move it, and a position found earlier holds only until an edit before it.
 */
#include "word/MarkFinder.h"

namespace word {

MarkFinder::MarkFinder(IWordSelection& selection)
    : selection_(selection), find_(selection.GetFind()) {
  find_.ClearFormatting();
  find_.SetWrap(1);
  find_.SetMatchCase(true);
}

Found MarkFinder::Next(std::wstring_view mark, long from, MarkHit& hit) {
  Select(from, from);
  find_.SetText(std::wstring(mark));
  if (!find_.Execute()) return Found::No;
  hit.start = selection_.GetStart();
  hit.hidden = selection_.GetEnd() == hit.start;
  hit.end = hit.start + static_cast<long>(mark.size());
  if (hit.start >= from) return Found::Yes;
  // The caret returns to where the search began, though hit still holds the place of the earlier
  // mark.
  Select(from, from);
  return Found::Wrapped;
}

long MarkFinder::NextOpening(long from) {
  MarkHit hit;
  return Next(kOpenMark, from, hit) == Found::Yes ? hit.start : kToEnd;
}

void MarkFinder::Select(long a, long b) {
  selection_.SetStart(a);
  selection_.SetEnd(b);
}

std::wstring MarkFinder::Read(long a, long b) {
  Select(a, b);
  return selection_.GetText();
}

void MarkFinder::Replace(long a, long b, std::wstring_view text) {
  Select(a, b);
  if (a < b) selection_.SetText({});
  if (!text.empty()) selection_.SetText(std::wstring(text));
}

void MarkFinder::Rewrite(long a, long b, std::wstring_view text) {
  if (a >= b) return Replace(a, b, text);
  // Text goes in behind the old range first, so a and b still hold for the delete: for 5 to 8 it
  // enters at 8 and ends up starting at 5.
  Select(b, b);
  if (!text.empty()) selection_.SetText(std::wstring(text));
  Delete(a, b);
}

}  // namespace word
