// Real input for GUI tests under Xvfb: events handled while waiting on a condition (no
// sleeps; a wait that gives up says where it waited), xdotool run while this process keeps
// handling the events it sends, and the real screen under a window saved as a PNG in
// build/screenshots/.
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/window.h>

#include "support/x11/XWindow.h"

namespace app_test {

inline void Pump() {
  // A fixture that skipped for want of a display never started the toolkit: nothing to handle.
  if (!wxTheApp) return;
  for (int i = 0; i < 50 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

// How long a wait of the GUI tests goes on before it gives up: generous, since a loaded
// two-core machine may take many times longer than a quiet one, and a condition that holds
// returns at once.
inline constexpr std::chrono::seconds kWaitLimit{90};

// Handles events until done() holds or the time is up. A wait that gives up is a failure that
// says so, with the place that waited (an ASSERT_TRUE around the call adds the condition):
// "gave up after 90 s waiting at DocModeTest.cpp:120".
inline ::testing::AssertionResult WaitFor(
    const std::function<bool()>& done, std::chrono::seconds limit = kWaitLimit,
    std::source_location where = std::source_location::current()) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      const std::string file = std::filesystem::path(where.file_name()).filename().string();
      return ::testing::AssertionFailure() << "gave up after " << limit.count() << " s waiting at "
                                           << file << ":" << where.line();
    }
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Pump();
  return ::testing::AssertionSuccess();
}

// Runs xdotool with args while this process keeps handling the events it sends; its wait
// status as std::system gives it (0 when it did it all). One that has not ended within the
// wait limit (a --sync wait for a window that never comes) is stopped, and the test fails
// naming it. Characters beyond ASCII in args get keys of their own first (see
// BindCharactersForTyping).
inline int Xdotool(const std::string& args) {
  x11_test::BindCharactersForTyping(args);
  const std::string command = "xdotool " + args;
  char shell[] = "/bin/sh", dashC[] = "-c";
  char* argv[] = {shell, dashC, const_cast<char*>(command.c_str()), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);  // its own group, so it can be stopped whole
  pid_t pid = 0;
  const int error = posix_spawn(&pid, shell, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    ADD_FAILURE() << "could not run " << command << ": " << std::strerror(error);
    return -1;
  }
  int status = 0;
  const bool ended = static_cast<bool>(WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }));
  if (!ended) {
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << command << " did not end within " << kWaitLimit.count() << " s";
    return -1;
  }
  return status;
}

inline unsigned long XidOf(wxWindow* window) {
  return x11_test::XWindowOf(gtk_widget_get_window(window->GetHandle()));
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
