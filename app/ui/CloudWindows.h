// Installs the cloud client's windows (recharge and its records, translation records, price
// list and pages, account page) into app::CloudDialogs(), so their commands and the status
// panes open them.
#pragma once

namespace app::ui {

void InstallCloudWindows();

}  // namespace app::ui
