/*
 * Walks the chain in the order it was appended, resolving each target anew and passing over null
 * ones, until one accepts the id.
 */
#include "app/CommandRouter.h"

namespace app {

bool CommandRouter::Execute(int id) {
  // Copied: a handler may change what the chain reaches (a new work view).
  const auto chain = chain_;
  for (const auto& source : chain) {
    ICommandTarget* target = source();
    if (target && target->OnCommand(id)) return true;
  }
  return false;
}

CommandState CommandRouter::Update(int id, bool checkedBefore) {
  for (const auto& source : chain_) {
    ICommandTarget* target = source();
    // Each target gets a fresh state, so whatever a refusing target wrote does not reach the next
    // one.
    CommandState state;
    state.enabled = true;
    state.checked = checkedBefore;
    if (target && target->OnUpdateCommand(id, state)) return state;
  }
  return {};
}

bool CommandRouter::Serves(int id) {
  for (const auto& source : chain_) {
    ICommandTarget* target = source();
    CommandState state;
    if (target && target->OnUpdateCommand(id, state)) return true;
  }
  return false;
}

}  // namespace app
