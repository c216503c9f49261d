// The source viewer's window: the rich-text control, read-only, over the viewer's own text,
// with every mouse event taken by the viewer (editor/OriginalRichEdit.h) so the control never
// places a caret or selects with the mouse; the hover geometry from the control's layout, the
// meaning pop-up in slot SourceMeaning, the context menu and the keys.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/OriginalRichEdit.h"
#include "richtext/ui/RichEditCtrl.h"

namespace editor::ui {

// The meaning pop-up of a source viewer as the viewer drives it. The aids make it; the
// program installs the maker at start-up.
class ISourceMeaningPopup {
 public:
  virtual ~ISourceMeaningPopup() = default;
  virtual IPopupWindow& Window() = 0;
  // Fills, places and shows the pop-up for word n of the last analysis with its corner at the
  // screen point; false when nothing was shown.
  virtual bool ShowForWord(int n, int screenX, int screenY) = 0;
  // The meaning list's rows as shown.
  virtual std::vector<std::wstring> MeaningRows() const = 0;
};
inline std::function<std::unique_ptr<ISourceMeaningPopup>(wxWindow* grid)> MakeSourceMeaningPopup;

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
