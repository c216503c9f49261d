// The source viewer's window: the rich-text control, read-only, over the viewer's own text,
// with every mouse event taken by the viewer (editor/OriginalRichEdit.h) so the control never
// places a caret or selects with the mouse; the hover geometry from the control's layout, the
// meaning pop-up in slot SourceMeaning, the context menu and the keys.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "editor/OriginalRichEdit.h"
#include "richtext/ui/RichEditCtrl.h"
#include "services/editor/ISourceMeaningPopup.h"

namespace editor::ui {

class OriginalRichEditWindow : public COriginalRichEdit, public rt::ui::RichEditCtrl {
 public:
  // A child of the grid window, zero-sized and hidden until the grid puts it on a cell.
  OriginalRichEditWindow(wxWindow* gridWindow, ISourceViewerGrid& grid,
                         wxWindowID id = kSourceViewerId, int firstKey = kNoFirstKey);
  ~OriginalRichEditWindow() override;

  ISourceMeaningPopup* MeaningPopup() const { return popup_.get(); }
  // The context menu at a client point.
  void ShowMenu(const wxPoint& at);

 protected:
  IHoverGeometry* Geometry() override;
  IPopupWindow* Popup() override { return popup_ ? &popup_->Window() : nullptr; }
  void ShowMeaningPopup(int n, ViewPoint anchor) override;
  void ShowViewer(bool show) override { Show(show); }
  bool ViewerShown() const override { return IsShown(); }
  void MoveViewer(CellRect rect) override;

 private:
  void InstallHooks();
  void OnMenuCommand(wxCommandEvent& event);
  void OnMenuUpdate(wxUpdateUIEvent& event);

  std::unique_ptr<ISourceMeaningPopup> popup_;
  std::unique_ptr<LayoutHoverGeometry> geometry_;
};

}  // namespace editor::ui
