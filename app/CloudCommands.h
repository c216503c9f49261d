// The application's cloud commands: account settings, recharge and its records, the ten engine
// toggles with their second ribbon ids, the price list and pages, the translation records and
// the ribbon's gift-traffic and F2 items, which the document's switches carry out.
#pragma once
#include "app/AccountCloudClient.h"
#include "services/ICommandTarget.h"

namespace app {

void AddCloudCommands(CommandTable& table, AccountCloudClient& client);

}  // namespace app
