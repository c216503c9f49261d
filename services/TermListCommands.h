// The project term list's commands, which the application's commands carry out on the one
// term list object.
#pragma once

namespace app {

class ITermListCommands {
 public:
  virtual ~ITermListCommands() = default;
  virtual void OnSaveTermsAs() = 0;
  virtual void OnAddTerm() = 0;
  virtual void OnModifyTerm() = 0;
  virtual void OnDeleteTerm() = 0;
  virtual void OnCopySource() = 0;
  virtual void OnCopyTarget() = 0;
  virtual void OnCopyPreferredTarget() = 0;
  virtual void OnClearTerms() = 0;
};
// The term list while it exists; its commands are disabled while this is null.
inline ITermListCommands* TermListCommands = nullptr;

}  // namespace app
