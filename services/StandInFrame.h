// The main frame's stand-in, which the document reports to until the application hands its
// frame over, and the application writes to until its GUI frame exists (and in headless runs
// and tests): the pane texts, the title and the work rows' heights stay in memory, the three
// auxiliary editors are there as on the GUI frame, and there is no view to switch to.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "services/AuxEditors.h"
#include "services/IMainFrame.h"
#include "services/IPaneView.h"

namespace app {

class StandInFrame : public IMainFrame {
 public:
  // Keeps the text as it is given.
  void SetStatusText(int pane, std::wstring_view text) override {
    if (ValidPane(pane)) panes_[pane] = std::wstring(text);
  }
  std::wstring GetStatusText(int pane) const override {
    return ValidPane(pane) ? panes_[pane] : std::wstring();
  }
  bool SwitchWorkView(WorkViewKind) override { return false; }
  IPaneView* GetWorkView() override { return nullptr; }
  IPaneView* GetPane(PaneKind) override { return nullptr; }
  void SetTitleText(std::wstring_view name) override { title_ = std::wstring(name); }
  std::wstring GetTitleText() const override { return title_; }
  void ShowBottomPanes() override {}
  void ShowRightPane() override {}
  // The three work rows, 60, 1 and 0 high until set.
  int GetWorkRowHeight(int row) const override { return ValidRow(row) ? rows_[row] : 0; }
  void SetWorkRowInfo(int row, int ideal, int) override {
    if (ValidRow(row)) rows_[row] = ideal;
  }
  void RecalcWorkLayout() override {}
  int InteractiveRowHeight() const override { return interactiveRowHeight_; }
  void SetInteractiveRowHeight(int height) override { interactiveRowHeight_ = height; }
  rt::CRichEditWnd& AuxEditor(AuxEditorId id) override { return auxEditors_.Get(id); }

 private:
  static bool ValidPane(int pane) { return pane >= 0 && pane < kStatusPaneCount; }
  bool ValidRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

  AuxEditors auxEditors_;
  std::array<std::wstring, kStatusPaneCount> panes_;
  std::array<int, 3> rows_ = {60, 1, 0};
  std::wstring title_;
  int interactiveRowHeight_ = 0;
};

}  // namespace app
