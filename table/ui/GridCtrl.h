// The segment grid's window: its own scroll bars and buffered cairo paint over the grid model,
// the mouse and keys handed to the model, the refresh timers (one-shot), rows fitted in idle
// time after a width change, and the three rich editors that stand over the current row. The
// table view holds one; the document reaches it as IGridCtrl, the editors as IEditGrid.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/timer.h>
#include <wx/window.h>

#include "table/GridEditSurface.h"
#include "table/GridModel.h"
#include "table/TableServices.h"

namespace editor::ui {
class InPlaceRichEditWindow;
}

namespace table::ui {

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

class CGridCtrl : public wxWindow,
                  public GridWindow,
                  public IEditGrid,
                  public IGridCtrl {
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
  void GetCurrentSegment(std::wstring& source, std::wstring& matchField,
                         std::wstring& target) override;
  void GetCurrentRowText(std::wstring& text, int column) override;
  void ConfirmCurrentSentence(const std::wstring& source, const std::wstring& middle,
                              const std::wstring& target) override;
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

 protected:
  // The stored result of the last engine answer goes into the current row (the confirm and
  // next-sentence commands fill this in).
  virtual void WriteStoredResult() {}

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
  // While painting, window changes wait until the paint is over.
  void AfterPaint(std::function<void()> action);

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
};

}  // namespace table::ui
