/*
 * Holds the process's one AppCore, built on the first call.
 */
#include "app/TheApp.h"

namespace app {

AppCore& TheApp() {
  static AppCore core;
  return core;
}

}  // namespace app
