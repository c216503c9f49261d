/*
 * Loads RTF into a scratch control or a document model and works on the result, so the caller's
 * text is never altered. Two functions read plain text out of a scratch control, one of them
 * cutting it at segment marks. The third swaps character effects through an edit callback that
 * reports whether anything changed.
 */
#include "richtext/RtfTextFunctions.h"

#include "richtext/Fragment.h"
#include "richtext/OleRichEditCtrl.h"

namespace rt {
namespace {

std::wstring TrimLineEnds(std::wstring text, bool front) {
  const auto isEnd = [](wchar_t c) { return c == L'\r' || c == L'\n'; };
  while (!text.empty() && isEnd(text.back())) text.pop_back();
  std::size_t n = 0;
  while (front && n < text.size() && isEnd(text[n])) ++n;
  return text.substr(n);
}

// Swaps one effect for another wherever it is set; true when there was any.
bool MapEffect(Document& doc, std::uint32_t from, std::uint32_t to) {
  // Ranges are gathered before any formatting, so the runs are not being walked while the document
  // changes.
  std::vector<Range> ranges;
  for (std::size_t i = 0; i < doc.RunCount(); ++i) {
    const RunInfo run = doc.Run(i);
    if (run.format->Is(from)) ranges.push_back(Range{run.start, run.end});
  }
  CharFormat change;
  // The mask names both effects but only the new one is set, so one call clears the old and sets
  // the new.
  change.mask = from | to;
  change.effects = to;
  for (const Range& r : ranges) doc.FormatRange(r.start, r.end, change);
  return !ranges.empty();
}

}  // namespace

std::wstring RtfToPlainText(std::wstring_view text) {
  // The test is exact and case-sensitive; even a leading space makes the text count as plain.
  if (text.substr(0, 5) != L"{\\rtf") return std::wstring(text);
  COleRichEditCtrl scratch;
  scratch.AppendRtf(text);
  scratch.SelectAll();
  return TrimLineEnds(scratch.GetSelText(), true);
}

std::wstring GetSegmentPart(std::wstring_view text, int part) {
  COleRichEditCtrl scratch;
  scratch.AppendRtf(text);
  const std::wstring s = scratch.Text();
  const auto len = static_cast<Pos>(s.size());
  const auto at = [&](Pos i, std::wstring_view what) {
    return s.compare(static_cast<std::size_t>(i), what.size(), what) == 0;
  };
  const auto range = [&](Pos a, Pos b) {
    return s.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
  };
  std::wstring source, value, target;
  Pos sourceStart = -1, valueStart = -1, targetStart = -1;
  // One pass, in which each mark closes the part before it and opens the next. "{0>ab<}85{>cd<0}"
  // gives source "ab" from 3 to 5, value "85" from 7 to 9 and target "cd" from 11 to 13.
  for (Pos i = 0; i < len;) {
    if (at(i, L"{0>")) {
      sourceStart = i + 3;
      i += 3;
    } else if (at(i, L"<}")) {
      if (sourceStart >= 0 && sourceStart < i) source = range(sourceStart, i);
      valueStart = i + 2;
      i += 2;
    } else if (at(i, L"{>") || (i + 1 < len && at(i + 1, L"{>"))) {
      // The test also looks one character ahead, so the mark may stand at i or i + 1; both the
      // value's end and the target's start are counted from the mark itself.
      const Pos mark = at(i, L"{>") ? i : i + 1;
      if (valueStart >= 0 && valueStart < mark) value = range(valueStart, mark);
      targetStart = mark + 2;
      i += 2;
    } else if (at(i, L"<0}")) {
      if (targetStart >= 0 && targetStart < i) target = range(targetStart, i);
      i += 1;
    } else {
      i += 1;
    }
  }
  switch (part) {
    case 1: return source;
    case 2: return value;
    case 3: return target;
    default: return {};
  }
}

std::wstring ConvertRevisionWords(std::wstring_view rtf, int mode) {
  return EditRtfText(rtf, [mode](Document& doc) {
    bool changed = false;
    if (mode == 1) {
      // |= evaluates its right side every time, so the second swap runs even when the first found
      // something.
      changed |= MapEffect(doc, cf::Deleted, cf::Strikeout);
      changed |= MapEffect(doc, cf::Revised, cf::Underline);
    } else {
      changed |= MapEffect(doc, cf::Strikeout, cf::Deleted);
      changed |= MapEffect(doc, cf::Underline, cf::Revised);
    }
    // Must be read before the call below clears the effect, or text whose only change is lost
    // protection would be reported as unchanged.
    const bool hadProtection = doc.AnyHasEffect(0, doc.StoryLength(), cf::Protected);
    CharFormat unprotect;
    unprotect.mask = cf::Protected;
    doc.FormatRange(0, doc.StoryLength(), unprotect);
    return changed || hadProtection;
  });
}

}  // namespace rt
