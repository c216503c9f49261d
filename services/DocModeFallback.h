// What the Doc-mode view does when its document layer cannot start: tells the user, sets
// that Word could not be started and stores "Rtf" as the work mode.
#pragma once

namespace app {

inline constexpr wchar_t kDocModeUnavailable[] = L"启动文档编辑服务失败，已改用RTF模式。";
void ReportWordUnavailable();

}  // namespace app
