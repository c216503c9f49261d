// The project term list's commands, which the application's commands carry out on the one
// term list object; it offers itself through the term lists' client, and the commands are
// disabled while none is offered.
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

}  // namespace app
