// Where a command goes: the main frame first, then the active work view, the document and the
// application, as each of them is reached at the time of the command. The first target that
// serves the id runs it; update queries go the same way and say whether an item is enabled,
// checked and what it shows. An id no target serves is disabled.
#pragma once
#include <functional>
#include <optional>
#include <string>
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

// A target made of a table of handlers, for the frame, the application and tests.
class CommandTable : public ICommandTarget {
 public:
  using Handler = std::function<void()>;
  using Updater = std::function<void(CommandState&)>;
  void Add(int id, Handler handler, Updater updater = {});
  bool Serves(int id) const;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  struct Entry {
    int id;
    Handler handler;
    Updater updater;
  };
  const Entry* Find(int id) const;
  std::vector<Entry> entries_;
};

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
