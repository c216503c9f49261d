// Real input for GUI tests under Xvfb: events handled while waiting on a condition (no
// sleeps), xdotool run while this process keeps handling the events it sends, and the real
// screen under a window saved as a PNG in build/screenshots/.
#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/window.h>

namespace app_test {

inline void Pump() {
  // A fixture that skipped for want of a display never started the toolkit: nothing to handle.
  if (!wxTheApp) return;
  for (int i = 0; i < 50 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

// Handles events until done() holds or the time is up (generous: a loaded two-core machine may
// take many times longer than a quiet one, and a condition that holds returns at once).
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::seconds limit = std::chrono::seconds(90)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Pump();
  return true;
}

// Runs xdotool with args while this process keeps handling the events it sends.
inline int Xdotool(const std::string& args) {
  auto run = std::async(std::launch::async,
                        [args] { return std::system(("xdotool " + args).c_str()); });
  WaitFor([&] { return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
          std::chrono::seconds(60));
  return run.get();
}

inline unsigned long XidOf(wxWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
  return gdk ? GDK_WINDOW_XID(gdk) : 0;
}

inline std::string ScreenshotPath(const std::string& name) {
  const std::string dir = VELUMIR_BUILD_DIR "/screenshots";
  std::filesystem::create_directories(dir);
  return dir + "/" + name + ".png";
}

// The real screen under the window, as build/screenshots/<name>.png.
inline void Screenshot(wxWindow* window, const std::string& name) {
  Pump();
  GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
  if (!gdk) return;
  const wxPoint at = window->GetScreenPosition();
  const wxSize size = window->GetSize();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y,
                                               size.GetWidth(), size.GetHeight());
  if (!shot) return;
  gdk_pixbuf_save(shot, ScreenshotPath(name).c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
}

}  // namespace app_test
