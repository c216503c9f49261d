// The settings the main frame takes over when it is made.
#pragma once
#include <string>

namespace app {

// Flags of the frame read from [RIBBON] when the ribbon is built.
struct RibbonFlags {
  int quickAccess = 0;       // QATOOLBAR
  int interPartView = 0;     // INTERPARTVIEW
  int currentSentView = 0;   // CURSENTVIEW
};

// The frame's constructor: WorkMode, the proof mode, the hidden source, Word's toolbars,
// the interactive area, the English prompt, the input-method settings from config.ini and
// ApplicationLook from the workspace under the registry key.
void ReadFrameSettings(const std::wstring& registryKey);

// The input-method settings of [CHINESEINPUT].
void ReadImeSettings();

// Read when the ribbon interface is made; also sets whether the interactive area is shown.
RibbonFlags ReadRibbonFlags();

// What the Doc-mode view does when its document layer cannot start: tells the user, sets
// that Word could not be started and stores "Rtf" as the work mode.
inline constexpr wchar_t kDocModeUnavailable[] = L"启动文档编辑服务失败，已改用RTF模式。";
void ReportWordUnavailable();

}  // namespace app
