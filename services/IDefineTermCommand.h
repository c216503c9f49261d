// The definition of a term from the meaning pop-up, which the application's command asks for.
#pragma once

namespace app {

// Command 1045 (术语表 > 定义术语): the meaning pop-up makes the word it was last shown for a
// term. The pop-up offers itself through the aids' client; the command is disabled while none
// is there or it has no word of the current analysis.
class IDefineTermCommand {
 public:
  virtual ~IDefineTermCommand() = default;
  virtual bool HasWord() const = 0;
  virtual void OnDefineTerm() = 0;
};

}  // namespace app
