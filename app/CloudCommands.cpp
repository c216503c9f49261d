/*
 * Registers the cloud commands as pairs of run and update handlers. The window and switch handlers
 * ask for the GUI's windows or the document's services anew each time, so an item follows what
 * exists at that moment. Window commands and engine toggles call the client; switch toggles call
 * the document's services but show the client's stored values. The handlers hold a bare pointer to
 * the client and references into its switches, so the client must outlive the table.
 */
#include "app/CloudCommands.h"

#include "app/AccountCloudClient.h"
#include "common/CommandId.h"
#include "services/ICloudServices.h"
#include "app/CloudWindows.h"

namespace cmd = common::cmd;

namespace app {

namespace {

// A command of the client, enabled while there are windows to open.
void AddWindowCommand(CommandTable& table, int id, std::function<void()> run) {
  table.Add(id, std::move(run),
            [](CommandState& state) { state.enabled = CloudWindows() != nullptr; });
}

// Null both without windows and without a document that has services, so callers need only one
// test for the two cases.
cloud::ICloudServices* DocumentCloud() {
  ICloudWindows* windows = CloudWindows();
  return windows ? windows->DocumentCloud() : nullptr;
}

// A ribbon item that runs one of the document's switch toggles and shows the switch.
void AddDocumentSwitch(CommandTable& table, int id, void (cloud::ICloudServices::*toggle)(),
                       const int& on) {
  // The switch is held by reference, so the check mark follows later changes; a copy would freeze
  // the value at registration.
  table.Add(
      id,
      [toggle] {
        if (cloud::ICloudServices* services = DocumentCloud()) (services->*toggle)();
      },
      [&on](CommandState& state) {
        state.enabled = DocumentCloud() != nullptr;
        state.checked = on != 0;
      });
}

}  // namespace

void AddCloudCommands(CommandTable& table, AccountCloudClient& client) {
  AccountCloudClient* c = &client;
  AddWindowCommand(table, cmd::ID_TRANSCLOUD_SET, [c] { c->ShowCloudSettings(); });
  for (int id : {int(cmd::ID_TRANSCLOUD_RECHARGE), int(cmd::ID_TRANSCLOUD_RECHARGE2)})
    AddWindowCommand(table, id, [c] { c->ShowRecharge(); });
  AddWindowCommand(table, cmd::ID_RECHARGE_QUERY, [c] { c->ShowRechargeRecords(); });
  AddWindowCommand(table, cmd::ID_TRANSCLOUD_RECORD, [c] { c->ShowTranslationRecords(); });
  AddWindowCommand(table, cmd::ID_CLOUD_PRICE_PAGE, [c] { c->ShowPricePage(); });
  AddWindowCommand(table, cmd::ID_CLOUD_ACCOUNT_PAGE, [c] { c->ShowAccountPage(); });
  for (int id : {int(cmd::ID_CLOUD_APIS_PRICES), int(cmd::ID_START_PRICE)})
    AddWindowCommand(table, id, [c] { c->ShowPriceList(); });

  // The index is captured by value, so each handler keeps its own engine after the loop moves on,
  // and both ids of an engine show one state.
  for (int i = 0; i < kEngineToggleCount; ++i) {
    const EngineToggle& engine = EngineToggles()[i];
    for (int id : {engine.command, engine.secondId})
      table.Add(id, [c, i] { c->ToggleEngine(i); },
                [c, i](CommandState& state) {
                  state.enabled = true;
                  state.checked = c->EngineSelected(i);
                });
  }

  const CloudSwitches& switches = client.Switches();
  for (int id : {int(cmd::ID_START_TRAFFIC), int(cmd::IDC_CHECK_TRAFFIC)})
    AddDocumentSwitch(table, id, &cloud::ICloudServices::ToggleGiftTraffic,
                      switches.giftTrafficEnabled);
  for (int id : {int(cmd::ID_START_F2), int(cmd::IDC_CHECK_F2)})
    AddDocumentSwitch(table, id, &cloud::ICloudServices::ToggleF2Translation, switches.f2Enabled);
  AddDocumentSwitch(table, cmd::ID_CLOUD_AUTO, &cloud::ICloudServices::ToggleCloudTranslation,
                    switches.cloudApiEnabled);
  AddDocumentSwitch(table, cmd::IDC_CHECK_F2_TERM, &cloud::ICloudServices::ToggleF2Term,
                    switches.f2TermEnabled);
}

}  // namespace app
