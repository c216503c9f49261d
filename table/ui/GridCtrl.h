// The segment grid's window: its own scroll bars and buffered cairo paint over the grid model,
// the mouse and keys handed to the model, the refresh timers (one-shot), rows fitted in idle
// time after a width change, and the three rich editors that stand over the current row. The
// table view holds one; the document reaches it as IGridCtrl, the editors as IEditGrid.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "editor/OriginalRichEdit.h"
#include "services/table/IEditGrid.h"
#include "services/table/IEditGridView.h"
#include "services/table/IGridCtrl.h"
#include "services/table/GridNotify.h"
#include "services/table/GridTypes.h"
#include "services/table/IMyGridView.h"
#include "services/table/SegmentUpdate.h"
#include "table/GridModel.h"

namespace editor::ui {
class InPlaceRichEditWindow;
class OriginalRichEditWindow;
}

namespace table::ui {

// Images of the table view's image list in a row's value and auxiliary cells.
inline constexpr int kValueImage = 0, kAuxImage = 1;

// What the grid tells its owner (the table view); each may be empty.
struct GridOwner {
  std::function<int(int code, int row, int col)> notify;  // GVN_*, NM_*; sent
  std::function<void()> clickCommand;                     // after a release on a cell; posted
  std::function<void(int wParam, int lParam)> userMessage2;  // posted
};

// Control ids of the three rich editors.
inline constexpr int kTargetEditorId = 8;
inline constexpr int kSourceEditorId = 9;
inline constexpr int kSourceViewerId = 10;
// The second refresh timer, started by the row commands.
inline constexpr int kRowsTimer = 2;

// An item of the grid's context menus: a command, a separator (id 0) or a submenu.
struct GridMenuItem {
  int id = 0;
  std::wstring text;
  std::vector<GridMenuItem> submenu;
  bool enabled = true;
};

class CGridCtrl : public wxWindow,
                  public GridWindow,
                  public IEditGrid,
                  public IGridCtrl,
                  public editor::ISourceViewerGrid {
 public:
  CGridCtrl(wxWindow* parent, wxWindowID id = 1005, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, int rows = 0, int cols = 0, int fixedRows = 0,
            int fixedCols = 0);
  ~CGridCtrl() override;

  GridModel& Model() { return model_; }
  // The four default cells take the font; cells given a font of their own keep it.
  bool SetFont(const wxFont& font) override;
  GridOwner& Owner() { return owner_; }

  // The editable source editor (id 9) and the target editor (id 8), children of the grid,
  // zero-sized until a row is made current; once. view: the table view behind the editors.
  void CreateEditors(IEditGridView* view);
  editor::ui::InPlaceRichEditWindow* SourceEditor() const { return sourceEditor_; }
  editor::ui::InPlaceRichEditWindow* TargetEditor() const { return targetEditor_; }
  // The read-only source viewer (id 10) over the current row's source cell.
  editor::ui::OriginalRichEditWindow* SourceViewer() const { return sourceViewer_; }

  // Timers run once: a tick resets the scroll bars and repaints.
  bool TimerRunning(int id) const;
  int TimerTicks() const { return timerTicks_; }
  int Paints() const { return paints_; }

  // ---- IEditGrid
  std::wstring GetItemText(int row, int column) override { return model_.GetItemText(row, column); }
  std::wstring GetCurrentRowText(int column) override;
  void SetItemText(int row, int column, const std::wstring& text) override;
  int CellNeededHeight(int row, int column) override;
  void SetRowHeight(int row, int height) override { model_.SetRowHeight(row, height); }
  void SplitSentenceAtCaret(const std::wstring& before, const std::wstring& after) override;
  void CommitRowToDocument(const std::wstring& source, const std::wstring& matchValue,
                           const std::wstring& target) override;
  void CommitRowAndTranslate(const std::wstring& source, const std::wstring& matchValue,
                             const std::wstring& target) override;
  void ClearMouseFlag() override { model_.ClearMouseFlag(); }
  void AddUnsavedFlags(int bits) override { model_.changedText |= static_cast<unsigned>(bits); }
  void SetTimer(int id, int milliseconds) override;
  void TakeFocus() override { SetFocus(); }

  // ---- IGridCtrl
  std::optional<SegmentTexts> GetCurrentSegment() override;
  void GetCurrentRowText(std::wstring& text, int column) override;
  std::optional<SegmentTexts> ConfirmCurrentSentence(SegmentTexts given) override;
  void GoToNextSentence() override;
  void OnMergeNextSentence() override;
  void AutoSizeRows() override { model_.AutoSizeRows(); }
  int CurrentRow() const override { return model_.currentRow; }
  void SetCurrentRow(int row) override { model_.currentRow = row; }
  int RowCount() const override { return model_.GetRowCount(); }

  // ---- GridWindow
  void InvalidateRect(CellRect rect) override;
  void InvalidateAll() override { Refresh(false); }
  void ApplyScrollBars(const ScrollBars& bars) override;
  int Notify(int code, int row, int col) override;
  void PostClickCommand() override;
  void PostOwnerMessage(int wParam, int lParam) override;
  void HideEditors() override;
  int ShownEditorRow() override;
  bool EditedTarget(int row, std::wstring& rtf) override;
  void SetGridCursor(GridCursor cursor) override;
  void Capture(bool on) override;
  void ShowTracker(const TrackerBand& band) override;
  void TakeKeyboardFocus() override { SetFocus(); }
  void HideMeaningPopups() override;
  void RowMadeCurrent() override;
  void PlaceButtonBar(int row, int column) override;
  void PlaceRichEditors(int row, int column, const std::wstring& text, CellRect rect,
                        Colour background) override;
  void RowsPendingFit() override;
  // An end of editing reaches the grid from its source viewer only (no cell of the table opens
  // the plain editor), whose text is the marker of an unchanged source: the grid takes no
  // action, so the marker never becomes cell text.
  void OnEndCellEdit(const GridDispInfo&) override {}

  // ---- the sentence commands on the clicked or the current row (GridCtrlSentence.cpp); every
  // change that reaches the file goes through the table view given to CreateEditors
  void MergeWithNextRow();         // 204
  void InsertBlankRow();           // 205
  void OnEditSourceCell() override;  // 2003
  void OnEditTargetCell();         // 2005
  void OnCommitRow();              // 209
  void OnCommitRowAndTranslate();  // 210
  void SaveColumnUpdates();        // 203
  // The texts of given that are not empty are written into the current row; the result holds
  // them with the empty ones taken from the row (given as it is without a current sentence row).
  SegmentTexts SetCurrentRowTexts(SegmentTexts given);
  void OnConfirmSentence();        // 1205
  void OnNextSentence() { GoToNextSentence(); }  // ID_TABLE_GONEXT
  void OnConfirmAndNext();         // ID_TABLE_OKGONEXT
  // 9, 11 and the reference translations into a language (1300-1334, 1400-1434).
  void OnCloudCommand(int id);
  // A single-sentence cloud result for the current row: kept, then written once the message
  // loop runs again (the document calls this inside its request).
  void PostCloudResult(const std::wstring& result);
  // Writes the kept cloud result into the row (-1: the current row); 1 for a column other
  // than the target's, else 0.
  int OnCloudResult(int row, int column);
  void WriteResultToCurrentRow(const std::wstring& value, const std::wstring& target);
  // Hits of the find settings' text in the column searched, over every data row.
  int CountMarkMatches();
  // The text of an editor changed since it came over its row goes into the row's cell, which
  // then counts as unsaved.
  void TakeEditorEdits();

  // ---- the find dialog over the grid (GridFindTarget.cpp)
  // The cell's text, with an edit of the in-place editors taken into the cells first.
  std::wstring FoundCellText(int row, int column);
  // A replaced cell into the grid and the row's field into the document.
  SegmentUpdate WriteFoundCell(int row, int column, const std::wstring& rtf);
  // Puts a changed cell into the grid alone (the file gets it with the column's save).
  void SetFoundCell(int row, int column, const std::wstring& rtf);

  // ---- menus and keys (GridMenus.cpp)
  // 201, 202, Ctrl+F, Ctrl+R: the find and replace dialog over the chosen column.
  void OnFindReplace();
  void ShowFindReplaceDialog() { OnFindReplace(); }
  // F3: the find dialog's last search once more, downwards over the chosen column (the target
  // when none is chosen), from the match shown or else from the current row.
  void RepeatFind();
  // Ctrl+F and Ctrl+R before any other handling; true when eaten.
  bool PreTranslateKey(int key, bool ctrl);
  // A right-button release at a client point: the column or the sentence menu.
  void OnRButtonUp(int x, int y);
  // The menu a right click on the row and column of the clicked cell shows; empty for none.
  std::vector<GridMenuItem> ContextMenuItems(int row, int column);
  // The menu of the items; its commands come back to the grid as the menu's events.
  std::unique_ptr<wxMenu> MakeContextMenu(const std::vector<GridMenuItem>& items);
  // Runs a command of the grid's menus; false for one it does not handle.
  bool RunGridCommand(int id);
  bool IsGridCommandEnabled(int id);

  // ---- ISourceViewerGrid
  IEditGrid& EditGrid() override { return *this; }
  rt::ColorRef CellBackground(int row, int column) override;
  int CellTextHeight(int row, int column, const std::wstring& rtf) override;
  editor::CInPlaceRichEdit* GridTargetEditor() override;
  void EndViewerEdit(const GridDispInfo& info) override { model_.OnEndCellEdit(info); }

 protected:
  // The document's translation of the row just made current goes into it.
  virtual void WriteStoredResult();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnSysColourChanged(wxSysColourChangedEvent& event);
  void UpdateClientSize();
  void OnRightUp(wxMouseEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  void OnMenuUpdate(wxUpdateUIEvent& event);
  void BindMenuUpdates();
  // Sentence command helpers.
  IMyGridView* TableView() const;
  SegmentUpdate WriteRow(const std::wstring& source, const std::wstring& value,
                         const std::wstring& target, int row, std::wstring_view fields, int save);
  void ReportStructuralEdit(SegmentUpdate result, int row);
  void SetUpNewRow(int row, Colour background);
  void RenumberRows(int from);
  void AfterStructuralEdit(int first, int last);
  void ShowEditorsOn(int row, const std::wstring& source, const std::wstring& target);
  void PutEditor(editor::ui::InPlaceRichEditWindow* editor, int row, int column,
                 const std::wstring& text, bool show);
  // The editor's RTF under the cell's ending rule when it shows the row, else "".
  std::wstring EditorRtf(editor::ui::InPlaceRichEditWindow* editor, int row) const;
  bool PassesQc(const std::wstring& target);
  std::wstring PresentTarget(int row);
  void ReplaceEditorText(const std::wstring& text);
  bool WriteResult(int row, const std::wstring& value, const std::wstring& text);
  // While painting, window changes wait until the paint is over.
  void AfterPaint(std::function<void()> action);
  // A click on a row's target cell hands the keys to the target editor once it stands over
  // that row, with the caret where the click was: the grid itself types nothing.
  void HandClickToTargetEditor();

  GridModel model_;
  GridOwner owner_;
  std::map<int, std::unique_ptr<wxTimer>> timers_;
  int timerTicks_ = 0;
  int paints_ = 0;
  bool painting_ = false;
  bool sizing_ = false;
  std::vector<std::function<void()>> afterPaint_;
  ScrollBars applied_;
  bool appliedOnce_ = false;
  TrackerBand tracker_;
  editor::ui::InPlaceRichEditWindow* sourceEditor_ = nullptr;
  editor::ui::InPlaceRichEditWindow* targetEditor_ = nullptr;
  IEditGridView* view_ = nullptr;
  std::wstring cloudResult_;  // the kept single-sentence cloud result
  int menuColumn_ = -1;       // the chosen column the column menu was opened for
  std::vector<int> popupCommands_;  // the commands of the last context menu's items
  editor::ui::OriginalRichEditWindow* sourceViewer_ = nullptr;
  // The row and screen point of a click on a target cell still to reach the editor.
  struct TargetClick {
    int row = -1;
    wxPoint screen;
  };
  std::optional<TargetClick> targetClick_;
};

}  // namespace table::ui
