// Projects of the document: the names of a document's project, the silent creation at the
// first sentence command, the project sentence library and information file, and the binding
// of an opened file to its project.
#include "document/Projects.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>

#include "common/AppSettings.h"
#include "common/Direction.h"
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
#include "platform/Utf.h"
#include "platform/ui.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/terms/ITermTables.h"
#include "services/terms/ITerms.h"
#include "services/word/IWordFormView.h"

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

// ---- names that fit

// "~" and eight hex digits after a cut stem.
constexpr std::size_t kTagBytes = 9;
// "_Bil_Backup", the longest marker a project puts after its stem.
constexpr std::size_t kBackupMarkerBytes = 11;
// ".docx": a conversion may give a project file a Word extension in place of its own.
constexpr std::size_t kWordExtensionBytes = 5;
// What a rewrite's temporary file beside a file adds to the first 200 bytes of its name:
// "." before it, ".tmp", the process number, "-" and a count after it.
constexpr std::size_t kTempNameCut = 200;
constexpr std::size_t kTempNameExtra = 1 + 4 + 10 + 1 + 10;

std::size_t Utf8Bytes(wchar_t c) {
  const auto code = static_cast<std::uint32_t>(c);
  if (code < 0x80) return 1;
  if (code < 0x800) return 2;
  if (code < 0x10000) return 3;
  return 4;
}

std::size_t Utf8Bytes(std::wstring_view text) {
  std::size_t bytes = 0;
  for (wchar_t c : text) bytes += Utf8Bytes(c);
  return bytes;
}

// What the names made from a stem add to it: the backup marker and an extension.
std::size_t SuffixRoom(std::wstring_view extension) {
  return kBackupMarkerBytes + std::max(Utf8Bytes(extension), kWordExtensionBytes);
}

// Eight hex digits of the stem's UTF-8 bytes (FNV-1a), after "~".
std::wstring StemTag(std::wstring_view stem) {
  std::uint32_t hash = 2166136261u;
  for (const unsigned char byte : platform::WideToUtf8(stem)) {
    hash ^= byte;
    hash *= 16777619u;
  }
  wchar_t tag[16];
  std::swprintf(tag, 16, L"~%08x", static_cast<unsigned>(hash));
  return tag;
}

// The stem cut on a character boundary so that it and its tag take at most room bytes; the
// stem unchanged when not even one character fits.
std::wstring CutWithTag(std::wstring_view stem, std::size_t room) {
  if (room <= kTagBytes) return std::wstring(stem);
  const std::size_t keep = room - kTagBytes;
  std::size_t used = 0;
  std::size_t cut = 0;
  for (; cut < stem.size() && used + Utf8Bytes(stem[cut]) <= keep; ++cut)
    used += Utf8Bytes(stem[cut]);
  if (cut == 0) return std::wstring(stem);
  return std::wstring(stem.substr(0, cut)) + StemTag(stem);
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

bool ProjectNamesFromPath(const std::wstring& path, common::Direction direction,
                          ProjectFileNames& names) {
  if (path.find_first_of(L"/\\") == std::wstring::npos) return false;
  const std::wstring name = path.substr(NameStart(path));
  const std::wstring projects = platform::JoinPath(
      platform::JoinPath(common::ProgramFolder(), L"VelumirProjects"),
      CVelumirDoc::GetDirectionName(direction));
  const std::size_t dot = name.rfind(L'.');
  names.folder = platform::JoinPath(
      projects, FittedFolderName(dot == std::wstring::npos ? name : name.substr(0, dot)));
  names.source = InsertNameMarker(name, L"_Ori");
  names.bilingual = InsertNameMarker(name, L"_Bil");
  names.target = InsertNameMarker(name, L"_Tar");
  return true;
}

std::wstring FittedStem(std::wstring_view stem, std::wstring_view extension) {
  const std::size_t room = SuffixRoom(extension);
  if (Utf8Bytes(stem) + room <= kNameBytesMax) return std::wstring(stem);
  if (room >= kNameBytesMax) return std::wstring(stem);
  return CutWithTag(stem, kNameBytesMax - room);
}

std::wstring FittedFolderName(std::wstring_view stem) {
  if (Utf8Bytes(stem) <= kNameBytesMax) return std::wstring(stem);
  return CutWithTag(stem, kNameBytesMax);
}

std::wstring FittedDocumentName(std::wstring_view name) {
  if (Utf8Bytes(name) <= kNameBytesMax) return std::wstring(name);
  const std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring_view::npos || dot == 0) return CutWithTag(name, kNameBytesMax);
  return FittedStem(name.substr(0, dot), name.substr(dot)) + std::wstring(name.substr(dot));
}

std::wstring ProjectNamesRefusal(const ProjectFileNames& names, std::wstring_view documentName) {
  std::wstring tooLong;
  std::size_t longest = 0;
  const auto weigh = [&](std::wstring_view name, std::size_t bytes) {
    if (bytes > kNameBytesMax && tooLong.empty()) tooLong = name;
    longest = std::max(longest, bytes);
  };
  // The folders on the way, then the files: the bilingual file with the names made from it.
  std::wstring_view rest = names.folder;
  while (!rest.empty()) {
    const std::size_t slash = rest.find_first_of(L"/\\");
    const std::wstring_view part = rest.substr(0, slash);
    if (Utf8Bytes(part) > kNameBytesMax && tooLong.empty()) tooLong = part;
    rest = slash == std::wstring_view::npos ? std::wstring_view() : rest.substr(slash + 1);
  }
  weigh(documentName, Utf8Bytes(documentName));
  weigh(names.source, Utf8Bytes(names.source));
  weigh(names.target, Utf8Bytes(names.target));
  const std::size_t marker = names.bilingual.find(L"_Bil.", 1);
  const std::wstring_view bilingual = names.bilingual;
  weigh(bilingual, marker == std::wstring::npos
                       ? Utf8Bytes(bilingual)
                       : Utf8Bytes(bilingual.substr(0, marker)) +
                             SuffixRoom(bilingual.substr(marker + 4)));
  if (!tooLong.empty())
    return L"无法创建项目：名称太长。\n" + tooLong +
           L"\n项目的文件夹名和文件名（连同由它派生的*_Bil_Backup.*等名称）不能超过255字节"
           L"（UTF-8，一个汉字占3字节），请缩短名称。";
  const std::size_t inFolder =
      std::max(longest, std::min(longest, kTempNameCut) + kTempNameExtra);
  if (Utf8Bytes(names.folder) + 1 + inFolder > kPathBytesMax)
    return L"无法创建项目：路径太长。\n项目文件夹：" + names.folder +
           L"\n其中文件的完整路径将超过系统允许的4095字节，请缩短项目目录，或把程序文件夹移到较短的路径下。";
  return {};
}

ProjectCreationUndo::ProjectCreationUndo(std::wstring folder)
    : folder_(TrimmedFolder(std::move(folder))) {
  if (platform::FolderExists(folder_)) {
    before_ = platform::ListFolder(folder_);
    return;
  }
  for (std::wstring made = folder_; !made.empty() && !platform::FolderExists(made);
       made = platform::FolderOf(made)) {
    madeFolders_.push_back(made);
    if (platform::FolderOf(made) == made) break;
  }
}

ProjectCreationUndo::~ProjectCreationUndo() {
  if (kept_ || folder_.empty()) return;
  for (const std::wstring& entry : platform::ListFolder(folder_)) {
    if (std::find(before_.begin(), before_.end(), entry) == before_.end())
      platform::RemoveFile(platform::JoinPath(folder_, entry));
  }
  // Only folders left empty go: one that something else put a file into stays.
  for (const std::wstring& made : madeFolders_) platform::RemoveEmptyFolder(made);
}

FileKind FileKindOf(std::wstring_view path) {
  if (path.find(L"_Bil.") != std::wstring_view::npos) return FileKind::Bilingual;
  if (path.find(L"_Ori.") != std::wstring_view::npos) return FileKind::Source;
  if (path.find(L"_Tar.") != std::wstring_view::npos) return FileKind::Target;
  return FileKind::Other;
}

FileKind LastMarkerKindOf(std::wstring_view path) {
  FileKind kind = FileKind::Other;
  if (path.find(L"_Bil.") != std::wstring_view::npos) kind = FileKind::Bilingual;
  if (path.find(L"_Ori.") != std::wstring_view::npos) kind = FileKind::Source;
  if (path.find(L"_Tar.") != std::wstring_view::npos) kind = FileKind::Target;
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
  return ReplaceNameMarker(common::ProjectInfoPath(), L".vlp", suffix);
}

std::wstring UntitledDocumentPath(common::Direction direction) {
  const std::wstring projects = platform::JoinPath(common::ProgramFolder(), L"VelumirProjects");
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
  if (!ProjectNamesFromPath(path, common::TheDirection(), names)) return false;
  if (!ProjectNamesFit(names)) return false;
  // From here a failure takes away what this creation made and puts the document back.
  ProjectCreationUndo undo(names.folder);
  const ProjectState before = CurrentProjectState();
  const std::wstring bilingual = platform::JoinPath(names.folder, names.bilingual);
  // A bilingual file Word could not open ends the creation before anything is saved over it.
  if (!WriteProjectFilesSilently(names.folder, names.source, names.bilingual, names.target,
                                 kind) ||
      !CreateProjectLibrary(bilingual) || !LeaveBilingualOpen(bilingual)) {
    RestoreProjectState(before);
    return false;
  }
  undo.Keep();
  NoteProjectFile(names.bilingual);
  CompleteProject();
  return true;
}

bool CVelumirDoc::ProjectNamesFit(const ProjectFileNames& names) {
  const std::wstring document =
      pathName_.empty() ? std::wstring(L"无标题.rtf")
                        : FittedDocumentName(platform::FileNameOf(pathName_));
  const std::wstring refusal = ProjectNamesRefusal(names, document);
  if (refusal.empty()) return true;
  platform::ShowMessage(refusal, L"温馨提示", platform::Buttons::Ok, platform::Icon::Warning);
  return false;
}

CVelumirDoc::ProjectState CVelumirDoc::CurrentProjectState() const {
  return {pathName_, common::ProjectInfoPath(), common::ProjectTermPath(), memory::ProjectLibraryPath()};
}

void CVelumirDoc::RestoreProjectState(const ProjectState& state) {
  pathName_ = state.path;
  if (memory::ProjectLibraryPath() != state.libraryKey) {
    // The new project's library holds nothing yet; the one open before was saved when the
    // creation left it and is read again.
    EmptyProjectLibrary();
    const bool left = !state.libraryKey.empty() &&
                      platform::FolderOf(memory::ProjectLibraryPath()) != platform::FolderOf(state.libraryKey);
    if (auto* library = transLocal_->Library.get(); library && left)
      library->OpenProjectLibrary(state.info);
  }
  common::SetProjectInfoPath(state.info);
  common::SetProjectTermPath(state.terms);
  memory::SetProjectLibraryPath(state.libraryKey);
  ShowProjectTitle();
}

bool CVelumirDoc::LeaveBilingualOpen(const std::wstring& bilingual) {
  if (InDocMode()) {
    auto* word = WordView();
    return !word || word->SaveDocumentAs(bilingual);
  }
  if (!Serialize(bilingual, false)) return false;
  text_.SetModified(false);
  SetPathName(bilingual, true);
  return true;
}

void CVelumirDoc::NoteProjectFile(const std::wstring& bilingualName) {
  const std::size_t cut = bilingualName.rfind(L'_');
  SetProjectName(cut == std::wstring::npos || cut == 0 ? bilingualName : bilingualName.substr(0, cut));
  WriteProjectInformation();
  std::wstring open = pathName_;
  if (InDocMode()) {
    if (auto* word = WordView()) {
      std::wstring folder, name;
      open = word->GetDocumentPath(folder, name);
      SetPathName(open, true);
    }
  }
  SetOpenFileKind(FileKindOf(open));
  Client().Frame().SetTitleText(open);
  currentFilePath_ = open;
}

void CVelumirDoc::CompleteProject() {
  Client().Frame().SetStatusText(0, L"ProjectCreated");
  if (auto* terms = ProjectTerms()) terms->OpenTermFile(common::ProjectInfoPath());
  common::TheSettings().projectType.Save();
}

std::wstring TrimmedFolder(std::wstring folder) {
  while (!folder.empty() &&
         (folder.back() == L' ' || folder.back() == L'/' || folder.back() == L'\\'))
    folder.pop_back();
  return folder;
}

// Makes the folder (and its parent) and cuts blanks and separators off its end.
static std::wstring PrepareFolder(const std::wstring& folder) {
  platform::CreateFolders(folder);
  return TrimmedFolder(folder);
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

bool CVelumirDoc::CopyDocumentInto(const std::wstring& original, const std::wstring& folder) {
  const std::wstring copy =
      platform::JoinPath(folder, FittedDocumentName(platform::FileNameOf(pathName_)));
  if (platform::FileExists(copy)) return true;
  if (!WriteProjectCopy(original, copy)) return false;
  SetPathName(copy, true);
  return true;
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
  // Each file that cannot be written ends the creation (its writer said why).
  const std::wstring folder = PrepareFolder(folderText);
  const std::wstring a = platform::JoinPath(folder, source);
  const std::wstring b = platform::JoinPath(folder, bilingual);
  const std::wstring t = platform::JoinPath(folder, target);
  if (InDocMode()) {
    if (auto* word = WordView()) {
      if (!HoldsData(t) && !word->SaveDocumentAs(t)) return false;
      if (!word->SaveDocumentAs(a)) return false;
      if (HoldsData(b)) {
        if (!word->OpenDocument(b)) return false;
      } else if (!word->SaveDocumentAs(b)) {
        return false;
      }
    }
  } else {
    // The user's own file is never written: the project's files are copies of it.
    if (pathName_.empty()) {
      const std::wstring untitled = platform::JoinPath(folder, L"无标题.rtf");
      if (!WriteDocumentTo(untitled)) return false;
      SetPathName(untitled, true);
    }
    const std::wstring original = UnchangedDocumentFile();
    if (!CopyDocumentInto(original, folder)) return false;
    if (!WriteProjectCopy(original, a)) return false;
    // The bilingual and target files of a project made before hold the translation.
    for (const std::wstring* path : {&b, &t}) {
      if (!HoldsData(*path) && !WriteProjectCopy(original, *path)) return false;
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
  common::SetProjectInfoPath(platform::ExistingFileOr(infoPath));
  const std::wstring termPath = ProjectSiblingPath(common::ProjectInfoPath(), L"ter");
  if (!CreateFileWith(termPath, kProjectsBom, !replaceTerms)) {
    platform::ShowMessage(L"无法创建项目术语（.ter）文件！");
    return false;
  }
  common::SetProjectTermPath(platform::ExistingFileOr(termPath));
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
  if (!memory::ProjectLibraryPath().empty() &&
      platform::FolderOf(memory::ProjectLibraryPath()) != platform::FolderOf(key) && library) {
    library->SaveProjectLibrary(memory::ProjectLibraryPath());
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
  memory::SetProjectLibraryPath(key + L".idx");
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
  if (common::ProjectInfoPath().empty()) return;
  settings::WriteText(keys::ProjectCreator,
                      common::TheSettings().account.nickname + L"|" + settings::ReadText(keys::UserName),
                      common::ProjectInfoPath());
  settings::WriteText(keys::ProjectCreateTime, common::TodayYymmdd(), common::ProjectInfoPath());
  settings::WriteText(keys::ProjectTitle, ProjectName(), common::ProjectInfoPath());
  settings::WriteText(keys::ProjectDirection, GetDirectionName(common::TheDirection()),
                      common::ProjectInfoPath());
}

terms::ITerms* CVelumirDoc::ProjectTerms() const {
  if (links_.terms) return links_.terms;
  return links_.termTables ? links_.termTables->ProjectTerms() : nullptr;
}

// ---- binding an opened file

void CVelumirDoc::SaveOpenProject() {
  if (auto* library = transLocal_->Library.get()) library->SaveProjectLibrary(common::ProjectInfoPath());
  if (auto* terms = ProjectTerms()) terms->SaveTermFile();
}

bool CVelumirDoc::BindProjectToFile(const std::wstring& path) {
  if (!IsProjectFileName(path)) {
    if (common::ProjectInfoPath().empty()) return false;
    SaveOpenProject();
    EmptyProjectLibrary();
    common::SetProjectInfoPath({});
    common::SetProjectTermPath({});
    memory::SetProjectLibraryPath({});
    if (auto* terms = ProjectTerms()) terms->CloseTermFile();
    if (links_.termTables) links_.termTables->PostShowTab(terms::kProjectTermsTab);
    ShowProjectTitle();
    return false;
  }
  const bool wasOpen = !common::ProjectInfoPath().empty();
  if (wasOpen) {
    if (platform::FolderOf(path) == platform::FolderOf(common::ProjectInfoPath())) return false;
    SaveOpenProject();
    statisticsMap_.clear();
  }
  common::SetProjectInfoPath(ProjectSiblingPath(path, L"vlp"));
  // Rewrites of the project's files that a kill cut off leave their temporary files behind.
  platform::RemoveStaleTempFiles(platform::FolderOf(common::ProjectInfoPath()));
  if (auto* library = transLocal_->Library.get()) library->OpenProjectLibrary(common::ProjectInfoPath());
  if (auto* terms = ProjectTerms()) terms->OpenTermFile(common::ProjectInfoPath());
  common::SetProjectTermPath(ProjectSiblingPath(path, L"ter"));
  if (!wasOpen) rt::seg::SetLastSelStart(settings::ReadNumber(keys::LastPos, common::ProjectInfoPath()));
  memory::SetProjectLibraryPath(ProjectSiblingPath(path, L"idx"));
  ShowProjectTitle();
  return true;
}

// ---- pairs

bool CVelumirDoc::FormBilingualPairs(const std::wstring& path) {
  if (common::TableMode() || !CheckTranslatableDocument()) return false;
  LeaveSegmentMarks();
  MoveCaretToStart();
  platform::BusyCursor busy;
  auto formed = [this] { return projectRuns_->FormNextProjectPair(); };
  for (;;) {
    // The caret goes past every formed pair, whichever file the text is saved to: a pair left
    // selected would be found again at the next step, for ever.
    if (!formed()) {
      CollapseSelectionToEnd();
      // Two steps in a row without a pair: nothing is left to form (and no endless loop).
      if (!formed()) break;
    }
    CollapseSelectionToEnd();
    if (sentence_.curSource.empty() && sentence_.curPair.empty()) break;
  }
  SaveWorkingFile(pathName_);
  MoveCaretToStart();
  return true;
}

}  // namespace doc
