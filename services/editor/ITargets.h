// What the document and the frame need of the tabbed result panes.
#pragma once
#include <string>
#include <string_view>

namespace editor {

// The tabbed result panes: memory matches, cloud answers, QA messages.
class ITargets {
 public:
  virtual ~ITargets() = default;
  // Bring the tab forward and show the text (the QA text red for a problem, green otherwise).
  virtual void ShowTmMatch(std::wstring_view text) = 0;
  virtual void ShowQaError(std::wstring_view text) = 0;
  virtual void ShowQaInfo(std::wstring_view text) = 0;
  // Brings the cloud tab forward and shows the engines' answers (main thread only).
  virtual void ShowCloudResult(std::wstring_view text) { SetCloudText(text); }
  // The texts the panes hold, and their setters (TargetCloud::SetText on the pane).
  virtual std::wstring MemoryText() const = 0;
  virtual std::wstring CloudText() const = 0;
  virtual std::wstring QaText() const = 0;
  virtual void SetMemoryText(std::wstring_view text) = 0;
  virtual void SetCloudText(std::wstring_view text) = 0;
  virtual void SetQaText(std::wstring_view text) = 0;
};

}  // namespace editor
