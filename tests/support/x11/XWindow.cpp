#include "support/x11/XWindow.h"

#include <gdk/gdkx.h>

namespace x11_test {

unsigned long XWindowOf(GdkWindow* window) { return window ? GDK_WINDOW_XID(window) : 0; }

}  // namespace x11_test
