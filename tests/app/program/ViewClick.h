// A real click in a rich-text view of the started program, where the caret stands at a place
// of its text. Include it last: the X headers it brings define names such as None.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include <wx/window.h>

#include "richtext/Editor.h"
#include "richtext/ui/RichEditCtrl.h"
#include "app/gui/GuiInput.h"
#include "app/program/ViewWindow.h"

namespace app_test {

// A left click on the view of text (below top) where the caret stands at p; the caret is moved
// away first, and the click is waited for to put it back.
inline void ClickAtCaret(wxWindow* top, rt::Editor& text, rt::Pos p) {
  rt::ui::RichEditCtrl* view = FindView(top, text);
  ASSERT_NE(view, nullptr);
  text.SetSel(p, p);
  view->Sync();
  const wxRect caret = view->CaretClientRect();
  const wxPoint at = view->ClientToScreen(wxPoint(caret.x, caret.y + caret.height / 2));
  text.SetSel(text.TextLength(), text.TextLength());
  ASSERT_EQ(Xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1"),
            0);
  ASSERT_TRUE(WaitFor([&] { return text.GetSel() == rt::Range{p, p}; }))
      << "the click put the caret at " << text.GetSel().start << ", not at " << p;
}

}  // namespace app_test
