// Starting wx inside a test program, once, and skipping when there is no display.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/app.h>
#include <wx/init.h>

namespace app_test {

// True once wx runs in this process; false without a display.
inline bool EnsureWx() {
  static const bool started = [] {
    if (!std::getenv("DISPLAY")) return false;
    // A failed wx assertion fails the test instead of waiting for someone to close its dialog.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
      ADD_FAILURE_AT(file.utf8_str(), line) << func.utf8_str() << ": " << cond.utf8_str() << " "
                                            << msg.utf8_str();
    });
    wxApp::SetInstance(new wxApp);
    static int argc = 1;
    static char name[] = "test_app_gui";
    static char* argv[] = {name, nullptr};
    return wxEntryStart(argc, argv);
  }();
  return started;
}

#define VELUMIR_REQUIRE_DISPLAY() \
  if (!app_test::EnsureWx()) GTEST_SKIP() << "no display"

}  // namespace app_test
