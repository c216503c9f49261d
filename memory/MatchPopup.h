// The example-match pop-up (dialog 413) as the document uses it: created hidden, filled with
// the memory's best hit, shown after a hit and hidden when the result panes are cleared. The
// memory's dialogs implement it.
#pragma once

namespace memory {

class IRefSmartShowPopup {
 public:
  virtual ~IRefSmartShowPopup() = default;
  // Fills the pop-up with LastMatchResult's best hit; the caller shows it afterwards.
  virtual void ShowBestMatch() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace memory
