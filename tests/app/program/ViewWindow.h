// The window of the started program that shows a rich text: the bilingual view over the
// document's text, found among a window's children.
#pragma once
#include <wx/window.h>

#include "richtext/Editor.h"
#include "richtext/ui/RichEditCtrl.h"

namespace app_test {

inline rt::ui::RichEditCtrl* FindView(wxWindow* window, const rt::Editor& text) {
  if (auto* view = dynamic_cast<rt::ui::RichEditCtrl*>(window); view && &view->GetEditor() == &text)
    return view;
  for (wxWindow* child : window->GetChildren())
    if (rt::ui::RichEditCtrl* found = FindView(child, text)) return found;
  return nullptr;
}

}  // namespace app_test
