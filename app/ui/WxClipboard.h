// The system clipboard for core code, over wx's clipboard (Unicode text only).
#pragma once
#include "platform/Clipboard.h"

namespace app::ui {

class WxClipboard : public platform::Clipboard {
 public:
  bool Open() override;
  void Close() override;
  bool SetText(std::wstring_view text) override;
  std::optional<std::wstring> GetText() override;
};

}  // namespace app::ui
