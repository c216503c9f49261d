/*
 * Searches the document text for opening marks, keeps those that parse as segments and turns them
 * into table rows. SegmentLocator steps forward or back from a remembered row, so nearby lookups
 * need no count from the top. ReadSegmentRows uses the same NextFrom, going on from the end of
 * each segment found, and converts source and target to their cell form.
 */
#include "table/SegmentRows.h"

#include "richtext/Placeholders.h"
#include "richtext/RtfTextFunctions.h"
#include "richtext/segments/SegmentMarks.h"

namespace table {

using rt::Pos;

bool SegmentLocator::ParseAt(Pos p, rt::seg::FoundSegment& out) {
  // Quiet: a malformed segment is skipped, never reported while walking.
  return view_.FindSegmentAt(p, -1, &out, false, false) && out.start == p;
}

bool SegmentLocator::NextFrom(Pos from, rt::seg::FoundSegment& out) {
  const std::wstring_view text = editor_.Doc().Text();
  // A malformed mark at 10 is passed by searching again from 13, just past its three characters.
  for (std::size_t p = text.find(rt::seg::kSegmentOpen, static_cast<std::size_t>(std::max<Pos>(from, 0)));
       p != std::wstring_view::npos; p = text.find(rt::seg::kSegmentOpen, p + 3)) {
    if (ParseAt(static_cast<Pos>(p), out)) return true;
  }
  return false;
}

bool SegmentLocator::PreviousBefore(Pos before, rt::seg::FoundSegment& out) {
  const std::wstring_view text = editor_.Doc().Text();
  // With empty text or before at 0 this is negative and the loop is skipped, so no negative
  // position is cast to size_t.
  Pos at = std::min<Pos>(before, static_cast<Pos>(text.size())) - 1;
  while (at >= 0) {
    const std::size_t p = text.rfind(rt::seg::kSegmentOpen, static_cast<std::size_t>(at));
    if (p == std::wstring_view::npos) return false;
    if (static_cast<Pos>(p) < before && ParseAt(static_cast<Pos>(p), out)) return true;
    at = static_cast<Pos>(p) - 1;
  }
  return false;
}

bool SegmentLocator::Row(int row, rt::seg::FoundSegment& out) {
  if (row < 1) return false;
  // The remembered segment must still stand where it was.
  if (cacheRow_ < 1 || !ParseAt(cachePos_, out)) {
    if (!NextFrom(0, out)) return false;
    cacheRow_ = 1;
    cachePos_ = out.start;
  }
  // With row 5 remembered, row 7 takes two steps forward and row 4 one step back.
  int at = cacheRow_;
  while (at < row) {
    if (!NextFrom(out.start + 3, out)) return false;
    ++at;
  }
  while (at > row) {
    if (!PreviousBefore(out.start, out)) return false;
    --at;
  }
  // Stored only on success: asking for a row past the end leaves the earlier position usable.
  cacheRow_ = row;
  cachePos_ = out.start;
  return true;
}

std::wstring SourceCellText(const std::wstring& sourceRtf) {
  std::wstring masked;
  rt::MaskRtfPictures(sourceRtf, masked);
  return rt::ConvertRevisionWords(masked, 1);
}

std::wstring TargetCellText(const std::wstring& targetRtf, const std::wstring& sourceRtf) {
  std::wstring masked;
  rt::MaskRtfObjects(targetRtf, masked, sourceRtf);
  return rt::ConvertRevisionWords(masked, 1);
}

std::vector<SegmentRow> ReadSegmentRows(rt::COleRichEditCtrl& editor) {
  std::vector<SegmentRow> rows;
  SegmentLocator locator(editor);
  const std::wstring_view text = editor.Doc().Text();
  rt::seg::FoundSegment found;
  Pos from = 0;
  while (locator.NextFrom(from, found)) {
    SegmentRow row;
    // Marks are cut off by length: in "{0>Hi<}00{>Salut<0}" the value starts at 7, so the source
    // ends at 5; the target ends at 16, three before the end at 19.
    const std::wstring sourceRtf = editor.GetRangeRtf(found.sourceStart, found.valueStart - 2, true);
    row.source = SourceCellText(sourceRtf);
    row.value = editor.TextRange(found.valueStart, found.targetStart - 2);
    row.target = TargetCellText(editor.GetRangeRtf(found.targetStart, found.end - 3, true), sourceRtf);
    const std::size_t next = text.find(rt::seg::kSegmentOpen, static_cast<std::size_t>(found.end));
    // After the last segment there may be no further mark, and endsParagraph then stays false.
    if (next != std::wstring_view::npos) {
      const std::wstring_view between = text.substr(found.end, next - found.end);
      row.endsParagraph = between.find_first_of(L"\r\n") != std::wstring_view::npos;
    }
    rows.push_back(std::move(row));
    from = found.end;
  }
  return rows;
}

}  // namespace table
