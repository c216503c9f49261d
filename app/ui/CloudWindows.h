// Installs the cloud client's windows (recharge and its records, translation records, price
// list and pages, account page) into app::CloudDialogs(), so their commands and the status
// panes open them.
#pragma once
#include <functional>
#include <string>

#include "cloud/ChatWindow.h"
#include "cloud/FailurePrompt.h"

namespace app::ui {

void InstallCloudWindows();

// The chat window, made over the main window the first time the document's chat commands need
// it (so it goes with the main window).
cloud::IChatWindow& ChatWindow();
// Opens the failure prompt of a whole-file run, modeless, with the text.
void OpenFailurePrompt(const std::wstring& text, cloud::FailurePromptLinks links);

}  // namespace app::ui
