// Runs a test's steps inside a dialog's modal loop, once the dialog is on screen.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include <wx/dialog.h>
#include <wx/timer.h>

namespace doc_ui_test {

// Shows the dialog modally, runs act inside its loop and returns the dialog's result.
inline int ShowModalAndAct(wxDialog& dialog, const std::function<void()>& act) {
  wxTimer timer;
  bool done = false;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (done || !dialog.IsModal() || !dialog.IsShown()) return;
    done = true;
    act();
  });
  timer.Start(20);
  const int result = dialog.ShowModal();
  timer.Stop();
  EXPECT_TRUE(done);
  return result;
}

}  // namespace doc_ui_test
