/*
 * Binds command ids to the functions that carry them out and to the rules that enable them. The
 * constructor fills the table in four groups, and the handlers keep a pointer to the document,
 * which must therefore outlive the table. Commands served elsewhere are started through the
 * RunCommand callback. The functions after the table open files and move the document, its path,
 * its file kind and its project along together.
 */
#include "document/FileCommandTable.h"

#include <string>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/FileCommands.h"
#include "document/Projects.h"
#include "document/VelumirDoc.h"
#include "document/ViewCommands.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/word/IWordFormView.h"

namespace cmd = common::cmd;

namespace doc {

namespace {

// Runs work with the document's ribbon flag set, as the called command expects of a button.
template <typename Work>
void AsRibbonCommand(CVelumirDoc& doc, Work work) {
  // The flag ends false whatever it was before, so a nested use would switch it off for the rest
  // of the outer work.
  doc.SetRibbonCommand(true);
  work();
  doc.SetRibbonCommand(false);
}

void EnabledOutsideTableMode(app::CommandState& state) { state.enabled = !common::TableMode(); }

void EnabledForBilingualFile(app::CommandState& state) {
  state.enabled = OpenFileKind() == FileKind::Bilingual && !common::TableMode();
}

// The marker of a target or reference file's name ("_Tar." before "_Ref."), else "".
std::wstring_view TargetOrReferenceMarker(const std::wstring& path) {
  // Looks at the file name only, so a marker in a folder's name does not count.
  const std::wstring name = platform::FileNameOf(path);
  // The returned view points at a string literal and stays valid after the local name is gone.
  for (std::wstring_view marker : {L"_Tar.", L"_Ref."})
    if (name.find(marker) != std::wstring::npos) return marker;
  return {};
}

}  // namespace

FileCommandTable::FileCommandTable(CVelumirDoc& doc, RunCommand runCommand)
    : run_(std::move(runCommand)) {
  AddFileCommands(doc);
  AddProjectCommands(doc);
  AddKnowledgeBaseCommands(doc);
  AddViewCommands(*this, doc);
}

void FileCommandTable::AddFileCommands(CVelumirDoc& doc) {
  CVelumirDoc* d = &doc;
  Add(cmd::ID_FILE_NEW, [d] { FileNew(*d); }, EnabledOutsideTableMode);
  Add(cmd::ID_FILE_OPEN_PROJECT, [d] { NewProject(*d); }, EnabledOutsideTableMode);
  Add(cmd::ID_FILE_OPEN, [d] { FileOpen(*d); }, EnabledOutsideTableMode);
  Add(cmd::ID_FILE_OPEN_START, [d] { OpenDocumentToTranslate(*d); }, EnabledOutsideTableMode);
  Add(cmd::ID_FILE_SAVE, [d] { FileSave(*d); }, EnabledOutsideTableMode);
  // Has no update handler, so unlike its neighbours it is not disabled here in table mode.
  Add(cmd::ID_FILE_SAVE_TITLE, [d] { SaveDocument(*d); });
  Add(cmd::ID_FILE_SAVE_60, [d] { SaveProjectFiles(*d); }, EnabledOutsideTableMode);
  Add(cmd::ID_FILE_SAVE_AS_60, [d] { FileSaveAs(*d); }, EnabledOutsideTableMode);
}

void FileCommandTable::AddProjectCommands(CVelumirDoc& doc) {
  CVelumirDoc* d = &doc;
  Add(cmd::ID_PROJECT_CREAT, [d] { CreateProjectFromDocument(*d); });
  Add(cmd::ID_PROJECT_DIR, [d] { FileOpenProjectFile(*d); });
  Add(cmd::ID_PROJECT_INFO, [] { ViewProjectInformation(); });
  Add(cmd::ID_PROJECT_TERM, [] { ViewProjectTerms(); });
  // The language buttons keep the state the frame gave them, except on a target or reference
  // file and in table mode.
  auto languageButton = [d](app::CommandState& state) {
    const std::wstring path = d->GetPathName();
    if (common::TableMode() || path.find(L"_Ref.") != std::wstring::npos ||
        path.find(L"_Tar.") != std::wstring::npos)
      state.enabled = false;
  };
  Add(cmd::ID_BN_SOURCE, [d] { ChooseLanguages(*d); }, languageButton);
  Add(cmd::ID_BN_TARGET, [d] { ChooseLanguages(*d); }, languageButton);
  // Captures the table itself and reads run_ when the command runs, so the table must stay at its
  // address.
  Add(cmd::ID_START_BIL, [this, d] { ReferenceFormat(*d, run_); }, EnabledForBilingualFile);
  // An empty std::function throws when called, hence the test first.
  Add(cmd::ID_START_TABLE, [this] { if (run_) run_(cmd::ID_BIL_TABLE); }, EnabledForBilingualFile);
}

void FileCommandTable::AddKnowledgeBaseCommands(CVelumirDoc& doc) {
  CVelumirDoc* d = &doc;
  Add(cmd::ID_LIB_SELECT, [d] { d->Bases().OnSelect(); });
  Add(cmd::ID_LIB_NEW, [d] { d->Bases().OnNew(); });
  Add(cmd::ID_LIB_SHOW, [d] { d->Bases().OnInfo(); });
}

// In document mode the Word view runs the open and the path is copied from it to the document;
// otherwise FileOpen does the work. Both ways end in CreateProjectFromDocument, unless there is no
// Word view or it reports no document.
void NewProject(CVelumirDoc& doc) {
  platform::ShowMessage(L"打开要翻译的文档");
  if (common::TheSettings().InDocMode()) {
    auto* word = WordViewOf(doc);
    if (!word) return;
    word->RunFileOpen();
    std::wstring folder, name;
    const std::wstring path = word->GetDocumentPath(folder, name);
    // Only when both parts are empty is there nothing to go on with; a name without a folder still
    // continues.
    if (folder.empty() && name.empty()) return;
    doc.SetPathName(path, true);
    // Takes the path back from the document, so both hold the same form of it.
    doc.SetCurrentFilePath(doc.GetPathName());
    if (FileKindOf(path) == FileKind::Other) SetOpenFileKind(FileKind::Other);
  } else {
    // A cancelled open leaves the open document, whose project is then created or shown.
    FileOpen(doc);
  }
  CreateProjectFromDocument(doc);
}

void OpenDocumentToTranslate(CVelumirDoc& doc) {
  AsRibbonCommand(doc, [&] { FileOpen(doc); });
}

void ChooseLanguages(CVelumirDoc& doc) {
  AsRibbonCommand(doc, [&] { doc.Bases().OnSelect(); });
}

// Has two separate outcomes. A "_Bil." file gets the format transform and stays open; a target or
// reference file is replaced by its bilingual file, without the transform. Any other name does
// nothing.
void ReferenceFormat(CVelumirDoc& doc, const RunCommand& runCommand) {
  const std::wstring path = doc.GetPathName();
  if (platform::FileNameOf(path).find(L"_Bil.") != std::wstring::npos) {
    AsRibbonCommand(doc, [&] {
      // The callback may be empty, in which case the command has no effect.
      if (runCommand) runCommand(cmd::ID_BIL_FORMAT_TRANSFORM);
    });
    return;
  }
  const std::wstring_view marker = TargetOrReferenceMarker(path);
  if (marker.empty()) return;
  // Has to come before Serialize, while the document still holds the edited text that belongs to
  // this path.
  if (doc.IsModified()) doc.OnSaveDocument(path);
  std::wstring name = platform::FileNameOf(path);
  // The marker was found in this same name, so find cannot fail: "a_Tar.rtf" becomes "a_Bil.rtf",
  // in the same folder.
  name.replace(name.find(marker), marker.size(), L"_Bil.");
  const std::wstring folder = platform::FolderOf(path);
  const auto bilingual = platform::FindExistingFile(platform::JoinPath(folder, name));
  // The document stays on its target or reference file when there is no bilingual one.
  if (!bilingual) {
    platform::ShowMessage(L"双语文件（*_Bil.rtf）不存在", L"温馨提示", platform::Buttons::Ok,
                          platform::Icon::Information);
    return;
  }
  // Path, kind, title and project change only after this succeeds, so a failure leaves them naming
  // the old file.
  if (!doc.Serialize(*bilingual, false)) return;
  doc.SetModified(false);
  doc.SetPathName(*bilingual, true);
  doc.SetCurrentFilePath(doc.GetPathName());
  // EnabledForBilingualFile reads this kind, so the bilingual commands depend on it being set
  // here.
  SetOpenFileKind(FileKind::Bilingual);
  Client().Frame().SetTitleText(doc.GetPathName());
  // Comes after SetPathName because the project is bound to the new path.
  doc.BindProjectToFile(doc.GetPathName());
}

}  // namespace doc
