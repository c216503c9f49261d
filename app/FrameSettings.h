// The settings the main frame takes over when it is made, and the outcome of a Doc-mode view
// that cannot start.
#pragma once
#include <string>

namespace app {

// Flags of the frame read from [RIBBON] when the ribbon is built.
struct RibbonFlags {
  int quickAccess = 0;       // QATOOLBAR
  int interPartView = 0;     // INTERPARTVIEW
  int currentSentView = 0;   // CURSENTVIEW
};

// The frame's constructor: WorkMode, ProofMarkOn, HideSourceInWord, WordToolbarsShown,
// InteractiveAreaShown, EnglishPromptOn, the input-method settings from config.ini and
// ApplicationLook from the workspace under the registry key.
void ReadFrameSettings(const std::wstring& registryKey);

// The input-method settings of [CHINESEINPUT].
void ReadImeSettings();

// Read when the ribbon interface is made; also sets InteractiveAreaShown.
RibbonFlags ReadRibbonFlags();

// What the Doc-mode view does when its document layer cannot start: tells the user, sets
// WordStartFailed and stores "Rtf" as the work mode.
inline constexpr wchar_t kDocModeUnavailable[] = L"启动文档编辑服务失败，已改用RTF模式。";
void ReportWordUnavailable();

}  // namespace app
