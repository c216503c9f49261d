// A real left click on a text view where its caret would stand at a position, as the
// translator puts the caret into a sentence.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "richtext/Editor.h"
#include "richtext/ui/RichEditCtrl.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace app_test {

// The caret is moved away first, so the click is what puts it at p.
inline void ClickInText(rt::ui::RichEditCtrl& view, rt::Pos p) {
  // The view where it stands once the window's layout has settled (a loaded machine may still
  // be fitting the panes): no toolkit event pending and the same place on two looks.
  wxRect last;
  ASSERT_TRUE(WaitFor([&] {
    const wxRect now = view.GetScreenRect();
    const bool still = now == last && !gtk_events_pending();
    last = now;
    return still;
  })) << "the view's layout settled";
  rt::Editor& text = view.GetEditor();
  text.SetSel(p, p);
  view.Sync();
  const wxRect caret = view.CaretClientRect();
  const wxPoint at = view.ClientToScreen(wxPoint(caret.x, caret.y + caret.height / 2));
  text.SetSel(text.TextLength(), text.TextLength());
  // From beside the point onto it, the second move synced, so the press comes after the view
  // saw the pointer arrive, also on a loaded machine.
  const auto click = [&] {
    Xdotool("mousemove " + std::to_string(at.x + 3) + " " + std::to_string(at.y) +
            " mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
  };
  const auto caretThere = [&] { return text.GetSel() == rt::Range{p, p}; };
  click();
  // Under a loaded X server a press has been seen to go missing on its way to a window that had
  // just been laid out (the caret stayed where it was put); one more click tells that apart
  // from a view that does not take clicks, which misses the second as well.
  if (!WaitFor(caretThere, std::chrono::seconds(20))) click();
  ASSERT_TRUE(WaitFor(caretThere))
      << "the click's caret at " << p << ", it stands at " << text.GetSel().start;
}

}  // namespace app_test
