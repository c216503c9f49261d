// The current-sentence view's window: a panel filled by the in-place editor's window, with the
// view's behaviour (editor/CurSent.h) behind it. The main frame puts it into row 0 of the work
// column; the document finds it there as its editor::ICurSent.
#pragma once
#include <wx/panel.h>

#include "editor/CurSent.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "services/IPaneView.h"

namespace editor::ui {

namespace detail {
// The panel and its editor, made before the view that works on the editor.
struct CurSentPanel : public wxPanel {
  explicit CurSentPanel(wxWindow* parent);
  InPlaceRichEditWindow* editor;
};
}  // namespace detail

class CurSentWindow : public detail::CurSentPanel, public app::IPaneView, public CCurSent {
 public:
  explicit CurSentWindow(wxWindow* parent);

  app::PaneKind Kind() const override { return app::PaneKind::CurrentSentence; }
  void OnInitialUpdate() override;
  void ResetInputMethod(common::Direction direction, editor::InputMethodSlot slot) override {
    Target().InitInputMethod(direction, slot, false);
  }
  InPlaceRichEditWindow& EditorWindow() { return *editor; }

 private:
  void InstallHooks();
};

}  // namespace editor::ui
