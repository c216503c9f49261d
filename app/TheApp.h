// The one application state of the process, which the application makes at start-up and hands
// to the subsystems through their clients.
#pragma once
#include "services/AppCore.h"

namespace app {

// The one application state of the process.
AppCore& TheApp();

}  // namespace app
