// Windows belong to the main thread: a worker thread hands its status and pane writes over.
// The GUI's windows (app/AppWindows.h) carry the work over; without them, and on the main
// thread, the work runs at once.
#pragma once
#include <functional>

namespace app {

bool IsMainThread();
void RunOnMainThread(std::function<void()> work);

}  // namespace app
