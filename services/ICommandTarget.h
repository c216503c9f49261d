// What a command reaches: a target that serves some ids and says whether each is enabled,
// checked and what it shows; the main frame's router asks its chain of targets in turn. The
// table of handlers stands here whole, so that a subsystem's own table of commands links
// nothing of the application.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct CommandState {
  bool enabled = false;
  bool checked = false;
  std::optional<std::wstring> text;  // a new text for the item, when set
};

class ICommandTarget {
 public:
  virtual ~ICommandTarget() = default;
  // True when this target serves the id (and has run it).
  virtual bool OnCommand(int id) = 0;
  // True when this target serves the id; it then fills the state (enabled is set true first).
  virtual bool OnUpdateCommand(int id, CommandState& state) = 0;
};

// A target made of a table of handlers, for the frame, the application, the subsystems' own
// commands and tests. The first entry of an id serves it.
class CommandTable : public ICommandTarget {
 public:
  using Handler = std::function<void()>;
  using Updater = std::function<void(CommandState&)>;
  void Add(int id, Handler handler, Updater updater = {}) {
    entries_.push_back({id, std::move(handler), std::move(updater)});
  }
  bool Serves(int id) const { return Find(id) != nullptr; }
  bool OnCommand(int id) override {
    const Entry* entry = Find(id);
    if (!entry) return false;
    if (entry->handler) entry->handler();
    return true;
  }
  bool OnUpdateCommand(int id, CommandState& state) override {
    const Entry* entry = Find(id);
    if (!entry) return false;
    if (entry->updater) entry->updater(state);
    return true;
  }

 private:
  struct Entry {
    int id;
    Handler handler;
    Updater updater;
  };
  const Entry* Find(int id) const {
    for (const auto& entry : entries_) {
      if (entry.id == id) return &entry;
    }
    return nullptr;
  }
  std::vector<Entry> entries_;
};

}  // namespace app
