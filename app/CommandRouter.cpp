#include "services/CommandTarget.h"

namespace app {

void CommandTable::Add(int id, Handler handler, Updater updater) {
  entries_.push_back({id, std::move(handler), std::move(updater)});
}

const CommandTable::Entry* CommandTable::Find(int id) const {
  for (const auto& entry : entries_) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

bool CommandTable::Serves(int id) const { return Find(id) != nullptr; }

bool CommandTable::OnCommand(int id) {
  const Entry* entry = Find(id);
  if (!entry) return false;
  if (entry->handler) entry->handler();
  return true;
}

bool CommandTable::OnUpdateCommand(int id, CommandState& state) {
  const Entry* entry = Find(id);
  if (!entry) return false;
  if (entry->updater) entry->updater(state);
  return true;
}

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
