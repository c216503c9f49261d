// Windows belong to the main thread: a worker thread hands its status and pane writes over.
// The GUI installs the dispatcher (from the main thread); without one, and on the main thread,
// the work runs at once.
#pragma once
#include <functional>

namespace app {

using MainThreadDispatcher = std::function<void(std::function<void()>)>;
void SetMainThreadDispatcher(MainThreadDispatcher dispatcher);
bool HasMainThreadDispatcher();
bool IsMainThread();
void RunOnMainThread(std::function<void()> work);

}  // namespace app
