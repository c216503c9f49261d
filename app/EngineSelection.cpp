// The cloud switches, the user's account engines and the pages of AccountCloudClient. The stored
// selection (tblCTS) is the master: the ten flags, the account-engines switch and [CLOUDS] API
// follow it. Engine names go to the store as they are (UTF-8 there), never through a code page.
#include "app/AccountCloudClient.h"
#include "cloud/ClientRun.h"
#include "cloud/CloudAccount.h"
#include "cloud/CloudText.h"
#include "cloud/PricePage.h"
#include "cloud/SelectedEngines.h"
#include "common/CommandId.h"
#include "common/Settings.h"
#include "platform/ui.h"
#include "app/CloudWindows.h"

namespace cmd = common::cmd;

namespace app {

namespace k = common::settings::keys;
using common::settings::ReadNumber;
using common::settings::WriteNumber;
using common::settings::WriteText;

namespace {

constexpr wchar_t kZeroBalanceMessage[] = L"云翻译账户余额为0，不能选用任何引擎！";
constexpr wchar_t kMismatchMessage[] = L"要更新的引擎开关与云翻译模块中实际选用的API不一致！";
constexpr wchar_t kRechargeQuestion[] =
    L"您的云翻译账户余额为0 （大于0才能选用该引擎API），是否充值续费？";
constexpr wchar_t kF1Engine[] = L"澄澜F1";

// A balance of exactly 0 counts as none.
bool NoBalance() { return cloud::Account().balance <= 0; }

bool Contains(const std::wstring& text, std::wstring_view part) {
  return text.find(part) != std::wstring::npos;
}

// Matches by substring, so the names need no splitting; the empty alias has to be skipped because
// an empty string is found in every text.
bool Names(const EngineToggle& engine, const std::wstring& names) {
  return Contains(names, engine.name) || (!engine.alias.empty() && Contains(names, engine.alias));
}

// An empty selection shows a hint to double-click the pane instead of names.
std::wstring EnginePaneText(const std::wstring& names) {
  return names.empty() ? L"云翻译引擎：（双击配置）" : L"云翻译引擎：" + names;
}

}  // namespace

// The position in this table is also the index into app_.engineSelection and the argument of
// ToggleEngine, so reordering rows changes which flag belongs to which engine.
const std::array<EngineToggle, kEngineToggleCount>& EngineToggles() {
  static const std::array<EngineToggle, kEngineToggleCount> toggles = {{
      {L"Google", L"", cmd::ID_CLOUD_GOOGLE, cmd::ID_START_GOOGLE},
      {L"DeepL", L"", cmd::ID_CLOUD_DEEPL, cmd::ID_START_DEEPL},
      {L"Orlin_35", L"", cmd::ID_CLOUD_GPT35, cmd::ID_START_CHATGPT35},
      {L"Orlin_40", L"", cmd::ID_CLOUD_GPT40, cmd::ID_START_CHATGPT40},
      {L"小牛", L"", cmd::ID_CLOUD_NIU, cmd::ID_START_NIU},
      {L"墨川远帆", L"墨川", cmd::ID_CLOUD_MCYF, cmd::ID_START_MCYF},
      {kF1Engine, L"", cmd::ID_CLOUD_VELUMIR, cmd::ID_START_VELUMIR},
      {L"DeepSeek", L"", cmd::ID_CLOUD_DEEPSEEK, cmd::ID_START_DEEPSEEK},
      {L"DouBao", L"", cmd::ID_CLOUD_DOUBAO, cmd::ID_START_DOUBAO},
      {L"澄澜GAI", L"", cmd::ID_CLOUD_VELUMIRGAI, cmd::ID_START_VELUMIRGAI},
  }};
  return toggles;
}

double AccountCloudClient::GetGiftTrafficBalance() { return cloud::ReadGiftTrafficBalance(); }

std::wstring AccountCloudClient::GetSelectedEngineNames() { return cloud::GetSelectedEngineNames(); }

// Settings are read in order of dependence, and a switch whose condition fails is turned off both
// in memory and in the stored settings.
void AccountCloudClient::LoadCloudSwitches(CloudSwitches& switches) {
  // The stored selection decides, whatever [CLOUDS] API held.
  switches.cloudApiEnabled = GetSelectedEngineNames().empty() ? 0 : 1;
  WriteNumber(k::Api, switches.cloudApiEnabled);
  // A selection alone is not enough: without a balance the value just written is replaced by 0.
  if (NoBalance()) {
    switches.cloudApiEnabled = 0;
    WriteText(k::Api, L"0");
  }
  switches.giftTrafficEnabled = ReadNumber(k::Traffic);
  // The gift switch needs at least 0.01 left: 0.009 turns it off, 0.01 leaves it as stored.
  if (GetGiftTrafficBalance() < 0.01) {
    switches.giftTrafficEnabled = 0;
    WriteText(k::Traffic, L"0");
  }
  switches.f2Enabled = ReadNumber(k::F2);
  switches.f2TermEnabled = ReadNumber(k::F2Term);
  // The term switch depends on F2 and cannot stay on without it.
  if (switches.f2Enabled == 0) {
    switches.f2TermEnabled = 0;
    WriteText(k::F2Term, L"0");
  }
}

// Takes the switches by mutable reference because saving with F2 off also clears the caller's term
// switch, keeping the same dependence as LoadCloudSwitches.
void AccountCloudClient::SaveCloudSwitches(CloudSwitches& switches) {
  WriteNumber(k::Api, switches.cloudApiEnabled);
  WriteNumber(k::Traffic, switches.giftTrafficEnabled);
  WriteText(k::F2, switches.f2Enabled ? L"1" : L"0");
  if (switches.f2Enabled) {
    WriteNumber(k::F2Term, switches.f2TermEnabled);
  } else {
    switches.f2TermEnabled = 0;
    WriteText(k::F2Term, L"0");
  }
}

// Assigns every flag, so an engine missing from the names is cleared as well as a present one set.
void AccountCloudClient::SetEngineFlags(const std::wstring& names) {
  const auto& toggles = EngineToggles();
  for (int i = 0; i < kEngineToggleCount; ++i)
    app_.engineSelection[i] = Names(toggles[i], names) ? 1 : 0;
}

// Brings flags, switch, setting and status pane in line with the store at load time. Returns the
// stored names, or an empty string when nothing is selected or the balance is used up.
std::wstring AccountCloudClient::LoadEngineSelection() {
  app_.engineSelection.fill(0);
  app_.cloudSwitches.cloudApiEnabled = 0;
  const std::wstring names = GetSelectedEngineNames();
  if (names.empty()) {
    // The store is empty here, so the empty text passes the comparison in ApplyEngineSelection,
    // which then writes 0 and shows the hint in the pane.
    ApplyEngineSelection(L"");
    app_.cloudSwitches.cloudApiEnabled = 0;
    return {};
  }
  if (NoBalance()) {
    platform::ShowMessage(kZeroBalanceMessage);
    DropSelection();
    return {};
  }
  SetEngineFlags(names);
  int any = 0;
  // OR-ing the flags gives 0 or 1, however many engines are on; names that match no row of the
  // table give 0.
  for (int flag : app_.engineSelection) any |= flag;
  app_.cloudSwitches.cloudApiEnabled = any;
  WriteNumber(k::Api, any);
  status_.SetStatusText(5, EnginePaneText(names));
  return names;
}

// Accepts only text equal to the stored selection, so the store must be changed before this is
// called. On a mismatch it shows a message and returns 0 with flags, switch and pane untouched;
// otherwise it returns 1.
int AccountCloudClient::ApplyEngineSelection(const std::wstring& text) {
  const std::wstring stored = GetSelectedEngineNames();
  if (text != stored) {
    platform::ShowMessage(kMismatchMessage);
    return 0;
  }
  app_.engineSelection.fill(0);
  SetEngineFlags(text);
  int count = 0;
  for (int flag : app_.engineSelection) count += flag;
  // The switch takes the number of flags set, not just 1: with Google and DeepL selected it
  // becomes 2. Callers that need 0 or 1 in memory set it again afterwards.
  app_.cloudSwitches.cloudApiEnabled = count;
  WriteNumber(k::Api, count);
  status_.SetStatusText(5, EnginePaneText(stored));
  return 1;
}

// Deletes the whole selection and lets the flags and the switch follow.
void AccountCloudClient::DropSelection() {
  // Deletion comes first; with names still stored, applying the empty text would be refused as a
  // mismatch.
  cloud::DeleteSelectedEngines(true, L"");
  ApplyEngineSelection(L"");
  app_.cloudSwitches.cloudApiEnabled = 0;
}

// Makes the F1 engine the only selection if the balance allows it, and otherwise empties the
// selection, with a message only if there was something to remove.
void AccountCloudClient::SelectDefaultF1Engine() {
  const std::wstring names = GetSelectedEngineNames();
  if (NoBalance()) {
    if (!names.empty()) {
      platform::ShowMessage(kZeroBalanceMessage);
      cloud::DeleteSelectedEngines(true, L"");
    }
    ApplyEngineSelection(L"");
    app_.cloudSwitches.cloudApiEnabled = 0;
    return;
  }
  // Either of these exact selections is kept as it is, without rewriting the store.
  if (names == kF1Engine || names == L"澄澜") {
    ApplyEngineSelection(names);
    app_.cloudSwitches.cloudApiEnabled = 1;
    return;
  }
  if (!names.empty()) cloud::DeleteSelectedEngines(true, L"");
  // The switch is set to 1 only if the add did not return -1 and the new selection was accepted.
  if (cloud::AddSelectedEngine(kF1Engine) != -1 && ApplyEngineSelection(kF1Engine) != 0)
    app_.cloudSwitches.cloudApiEnabled = 1;
}

// Returns true only with a positive balance; otherwise the user may recharge first, and if the
// balance is still not positive the whole selection is dropped.
bool AccountCloudClient::CheckBalanceForEngine() {
  // The tests run left to right, so the question appears only without a balance, and the windows
  // are looked up only after a Yes.
  if (NoBalance() &&
      platform::ShowMessage(kRechargeQuestion, {}, platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Answer::Yes &&
      CloudWindows())
    CloudWindows()->ShowRechargeModal();
  // The balance is tested again because the recharge dialog may have changed it.
  if (!NoBalance()) return true;
  DropSelection();
  WriteText(k::Api, L"0");
  return false;
}

void AccountCloudClient::ToggleEngine(int index) {
  // The index is checked first, so a bad one returns before any balance question or table access.
  if (index < 0 || index >= kEngineToggleCount || !CheckBalanceForEngine()) return;
  const EngineToggle& engine = EngineToggles()[index];
  std::int32_t& flag = app_.engineSelection[index];
  // The flag flips before the store is compared: going from 0 to 1 while the store already names
  // the engine means that only the flag was behind.
  flag = flag ? 0 : 1;
  const std::wstring names = GetSelectedEngineNames();
  // A flag out of step with the store only changes the flag.
  if (Contains(names, engine.name) == (flag == 1)) return;
  if (flag)
    cloud::AddSelectedEngine(engine.name);
  else
    cloud::DeleteSelectedEngines(false, engine.name);
  // Read again after the change, so the text handed to ApplyEngineSelection is what the store now
  // holds.
  const std::wstring selection = GetSelectedEngineNames();
  status_.SetStatusText(5, L"云翻译引擎：" + selection);
  ApplyEngineSelection(selection);
  app_.cloudSwitches.cloudApiEnabled = selection.empty() ? 0 : 1;
}

// Both failure states end with a message; the page's path is used only in the Ready state, and
// nothing opens if no cloud windows are installed.
void AccountCloudClient::ShowPriceList() {
  const cloud::PricePage page = cloud::FetchPricePage();
  switch (page.state) {
    case cloud::PricePageState::OpenFailed:
      platform::ShowMessage(L"文件打开失败!");
      return;
    case cloud::PricePageState::Unavailable:
      platform::ShowMessage(L"读取云翻译价格说明表失败，请联系客服 !");
      return;
    case cloud::PricePageState::Ready:
      if (ICloudWindows* windows = CloudWindows())
        windows->ShowHtmlFile(L"TestWebCom.WebComCtrl", page.path);
      return;
  }
}

void AccountCloudClient::ShowPricePage() {
  if (ICloudWindows* windows = CloudWindows()) windows->ShowPricePage();
}

void AccountCloudClient::ShowAccountPage() {
  ICloudWindows* windows = CloudWindows();
  if (!windows) return;
  AccountPageFields fields;
  const auto& common = cloud::CommonFields();
  // A missing key yields an empty string, so the page can open without the account fields being
  // known.
  auto value = [&](const char* key) {
    auto it = common.find(key);
    return it == common.end() ? std::string() : it->second;
  };
  // The size of the destination field goes along with it to give the copy its limit.
  cloud::CopyToField(fields.userName, sizeof fields.userName, value("un"));
  cloud::CopyToField(fields.userCode, sizeof fields.userCode, value("uc"));
  windows->ShowAccountPage(fields);
}

void AccountCloudClient::ShowTranslationRecords() {
  if (ICloudWindows* windows = CloudWindows()) windows->ShowTranslationRecords();
}

}  // namespace app
