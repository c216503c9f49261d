// Projects of the document: the names of a document's project and the paths of its files, the
// silent creation's entry at the first sentence command, the binding of an opened file to its
// project, and the forming of the project's pairs.
#include "document/KnowledgeBaseNames.h"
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
#include "document/ProjectCreation.h"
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

}  // namespace

bool ProjectNamesFromPath(const std::wstring& path, common::Direction direction,
                          ProjectFileNames& names) {
  if (path.find_first_of(L"/\\") == std::wstring::npos) return false;
  const std::wstring name = path.substr(NameStart(path));
  const std::wstring projects = platform::JoinPath(
      platform::JoinPath(common::ProgramFolder(), L"VelumirProjects"),
      DirectionName(direction));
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
  const std::wstring name = DirectionName(direction) + L"-无标题";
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

bool CVelumirDoc::CreateProjectSilently(const std::wstring& path, std::wstring_view /*kind*/) {
  return ProjectCreation(*this, *projectRuns_).MakeSilently(path);
}

std::wstring TrimmedFolder(std::wstring folder) {
  while (!folder.empty() &&
         (folder.back() == L' ' || folder.back() == L'/' || folder.back() == L'\\'))
    folder.pop_back();
  return folder;
}

std::wstring ProjectLibraryStem(std::wstring_view bilingualPath) {
  const std::wstring path(bilingualPath);
  std::wstring name = path.substr(NameStart(path));
  for (auto marker : {L"_Bil.", L"_Ori.", L"_Tar."}) common::ReplaceAllWide(name, marker, L".");
  const std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return {};
  return path.substr(0, NameStart(path)) + name.substr(0, dot);
}

terms::ITerms* CVelumirDoc::ProjectTerms() const {
  if (links_.terms) return links_.terms;
  return links_.termTables ? links_.termTables->ProjectTerms() : nullptr;
}

// ---- binding an opened file

bool CVelumirDoc::BindProjectToFile(const std::wstring& path) {
  ProjectCreation project(*this, *projectRuns_);
  if (!IsProjectFileName(path)) {
    if (common::ProjectInfoPath().empty()) return false;
    project.SaveOpenProject();
    project.EmptyLibrary();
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
    project.SaveOpenProject();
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
