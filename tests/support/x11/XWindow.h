// The X window behind a toolkit window, for GUI tests that focus windows with xdotool, and the
// keyboard map those tests type through. The X11 headers stay in XWindow.cpp: their macros
// (None, Status, Bool, ...) would rename words in whatever is compiled after them.
#pragma once
#include <gdk/gdk.h>

#include <string>

namespace x11_test {

// The X window id of window; 0 for a null window.
unsigned long XWindowOf(GdkWindow* window);

// Gives every character of utf8 beyond ASCII that the keyboard map lacks a key of its own, from
// the top of the map's empty keys down, while holding the server so that tests typing at the
// same time never pick the same key. xdotool types a character the map lacks by binding it to
// the lowest empty key and unbinding it after the key press; with one key shared by every such
// character, a window that reads a key after the next character was bound to it takes the wrong
// character ("中文输入" arrived as "中入入入" on a loaded machine). The lowest empty keys are left
// to xdotool. Bindings last as long as the display; characters beyond the empty keys are left to
// xdotool as before. Returns false without a display.
bool BindCharactersForTyping(const std::string& utf8);

}  // namespace x11_test
