// What the document and the frame need of the bilingual table view, and its writers of the
// bilingual document. The table subsystem implements it.
#pragma once
#include <string>
#include <string_view>
#include "services/table/IGridCtrl.h"
#include "services/table/SegmentUpdate.h"

namespace editor {
class IInPlaceRichEdit;
}

namespace table {

class IMyGridView {
 public:
  virtual ~IMyGridView() = default;
  // Writes every row back into the RTF bilingual document, marking it modified when a row
  // changed; sets the rows-written flag.
  virtual void SaveTableToDocument() = 0;
  // The bilingual file shown, its unsaved-changes flag and its rows-written flag.
  virtual std::wstring BilingualPath() const = 0;
  virtual bool HasUnsavedChanges() const = 0;
  virtual bool RowsWritten() const = 0;
  // What is typed in the grid's open editors and not yet in their cells goes there and counts
  // as an unsaved change; every road that saves or drops the table takes it first.
  virtual void TakeEditorEdits() = 0;
  // Writes the fields named by the digits of fields ("1" source, "2" match field, "3" target)
  // of the row into the bilingual document behind the table.
  virtual SegmentUpdate UpdateSegment(const std::wstring& source, const std::wstring& matchField,
                                      const std::wstring& target, int row,
                                      std::wstring_view fields) = 0;
  // The grid's structural edits, carried into the document: an empty segment above ("Above")
  // or below ("Below") the row's; the split-off second part of row - 1 as segment row; the
  // row's segment joined with the next one (the texts are the joined ones).
  virtual SegmentUpdate InsertBlankSegment(const std::wstring& source, const std::wstring& value,
                                           const std::wstring& target, int row,
                                           std::wstring_view position) = 0;
  virtual SegmentUpdate SplitSegment(const std::wstring& source, const std::wstring& value,
                                     const std::wstring& target, int row) = 0;
  virtual SegmentUpdate MergeWithNextSegment(const std::wstring& source, const std::wstring& value,
                                             const std::wstring& target, int row) = 0;
  virtual bool WriteDocumentFile(const std::wstring& path) = 0;
  // The Doc-mode writer: every Doc-mode edit has saved the file already; true when the file
  // holds the document (nothing to write, or written now).
  virtual bool WriteWordDocumentFile(const std::wstring& path) = 0;
  virtual void MergeSegmentsIntoParagraphs() = 0;
  // The save question of table mode.
  virtual void QuerySaveTable() = 0;
  // The same question as the program closes, with Cancel besides Yes and No; false when it was
  // cancelled and the program stays.
  virtual bool QueryCloseTable() = 0;
  virtual IGridCtrl* Grid() = 0;
  virtual editor::IInPlaceRichEdit* InPlaceEditor() = 0;
  // Keeps an engine's translation of the current row as the pending cloud result and posts
  // user message 1 (-1, 3), which writes it into the row once the message loop runs again.
  virtual void PostCloudResult(const std::wstring& result) = 0;
};

}  // namespace table
