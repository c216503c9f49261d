// Where a command goes: the main frame first, then the active work view, the document and the
// application, as each of them is reached at the time of the command. The first target that
// serves the id runs it; update queries go the same way and say whether an item is enabled,
// checked and what it shows. An id no target serves is disabled.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "services/ICommandTarget.h"

namespace app {

class CommandRouter {
 public:
  // The current target of one link of the chain (null when there is none at the moment).
  using TargetSource = std::function<ICommandTarget*()>;
  void Append(TargetSource source) { chain_.push_back(std::move(source)); }

  // False when no target serves the id.
  bool Execute(int id);
  // checkedBefore is the check state the serving target's update starts from: an update that
  // leaves it as it was gives its item no check mark of its own.
  CommandState Update(int id, bool checkedBefore = false);
  bool Serves(int id);

 private:
  std::vector<TargetSource> chain_;
};

}  // namespace app
