// The cloud client's windows (recharge and its records, translation records, price list and
// pages, account page, login, engine settings), handed over to the cloud commands and the
// status panes at start-up.
#pragma once
#include <string>

#include "cloud/ChatWindow.h"
#include "cloud/FailurePrompt.h"

namespace app {
class ICloudWindows;
}  // namespace app
namespace doc {
class IDocServices;
}  // namespace doc

namespace app::ui {

// The program's windows; InstallCloudWindows hands them over, their document's switches
// toggled from the settings dialog and the ribbon (none without a document).
ICloudWindows& ProgramCloudWindows();
void InstallCloudWindows(doc::IDocServices* document);

// The chat window, made over the main window the first time the document's chat commands need
// it (so it goes with the main window).
cloud::IChatWindow& ChatWindow();
// Opens the failure prompt of a whole-file run, modeless, with the text.
void OpenFailurePrompt(const std::wstring& text, cloud::FailurePromptLinks links);

}  // namespace app::ui
