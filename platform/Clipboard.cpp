/*
 * Routes clipboard use to the installed object or else to one in-memory clipboard, whose text
 * outlasts a temporary installation.
 */
#include "platform/Clipboard.h"

namespace platform {
namespace {

class ProcessClipboard : public Clipboard {
 public:
  bool Open() override {
    // A second Open before Close fails, so uses cannot nest.
    if (open_) return false;
    open_ = true;
    return true;
  }
  void Close() override { open_ = false; }
  bool SetText(std::wstring_view text) override {
    if (!open_) return false;
    text_ = std::wstring(text);
    return true;
  }
  // Works without Open; nullopt until the first SetText, while an empty text still counts as
  // content.
  std::optional<std::wstring> GetText() override { return text_; }

 private:
  bool open_ = false;
  std::optional<std::wstring> text_;
};

ProcessClipboard& Process() {
  static ProcessClipboard clipboard;
  return clipboard;
}

Clipboard* installed = nullptr;

}  // namespace

Clipboard& GetClipboard() { return installed ? *installed : Process(); }

Clipboard* SetClipboard(Clipboard* clipboard) {
  Clipboard* previous = installed;
  installed = clipboard;
  return previous;
}

bool CopyTextToClipboard(std::wstring_view text) {
  Clipboard& clipboard = GetClipboard();
  if (!clipboard.Open()) return false;
  // Kept in a variable so that Close also runs after a failed write.
  const bool written = clipboard.SetText(text);
  clipboard.Close();
  return written;
}

}  // namespace platform
