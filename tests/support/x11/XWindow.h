// The X window behind a toolkit window, for GUI tests that focus windows with xdotool. The X11
// headers stay in XWindow.cpp: their macros (None, Status, Bool, ...) would rename words in
// whatever is compiled after them.
#pragma once
#include <gdk/gdk.h>

namespace x11_test {

// The X window id of window; 0 for a null window.
unsigned long XWindowOf(GdkWindow* window);

}  // namespace x11_test
