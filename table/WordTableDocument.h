// The bilingual file of a table in work mode "Doc". The table has an application of the Word
// layer of its own (no window, no process), in which the file stays open for the table's life;
// every segment is found with Word's Find counting "{0>" from the top, the texts of a range are
// taken as RTF straight from the document's model (never through the clipboard), and every
// change is saved to the file before the operation returns, so the file on disk is always
// current. A row is the N-th well-formed segment, as in the other work mode.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/table/SegmentUpdate.h"
#include "table/SegmentRows.h"
#include "table/SegmentWriter.h"

namespace word {
class IWordApplication;
class IWordDocument;
}  // namespace word

namespace table {

inline constexpr std::wstring_view kWordStartFailed =
    L"启动Word应用服务失败，请检查是否已经正常安装！";
inline constexpr std::wstring_view kMergeMarksBroken = L"此处合并句子时格式出错";

class WordTableDocument {
 public:
  explicit WordTableDocument(std::wstring path);
  ~WordTableDocument();
  WordTableDocument(const WordTableDocument&) = delete;
  WordTableDocument& operator=(const WordTableDocument&) = delete;

  // 1 when the table's application runs, -1 (after telling the user) when it cannot start.
  int StartWord();
  // The rows, top to bottom; nullopt when the application or the file could not be had.
  std::optional<std::vector<SegmentRow>> FillRowsFromWord();
  // The value (empty: kept; a confirm of a loaded row keeps the stored value, confirmed) and
  // the target as plain text, as the digits of fields allow ("2" value, "3" target). The
  // source is never written.
  SegmentUpdate UpdateSegmentWord(const std::wstring& value, const std::wstring& target, int row,
                                  std::wstring_view fields);
  // Value and target of every row (row i + 1 from rows[i]), saved once.
  SegmentWriter::RowsWritten WriteRows(const std::vector<SegmentRow>& rows);
  // Row's segment in two where its source ends in after (the text after the split point):
  // the first keeps the value and the target, the second gets value and an empty target.
  SegmentUpdate SplitSegmentWord(const std::wstring& after, const std::wstring& value, int row);
  // A blank segment (one blank for source and target) right before row's segment, where the
  // grid shows its new blank row.
  SegmentUpdate InsertBlankSegmentWord(const std::wstring& value, int row);
  // Row's segment joined with the next one: both sources with the text between them, row's
  // value, row's target followed by the next target. Every mark of both is found first; a
  // missing one of the next segment changes nothing and says kMergeMarksBroken.
  SegmentUpdate MergeWithNextSegmentWord(int row);
  // Writes the document to its file when it holds changes; false when that failed.
  bool Save();
  // The application ends, nothing saved (every change has been).
  void EndWord();

  const std::wstring& Path() const { return path_; }
  bool Written() const { return written_; }
  // The open document, null before the first operation or after the end.
  word::IWordDocument* Document() const { return document_; }

 private:
  struct Segment;
  class Finder;
  // Starts the application and opens the file once; false (after the message) when it cannot.
  bool OpenDocument();
  // The document opened and row's segment found in it.
  bool FindRow(int row, Segment& at);
  bool WriteParts(const Segment& at, const std::wstring& value, const std::wstring& target,
                  std::wstring_view fields, bool& refused);
  SegmentUpdate Saved(bool changed);

  std::wstring path_;
  std::unique_ptr<word::IWordApplication> app_;
  word::IWordDocument* document_ = nullptr;
  bool written_ = false;
};

}  // namespace table
