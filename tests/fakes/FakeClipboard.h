// Test double of the clipboard: can refuse to open, and counts what was done to it.
#pragma once
#include <optional>
#include <string>

#include "platform/Clipboard.h"

namespace fakes {

class FakeClipboard : public platform::Clipboard {
 public:
  bool refuseOpen = false;
  std::optional<std::wstring> text;
  int opens = 0;
  int closes = 0;
  int writes = 0;
  bool isOpen = false;

  bool Open() override {
    if (refuseOpen || isOpen) return false;
    ++opens;
    isOpen = true;
    return true;
  }
  void Close() override {
    if (!isOpen) return;
    ++closes;
    isOpen = false;
  }
  bool SetText(std::wstring_view value) override {
    if (!isOpen) return false;
    ++writes;
    text = std::wstring(value);
    return true;
  }
  std::optional<std::wstring> GetText() override { return text; }
};

// Installs a FakeClipboard for a scope.
class ScopedFakeClipboard : public FakeClipboard {
 public:
  ScopedFakeClipboard() : previous_(platform::SetClipboard(this)) {}
  ~ScopedFakeClipboard() override { platform::SetClipboard(previous_); }

 private:
  platform::Clipboard* previous_;
};

}  // namespace fakes
