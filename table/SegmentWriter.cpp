#include "table/SegmentWriter.h"

#include <limits>

#include "platform/ui.h"
#include "richtext/Fragment.h"
#include "richtext/Placeholders.h"
#include "richtext/PlainText.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfTextFunctions.h"
#include "richtext/segments/SegmentMarks.h"
#include "table/GridCommands.h"

namespace table {

using rt::Pos;

namespace {

void TrimLineEnds(std::wstring& text) {
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
}

void ReplaceAll(std::wstring& text, std::wstring_view what, std::wstring_view with) {
  for (std::size_t p = text.find(what); p != std::wstring::npos; p = text.find(what, p + with.size())) {
    text.replace(p, what.size(), with);
  }
}

// RTF read for insertion into a segment: a final paragraph mark would break the segment's line.
rt::Document SegmentFragment(std::wstring_view rtf, const rt::CharFormat& format) {
  rt::Document fragment = rt::ReadFragment(rtf, format);
  const Pos length = fragment.Length();
  if (length > 0 && fragment.CharAt(length - 1) == L'\r') return fragment.Copy(0, length - 1);
  return fragment;
}

// The RTF the writer gives a text, so that two spellings of the same content compare equal.
std::wstring Canonical(std::wstring_view text) {
  if (!rt::IsRtfText(text)) return std::wstring(text);
  const rt::Document fragment = SegmentFragment(text, rt::DefaultCharFormat());
  return rt::RangeToString(fragment, 0, fragment.Length(), true);
}

// Whether a cell text says what the segment's part already holds, display being the part as
// its cell shows it.
bool SameContent(const std::wstring& cell, const std::wstring& display) {
  if (cell == display) return true;
  if (!rt::IsRtfText(cell)) return cell == rt::RtfToPlainText(display);
  return Canonical(cell) == Canonical(display);
}

// A plain text as RTF in the format given.
std::wstring PlainAsRtf(const std::wstring& text, const rt::CharFormat& format) {
  const rt::Document doc = rt::PlainTextToDocument(text, format);
  return rt::RangeToString(doc, 0, doc.Length(), true);
}

// A cell text in the file's form: revision marks back, no final line end.
std::wstring FileForm(const std::wstring& cell) {
  std::wstring text = rt::ConvertRevisionWords(cell, 0);
  TrimLineEnds(text);
  return text;
}

bool HasDigit(std::wstring_view fields, wchar_t digit) {
  return fields.find(digit) != std::wstring_view::npos;
}

std::wstring PlainOf(const rt::COleRichEditCtrl& editor, Pos a, Pos b) {
  std::wstring text = editor.TextRange(a, b);
  TrimLineEnds(text);
  return text;
}

// The re-entry flag of the file writer: one write at a time in the process.
bool writingDocument = false;

}  // namespace

std::wstring SegmentTextOfCell(std::wstring text) {
  ReplaceAll(text, L"\\par\r\n}", L"}");
  TrimLineEnds(text);
  return text;
}

std::wstring ValueForWrite(const std::wstring& value) {
  return value == kNewRowValue ? std::wstring() : value;
}

std::wstring ConfirmedValue(const std::wstring& value, const std::wstring& stored) {
  // A row that showed "00" confirms as "00K"; a match value the segment holds is kept and only
  // marked confirmed.
  const std::wstring confirmedNew = std::wstring(kNewRowValue) + L"K";
  if (value != confirmedNew || stored.empty() || stored == kNewRowValue) return value;
  return stored.back() == L'K' ? stored : stored + L"K";
}

SegmentRow CellsForWrite(const std::wstring& source, const std::wstring& value,
                         const std::wstring& target) {
  SegmentRow out;
  out.source = SegmentTextOfCell(source);
  out.value = ValueForWrite(value);
  out.target = SegmentTextOfCell(target);
  return out;
}

SegmentWriter::SegmentWriter() : locator_(editor_) {
  editor_.SetLimitText(std::numeric_limits<std::int32_t>::max());
}

bool SegmentWriter::Load(const std::wstring& path) {
  path_ = path;
  locator_.Reset();
  const bool loaded = editor_.LoadFile(path);
  editor_.SetModified(false);
  return loaded;
}

std::vector<SegmentRow> SegmentWriter::Rows() {
  locator_.Reset();
  return ReadSegmentRows(editor_);
}

SegmentUpdate SegmentWriter::UpdateSegmentRtf(const std::wstring& source, const std::wstring& value,
                                              const std::wstring& target, int row,
                                              std::wstring_view fields, bool save) {
  rt::seg::FoundSegment at;
  if (!locator_.Row(row, at)) return SegmentUpdate::Failed;
  const Pos sourceEnd = at.valueStart - 2, valueEnd = at.targetStart - 2, targetEnd = at.end - 3;
  const std::wstring sourceRtf = editor_.GetRangeRtf(at.sourceStart, sourceEnd, true);
  bool changed = false;
  bool refused = false;
  // Back to front, so the positions of the parts before stay good.
  if (HasDigit(fields, L'3')) {
    const std::wstring targetRtf = editor_.GetRangeRtf(at.targetStart, targetEnd, true);
    if (!SameContent(target, TargetCellText(targetRtf, sourceRtf))) {
      // A plain target (a pre-translation's, an engine's) naming the source's placeholders
      // goes in as RTF in the target's look, so that they too become the source's objects.
      const std::wstring given = !rt::IsRtfText(target) && rt::HasPlaceholders(target)
                                     ? PlainAsRtf(target, editor_.TypingFormatAt(at.targetStart))
                                     : target;
      std::wstring restored;
      rt::RestoreRtfObjects(given, restored, sourceRtf);
      const bool done = Replace(at.targetStart, targetEnd, FileForm(restored)).has_value();
      refused = refused || !done;
      changed = changed || done;
    }
  }
  const std::wstring stored = editor_.TextRange(at.valueStart, valueEnd);
  const std::wstring written = ConfirmedValue(value, stored);
  if (HasDigit(fields, L'2') && !written.empty() && written != stored) {
    const bool done = editor_.ReplaceRangeAt(at.valueStart, valueEnd, std::wstring_view(written)).has_value();
    refused = refused || !done;
    changed = changed || done;
  }
  if (HasDigit(fields, L'1') && !source.empty() &&
      !SameContent(source, SourceCellText(sourceRtf))) {
    // Placeholders go back to the objects they stand for, never into the file as text.
    std::wstring restored;
    rt::RestoreRtfObjectsInGrid(source, restored, sourceRtf);
    const bool done = Replace(at.sourceStart, sourceEnd, FileForm(restored)).has_value();
    refused = refused || !done;
    changed = changed || done;
  }
  pending_ = pending_ || changed;
  if (refused) return SegmentUpdate::Failed;
  if (!changed) return SegmentUpdate::Unchanged;
  if (save && !SaveDocumentFile()) return SegmentUpdate::Failed;
  return SegmentUpdate::Written;
}

SegmentWriter::RowsWritten SegmentWriter::WriteRows(const std::vector<SegmentRow>& rows) {
  RowsWritten out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SegmentRow& row = rows[i];
    const SegmentUpdate result =
        UpdateSegmentRtf(row.source, row.value, row.target, static_cast<int>(i) + 1, L"123", false);
    out.changed = out.changed || result == SegmentUpdate::Written;
    if (result == SegmentUpdate::Failed && out.firstFailed < 0) out.firstFailed = static_cast<int>(i) + 1;
  }
  // Rows a failed save left in the document are unchanged now, and still not in the file.
  if (out.changed || pending_) out.saved = SaveDocumentFile();
  return out;
}

std::optional<rt::Range> SegmentWriter::Replace(Pos a, Pos b, const std::wstring& text) {
  if (!rt::IsRtfText(text)) return editor_.ReplaceRangeAt(a, b, std::wstring_view(text));
  return editor_.ReplaceRangeAt(a, b, SegmentFragment(text, editor_.TypingFormatAt(a)));
}

bool SegmentWriter::InsertAt(Pos p, const std::wstring& text, Pos& end) {
  const auto done = Replace(p, p, text);
  if (!done) return false;
  end = done->end;
  return true;
}

// The document's segments moved: the writer counts from the top again.
SegmentUpdate SegmentWriter::AfterStructuralEdit(bool done) {
  locator_.Reset();
  pending_ = pending_ || done;
  if (!done || !SaveDocumentFile()) return SegmentUpdate::Failed;
  return SegmentUpdate::Written;
}

SegmentUpdate SegmentWriter::InsertSegmentAbove(std::wstring source, const std::wstring& value,
                                                std::wstring target, int row) {
  rt::seg::FoundSegment at;
  if (!locator_.Row(row, at)) return SegmentUpdate::Failed;
  if (source.empty()) source = L" ";
  if (target.empty()) target = L" ";
  const std::wstring text = std::wstring(rt::seg::kSegmentOpen) + rt::RtfToPlainText(source) +
                            std::wstring(rt::seg::kSourceEnd) + value + std::wstring(rt::seg::kValueEnd) +
                            rt::RtfToPlainText(target) + std::wstring(rt::seg::kSegmentClose);
  Pos end = 0;
  return AfterStructuralEdit(InsertAt(at.start, text, end));
}

SegmentUpdate SegmentWriter::InsertSegmentBelow(std::wstring source, const std::wstring& value,
                                                std::wstring target, int row) {
  rt::seg::FoundSegment at;
  if (!locator_.Row(row, at)) return SegmentUpdate::Failed;
  if (source.empty()) source = L" ";
  if (target.empty()) target = L" ";
  ReplaceAll(source, L"\\par\r\n}", L"}");
  ReplaceAll(target, L"\\par\r\n}", L"}");
  const std::wstring middle = std::wstring(rt::seg::kSourceEnd) + value + std::wstring(rt::seg::kValueEnd);
  Pos p = at.end;
  bool done = true;
  for (const std::wstring& piece : {std::wstring(rt::seg::kSegmentOpen), source, middle, target,
                                    std::wstring(rt::seg::kSegmentClose)}) {
    done = done && InsertAt(p, piece, p);
  }
  return AfterStructuralEdit(done);
}

SegmentUpdate SegmentWriter::DeleteSegment(int row) {
  rt::seg::FoundSegment at;
  if (!locator_.Row(row, at)) return SegmentUpdate::Failed;
  const bool done = editor_.ReplaceRangeAt(at.start, at.end, std::wstring_view()).has_value();
  return AfterStructuralEdit(done);
}

SegmentUpdate SegmentWriter::SplitSegmentRtf(const SegmentRow& firstPart, const std::wstring& source,
                                             const std::wstring& value, const std::wstring& target,
                                             int row) {
  if (UpdateSegmentRtf(firstPart.source, firstPart.value, firstPart.target, row - 1, L"123", false) ==
      SegmentUpdate::Failed) {
    return SegmentUpdate::Failed;
  }
  return InsertSegmentBelow(source, value, target, row - 1);
}

SegmentUpdate SegmentWriter::MergeWithNextSegmentRtf(std::wstring source, const std::wstring& value,
                                                     std::wstring target, int row) {
  for (std::wstring* text : {&source, &target}) {
    ReplaceAll(*text, L"\\par\r\n}", L"}");
    ReplaceAll(*text, L"\r\n", L"");
  }
  // Both segments must be there before either is touched.
  rt::seg::FoundSegment next;
  if (!locator_.Row(row + 1, next)) return SegmentUpdate::Failed;
  if (UpdateSegmentRtf(source, value, target, row, L"123", false) == SegmentUpdate::Failed) {
    return SegmentUpdate::Failed;
  }
  return DeleteSegment(row + 1);
}

bool SegmentWriter::MergeSegmentsIntoParagraphs(bool spacedTarget) {
  const std::wstring_view separator = spacedTarget ? L" " : L"";
  // The paragraphs' segments, top to bottom; a malformed segment or a line break ends a group.
  std::vector<std::vector<rt::seg::FoundSegment>> groups;
  bool broken = false;
  {
    const std::wstring_view text = editor_.Doc().Text();
    rt::seg::FoundSegment found;
    Pos from = 0;
    Pos lastEnd = -1;
    while (locator_.NextFrom(from, found)) {
      const std::wstring_view between =
          lastEnd < 0 ? std::wstring_view() : text.substr(lastEnd, found.start - lastEnd);
      const bool skipped = between.find(rt::seg::kSegmentOpen) != std::wstring_view::npos;
      broken = broken || skipped || (lastEnd < 0 && text.substr(0, found.start).find(rt::seg::kSegmentOpen) !=
                                                        std::wstring_view::npos);
      if (groups.empty() || skipped || between.find_first_of(L"\r\n") != std::wstring_view::npos) {
        groups.emplace_back();
      }
      groups.back().push_back(found);
      lastEnd = found.end;
      from = found.end;
    }
    if (lastEnd >= 0 && text.find(rt::seg::kSegmentOpen, lastEnd) != std::wstring_view::npos) broken = true;
  }
  // Bottom to top, so the positions found above stay good.
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    if (group->size() < 2) continue;
    std::wstring joined;
    for (const rt::seg::FoundSegment& part : *group) {
      const std::wstring piece = PlainOf(editor_, part.targetStart, part.end - 3);
      joined += joined.empty() ? piece : std::wstring(separator) + piece;
    }
    const rt::seg::FoundSegment& last = group->back();
    editor_.ReplaceRangeAt(last.targetStart, last.end - 3, std::wstring_view(joined));
    editor_.ReplaceRangeAt(last.valueStart, last.targetStart - 2, std::wstring_view(L"00"));
    for (std::size_t i = group->size() - 1; i > 0; --i) {
      const rt::seg::FoundSegment& later = (*group)[i];
      const rt::seg::FoundSegment& earlier = (*group)[i - 1];
      editor_.ReplaceRangeAt(later.start, later.sourceStart, std::wstring_view());
      editor_.ReplaceRangeAt(earlier.valueStart - 2, earlier.end, std::wstring_view());
    }
  }
  locator_.Reset();
  pending_ = true;
  editor_.SetSel(0, 0);
  if (broken) platform::ShowMessage(kMergeFormatBroken);
  return !broken;
}

bool SegmentWriter::SaveDocumentFile() { return WriteDocumentFile(path_); }

bool SegmentWriter::WriteDocumentFile(const std::wstring& path) {
  if (writingDocument || path.empty()) return false;
  writingDocument = true;
  // The working file keeps its own format: a file of a plain-text name is read back as text,
  // so RTF in it would show its codes and break its pairs. A Word name holds RTF, as it reads.
  const bool saved = editor_.SaveFile(path, rt::FileFormatOfName(path) != rt::FileFormat::Plain);
  writingDocument = false;
  if (saved) written_ = true;
  if (saved && path == path_) pending_ = false;
  return saved;
}

}  // namespace table
