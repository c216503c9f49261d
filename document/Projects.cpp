// Projects of the document: the names of a document's project, the silent creation at the
// first sentence command, the project sentence library and information file, and the binding
// of an opened file to its project.
#include "document/Projects.h"

#include <string>

#include "common/Globals.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "document/ViewCommands.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "services/AppServices.h"
#include "services/TermServices.h"
#include "services/WordServices.h"

namespace doc {
namespace settings = common::settings;
namespace keys = common::settings::keys;

namespace {

constexpr std::string_view kProjectsBom = "\xFF\xFE";
constexpr std::wstring_view kMarkers[] = {L"_Bil.", L"_Ori.", L"_Tar.", L"_Ref."};

// Where the file name starts in path.
std::size_t NameStart(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring_view::npos ? 0 : slash + 1;
}

// The marker's position in the file name after its first character; npos when absent.
std::size_t MarkerAt(std::wstring_view path, std::wstring_view marker) {
  const std::size_t start = NameStart(path);
  const std::size_t at = path.find(marker, start + 1);
  return at;
}

std::wstring InsertBeforeExtension(const std::wstring& name, std::wstring_view marker) {
  const std::size_t dot = name.rfind(L'.');
  return name.substr(0, dot) + std::wstring(marker) + name.substr(dot);
}

// A file that holds only its start (a byte-order mark or nothing) has nothing to lose.
bool HoldsData(const std::wstring& path) {
  const auto existing = platform::FindExistingFile(path);
  if (!existing) return false;
  const auto size = platform::FileSize(*existing);
  return size && *size > 2;
}

// Creates the file with content unless it exists already and keep is set.
bool CreateFileWith(const std::wstring& path, std::string_view content, bool keepExisting) {
  if (keepExisting && platform::FindExistingFile(path)) return true;
  return platform::WriteFileAtomic(platform::ExistingFileOr(path), content);
}

}  // namespace

ProjectHooks& GetProjectHooks() {
  static ProjectHooks hooks;
  return hooks;
}

bool ProjectNamesFromPath(const std::wstring& path, std::wstring_view direction,
                          ProjectFileNames& names) {
  if (path.find_first_of(L"/\\") == std::wstring::npos) return false;
  const std::wstring name = path.substr(NameStart(path));
  const std::wstring projects = platform::JoinPath(
      platform::JoinPath(common::ProgramFolder, L"VelumirProjects"),
      CVelumirDoc::GetDirectionName(direction));
  const std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) {
    names.folder = platform::JoinPath(projects, name);
    names.source = name + L"_Ori.rtf";
    names.bilingual = name + L"_Bil.rtf";
    names.target = name + L"_Tar.rtf";
    return true;
  }
  names.folder = platform::JoinPath(projects, name.substr(0, dot));
  names.source = InsertBeforeExtension(name, L"_Ori");
  names.bilingual = InsertBeforeExtension(name, L"_Bil");
  names.target = InsertBeforeExtension(name, L"_Tar");
  return true;
}

int FileKindOf(std::wstring_view path) {
  if (path.find(L"_Bil.") != std::wstring_view::npos) return kFileBilingual;
  if (path.find(L"_Ori.") != std::wstring_view::npos) return kFileSource;
  if (path.find(L"_Tar.") != std::wstring_view::npos) return kFileTarget;
  return kFileOther;
}

int LastMarkerKindOf(std::wstring_view path) {
  int kind = kFileOther;
  if (path.find(L"_Bil.") != std::wstring_view::npos) kind = kFileBilingual;
  if (path.find(L"_Ori.") != std::wstring_view::npos) kind = kFileSource;
  if (path.find(L"_Tar.") != std::wstring_view::npos) kind = kFileTarget;
  return kind;
}

bool IsProjectFileName(std::wstring_view path) {
  for (auto marker : kMarkers)
    if (MarkerAt(path, marker) != std::wstring_view::npos) return true;
  return false;
}

std::wstring ProjectSiblingPath(std::wstring_view path, std::wstring_view extension) {
  std::wstring result(path);
  const std::size_t start = NameStart(result);
  std::wstring name = result.substr(start);
  for (auto marker : kMarkers) common::ReplaceAllWide(name, marker, L".");
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.resize(dot);
  return result.substr(0, start) + name + L"." + std::wstring(extension);
}

std::wstring ProjectFilePath(std::wstring_view suffix) {
  return ReplaceNameMarker(ProjectInfoPath, L".vlp", suffix);
}

std::wstring UntitledDocumentPath(std::wstring_view direction) {
  const std::wstring projects = platform::JoinPath(common::ProgramFolder, L"VelumirProjects");
  const std::wstring name = CVelumirDoc::GetDirectionName(direction) + L"-无标题";
  std::wstring path;
  for (int n = 1; n < 10000; ++n) {
    const std::wstring stem = n == 1 ? name : name + std::to_wstring(n);
    path = platform::JoinPath(projects, stem + L".rtf");
    ProjectFileNames names;
    if (!platform::FindExistingFile(path) && ProjectNamesFromPath(path, direction, names) &&
        !platform::FolderExists(names.folder))
      break;
  }
  return path;
}

// ---- creation

bool CVelumirDoc::CreateProjectSilently(const std::wstring& path, std::wstring_view kind) {
  ProjectFileNames names;
  if (!ProjectNamesFromPath(path, common::DirectionCode, names)) return false;
  // A bilingual file Word could not open ends the creation before anything is saved over it.
  if (!WriteProjectFilesSilently(names.folder, names.source, names.bilingual, names.target, kind))
    return false;
  const std::wstring bilingual = platform::JoinPath(names.folder, names.bilingual);
  CreateProjectLibrary(bilingual);
  LeaveBilingualOpen(bilingual);
  NoteProjectFile(names.bilingual);
  CompleteProject();
  return true;
}

void CVelumirDoc::LeaveBilingualOpen(const std::wstring& bilingual) {
  if (InDocMode()) {
    if (auto* word = WordView()) word->SaveDocumentAs(bilingual);
    return;
  }
  if (Serialize(bilingual, false)) {
    text_.SetModified(false);
    SetPathName(bilingual, true);
  }
}

void CVelumirDoc::NoteProjectFile(const std::wstring& bilingualName) {
  const std::size_t cut = bilingualName.rfind(L'_');
  ProjectName = cut == std::wstring::npos || cut == 0 ? bilingualName : bilingualName.substr(0, cut);
  WriteProjectInformation();
  std::wstring open = pathName_;
  if (InDocMode()) {
    if (auto* word = WordView()) {
      std::wstring folder, name;
      open = word->GetDocumentPath(folder, name);
      SetPathName(open, true);
    }
  }
  OpenFileKind = FileKindOf(open);
  app::MainFrame().SetTitleText(open);
  currentFilePath = open;
}

void CVelumirDoc::CompleteProject() {
  app::MainFrame().SetStatusText(0, L"ProjectCreated");
  if (auto* terms = ProjectTerms()) terms->OpenTermFile(ProjectInfoPath);
  settings::WriteText(keys::ProjectType, ProjectFileType);
}

// Makes the folder (and its parent) and cuts blanks and separators off its end.
static std::wstring PrepareFolder(std::wstring folder) {
  platform::CreateFolders(folder);
  while (!folder.empty() && (folder.back() == L' ' || folder.back() == L'/' || folder.back() == L'\\'))
    folder.pop_back();
  return folder;
}

bool CVelumirDoc::WriteDocumentTo(const std::wstring& path) {
  const bool stored = Serialize(path, true);
  if (stored) text_.SetModified(false);
  return stored;
}

std::wstring CVelumirDoc::UnchangedDocumentFile() const {
  if (pathName_.empty() || text_.IsModified() || !platform::FileExists(pathName_)) return {};
  return pathName_;
}

bool CVelumirDoc::WriteProjectCopy(const std::wstring& original, const std::wstring& path) {
  const auto extension = [](const std::wstring& file) {
    return common::ToLowerText(platform::ExtensionOf(file));
  };
  if (!original.empty() && extension(original) == extension(path) &&
      platform::CopyFileTo(original, path, true)) {
    return true;
  }
  return WriteDocumentTo(path);
}

bool CVelumirDoc::WriteProjectFilesSilently(const std::wstring& folderText,
                                            const std::wstring& source,
                                            const std::wstring& bilingual,
                                            const std::wstring& target, std::wstring_view kind) {
  (void)kind;
  const std::wstring folder = PrepareFolder(folderText);
  const std::wstring a = platform::JoinPath(folder, source);
  const std::wstring b = platform::JoinPath(folder, bilingual);
  const std::wstring t = platform::JoinPath(folder, target);
  if (InDocMode()) {
    if (auto* word = WordView()) {
      if (!HoldsData(t)) word->SaveDocumentAs(t);
      word->SaveDocumentAs(a);
      if (HoldsData(b)) {
        if (!word->OpenDocument(b)) return false;
      } else {
        word->SaveDocumentAs(b);
      }
    }
  } else {
    // The user's own file is never written: the project's files are copies of it.
    if (pathName_.empty()) {
      const std::wstring untitled = platform::JoinPath(folder, L"无标题.rtf");
      if (WriteDocumentTo(untitled)) SetPathName(untitled, true);
    }
    const std::wstring original = UnchangedDocumentFile();
    const std::wstring copy = platform::JoinPath(folder, platform::FileNameOf(pathName_));
    if (!platform::FileExists(copy) && WriteProjectCopy(original, copy)) SetPathName(copy, true);
    // The bilingual and target files of a project made before hold the translation.
    WriteProjectCopy(original, a);
    for (const std::wstring* path : {&b, &t}) {
      if (!HoldsData(*path)) WriteProjectCopy(original, *path);
    }
  }
  return CreateProjectInfoFiles(ProjectSiblingPath(a, L"vlp"), false, false);
}

bool CVelumirDoc::CreateProjectInfoFiles(const std::wstring& infoPath, bool replaceInfo,
                                         bool replaceTerms) {
  // An existing information or term file keeps its caret position and terms unless the user
  // agreed to replace it.
  if (!CreateFileWith(infoPath, kProjectsBom, !replaceInfo)) {
    platform::ShowMessage(L"无法创建项目说明（.vlp）文件！");
    return false;
  }
  ProjectInfoPath = platform::ExistingFileOr(infoPath);
  const std::wstring termPath = ProjectSiblingPath(ProjectInfoPath, L"ter");
  if (!CreateFileWith(termPath, kProjectsBom, !replaceTerms)) {
    platform::ShowMessage(L"无法创建项目术语（.ter）文件！");
    return false;
  }
  ProjectTermPath = platform::ExistingFileOr(termPath);
  return true;
}

bool CVelumirDoc::CreateProjectLibrary(const std::wstring& bilingualPath) {
  std::wstring key = bilingualPath;
  std::wstring name = key.substr(NameStart(key));
  for (auto marker : {L"_Bil.", L"_Ori.", L"_Tar."}) common::ReplaceAllWide(name, marker, L".");
  const std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) {
    platform::ShowMessage(L"创建项目句库（文件）不成功！");
    return false;
  }
  key = key.substr(0, NameStart(key)) + name.substr(0, dot);
  memory::SentLib* library = transLocal_->Library.get();
  if (!ProjectLibraryKey.empty() &&
      platform::FolderOf(ProjectLibraryKey) != platform::FolderOf(key) && library) {
    library->SaveProjectLibrary(ProjectLibraryKey);
    EmptyProjectLibrary();
  }
  // A project made again over its own folder keeps the pairs its library already holds.
  const bool keep = HoldsData(key + L".tec");
  if (!CreateFileWith(key + L".tec", kProjectsBom, keep)) {
    platform::ShowMessage(L"无法创建.tec文件！");
    return false;
  }
  if (!CreateFileWith(key + L".tws", "", keep)) {
    platform::ShowMessage(L"无法创建.tws文件！");
    return false;
  }
  ProjectLibraryKey = key + L".idx";
  ShowProjectTitle();
  return true;
}

void CVelumirDoc::EmptyProjectLibrary() {
  memory::SentLib* library = transLocal_->Library.get();
  if (!library) return;
  library->ProjectPairs.clear();
  if (library->ProjectIndex) library->ProjectIndex->Clear();
}

void CVelumirDoc::WriteProjectInformation() {
  if (ProjectInfoPath.empty()) return;
  settings::WriteText(keys::ProjectCreator,
                      common::UserNickname + L"|" + settings::ReadText(keys::UserName),
                      ProjectInfoPath);
  settings::WriteText(keys::ProjectCreateTime, common::TodayYymmdd(), ProjectInfoPath);
  settings::WriteText(keys::ProjectTitle, ProjectName, ProjectInfoPath);
  settings::WriteText(keys::ProjectDirection, GetDirectionName(common::DirectionCode),
                      ProjectInfoPath);
}

terms::ITerms* CVelumirDoc::ProjectTerms() const {
  if (links_.terms) return links_.terms;
  return links_.termTables ? links_.termTables->ProjectTerms() : nullptr;
}

// ---- binding an opened file

void CVelumirDoc::SaveOpenProject() {
  if (auto* library = transLocal_->Library.get()) library->SaveProjectLibrary(ProjectInfoPath);
  if (auto* terms = ProjectTerms()) terms->SaveTermFile();
}

bool CVelumirDoc::BindProjectToFile(const std::wstring& path) {
  if (!IsProjectFileName(path)) {
    if (ProjectInfoPath.empty()) return false;
    SaveOpenProject();
    EmptyProjectLibrary();
    ProjectInfoPath.clear();
    ProjectTermPath.clear();
    ProjectLibraryKey.clear();
    if (auto* terms = ProjectTerms()) terms->CloseTermFile();
    if (links_.termTables) links_.termTables->PostShowTab(terms::kProjectTermsTab);
    ShowProjectTitle();
    return false;
  }
  const bool wasOpen = !ProjectInfoPath.empty();
  if (wasOpen) {
    if (platform::FolderOf(path) == platform::FolderOf(ProjectInfoPath)) return false;
    SaveOpenProject();
    statisticsMap_.clear();
  }
  ProjectInfoPath = ProjectSiblingPath(path, L"vlp");
  // Rewrites of the project's files that a kill cut off leave their temporary files behind.
  platform::RemoveStaleTempFiles(platform::FolderOf(ProjectInfoPath));
  if (auto* library = transLocal_->Library.get()) library->OpenProjectLibrary(ProjectInfoPath);
  if (auto* terms = ProjectTerms()) terms->OpenTermFile(ProjectInfoPath);
  ProjectTermPath = ProjectSiblingPath(path, L"ter");
  if (!wasOpen) lastSelStart = settings::ReadNumber(keys::LastPos, ProjectInfoPath);
  ProjectLibraryKey = ProjectSiblingPath(path, L"idx");
  ShowProjectTitle();
  return true;
}

// ---- pairs

bool CVelumirDoc::FormBilingualPairs(const std::wstring& path) {
  if (TableMode || !CheckTranslatableDocument()) return false;
  LeaveSegmentMarks();
  MoveCaretToStart();
  platform::BusyCursor busy;
  auto& formNextPair = GetProjectHooks().formNextPair;
  auto formed = [&] { return formNextPair && formNextPair(); };
  for (;;) {
    // The caret goes past every formed pair, whichever file the text is saved to: a pair left
    // selected would be found again at the next step, for ever.
    if (!formed()) {
      CollapseSelectionToEnd();
      // Two steps in a row without a pair: nothing is left to form (and no endless loop).
      if (!formed()) break;
    }
    CollapseSelectionToEnd();
    if (curSource.empty() && curPair.empty()) break;
  }
  SaveWorkingFile(pathName_);
  MoveCaretToStart();
  return true;
}

}  // namespace doc
