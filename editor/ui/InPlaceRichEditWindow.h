// The in-place target editor's window: the rich-text control over the editor's own text, with
// the editor's behaviour (editor/InPlaceRichEdit.h) on the control's hooks. The current-sentence
// view holds one; the segment grid creates one over the cell it edits.
#pragma once
#include <functional>
#include <vector>

#include "editor/InPlaceRichEdit.h"
#include "richtext/ui/RichEditCtrl.h"
#include "services/CommandItem.h"

namespace editor::ui {

class InPlaceRichEditWindow : public CInPlaceRichEdit, public rt::ui::RichEditCtrl {
 public:
  // The current-sentence view's editor.
  explicit InPlaceRichEditWindow(wxWindow* parent, wxWindowID id = wxID_ANY);
  // A grid editor over the cell, a child of the grid window; it takes the focus and the first key.
  InPlaceRichEditWindow(wxWindow* gridWindow, table::IEditGrid& grid, table::IEditGridView* view,
                        CellRect cell, long style, wxWindowID id, int firstKey, bool makeAids);
  // The aids' pop-ups go before the window's children do.
  ~InPlaceRichEditWindow() override { OnClose(); }

  // Shows the menu (command items) at the point, in client coordinates; the items are enabled
  // by the editor's update handlers.
  void ShowMenu(const std::vector<app::CommandItem>& items, const wxPoint& at);
  // Paste special: the clipboard's rich text or its plain text, as the user picks.
  void OnEditPasteSpecial();

 protected:
  void TakeFocus() override { SetFocus(); }
  ScreenPoint CaretOnScreen() const override;
  void RevokeDrop() override { SetDropEnabled(false); }
  bool EditorHasFocus() const override { return wxWindow::HasFocus(); }
  void ShowEditor(bool show) override { Show(show); }
  bool EditorShown() const override { return wxWindow::IsShown(); }
  void MoveEditor(CellRect rect) override;
  int EditorHeight() const override { return GetSize().GetHeight(); }
  void Redraw() override;
  void ReplayKey(wchar_t c, bool ime) override;
  bool CopySelection() override { return Copy(); }
  bool PasteClipboard() override {
    return pastePlain_ ? CInPlaceRichEdit::PasteClipboard() : Paste();
  }
  bool CanPaste() const override { return RichEditCtrl::CanPaste(); }
  bool ChooseFont(FontChoice& choice) override;

 private:
  void InstallHooks();
  void OnMenuCommand(wxCommandEvent& event);
  void OnMenuUpdate(wxUpdateUIEvent& event);

  bool pastePlain_ = false;
};

}  // namespace editor::ui
