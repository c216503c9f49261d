// The bilingual document behind the table view in Rtf mode: one editor without a window that
// holds the whole file, the rows written back into its segments, the structural edits of
// segments, the merge of a paragraph's segments into one, and the writes of the file. Every
// segment is found through the one SegmentLocator of the rows.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/OleRichEditCtrl.h"
#include "services/table/SegmentUpdate.h"
#include "table/SegmentRows.h"

namespace table {

inline constexpr std::wstring_view kMergeFormatBroken =
    L"双语格式有问题，请回到双语状态检查并纠正错误后再试。";

class SegmentWriter {
 public:
  SegmentWriter();
  SegmentWriter(const SegmentWriter&) = delete;
  SegmentWriter& operator=(const SegmentWriter&) = delete;

  // Loads the file (its messages when it cannot: "文件名不正确。", "打开文档失败。") and keeps
  // its path; false leaves the document empty.
  bool Load(const std::wstring& path);
  // The rows of the document; the writer counts from the top again.
  std::vector<SegmentRow> Rows();

  // Writes the parts named by the digits of fields ("1" source, "2" value, "3" target) of the
  // row into its segment: an empty source or value is never written, an empty target is. The
  // file is written when save is set and a part changed. Failed: the segment could not be
  // found or the file not written.
  SegmentUpdate UpdateSegmentRtf(const std::wstring& source, const std::wstring& value,
                                 const std::wstring& target, int row, std::wstring_view fields,
                                 bool save);
  // Writes every row (row i + 1 from rows[i]) with "123" and saves the file once when any
  // changed or the document holds edits an earlier save could not write. firstFailed: the first
  // row that could not be written, -1 for none.
  struct RowsWritten {
    bool changed = false;
    bool saved = true;
    int firstFailed = -1;
  };
  RowsWritten WriteRows(const std::vector<SegmentRow>& rows);

  // The structural edits; each writes the file. Failed when the row's segment is missing.
  SegmentUpdate InsertSegmentAbove(std::wstring source, const std::wstring& value,
                                   std::wstring target, int row);
  SegmentUpdate InsertSegmentBelow(std::wstring source, const std::wstring& value,
                                   std::wstring target, int row);
  SegmentUpdate DeleteSegment(int row);
  // firstPart: the texts of row - 1 as the grid left them after the split.
  SegmentUpdate SplitSegmentRtf(const SegmentRow& firstPart, const std::wstring& source,
                                const std::wstring& value, const std::wstring& target, int row);
  SegmentUpdate MergeWithNextSegmentRtf(std::wstring source, const std::wstring& value,
                                        std::wstring target, int row);
  // Joins the segments of each paragraph into its last one (the targets as plain text, a blank
  // between them when spaced, the value "00") and writes the file. False when broken markup
  // stopped it (what was joined before stays and is written).
  bool MergeSegmentsIntoParagraphs(bool spacedTarget);

  // Writes the document to its file / to path, as plain text for a plain-text name and as RTF
  // otherwise; only a write that worked sets the written flag.
  bool SaveDocumentFile();
  bool WriteDocumentFile(const std::wstring& path);

  const std::wstring& Path() const { return path_; }
  bool Written() const { return written_; }
  rt::COleRichEditCtrl& Editor() { return editor_; }

 private:
  // [a, b) replaced by RTF or plain text (a final paragraph mark of RTF left out).
  std::optional<rt::Range> Replace(rt::Pos a, rt::Pos b, const std::wstring& text);
  bool InsertAt(rt::Pos p, const std::wstring& text, rt::Pos& end);
  SegmentUpdate AfterStructuralEdit(bool done);

  rt::COleRichEditCtrl editor_;
  SegmentLocator locator_;
  std::wstring path_;
  bool written_ = false;
  // The document holds edits its own file does not have yet (a save failed or was not asked).
  bool pending_ = false;
};

// A cell's RTF as it goes into a segment: every "\par\r\n}" made "}", and the final line ends
// cut.
std::wstring SegmentTextOfCell(std::wstring text);
// The value column's text as it goes into a segment: "00", the value of a row not yet
// translated, writes nothing, so the segment keeps the value it holds.
std::wstring ValueForWrite(const std::wstring& value);
// The value a row write puts into a segment: a confirm of a row that showed "00" ("00K")
// keeps a match value the segment holds and marks it confirmed.
std::wstring ConfirmedValue(const std::wstring& value, const std::wstring& stored);

// A row's cells as they go into its segment.
SegmentRow CellsForWrite(const std::wstring& source, const std::wstring& value,
                         const std::wstring& target);

}  // namespace table
