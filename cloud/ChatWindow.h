// The chat window as the document's chat commands reach it (created hidden with the document).
#pragma once
#include <string>

namespace cloud {

class IChatWindow {
 public:
  virtual ~IChatWindow() = default;
  virtual void SetEngineFile(const std::wstring& file) = 0;
  // Positions in the language lists of the source and the target box.
  virtual void SelectLanguages(int sourceIndex, int targetIndex) = 0;
  virtual void SetText(const std::wstring& text) = 0;
  virtual void Prepare() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace cloud
