// The main bilingual view's window: the document's bilingual text in the rich-text control,
// with the view's behaviour (editor/VelumirView.h) on the control's hooks. The main frame puts
// it into the work pane; the document finds it there as its editor::IVelumirView.
#pragma once
#include <memory>
#include <vector>

#include "editor/VelumirView.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/ui/RichEditCtrl.h"
#include "services/CommandItem.h"
#include "services/IPaneView.h"

namespace editor::ui {

namespace detail {
// The text a view shows when the program has no document (tests of the frame): its own.
struct OwnBilingualText {
  std::unique_ptr<rt::COleRichEditCtrl> text;
  rt::seg::FixedSentenceSettings settings;
};
}  // namespace detail

// Windows key codes (LastViewKey()) for a wx key event.
int VirtualKeyOf(const wxKeyEvent& event);

class VelumirViewWindow : private detail::OwnBilingualText,
                          public rt::ui::RichEditCtrl,
                          public app::IPaneView,
                          public CVelumirView {
 public:
  // Shows the document's bilingual text, or a text of its own when there is no document.
  explicit VelumirViewWindow(wxWindow* parent);

  app::PaneKind Kind() const override { return app::PaneKind::RichTextView; }
  void OnInitialUpdate() override;

  // Shows the menu (command items) at the point, in client coordinates.
  void ShowMenu(const std::vector<app::CommandItem>& items, const wxPoint& at);

 protected:
  void TakeFocus() override;
  void ScrollToSelection() override;
  void Redraw() override;
  bool CopySelection() override { return Copy(); }
  bool PasteClipboard() override {
    return PastingPlainText() ? CVelumirView::PasteClipboard() : Paste();
  }
  bool CanPaste() const override { return RichEditCtrl::CanPaste(); }
  std::optional<bool> AskPasteRichText() override;

 private:
  void InstallHooks();
  bool OnCommandKey(const wxKeyEvent& event);
};

}  // namespace editor::ui
