// The meaning pop-up of a source viewer as the viewer drives it. The aids make it; the viewer
// asks the editor's client for one (services/IEditorClient.h).
#pragma once
#include <string>
#include <vector>

#include "services/editor/IPopupWindow.h"

namespace editor {

class ISourceMeaningPopup {
 public:
  virtual ~ISourceMeaningPopup() = default;
  virtual IPopupWindow& Window() = 0;
  // Fills, places and shows the pop-up for word n of the last analysis with its corner at the
  // screen point; false when nothing was shown.
  virtual bool ShowForWord(int n, int screenX, int screenY) = 0;
  // The meaning list's rows as shown.
  virtual std::vector<std::wstring> MeaningRows() const = 0;
};

}  // namespace editor
