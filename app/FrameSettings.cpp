/*
 * Moves the frame's settings between the stored values and the process-wide record.
 * ReadFrameSettings fills the record first; ReadRibbonFlags later returns the ribbon flags and
 * corrects one field of it.
 */
#include "app/FrameSettings.h"

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/Registry.h"
#include "platform/ui.h"

namespace app {

namespace k = common::settings::keys;
using common::settings::ReadNumber;
using common::settings::ReadText;

void ReadFrameSettings(const std::wstring& registryKey) {
  common::AppSettings& settings = common::TheSettings();
  settings.applicationLook = platform::Registry(registryKey).WorkspaceInt(L"ApplicationLook", 210);
  settings.interactiveAreaShown = true;
  settings.proofMark.Load();
  settings.hideSourceInWord.Load();
  settings.wordToolbarsShown = false;
  settings.LoadWorkMode();
  settings.englishPrompt.Load();
  ReadImeSettings();
}

void ReadImeSettings() { common::TheSettings().inputMethod.Load(); }

RibbonFlags ReadRibbonFlags() {
  RibbonFlags flags;
  flags.quickAccess = ReadNumber(k::QaToolbar);
  flags.interPartView = ReadNumber(k::InterPartView);
  flags.currentSentView = ReadNumber(k::CurSentView);
  // Replaces the true that ReadFrameSettings sets, so this read has to come after that one.
  common::TheSettings().interactiveAreaShown = flags.interPartView != 0;
  return flags;
}

// EnterWordEnvironment looks at wordStartFailed right after switching the view and then falls back
// to Rtf.
void ReportWordUnavailable() {
  platform::ShowMessage(kDocModeUnavailable);
  common::TheSettings().wordStartFailed = true;
  common::settings::WriteText(k::Mode, L"Rtf");
}

}  // namespace app
