// Every modal dialog of the program is shown through ShowModalDialog. A close request (a signal,
// the end of the session, a test's timed close) must not close the main frame under an open
// dialog: it dismisses an open pop-up menu, ends the open dialogs as if cancelled, answers any
// dialog that would still open the same way, and carries out the close once the last dialog has
// returned to its caller.
#pragma once
#include <functional>

class wxDialog;

namespace app::ui {

// The dialog's ShowModal result; wxID_CANCEL without showing it while a close is pending.
// endedByClose (when given) says whether a close request cut it short.
int ShowModalDialog(wxDialog& dialog, bool* endedByClose = nullptr);

// Runs close on the main loop once no modal dialog is open; a request while one is already
// pending only ends the dialogs again.
void RequestClose(std::function<void()> close);
bool ClosePending();
// Forgets a pending request (a new start in the same process, as tests make).
void ResetCloseRequest();

}  // namespace app::ui
