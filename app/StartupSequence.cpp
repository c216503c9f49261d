/*
 * Takes the program from launch to its message loop: Run does the steps in order and returns false
 * as soon as one the program cannot do without fails. Early steps fill the common settings and the
 * AppCore that later ones read. The frame must exist before the first Marker, which writes to it
 * without a check. The cloud client may answer before or after Run's own steps are through, so
 * each side sets a flag and calls FinishOnceReady, and whichever comes last runs the closing
 * steps.
 */
#include "app/StartupSequence.h"

#include <cerrno>
#include <cstdio>

#include "app/ContextMenus.h"
#include "app/ProgramFolderSeed.h"
#include "cloud/EngineCredentials.h"
#include "cloud/PluginUpdate.h"

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/System.h"
#include "platform/Utf.h"
#include "platform/ui.h"

namespace app {

namespace k = common::settings::keys;
using common::settings::ReadNumber;
using common::settings::ReadText;
using common::settings::WriteText;

std::wstring SingleInstanceName(std::wstring_view exeFileName) {
  std::wstring name(exeFileName);
  // Both separators count: "bin/Foo.exe" and "bin\Foo.exe" give "Foo".
  const auto slash = name.find_last_of(L"/\\");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  // Executables here have no extension, and "6.0" in an edition's name is not one.
  constexpr std::wstring_view kExe = L".exe";
  // The size must exceed the suffix, so a file named just ".exe" keeps its name instead of ending
  // up empty. The match is case-sensitive: "Foo.EXE" stays whole.
  if (name.size() > kExe.size() && name.ends_with(kExe)) name.resize(name.size() - kExe.size());
  return name;
}

bool StartupSequence::Run(const StartupOptions& options) {
  ResetStartState();
  // Stands ahead of the folder steps, so a second instance leaves before it seeds or cleans the
  // program folder.
  if (!GuardSingleInstance()) return false;
  // The steps below take the program folder, module path and executable name from common, so the
  // paths are set up first.
  common::InitProgramPaths();
  SeedInstalledProgramFolder();
  platform::RemoveStaleTempFiles(common::ProgramFolder());
  platform::RemoveStaleProcessFiles(common::ProgramFolder(), cloud::kCheckFilePrefix, ".so");
  platform::RemoveStaleWorkFolders(platform::kConversionFolderPrefix);
  WarnIfProgramFolderReadOnly();
  ChooseRegistryKey();
  LoadStdProfileSettings();
  ReadDirectionAndStyle();

  frame_ = host_.CreateMainFrame();
  if (!frame_) return false;
  // A document that cannot be opened ends the start here, with the frame created but not yet shown
  // by Run.
  if (!ProcessCommandLine(options)) return false;
  host_.ShowMainFrame();
  Marker(L"ProcessShellCommandAlready");

  ReadUserIdentity();
  // The account server is asked while the window takes commands; the steps that read what its
  // answer sets (the balances, the engine pane, the nickname) wait for it. Its markers say how
  // far it got; the start goes on whatever it returns.
  cloudStarted_ = ownStepsDone_ = finished_ = false;
  // The callback may run before this call returns. ownStepsDone_ is still false then, so
  // FinishOnceReady does nothing and the call at the end of Run does the closing steps instead.
  app_.cloud->BeginStartCloudClient([this](bool) {
    cloudStarted_ = true;
    FinishOnceReady();
  });
  RestoreWorkMode();
  OpenLastKnowledgeBase();
  common::TheSettings().cloudReplace = ReadNumber(k::CloudReplace);
  common::TheSettings().tableToBilFile.Load();
  Marker(L"KnowLibLastOpened");
  // The bare label stands until the document writes its own project title.
  frame_->SetStatusText(1, L"当前项目：");
  app_.document->ShowProjectTitle();
  ReadMemorySwitches();
  common::TheSettings().defaultEngine = common::settings::ReadF2ApiType();
  ownStepsDone_ = true;
  FinishOnceReady();
  return true;
}

// The flags are plain bools without a lock, so both callers have to be on the same thread. With
// the answer in first, the flags read true and false and the call returns; once Run sets the
// second, its own call goes through.
void StartupSequence::FinishOnceReady() {
  if (!cloudStarted_ || !ownStepsDone_ || finished_) return;
  // Set before the steps, so a further call, even one made from within them, returns above.
  finished_ = true;
  ShowEnginePane();
  ReadCloudSwitches();
  Marker(L"Started");
  if (!common::TheSettings().account.nickname.empty()) frame_->ShowUserNickname(common::TheSettings().account.nickname);
  host_.UpdateMainFrame();
}

void StartupSequence::Marker(std::wstring_view text) { frame_->SetStatusText(0, text); }

void StartupSequence::ResetStartState() {
  common::TheSettings().guideSentencePending = true;
  // Failure is assumed until disproved: RestoreWorkMode keeps Doc mode only if this flag has been
  // cleared by the time the view switch returns.
  common::TheSettings().wordStartFailed = true;
  // FinishOnceReady shows a nickname only if one was set after this point; the stored one is read
  // into savedNickname instead.
  common::TheSettings().account.nickname.clear();
}

bool StartupSequence::GuardSingleInstance() {
  if (host_.AcquireSingleInstance(SingleInstanceName(platform::ExeFileName()))) {
    return true;
  }
  platform::ShowMessage(L"系统已经运行");
  return false;
}

std::string ProgramFolderProblem(const std::wstring& folder) {
  // Cleared so that an error left by an earlier call is not reported as the folder's; ENOENT
  // stands in when a check fails without setting errno.
  errno = 0;
  // Creating a file in a folder takes both write and search (execute) permission.
  if (platform::IsWritable(folder) && platform::IsExecutable(folder)) return {};
  return platform::ErrnoText(errno != 0 ? errno : ENOENT);
}

// An installed program's own files stand under its prefix; the user's program folder gets those
// it lacks and the newer ones that hold nothing of the user's.
void StartupSequence::SeedInstalledProgramFolder() {
  const std::wstring data = platform::InstalledDataFolder();
  if (data.empty()) return;
  // The plug-ins are looked for beside the module. A file that could not be placed is only
  // reported on stderr, and the start goes on.
  for (const std::wstring& file :
       SeedProgramFolder(common::ProgramFolder(), {data, platform::FolderOf(common::ModulePath())})) {
    std::fprintf(stderr, "Velumir: %s could not be put into the program folder\n",
                 platform::WideToUtf8(file).c_str());
  }
}

// Without this the settings, the log and the knowledge bases would vanish without a word, and
// the first-start question would come back at every start.
void StartupSequence::WarnIfProgramFolderReadOnly() {
  const std::string problem = ProgramFolderProblem(common::ProgramFolder());
  if (problem.empty()) return;
  // This message covers config.ini too.
  common::settings::NoteConfigFailureTold();
  platform::ShowMessage(L"程序文件夹无法写入：" + common::ProgramFolder() + L"\n（" +
                            platform::Utf8ToWide(problem) +
                            L"）\n设置、日志和知识库都将无法保存。请设置 VELUMIR_HOME 为可写的文件夹。",
                        {}, platform::Buttons::Ok, platform::Icon::Warning);
}

void StartupSequence::ChooseRegistryKey() {
  app_.registryKey = platform::RegistryKeyForExecutable(common::ExeFileName());
}

// The pop-up menus are registered first, then the recent-file list of nine is read.
void StartupSequence::LoadStdProfileSettings() {
  PreLoadState();
  app_.recentFiles.Load(app_.Registry());
}

void StartupSequence::ReadDirectionAndStyle() {
  common::SetDirection(common::Direction::FromCode(ReadText(k::S2T)));
  common::TheSettings().ribbonStyle = ReadText(k::Ribbon);
  if (!common::TheSettings().ribbonStyle.empty()) return;
  const bool ribbon = platform::ShowMessage(L"软件界面现可以升级到Ribbon（类似Word 2007），需要升级吗？",
                                            L"温馨提示", platform::Buttons::YesNo,
                                            platform::Icon::Question) == platform::Answer::Yes;
  // Both answers are stored as non-empty text, so a start that reads either back returns above
  // without asking.
  common::TheSettings().ribbonStyle = ribbon ? L"11" : L"0";
  WriteText(k::Ribbon, common::TheSettings().ribbonStyle);
}

bool StartupSequence::ProcessCommandLine(const StartupOptions& options) {
  const bool done = options.fileToOpen.empty()
                        ? app_.document->OnNewDocument()
                        : app_.document->OnOpenDocument(options.fileToOpen);
  if (!done) platform::ShowMessage(L"ProcessShellCommand return FALSE");
  return done;
}

void StartupSequence::ReadUserIdentity() {
  common::TheSettings().account.userName = ReadText(k::UserName);
  common::TheSettings().account.userCode = ReadText(k::UserCode);
  common::TheSettings().account.savedNickname = ReadText(k::NickName);
  common::TheSettings().account.mobilePhone = ReadText(k::MobilePhone);
  common::TheSettings().account.key = cloud::ReadUserKey();
}

void StartupSequence::RestoreWorkMode() {
  if (!common::TheSettings().InDocMode()) return;
  frame_->SwitchWorkView(WorkViewKind::Word);
  // The flag decides, not the result of SwitchWorkView. Saving the Rtf mode keeps the stored mode
  // in step with the view in use.
  if (common::TheSettings().wordStartFailed) {
    common::TheSettings().workMode = common::WorkMode::Rtf;
    common::TheSettings().SaveWorkMode();
  }
}

void StartupSequence::OpenLastKnowledgeBase() {
  Marker(L"KnowLibLastOpen......");
  // Written before the call, because the document puts its own text into pane 2 while opening.
  frame_->SetStatusText(2, L"《当前知识库, 正在打开...》");
  app_.document->OpenLastKnowledgeBase(common::ProgramFolder(), common::ExeFileName());
}

void StartupSequence::ShowEnginePane() {
  // A balance of 0.01 shows the gift-traffic engine. At 0.005 the selection decides: with no
  // engine selected the pane asks for a double-click, with one selected it is left as it stands.
  if (app_.cloud->GetGiftTrafficBalance() >= 0.01) {
    frame_->SetStatusText(5, L"流量引擎：澄澜");
  } else if (app_.cloud->GetSelectedEngineNames().empty()) {
    frame_->SetStatusText(5, L"云翻译引擎：（双击配置）");
  }
}

void StartupSequence::ReadMemorySwitches() {
  // Every start begins with TM+ on, whatever the file held.
  common::AppSettings& settings = common::TheSettings();
  settings.tmPlus.Put(true);
  settings.tmPlusPlus.Load();
  settings.localTmFirst.Load();
}

void StartupSequence::ReadCloudSwitches() {
  CloudSwitches& switches = app_.cloudSwitches;
  app_.cloud->LoadCloudSwitches(switches);
  // Worked out from the switches as loaded; clearing cloudApiEnabled below does not change it.
  switches.anyCloudEngineOn =
      (switches.cloudApiEnabled || switches.giftTrafficEnabled || switches.f2Enabled) ? 1 : 0;
  if (app_.cloud->LoadEngineSelection().empty()) switches.cloudApiEnabled = 0;
}

}  // namespace app
