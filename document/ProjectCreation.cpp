// The project creation's steps on the document: the files written silently or asking before
// each replacement, the information, term and library files, the state put back after a
// failure, the follow-up runs, and the binding of an opened file to its project.
#include "document/KnowledgeBaseNames.h"
#include "document/ProjectCreation.h"

#include <string>
#include <utility>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "document/DocGlobals.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "services/AppCore.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/terms/ITerms.h"
#include "services/word/IWordFormView.h"

namespace doc {
namespace settings = common::settings;
namespace keys = common::settings::keys;

namespace {

// Makes a project's files from the open document and points the document, the shared project paths
// and the library at the new project. Both ways of creation follow one path: note the current
// state, write the document, information and term files, make the library files, leave the
// bilingual file open, then record the project. When a step fails, the noted state is put back and
// the undo object takes away what was made. The follow-up runs work on the file recorded as
// current. Binding an opened file is separate and may switch the knowledge base first.
constexpr std::wstring_view kCreationTip = L"温馨提示";
constexpr std::string_view kCreationBom = "\xFF\xFE";
constexpr std::wstring_view kSourceQuestion =
    L"项目管理用的原文文件(_Ori.)已经存在，是否替换？\n（如果原文有修改，建议替换）";
constexpr std::wstring_view kBilingualQuestion =
    L"项目翻译用的双语文件(_Bil.)已经存在，是否替换？\n（如果双语文件中有译文，建议不替换）";
constexpr std::wstring_view kTargetQuestion =
    L"项目翻译用的目标文件(_Tar.)已经存在，是否替换？\n（如果双语文件中有译文，建议不替换）";

bool AskReplace(std::wstring_view question, std::wstring_view caption) {
  return platform::ShowMessage(question, caption, platform::Buttons::YesNo,
                               platform::Icon::Question) == platform::Answer::Yes;
}

// A file that holds only its start (a byte-order mark or nothing) has nothing to lose.
bool HoldsData(const std::wstring& path) {
  const auto existing = platform::FindExistingFile(path);
  if (!existing) return false;
  const auto size = platform::FileSize(*existing);
  // Two bytes are the byte-order mark alone, so a file of 2 bytes holds nothing and one of 3 does.
  // A missing file or an unknown size also gives false.
  return size && *size > 2;
}

// Creates the file with content unless it exists already and keep is set.
bool CreateFileWith(const std::wstring& path, std::string_view content, bool keepExisting) {
  if (keepExisting && platform::FindExistingFile(path)) return true;
  return platform::WriteFileAtomic(platform::ExistingFileOr(path), content);
}

// The project folder made (with the folders above it) and cut of the blanks and separators at
// its end, and the paths of the project's three files in it.
struct CreationPaths {
  std::wstring folder, source, bilingual, target;
};

CreationPaths MakeCreationFolder(const std::wstring& folder, const std::wstring& source,
                                 const std::wstring& bilingual, const std::wstring& target) {
  platform::CreateFolders(folder);
  const std::wstring cut = TrimmedFolder(folder);
  return {cut, platform::JoinPath(cut, source), platform::JoinPath(cut, bilingual),
          platform::JoinPath(cut, target)};
}

}  // namespace

// ---- the creation

bool ProjectCreation::MakeSilently(const std::wstring& path) {
  ProjectFileNames names;
  if (!ProjectNamesFromPath(path, common::TheDirection(), names)) return false;
  if (!NamesFit(names)) return false;
  // From here a failure takes away what this creation made and puts the document back.
  ProjectCreationUndo undo(names.folder);
  // Taken before the first write, since the steps below change the document's path and the shared
  // information, term and library paths that Restore puts back.
  const State before = CurrentState();
  const std::wstring bilingual = platform::JoinPath(names.folder, names.bilingual);
  // A bilingual file Word could not open ends the creation before anything is saved over it.
  if (!WriteFilesSilently(names.folder, names.source, names.bilingual, names.target) ||
      !MakeLibrary(bilingual) || !LeaveBilingualOpen(bilingual)) {
    // Restore runs before undo leaves its scope, so the document and the shared paths no longer
    // name the new files when these are taken away.
    Restore(before);
    return false;
  }
  undo.Keep();
  NoteProjectFile(names.bilingual);
  Complete();
  return true;
}

// Expects names the caller has already checked with NamesFit. Complete and the follow-up runs are
// left to that caller, which first has to store the dialog's engine choices.
bool ProjectCreation::MakeAsking(const std::wstring& folder, const std::wstring& source,
                                 const std::wstring& bilingual, const std::wstring& target) {
  const std::wstring cut = TrimmedFolder(folder);
  // From here a failure takes away what this creation made and puts the document back.
  ProjectCreationUndo undo(cut);
  const State before = CurrentState();
  const auto fail = [&] {
    Restore(before);
    return false;
  };
  // A bilingual file Word could not open ends the creation before anything is saved over it.
  if (!WriteFilesAsking(folder, source, bilingual, target)) return fail();
  const std::wstring bilingualPath = platform::JoinPath(cut, bilingual);
  if (!MakeLibrary(bilingualPath)) return fail();
  if (doc_.InDocMode() && doc_.WordView()) {
    // On No the existing file is opened instead of saved over, so the translation in it becomes
    // the open document.
    if (!platform::FileExists(bilingualPath) || AskReplace(kBilingualQuestion, L"VELUMIR")) {
      if (!doc_.WordView()->SaveDocumentAs(bilingualPath)) return fail();
    } else if (!doc_.WordView()->OpenDocument(bilingualPath)) {
      return fail();
    }
  } else if (!LeaveBilingualOpen(bilingualPath)) {
    return fail();
  }
  undo.Keep();
  NoteProjectFile(bilingual);
  return true;
}

bool ProjectCreation::NamesFit(const ProjectFileNames& names) {
  const std::wstring path = doc_.GetPathName();
  // The document's own name is checked together with the project names because the document is
  // copied into the project folder too; an untitled one goes by the name WriteFilesSilently stores
  // it under.
  const std::wstring document = path.empty() ? std::wstring(L"无标题.rtf")
                                             : FittedDocumentName(platform::FileNameOf(path));
  const std::wstring refusal = ProjectNamesRefusal(names, document);
  if (refusal.empty()) return true;
  platform::ShowMessage(refusal, L"温馨提示", platform::Buttons::Ok, platform::Icon::Warning);
  return false;
}

ProjectCreation::State ProjectCreation::CurrentState() const {
  return {doc_.GetPathName(), common::ProjectInfoPath(), common::ProjectTermPath(),
          memory::ProjectLibraryPath()};
}

void ProjectCreation::Restore(const State& state) {
  doc_.PutBackPathName(state.path);
  if (memory::ProjectLibraryPath() != state.libraryKey) {
    // The new project's library holds nothing yet; the one open before was saved when the
    // creation left it and is read again.
    EmptyLibrary();
    // Compares the folders as MakeLibrary did when it saved and emptied the old library. This must
    // be worked out before the old key is put back below, as ProjectLibraryPath still names the
    // new library here.
    const bool left = !state.libraryKey.empty() &&
                      platform::FolderOf(memory::ProjectLibraryPath()) !=
                          platform::FolderOf(state.libraryKey);
    if (auto* library = doc_.Knowledge().Library.get(); library && left)
      library->OpenProjectLibrary(state.info);
  }
  common::SetProjectInfoPath(state.info);
  common::SetProjectTermPath(state.terms);
  memory::SetProjectLibraryPath(state.libraryKey);
  doc_.ShowProjectTitle();
}

void ProjectCreation::NoteProjectFile(const std::wstring& bilingualName) {
  // Cuts at the last underscore: "Job_A_Bil.rtf" gives "Job_A". With no underscore, or only a
  // leading one, the whole file name becomes the project name.
  const std::size_t cut = bilingualName.rfind(L'_');
  SetProjectName(cut == std::wstring::npos || cut == 0 ? bilingualName
                                                       : bilingualName.substr(0, cut));
  WriteProjectInformation();
  std::wstring open = doc_.GetPathName();
  if (doc_.InDocMode()) {
    if (auto* word = doc_.WordView()) {
      std::wstring folder, name;
      // Saving through Word sets no path name on the document, so the path is fetched from the
      // view; title, file kind and current file then agree.
      open = word->GetDocumentPath(folder, name);
      doc_.SetPathName(open, true);
    }
  }
  SetOpenFileKind(FileKindOf(open));
  Client().Frame().SetTitleText(open);
  doc_.SetCurrentFilePath(open);
}

void ProjectCreation::WriteProjectInformation() {
  if (common::ProjectInfoPath().empty()) return;
  // Stored as "nickname|user name" in the project's own information file, while the user name is
  // read from the general settings.
  settings::WriteText(
      keys::ProjectCreator,
      common::TheSettings().account.nickname + L"|" + settings::ReadText(keys::UserName),
      common::ProjectInfoPath());
  // Written at each creation, so an information file that was kept gets the new date too.
  settings::WriteText(keys::ProjectCreateTime, common::TodayYymmdd(), common::ProjectInfoPath());
  settings::WriteText(keys::ProjectTitle, ProjectName(), common::ProjectInfoPath());
  settings::WriteText(keys::ProjectDirection,
                      DirectionName(common::TheDirection()),
                      common::ProjectInfoPath());
}

void ProjectCreation::Complete() {
  Client().Frame().SetStatusText(0, L"ProjectCreated");
  if (auto* terms = doc_.ProjectTerms()) terms->OpenTermFile(common::ProjectInfoPath());
  common::TheSettings().projectType.Save();
}

void ProjectCreation::RunFollowUps(bool preForm, bool statistics, bool projectTerms) {
  // Taken once at the start, so that the runs below are given the same file whatever they open.
  const std::wstring open = doc_.CurrentFilePath();
  const auto& cloud = Client().App().cloudSwitches;
  // Looks at the live switches at each call, so it sees them as CheckSingleEngineSelection left
  // them.
  auto anyEngine = [&] {
    return common::TheSettings().localTmFirst.On() || cloud.f2Enabled != 0 ||
           cloud.cloudApiEnabled != 0 || cloud.giftTrafficEnabled != 0;
  };
  auto preTranslate = [&] {
    // The cloud account and the gift traffic go in as one flag: either of them lets the account
    // engines take part.
    runs_.PreTranslateProject(open, common::TheSettings().localTmFirst.On(),
                              cloud.f2Enabled != 0,
                              cloud.cloudApiEnabled != 0 || cloud.giftTrafficEnabled != 0);
    if (OpenFileKind() == FileKind::Bilingual)
      platform::ShowMessage(
          L"项目创建成功并预翻译形成双语文件！\n\n您可在当前双语RTF模式(所见即所得)下翻译或译后编辑；或\n"
          L"点击“双语表格”按钮进入双语表格模式进行相关作业。",
          kCreationTip, platform::Buttons::Ok, platform::Icon::Information);
  };
  if (!preForm) {
    if (OpenFileKind() == FileKind::Bilingual)
      platform::ShowMessage(L"项目创建成功！\n\n您可在当前双语RTF模式(所见即所得)下翻译；或\n"
                            L"点击“双语表格”按钮进入双语表格模式进行翻译。");
    return;
  }
  // The statistics come first, then the pre-translation if an engine is on. Only this branch loads
  // the project terms, so projectTerms has no effect without statistics.
  if (statistics) {
    runs_.RunProjectStatistics(open);
    runs_.CheckSingleEngineSelection();
    if (anyEngine()) preTranslate();
    if (projectTerms) {
      if (auto* terms = doc_.ProjectTerms())
        terms->LoadTermFile(ProjectSiblingPath(open, L"ter"), false);
    }
    return;
  }
  runs_.CheckSingleEngineSelection();
  if (anyEngine()) {
    preTranslate();
    return;
  }
  // Reached only with every engine off: the pairs are formed without a pre-translation.
  doc_.FormBilingualPairs(open);
  if (OpenFileKind() == FileKind::Bilingual)
    platform::ShowMessage(
        L"项目创建成功并形成双语格式的翻译作业文件！\n\n您可在当前双语RTF模式(所见即所得)下翻译；或\n"
        L"点击“双语表格”按钮进入双语表格模式进行翻译。");
}

// ---- the project's files

bool ProjectCreation::WriteFilesSilently(const std::wstring& folderText,
                                         const std::wstring& source,
                                         const std::wstring& bilingual,
                                         const std::wstring& target) {
  // Each file that cannot be written ends the creation (its writer said why).
  const CreationPaths paths = MakeCreationFolder(folderText, source, bilingual, target);
  const std::wstring &folder = paths.folder, &a = paths.source, &b = paths.bilingual,
                     &t = paths.target;
  if (doc_.InDocMode()) {
    if (auto* word = doc_.WordView()) {
      // The bilingual file comes last in this order, because the file Word saved or opened last is
      // the one it has open afterwards. The source copy is saved anew each time, the target only
      // where it holds no data yet.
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
    if (doc_.GetPathName().empty()) {
      const std::wstring untitled = platform::JoinPath(folder, L"无标题.rtf");
      // The path name changes only after the file is stored, so a failed write leaves the document
      // untitled.
      if (!WriteDocumentTo(untitled)) return false;
      doc_.SetPathName(untitled, true);
    }
    // Fetched before CopyDocumentInto, which may give the document a new path. An empty result
    // makes the copies below come from the document's content.
    const std::wstring original = UnchangedDocumentFile();
    if (!CopyDocumentInto(original, folder)) return false;
    if (!WriteProjectCopy(original, a)) return false;
    // The bilingual and target files of a project made before hold the translation.
    for (const std::wstring* path : {&b, &t}) {
      if (!HoldsData(*path) && !WriteProjectCopy(original, *path)) return false;
    }
  }
  return CreateInfoFiles(ProjectSiblingPath(a, L"vlp"), false, false);
}

bool ProjectCreation::WriteFilesAsking(const std::wstring& folderText,
                                       const std::wstring& source,
                                       const std::wstring& bilingual,
                                       const std::wstring& target) {
  // Each file that cannot be written ends the creation (its writer said why).
  const CreationPaths paths = MakeCreationFolder(folderText, source, bilingual, target);
  const std::wstring &folder = paths.folder, &a = paths.source, &b = paths.bilingual,
                     &t = paths.target;
  if (doc_.InDocMode()) {
    if (auto* word = doc_.WordView()) {
      const auto save = [&](const std::wstring& path, std::wstring_view question,
                            std::wstring_view caption) {
        // True when the user keeps an existing file or when the save works, so false means a
        // failed save and not a No.
        return (platform::FileExists(path) && !AskReplace(question, caption)) ||
               word->SaveDocumentAs(path);
      };
      if (!save(t, kTargetQuestion, L"Velumir") || !save(a, kSourceQuestion, L"VELUMIR"))
        return false;
      if (!platform::FileExists(b) || AskReplace(kBilingualQuestion, L"VELUMIR")) {
        if (!word->SaveDocumentAs(b)) return false;
      } else if (!word->OpenDocument(b)) {
        return false;
      }
    }
  } else {
    // Only an untitled document is saved (under a name the user gives); the user's own file is
    // never written, the project's files are copies of it.
    if (doc_.GetPathName().empty()) doc_.SaveCurrentDocument();
    const std::wstring original = UnchangedDocumentFile();
    // If the user gave no name, the path is still empty: the copy into the folder is left out and
    // the project files are written straight from the document.
    if (!doc_.GetPathName().empty() && !CopyDocumentInto(original, folder)) return false;
    const std::pair<const std::wstring*, std::wstring_view> files[] = {
        {&a, kSourceQuestion}, {&b, kBilingualQuestion}, {&t, kTargetQuestion}};
    // A No skips the file and goes on to the next; only a failed write ends the creation.
    for (const auto& [path, question] : files)
      if ((!platform::FileExists(*path) || AskReplace(question, L"Velumir")) &&
          !WriteProjectCopy(original, *path))
        return false;
  }
  const std::wstring info = ProjectSiblingPath(a, L"vlp");
  const bool replaceInfo = !platform::FindExistingFile(info) ||
                           AskReplace(L"项目（说明）文件(.vlp)已经存在，是否替换？", L"Velumir");
  // Looked up before CreateInfoFiles, which makes a missing term file; afterwards the user would
  // be asked about a file made a moment ago.
  const bool termsExist = platform::FindExistingFile(ProjectSiblingPath(a, L"ter")).has_value();
  if (!CreateInfoFiles(info, replaceInfo, false)) return false;
  // The second call keeps the information file settled above and rewrites the term file alone.
  if (termsExist && AskReplace(L"项目翻译用的术语文件(.ter)已经存在，是否替换？", L"Velumir"))
    return CreateInfoFiles(info, false, true);
  return true;
}

bool ProjectCreation::WriteDocumentTo(const std::wstring& path) {
  const bool stored = doc_.Serialize(path, true);
  if (stored) doc_.SetModified(false);
  return stored;
}

// Gives the document's file only while it can stand for the document: it has a path, no unsaved
// changes, and exists on disk. Otherwise the empty path tells WriteProjectCopy to write from the
// document.
std::wstring ProjectCreation::UnchangedDocumentFile() const {
  const std::wstring path = doc_.GetPathName();
  if (path.empty() || doc_.IsModified() || !platform::FileExists(path)) return {};
  return path;
}

bool ProjectCreation::CopyDocumentInto(const std::wstring& original, const std::wstring& folder) {
  const std::wstring copy =
      platform::JoinPath(folder, FittedDocumentName(platform::FileNameOf(doc_.GetPathName())));
  // A copy from an earlier creation is not overwritten, and the document keeps its present path.
  if (platform::FileExists(copy)) return true;
  if (!WriteProjectCopy(original, copy)) return false;
  doc_.SetPathName(copy, true);
  return true;
}

bool ProjectCreation::WriteProjectCopy(const std::wstring& original, const std::wstring& path) {
  const auto extension = [](const std::wstring& file) {
    return common::ToLowerText(platform::ExtensionOf(file));
  };
  // The file is copied only within one format, judged by the extension without regard to case:
  // "a.RTF" to "a_Ori.rtf" is copied, while "a.docx" to "a_Ori.rtf" is written by WriteDocumentTo.
  // A copy that fails takes that second way too.
  if (!original.empty() && extension(original) == extension(path) &&
      platform::CopyFileTo(original, path, true)) {
    return true;
  }
  return WriteDocumentTo(path);
}

bool ProjectCreation::CreateInfoFiles(const std::wstring& infoPath, bool replaceInfo,
                                      bool replaceTerms) {
  // An existing information or term file keeps its caret position and terms unless the user
  // agreed to replace it.
  if (!CreateFileWith(infoPath, kCreationBom, !replaceInfo)) {
    platform::ShowMessage(L"无法创建项目说明（.vlp）文件！");
    return false;
  }
  // Set before the term file is made, because the term path is derived from it. If the term file
  // then fails, the creation's Restore puts the old path back.
  common::SetProjectInfoPath(platform::ExistingFileOr(infoPath));
  const std::wstring termPath = ProjectSiblingPath(common::ProjectInfoPath(), L"ter");
  if (!CreateFileWith(termPath, kCreationBom, !replaceTerms)) {
    platform::ShowMessage(L"无法创建项目术语（.ter）文件！");
    return false;
  }
  common::SetProjectTermPath(platform::ExistingFileOr(termPath));
  return true;
}

bool ProjectCreation::MakeLibrary(const std::wstring& bilingualPath) {
  const std::wstring key = ProjectLibraryStem(bilingualPath);
  if (key.empty()) {
    platform::ShowMessage(L"创建项目句库（文件）不成功！");
    return false;
  }
  memory::SentLib* library = doc_.Knowledge().Library.get();
  // Pairs of a project in another folder are saved first and then dropped from memory. Within the
  // same folder they stay loaded.
  if (!memory::ProjectLibraryPath().empty() &&
      platform::FolderOf(memory::ProjectLibraryPath()) != platform::FolderOf(key) && library) {
    library->SaveProjectLibrary(memory::ProjectLibraryPath());
    EmptyLibrary();
  }
  // A project made again over its own folder keeps the pairs its library already holds.
  const bool keep = HoldsData(key + L".tec");
  // The .tec file decides for both: if it has 2 bytes, both files are started afresh; if it has
  // 500, both are kept, and a missing .tws is still made.
  if (!CreateFileWith(key + L".tec", kCreationBom, keep)) {
    platform::ShowMessage(L"无法创建.tec文件！");
    return false;
  }
  if (!CreateFileWith(key + L".tws", "", keep)) {
    platform::ShowMessage(L"无法创建.tws文件！");
    return false;
  }
  // Set only after both files exist; a changed key also tells Restore that there is a new library
  // to leave. No .idx file is made here.
  memory::SetProjectLibraryPath(key + L".idx");
  doc_.ShowProjectTitle();
  return true;
}

bool ProjectCreation::LeaveBilingualOpen(const std::wstring& bilingual) {
  if (doc_.InDocMode()) {
    auto* word = doc_.WordView();
    return !word || word->SaveDocumentAs(bilingual);
  }
  // The path moves to the bilingual file only after a successful write; NoteProjectFile then takes
  // it as the open file.
  if (!doc_.Serialize(bilingual, false)) return false;
  doc_.SetModified(false);
  doc_.SetPathName(bilingual, true);
  return true;
}

// ---- the open project

void ProjectCreation::BindOpenedFile(const std::wstring& path) {
  SetOpenFileKind(FileKindOf(path));
  // The direction comes from the name of the file's grandparent folder, so "/P/Dir/Job/a_Bil.rtf"
  // is judged by "Dir". A name that gives no code leaves the knowledge base alone.
  const std::wstring code =
      DirectionCodeFromName(GrandparentFolderName(path));
  const common::Direction direction = common::Direction::FromCode(code);
  if (!code.empty() && direction != common::TheDirection() &&
      OpenFileKind() == FileKind::Bilingual &&
      platform::ShowMessage(L"该项目与当前知识库不符，是否切换知识库？", {},
                            platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Answer::Yes) {
    const std::wstring indexPath =
        platform::JoinPath(platform::JoinPath(common::ProgramFolder(), L"KnowledgeLibs"),
                           KnowledgeBaseForDirection(direction));
    // The direction follows only once its base is open. The file is bound below whatever the
    // answer or the outcome.
    if (doc_.OpenKnowledgeBaseFile(direction, indexPath)) common::SetDirection(direction);
    else platform::ShowMessage(L"未能打开相应知识库");
  }
  doc_.BindProjectToFile(path);
}

void ProjectCreation::SaveOpenProject() {
  if (auto* library = doc_.Knowledge().Library.get())
    library->SaveProjectLibrary(common::ProjectInfoPath());
  if (auto* terms = doc_.ProjectTerms()) terms->SaveTermFile();
}

void ProjectCreation::EmptyLibrary() {
  memory::SentLib* library = doc_.Knowledge().Library.get();
  if (!library) return;
  // Pairs and index are cleared together, so that the index keeps no entry for a pair that is
  // gone; the library files on disk are not touched.
  library->ProjectPairs.clear();
  if (library->ProjectIndex) library->ProjectIndex->Clear();
}

}  // namespace doc
