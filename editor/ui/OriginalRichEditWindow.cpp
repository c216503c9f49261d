#include "editor/ui/OriginalRichEditWindow.h"

#include <memory>

#include <wx/menu.h>

#include "common/Globals.h"
#include "editor/ui/VelumirViewWindow.h"
#include "services/IEditorClient.h"
#include "editor/ui/AppUi.h"

namespace editor::ui {

namespace {

wxColour ColourOf(rt::ColorRef c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

OriginalRichEditWindow::OriginalRichEditWindow(wxWindow* gridWindow, ISourceViewerGrid& grid,
                                               wxWindowID id, int firstKey)
    : COriginalRichEdit(grid, firstKey),
      RichEditCtrl(gridWindow, id, &Editor(), wxPoint(0, 0), wxSize(0, 0)) {
  Hide();
  SetDropEnabled(false);
  popup_ = EditorClient().MakeSourceMeaningPopup(gridWindow);
  InstallHooks();
}

OriginalRichEditWindow::~OriginalRichEditWindow() {
  HidePopup();
  if (popup_) ForgetPopup(&popup_->Window());
  popup_.reset();
}

IHoverGeometry* OriginalRichEditWindow::Geometry() {
  rt::ui::EditView& view = GetView();
  // Kept from move to move while the text stays laid out as it is.
  if (!geometry_ || !geometry_->Over(view.GetLayout())) {
    geometry_ = std::make_unique<LayoutHoverGeometry>(
        view.GetLayout(), view.ViewTop(), view.ViewLeft(), [this](rt::Range r) {
          return grid_.CellTextHeight(Row(), Column(), Editor().GetRangeRtf(r.start, r.end, true));
        });
  }
  geometry_->Scroll(view.ViewTop(), view.ViewLeft());
  return geometry_.get();
}

void OriginalRichEditWindow::MoveViewer(CellRect rect) {
  SetBackgroundColour(ColourOf(TintedCellBackground()));
  SetSize(rect.x, rect.y, rect.width, rect.height);
  Sync();
  Refresh();
  // A new text or size: the words stand elsewhere.
  if (geometry_) geometry_->Forget();
}

void OriginalRichEditWindow::ShowMeaningPopup(int n, ViewPoint anchor) {
  if (!popup_ || n < 0 || static_cast<std::size_t>(n) >= WordRanges().size()) return;
  Sync();
  const wxPoint at = ClientToScreen(wxPoint(anchor.x, anchor.y));
  // The pop-up's own Ctrl search looks at another editor: the last key is read here first.
  const bool ctrl = common::LastViewKey() == vk::Control || wxGetKeyState(WXK_CONTROL);
  if (!popup_->ShowForWord(n, at.x, at.y)) return;
  EditorClient().SetStatusText(0, L"PopSetButtons");
  PopupIn(PopupSlot::SourceMeaning) = &popup_->Window();
  CInPlaceRichEdit* target = grid_.GridTargetEditor();
  if (ctrl && target) {
    rt::COleRichEditCtrl& ed = target->Editor();
    const std::vector<std::wstring> rows = popup_->MeaningRows();
    bool any = false;
    for (const std::wstring& row : rows) any = any || !row.empty();
    if (!any) {
      const rt::Range sel = ed.GetSel();
      ed.SetSel(sel.end, sel.end);
    } else {
      for (const std::wstring& row : rows) {
        if (row.empty()) continue;
        rt::Range found;
        if (ed.FindText(0, -1, row, rt::find::Down, &found) >= 0) {
          ed.SetSel(found.start, found.end);
          break;
        }
      }
    }
  }
  if (ctrl) common::SetLastViewKey(0);
  EditorClient().SetStatusText(0, L"TarSetFocus");
  if (target) target->Focus();
}

void OriginalRichEditWindow::ShowMenu(const wxPoint& at) {
  std::unique_ptr<wxMenu> menu(AppUi().BuildMenu(BuildContextMenu()));
  PopupMenu(menu.get(), at);
}

void OriginalRichEditWindow::OnMenuCommand(wxCommandEvent& event) {
  if (!OnCommand(AppUi().FromWxId(event.GetId()))) event.Skip();
}

void OriginalRichEditWindow::OnMenuUpdate(wxUpdateUIEvent& event) {
  // The viewer's own items: the frame would grey them out as commands it does not know.
  const int id = AppUi().FromWxId(event.GetId());
  if (!HandlesCommand(id)) {
    event.Skip();
    return;
  }
  event.Enable(IsCommandEnabled(id));
}

void OriginalRichEditWindow::InstallHooks() {
  Bind(wxEVT_MENU, &OriginalRichEditWindow::OnMenuCommand, this);
  Bind(wxEVT_UPDATE_UI, &OriginalRichEditWindow::OnMenuUpdate, this);
  rt::ui::RichEditHooks& hooks = Hooks();
  hooks.preKey = [this](wxKeyEvent& event) {
    // Alt with a key is the menu bar's; the viewer swallows it.
    if (event.AltDown() && !event.ControlDown()) return true;
    if (!event.ControlDown()) return false;
    // Select-all, copy, find and the clipboard keys are the control's, not the frame's.
    switch (event.GetKeyCode()) {
      case 'A':
        Editor().SelectAll();
        Sync();
        return true;
      case 'C':
        Copy();
        return true;
      case 'F': case 'V': case 'X': case 'Y': case 'Z':
        return true;  // nothing to find or change in a read-only viewer
      default:
        return false;
    }
  };
  hooks.keyDown = [this](wxKeyEvent& event) {
    return COriginalRichEdit::OnKeyDown(VirtualKeyOf(event), event.ControlDown());
  };
  hooks.keyChar = [this](wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    if (c == WXK_NONE) return COriginalRichEdit::OnChar(static_cast<wchar_t>(event.GetKeyCode()));
    return COriginalRichEdit::OnChar(static_cast<wchar_t>(c));
  };
  // The mouse never reaches the control: no caret placement, no mouse selection.
  hooks.mouseDown = [this](wxMouseEvent& event) {
    if (event.LeftDown()) OnLButtonDown();
    return true;
  };
  hooks.mouseUp = [this](wxMouseEvent& event) {
    if (event.RightUp()) ShowMenu(event.GetPosition());
    return true;
  };
  hooks.mouseMove = [this](wxMouseEvent& event) {
    COriginalRichEdit::OnMouseMove({event.GetX(), event.GetY()});
    Sync();
    return true;
  };
  hooks.mouseWheel = [this](wxMouseEvent&) { return OnMouseWheel(); };
  hooks.contextMenu = [this](const wxPoint& at, bool) {
    ShowMenu(at);
    return true;
  };
  hooks.dragStart = [] { return true; };
  hooks.drop = [](rt::Pos) { return true; };
}

}  // namespace editor::ui
