// The table view of the bilingual file: a pane holding the segment grid, one row per segment
// of the document behind it (SegmentWriter in Rtf mode, WordTableDocument in Doc mode), which
// it writes every changed row into and saves. The frame makes it for table mode (NewTableView) and destroys it on leaving.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <wx/panel.h>

#include "platform/ui.h"
#include "services/ICommandTarget.h"
#include "services/IPaneView.h"
#include "services/table/IEditGridView.h"
#include "services/table/IGridCtrl.h"
#include "services/table/GridTypes.h"
#include "services/table/IMyGridView.h"
#include "services/table/SegmentUpdate.h"
#include "table/GridMarks.h"
#include "table/SegmentWriter.h"
#include "table/WordTableDocument.h"

namespace editor::ui {
class InPlaceRichEditWindow;
}

namespace table::ui {

class CGridCtrl;
class COperGrid;
class ColumnImages;

// Header texts of columns 1, 3 and 4, and the messages of the save question.
inline constexpr std::wstring_view kSourceHeader = L"原文";
inline constexpr std::wstring_view kValueHeader = L"翻译";
inline constexpr std::wstring_view kTargetHeader = L"译文";
inline constexpr std::wstring_view kAuxHeader = L"辅助";
inline constexpr std::wstring_view kTableModified = L"双语表格内容已经被修改是否保存？";
inline constexpr std::wstring_view kWordTableModified = L"双语文件已经被修改是否保存？";
inline constexpr std::wstring_view kInfoCaption = L"信息提示";
// Row backgrounds: the header and every other paragraph, and the first paragraph.
inline constexpr Colour kParagraphColourA = RGB(214, 240, 238);
inline constexpr Colour kParagraphColourB = RGB(255, 255, 255);
// The paragraphs of a Doc-mode table, the first in A.
inline constexpr Colour kWordParagraphColourA = RGB(255, 255, 232);
inline constexpr Colour kWordParagraphColourB = RGB(232, 255, 255);

class CMyGridView : public wxPanel,
                    public app::IPaneView,
                    public IMyGridView,
                    public IEditGridView,
                    public app::ICommandTarget {
 public:
  explicit CMyGridView(wxWindow* parent);
  ~CMyGridView() override;

  // ---- IPaneView
  app::PaneKind Kind() const override { return app::PaneKind::TableView; }
  void OnInitialUpdate() override;
  void ResetInputMethod(common::Direction direction, editor::InputMethodSlot slot) override;

  // 1 Rtf, 2 Doc, 0 before the initial update.
  int Mode() const { return mode_; }
  // Loads the file into the rows by the mode; 0 as the loaders give it.
  int LoadRows(const std::wstring& path);
  int LoadRtfDocument(const std::wstring& path);
  int FillRowsFromRtf();
  // The Doc-mode rows through the view's own Word: 1 when the file could be read. A Word that
  // cannot start has been reported; table mode is then left once the event loop runs again.
  int FillRowsFromWord(const std::wstring& path);
  void SetupColumns();
  CGridCtrl& GridWindow() { return *grid_; }
  SegmentWriter* Document() { return document_.get(); }

  // ---- IMyGridView
  void SaveTableToDocument() override;
  std::wstring BilingualPath() const override { return path_; }
  bool HasUnsavedChanges() const override;
  // The file has been written and holds every row: a row changed after the last write is not
  // covered by an earlier one.
  bool RowsWritten() const override {
    const bool written = (document_ && document_->Written()) || (word_ && word_->Written());
    return written && !HasUnsavedChanges();
  }
  SegmentUpdate UpdateSegment(const std::wstring& source, const std::wstring& matchField,
                              const std::wstring& target, int row,
                              std::wstring_view fields) override;
  SegmentUpdate InsertBlankSegment(const std::wstring& source, const std::wstring& value,
                                   const std::wstring& target, int row,
                                   std::wstring_view position) override;
  SegmentUpdate SplitSegment(const std::wstring& source, const std::wstring& value,
                             const std::wstring& target, int row) override;
  SegmentUpdate MergeWithNextSegment(const std::wstring& source, const std::wstring& value,
                                     const std::wstring& target, int row) override;
  bool WriteDocumentFile(const std::wstring& path) override;
  bool WriteWordDocumentFile(const std::wstring& path) override;
  void MergeSegmentsIntoParagraphs() override;
  void QuerySaveTable() override;
  bool QueryCloseTable() override;
  void TakeEditorEdits() override;
  IGridCtrl* Grid() override;
  editor::IInPlaceRichEdit* InPlaceEditor() override;
  void PostCloudResult(const std::wstring& result) override;

  // ---- the editing commands of the menus and the ribbon (GridViewFormat.cpp)
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, app::CommandState& state) override;
  // The mark background on the visible editors' selections; off the visible editor's
  // selection, or off the mark found last when no editor is shown.
  void OnMark();
  void OnUnmark();
  GridMarks& Marks() { return *marks_; }
  // The button bars (GridButtonBars.cpp): a cell (row, column 2 or 4) places its bar over it;
  // a code past 100 shows, one up to 100 hides, bar 1 for |code - 100| == 2, else bar 2.
  int OnPlaceButtonBar(int row, int code);
  // 0 translates the current sentence, 1 sends it to the cloud, 2 confirms the row and stores
  // the pair in the memory.
  int OnButtonBarCommand(int action);
  COperGrid* ButtonBar(int bar) const { return bar == 1 ? bar1_ : bar2_; }

  // ---- IEditGridView
  SegmentUpdate UpdateSegment(const std::wstring& source, const std::wstring& matchValue,
                              const std::wstring& target, int row, std::wstring_view fields,
                              int flag) override;
  std::optional<SegmentTexts> ConfirmCurrentSentence(const std::wstring& matchValue,
                                                     int row) override;

 private:
  void OnSize(wxSizeEvent& event);
  void FitColumns(int width);
  // Widens the row-number column to the largest row number on one line, out of the source and
  // target columns.
  void FitRowNumbers();
  // The row's texts as they go into its segment; the value only when the translator changed
  // it, so a segment keeps the value it was loaded with.
  SegmentRow RowForWrite(int row);
  // After a structural edit of the document went through, the grid has nothing unsaved.
  SegmentUpdate AfterStructuralEdit(SegmentUpdate result);
  // The rows into the grid, paragraphs alternating from first; Doc mode edits targets only.
  void ShowRows(const std::vector<SegmentRow>& rows, Colour first, Colour second);
  std::vector<SegmentRow> RowsForWrite();

  // The save question with the buttons given (Yes / No, or with Cancel); false when it was
  // cancelled or a Yes could not save the rows.
  bool AskToSave(platform::Buttons buttons);

  void CreateButtonBars();
  // The visible target editor, else the visible source editor, else null.
  editor::ui::InPlaceRichEditWindow* VisibleEditor() const;

  CGridCtrl* grid_ = nullptr;
  std::unique_ptr<GridMarks> marks_;
  COperGrid* bar1_ = nullptr;
  COperGrid* bar2_ = nullptr;
  std::unique_ptr<ColumnImages> images_;
  std::unique_ptr<SegmentWriter> document_;
  // The Doc-mode file in the view's own Word, which ends with the view.
  std::unique_ptr<WordTableDocument> word_;
  int mode_ = 0;
  std::wstring path_;
  bool columnsReady_ = false;
};

// A new table view in parent; the program makes the frame's table-mode pane with it.
wxWindow* NewTableView(wxWindow* parent);

}  // namespace table::ui
