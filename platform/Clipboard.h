// The system clipboard as core code uses it: open it, replace its content by Unicode text or
// read that text, and close it again. The GUI installs the real clipboard at start-up; without
// one a clipboard of this process stands in, so headless runs copy and paste among themselves.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the clipboard cannot be taken (another program holds it).
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Replaces the whole content by the text; only between Open and Close. False on failure.
  virtual bool SetText(std::wstring_view text) = 0;
  // The content as text; nullopt when it holds no text.
  virtual std::optional<std::wstring> GetText() = 0;
};

// The installed clipboard (never null: the process clipboard when none is installed).
Clipboard& GetClipboard();
// Installs clipboard (not owned); nullptr restores the process clipboard. Returns the previous one.
Clipboard* SetClipboard(Clipboard* clipboard);

// Opens the clipboard, puts the text there and closes it; false when it could not be opened or
// written.
bool CopyTextToClipboard(std::wstring_view text);

}  // namespace platform
