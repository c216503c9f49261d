// Project creation with the creation dialog, the project view, and the caret of a project's
// bilingual file.
#include <string>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "document/DocGlobals.h"
#include "document/FileCommands.h"
#include "document/KnowledgeBaseNames.h"
#include "document/LibDialogs.h"
#include "document/ProjectCreation.h"
#include "document/ProjectDialogs.h"
#include "document/Projects.h"
#include "document/VelumirDoc.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "services/AppCore.h"
#include "services/ICloudServices.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/terms/ITerms.h"
#include "services/word/IWordFormView.h"

namespace doc {
namespace settings = common::settings;
namespace keys = common::settings::keys;

namespace {

// Runs the creation of a translation project from its dialog, fills and shows the project view,
// and puts the caret back in an opened file. The presenter keeps the dialog's state in one form;
// its handlers tie the choices together, and some of them change application settings at once. The
// creation loop shows that form until direction and names are acceptable, hands the files to
// ProjectCreation, and then copies the engine choices into the shared switches. The follow-up runs
// come after that, because they read the switches instead of the form.
constexpr std::wstring_view kCreateTip = L"温馨提示";

// The marker after the file name's first character.
bool NameHolds(const std::wstring& name, std::wstring_view marker) {
  // The search starts at index 1, so a bare "_Ori.rtf" fails and "a_Ori.rtf" passes; an empty name
  // fails as well.
  return name.find(marker, 1) != std::wstring::npos;
}

void InformOwnerless(std::wstring_view text) {
  platform::ShowMessage(text, kCreateTip, platform::Buttons::Ok, platform::Icon::Information);
}

}  // namespace


// ---- the creation dialog

void ProjectCreatePresenter::OnInitDialog() {
  form.direction = common::TheDirection().Code();
  // Without a two-character code the two lists cannot be placed; the other fields stay as the
  // caller set them, and the dialog is still shown afterwards.
  if (form.direction.size() != 2) {
    platform::ShowMessage(L"当前翻译方向不明！");
    return;
  }
  form.sourcePosition = ListPositionOfCodeChar(form.direction[0]);
  form.targetPosition = ListPositionOfCodeChar(form.direction[1]);
  const common::AppSettings& s = common::TheSettings();
  // Word is preselected only while the document is in document mode; this replaces the caller's
  // value, which looks at the setting alone.
  form.fileType = s.projectType.Word() && s.InDocMode() ? 1 : 0;
  form.preForm = true;
  form.projectTerms = false;
  form.statistics = false;
  const auto& cloud = Client().App().cloudSwitches;
  // Only the value 1 shows as ticked; any other shows as off and, if the user leaves it so, is
  // written back as 0 after the creation.
  form.accountEngines = cloud.cloudApiEnabled == 1;
  form.f2 = cloud.f2Enabled != 0;
  form.giftTraffic = cloud.giftTrafficEnabled != 0;
  form.localTm = true;
  form.paragraph = false;
  form.wordDirect = doc_.Switches().wordDirect;
}

std::wstring ProjectCreatePresenter::ChosenDirection() const {
  return DirectionOfListPositions(form.sourcePosition, form.targetPosition);
}

std::wstring ProjectCreatePresenter::CheckBeforeOk() const {
  if (common::TrimmedWhiteSpace(form.folder).empty()) return L"请输入项目目录。";
  if (!FolderCanBeWritten(form.folder)) return FolderNotWritableMessage(form.folder);
  return {};
}

void ProjectCreatePresenter::ChangeDirection(std::wstring direction) {
  // The old name must be taken before form.direction changes. It is replaced only between two
  // slashes: "/P/Old/Job" becomes "/P/New/Job", while "/P/Older/Job" stays as it is.
  const std::wstring oldName = DirectionName(form.direction);
  const std::wstring newName = DirectionName(direction);
  if (!oldName.empty())
    common::ReplaceAllWide(form.folder, L"/" + oldName + L"/", L"/" + newName + L"/");
  form.direction = std::move(direction);
}

void ProjectCreatePresenter::OnSelchangeSource(int position) {
  form.sourcePosition = position;
  ChangeDirection(ChosenDirection());
}

void ProjectCreatePresenter::OnSelchangeTarget(int position) {
  form.targetPosition = position;
  ChangeDirection(ChosenDirection());
}

void ProjectCreatePresenter::OnPreFormClicked(bool checked) {
  form.preForm = checked;
  if (checked) return;
  // These choices depend on pre-forming and go off with it. Only the form changes here; the shared
  // switches follow once the project is made.
  form.statistics = form.projectTerms = form.localTm = form.f2 = form.accountEngines =
      form.giftTraffic = false;
}

// Each engine check runs the switch command of its engine, as the ribbon's switch does (the cloud
// ones through the document's cloud requests, which may ask about the balance or the engines),
// and shows the switch as the command left it.
void ProjectCreatePresenter::OnEngineClicked(ProjectEngine engine) {
  // A reference to the live switches, so the reads below see the value after the toggle. With no
  // request service a cloud toggle is skipped and the tick shows the current value.
  const app::CloudSwitches& cloud = Client().App().cloudSwitches;
  cloud::ICloudServices* requests = doc_.Links().cloud;
  bool on = false;
  switch (engine) {
    case ProjectEngine::AccountEngines:
      if (requests) requests->ToggleCloudTranslation();
      on = form.accountEngines = cloud.cloudApiEnabled == 1;
      break;
    case ProjectEngine::F2:
      if (requests) requests->ToggleF2Translation();
      on = form.f2 = cloud.f2Enabled != 0;
      break;
    case ProjectEngine::GiftTraffic:
      if (requests) requests->ToggleGiftTraffic();
      on = form.giftTraffic = cloud.giftTrafficEnabled != 0;
      break;
    case ProjectEngine::LocalTm:
      doc_.ToggleLocalTmPriority();
      on = form.localTm = common::TheSettings().localTmFirst.On();
      break;
  }
  // Keeps the rule that no engine is ticked while preForm is off, the counterpart of
  // OnPreFormClicked; switching an engine off leaves preForm alone.
  if (on) form.preForm = true;
}

void ProjectCreatePresenter::OnProjectTermsClicked(bool checked) {
  form.projectTerms = checked;
  if (checked) form.preForm = true;
}

void ProjectCreatePresenter::OnStatisticsClicked(bool checked) {
  form.statistics = checked;
  if (checked) form.preForm = true;
}

void ProjectCreatePresenter::OnFileTypeClicked(int type) {
  form.fileType = type;
  // Takes effect at once, so cancelling the dialog does not undo it; ProjectCreation::Complete
  // saves it.
  common::TheSettings().projectType.Choose(type == 1);
}

void ProjectCreatePresenter::OnParagraphClicked() {
  form.paragraph = !form.paragraph;
  doc_.SetSwitch(&DocSwitches::paragraphMode, form.paragraph);
}

void ProjectCreatePresenter::OnWordDirectClicked() {
  form.wordDirect = !form.wordDirect;
  doc_.SetSwitch(&DocSwitches::wordDirect, form.wordDirect);
}

void ProjectCreatePresenter::OnDelimiterSettings() { doc_.ShowSentenceDelimiterSettings(); }

// ---- creation with the dialog

bool CVelumirDoc::CreateProject(const std::wstring& path, std::wstring_view /*kind*/) {
  ProjectCreation creation(*this, *projectRuns_);
  ProjectCreatePresenter dialog(*this);
  // A refused input starts a new round with a fresh form, its names derived again under the
  // direction then in force. The loop ends without a project only on cancel or when the knowledge
  // base cannot be opened.
  for (;;) {
    ProjectFileNames names;
    if (!ProjectNamesFromPath(path, common::TheDirection(), names)) {
      names.folder = path + L"/VelumirProjects";
      names.source = names.bilingual = names.target = path;
    }
    dialog.form = {};
    dialog.form.folder = names.folder;
    dialog.form.source = names.source;
    dialog.form.bilingual = names.bilingual;
    dialog.form.target = names.target;
    // This value and the next last only if OnInitDialog stops early at an unknown direction;
    // otherwise it sets both again.
    dialog.form.fileType = common::TheSettings().projectType.Word() ? 1 : 0;
    dialog.form.preForm = true;
    dialog.OnInitDialog();
    if (!Client().ShowProjectCreate(dialog)) return false;
    const std::wstring chosen = dialog.ChosenDirection();
    if (chosen.size() != 2) {
      platform::ShowMessage(L"当前翻译方向不明！");
      continue;
    }
    if (dialog.form.sourcePosition == dialog.form.targetPosition) {
      platform::ShowMessage(L"译文不能与原文相同");
      continue;
    }
    const common::Direction direction = common::Direction::FromCode(chosen);
    if (direction != common::TheDirection()) {
      const std::wstring question =
          L"当前系统翻译方向为：" + DirectionName(common::TheDirection()) +
          L"\n您将翻译方向已改为：" + DirectionName(direction) +
          L"\n系统将切换到相应的语言环境，要继续吗？";
      if (platform::ShowMessage(question, {}, platform::Buttons::YesNo,
                                platform::Icon::Question) != platform::Answer::Yes)
        continue;
      const std::wstring indexPath =
          platform::JoinPath(platform::JoinPath(common::ProgramFolder(), L"KnowledgeLibs"),
                             KnowledgeBaseForDirection(direction));
      // The base is opened before the direction is set, so a failure leaves the old direction in
      // force.
      if (!OpenKnowledgeBaseFile(direction, indexPath)) {
        platform::ShowMessage(L"未能打开相应知识库");
        return false;
      }
      common::SetDirection(direction);
      Client().Frame().UpdateLanguageButtons(common::TheDirection());
    }
    // The name checks come after the switch: a refusal here keeps the new direction, and the next
    // round asks about it only if the user changes it again.
    if (!NameHolds(dialog.form.source, L"_Ori.")) {
      InformOwnerless(L"源文件格式错误（必须包含“_Ori.”），请修改。");
      continue;
    }
    if (!NameHolds(dialog.form.bilingual, L"_Bil.")) {
      InformOwnerless(L"双语文件格式错误（必须包含“_Bil.”），请修改。");
      continue;
    }
    // Names the system would refuse bring the dialog back before anything is made.
    if (!creation.NamesFit({TrimmedFolder(dialog.form.folder), dialog.form.source,
                            dialog.form.bilingual, dialog.form.target}))
      continue;
    break;
  }
  const ProjectCreateForm& form = dialog.form;
  if (!creation.MakeAsking(form.folder, form.source, form.bilingual, form.target)) return false;

  // The dialog's engine choices.
  auto& cloud = Client().App().cloudSwitches;
  // RunFollowUps reads the engines from these switches and from localTmFirst, so they must be
  // stored before it is called.
  cloud.cloudApiEnabled = form.accountEngines ? 1 : 0;
  cloud.giftTrafficEnabled = form.giftTraffic ? 1 : 0;
  cloud.f2Enabled = form.f2 ? 1 : 0;
  settings::WriteSwitch(keys::Api, form.accountEngines);
  settings::WriteSwitch(keys::Traffic, form.giftTraffic);
  settings::WriteSwitch(keys::F2, form.f2);
  switches_.wordDirect = form.wordDirect;
  common::TheSettings().localTmFirst.Put(form.localTm);

  creation.RunFollowUps(form.preForm, form.statistics, form.projectTerms);
  // MakeSilently takes this step itself; MakeAsking leaves it to its caller, here after the
  // follow-up runs.
  creation.Complete();
  return true;
}

// ---- the project view

bool FillProjectView(const std::wstring& path, ProjectViewForm& form) {
  form = {};
  const std::wstring folder = platform::FolderOf(path);
  if (!folder.empty()) {
    const std::wstring above = platform::FolderOf(folder);
    // For "/work/Job/a_Bil.rtf" the location is "/work" and the subfolder "Job"; a folder with
    // nothing above it becomes the location itself.
    if (above.empty() || folder.find_first_of(L"/\\") == std::wstring::npos) {
      form.location = folder;
      form.subfolder = L"无项目子目录";
    } else {
      form.location = above;
      form.subfolder = platform::FileNameOf(folder);
    }
  }
  form.direction = DirectionName(common::TheDirection());
  // A name without a dot after its first character, such as "notes" or ".rtf", is refused. The
  // fields filled so far stay, but ShowProjectView then shows nothing.
  if (platform::FileNameOf(path).find(L'.', 1) == std::wstring::npos) return false;
  const std::wstring stat = ProjectSiblingPath(path, L"") ;
  const std::wstring stem = stat.substr(0, stat.size() - 1);  // without the final "."
  const std::wstring satPath = stem + L"_sat.txt";
  std::string bytes;
  if (const auto existing = platform::FindExistingFile(satPath);
      existing && platform::ReadFileBytes(*existing, bytes)) {
    if (bytes.size() > 800) bytes.resize(800);
    form.statistics = platform::AnsiToWide(bytes);
    // These paths are set only once the statistics file was read, without a test that the files
    // exist; left empty, they make OpenViewFile show its message.
    form.frequencyFile = stem + L"_fop.txt";
    form.newPhraseFile = stem + L"_nep.txt";
    form.repeatFile = stem + L"_mds.txt";
    form.termFile = stem + L".ter";
  }
  return true;
}

static void OpenViewFile(const std::wstring& file, std::wstring_view missing) {
  if (file.empty()) platform::ShowMessage(missing);
  else OpenInTextViewer(file);
}

void ProjectViewOpenFrequency(const ProjectViewForm& form) {
  OpenViewFile(form.frequencyFile, L"未指定词频文件*_fop.txt");
}
void ProjectViewOpenTerms(const ProjectViewForm& form) {
  OpenViewFile(form.termFile, L"未指定新词组文件*.ter");
}
void ProjectViewOpenRepeats(const ProjectViewForm& form) {
  OpenViewFile(form.repeatFile, L"未指定匹配句子文件*_mds.txt");
}

void ShowProjectView(const std::wstring& path) {
  ProjectViewForm form;
  if (FillProjectView(path, form)) Client().ShowProjectView(form);
}

void ShowProjectViewForm(ProjectViewForm& form) { Client().ShowProjectView(form); }

// ---- the caret of an opened file

void CVelumirDoc::RestoreLastPosition() {
  // Without an open project the caret goes to the start; a negative stored position is raised to 0
  // before the cast.
  const int position =
      common::ProjectInfoPath().empty() ? 0 : settings::ReadNumber(keys::LastPos, common::ProjectInfoPath());
  const rt::Pos at = static_cast<rt::Pos>(std::max(0, position));
  text_.SetSel(at, at);
}

}  // namespace doc
