// The application's own commands: the entries of the recent-file list.
#pragma once
#include "app/AppCore.h"
#include "app/CommandRouter.h"

namespace app {

class AppCommands : public CommandTable {
 public:
  explicit AppCommands(AppCore& app);
};

}  // namespace app
