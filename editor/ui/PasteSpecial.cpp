/*
 * Offers the two paste forms in a modal list; the order of choices matters, since index 0 is
 * returned as true.
 */
#include "editor/ui/PasteSpecial.h"
#include "editor/ui/AppUi.h"

#include <wx/choicdlg.h>


namespace editor::ui {

std::optional<bool> AskPasteRichText(wxWindow* parent) {
  const wxString choices[] = {L"带格式文本 (RTF)", L"无格式文本"};
  wxSingleChoiceDialog dialog(parent, L"粘贴为：", L"选择性粘贴", 2, choices);
  if (AppUi().ShowModalDialog(dialog) != wxID_OK) return std::nullopt;
  return dialog.GetSelection() == 0;
}

}  // namespace editor::ui
