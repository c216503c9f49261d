/*
 * Looks up X window ids and prepares the display's keyboard map for text a test is about to type.
 * Binding first gathers the distinct keysyms the text needs. Then, with the server grabbed, it
 * reads the map, drops the keysyms already there and hands empty keys to the rest.
 */
#include "support/x11/XWindow.h"

#include <algorithm>
#include <vector>

#include <gdk/gdkx.h>
#include <X11/Xlib.h>

namespace x11_test {

unsigned long XWindowOf(GdkWindow* window) { return window ? GDK_WINDOW_XID(window) : 0; }

bool BindCharactersForTyping(const std::string& utf8) {
  GdkDisplay* gdkDisplay = gdk_display_get_default();
  if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay)) return false;
  // The keysyms wanted: a character beyond Latin-1 is its code point plus 0x01000000.
  std::vector<KeySym> wanted;
  const char* end = nullptr;
  // The walk below needs valid UTF-8; invalid text binds nothing and still returns true.
  if (!g_utf8_validate(utf8.c_str(), static_cast<gssize>(utf8.size()), &end)) return true;
  for (const char* p = utf8.c_str(); *p; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (c < 0x80) continue;
    // For example, é (U+00E9) is keysym 0xE9, while 中 (U+4E2D) becomes 0x01004E2D.
    const KeySym sym = c < 0x100 ? static_cast<KeySym>(c) : static_cast<KeySym>(0x01000000 + c);
    if (std::find(wanted.begin(), wanted.end(), sym) == wanted.end()) wanted.push_back(sym);
  }
  if (wanted.empty()) return true;

  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  XGrabServer(display);
  int low = 0, high = 0;
  XDisplayKeycodes(display, &low, &high);
  int perKey = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKey);
  if (map) {
    std::vector<int> empty;
    for (int code = low; code <= high; ++code) {
      const KeySym* syms = map + (code - low) * perKey;
      if (std::all_of(syms, syms + perKey, [](KeySym s) { return s == NoSymbol; }))
        empty.push_back(code);
      // a character some key already gives needs no key of its own
      for (int k = 0; k < perKey; ++k)
        wanted.erase(std::remove(wanted.begin(), wanted.end(), syms[k]), wanted.end());
    }
    constexpr std::size_t kLeftToXdotool = 2;
    std::vector<KeySym> row(static_cast<std::size_t>(perKey));
    // empty is in rising order, so back() is the highest key; with five empty keys at most three
    // are bound.
    while (!wanted.empty() && empty.size() > kLeftToXdotool) {
      // the same keysym with and without Shift, so a held modifier cannot change it
      std::fill(row.begin(), row.end(), NoSymbol);
      row[0] = wanted.back();
      if (perKey > 1) row[1] = wanted.back();
      XChangeKeyboardMapping(display, empty.back(), perKey, row.data(), 1);
      empty.pop_back();
      wanted.pop_back();
    }
    XFree(map);
  }
  XUngrabServer(display);
  // Xlib buffers requests, so this waits until the server has handled the new bindings before the
  // test types.
  XSync(display, False);
  return true;
}

}  // namespace x11_test
