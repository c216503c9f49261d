#include "document/FileCommands.h"

#include "common/AppSettings.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "document/DocConverter.h"
#include "document/DocGlobals.h"
#include "document/Export.h"
#include "document/KnowledgeBaseNames.h"
#include "document/ProjectDialogs.h"
#include "document/Projects.h"
#include "document/VelumirDoc.h"
#include "document/ViewCommands.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/ui.h"
#include "services/editor/IVelumirView.h"
#include "services/table/IMyGridView.h"
#include "services/word/IWordFormView.h"

namespace doc {
namespace settings = common::settings;
namespace keys = common::settings::keys;

namespace {

bool InDocMode() { return common::TheSettings().InDocMode(); }

const std::vector<platform::FileFilter>& OpenFilters() {
  static const std::vector<platform::FileFilter> filters = {
      {L"All File(*.txt; *.rtf; *.doc; *.docx)", L"*.txt;*.rtf;*.doc;*.docx"},
      {L"Txt File(*.txt)", L"*.txt"},
      {L"Rtf File(*.rtf)", L"*.rtf"},
      {L"Doc File(*.doc)", L"*.doc"},
      {L"Docx File(*.docx)", L"*.docx"}};
  return filters;
}

const std::vector<platform::FileFilter>& ProjectFilters() {
  static const std::vector<platform::FileFilter> filters = {
      {L"所有文件(*.txt; *.ter; *.rtf; *.doc; *.docx)", L"*.txt;*.ter;*.rtf;*.doc;*.docx"},
      {L"文本文件(*.txt)", L"*.txt"},
      {L"术语文件(*.ter)", L"*.ter"},
      {L"Rtf文件(*.rtf)", L"*.rtf"},
      {L"Doc文件(*.doc)", L"*.doc"},
      {L"Docx文件(*.docx)", L"*.docx"},
      {L"其它文件(*.vlp; *.tec; *.tws; *.qat)", L"*.vlp;*.tec;*.tws;*.qat"}};
  return filters;
}

// A Word file is worked on as its RTF twin.
bool ConvertIfWord(std::wstring& path) {
  if (common::ToLowerText(platform::ExtensionOf(path)).find(L".doc") == std::wstring::npos)
    return true;
  Client().Frame().SetStatusText(0, L"TransferDocIntoRtf......");
  const std::wstring rtf = ConvertDocToRtf(path);
  if (rtf.empty()) return false;
  path = rtf;
  Client().Frame().SetStatusText(0, L"CreatProject!");
  return true;
}

// Takes Word's active document as the document's path; false when Word has none.
bool TakeWordDocument(CVelumirDoc& doc) {
  auto* word = WordViewOf(doc);
  if (!word) return false;
  std::wstring folder, name;
  const std::wstring path = word->GetDocumentPath(folder, name);
  if (folder.empty() && name.empty()) return false;
  doc.SetPathName(path, true);
  return true;
}

}  // namespace

MarkupUnguarded::MarkupUnguarded() { rt::SetProtectMarkup(false); }
MarkupUnguarded::~MarkupUnguarded() { rt::SetProtectMarkup(true); }

std::wstring ConvertDocToRtf(const std::wstring& path) {
  const std::wstring target =
      platform::JoinPath(platform::FolderOf(path), platform::StemOf(path) + L".rtf");
  return ConvertDocToRtf(path, target) == 1 ? target : std::wstring();
}

void OpenInTextViewer(const std::wstring& path) { platform::ShellOpen(path); }

void FileNew(CVelumirDoc& doc) {
  if (InDocMode()) {
    auto* word = WordViewOf(doc);
    if (!word) return;
    word->NewDocument();
    if (TakeWordDocument(doc)) {
      doc.SetCurrentFilePath(doc.GetPathName());
      if (FileKindOf(doc.CurrentFilePath()) == FileKind::Other) SetOpenFileKind(FileKind::Other);
    }
    return;
  }
  MarkupUnguarded unguarded;
  if (!doc.SaveModified()) return;
  doc.OnNewDocument();
  doc.SetPathName({}, false);
  SetOpenFileKind(FileKind::Other);
  doc.BindProjectToFile({});
}

// After Word opened a document: the document takes its path, kind and caret from it. False
// when Word has none open.
bool AdoptWordDocument(CVelumirDoc& doc, word::IWordFormView& word) {
  std::wstring folder, name;
  const std::wstring path = word.GetDocumentPath(folder, name);
  if (folder.empty()) return false;
  doc.SetPathName(path, true);
  if (path.find(L".txt") != std::wstring::npos)
    platform::ShowMessage(kTxtInWordAdvice);
  SetOpenFileKind(LastMarkerKindOf(path));
  doc.SetCurrentFilePath(path);
  word.GoToTranslationMark();
  Client().Frame().SetTitleText(path);
  return true;
}

void FileOpen(CVelumirDoc& doc) {
  if (InDocMode()) {
    auto* word = WordViewOf(doc);
    if (!word) return;
    word->RunFileOpen();
    AdoptWordDocument(doc, *word);
    return;
  }
  const auto chosen = platform::GetUi().ChooseOpenFile(
      {}, OpenFilters(), platform::JoinPath(common::ProgramFolder(), L""));
  if (!chosen || chosen->find(L'.') == std::wstring::npos) return;
  OpenDocumentFile(doc, *chosen);
}

bool OpenDroppedFiles(CVelumirDoc& doc, const std::vector<std::wstring>& paths) {
  if (common::TableMode()) return false;  // as ID_FILE_OPEN, which the table mode disables
  for (const std::wstring& path : paths) {
    const std::wstring extension = common::ToLowerText(platform::ExtensionOf(path));
    if (extension != L".rtf" && extension != L".doc" && extension != L".docx" &&
        extension != L".txt")
      continue;
    if (!platform::FileExists(path)) continue;
    if (!InDocMode()) return OpenDocumentFile(doc, path);
    auto* word = WordViewOf(doc);
    return word && word->OpenDocument(path) && AdoptWordDocument(doc, *word);
  }
  return false;
}

namespace {

// What opening the file at path sets once its text is loaded.
bool TakeOpenedFile(CVelumirDoc& doc, const std::wstring& path) {
  SetOpenFileKind(LastMarkerKindOf(path));
  doc.FocusWorkView();
  if (OpenFileKind() == FileKind::Bilingual) doc.RestoreLastPosition();
  return true;
}

}  // namespace

bool OpenDocumentFile(CVelumirDoc& doc, std::wstring path) {
  MarkupUnguarded unguarded;
  if (!ConvertIfWord(path)) return false;
  if (!doc.SaveModified() || !doc.OnOpenDocument(path)) return false;
  return TakeOpenedFile(doc, path);
}

bool OpenDocumentCopy(CVelumirDoc& doc, const std::wstring& copy, const std::wstring& path) {
  MarkupUnguarded unguarded;
  if (!doc.SaveModified() || !doc.OpenCopyAs(copy, path)) return false;
  return TakeOpenedFile(doc, path);
}

void FileOpenProjectFile(CVelumirDoc& doc) {
  const std::wstring initial =
      !memory::ProjectLibraryPath().empty()
          ? memory::ProjectLibraryPath()
          : platform::JoinPath(
                platform::JoinPath(common::ProgramFolder(), L"VelumirProjects"),
                DirectionName(common::TheDirection())) + L"/";
  const auto chosen = platform::GetUi().ChooseOpenFile({}, ProjectFilters(), initial);
  if (!chosen || chosen->find(L'.') == std::wstring::npos) return;
  OpenProjectFile(doc, *chosen);
}

bool OpenProjectFile(CVelumirDoc& doc, std::wstring path) {
  if (!ConvertIfWord(path)) return false;
  const FileKind kind = FileKindOf(path);
  if (kind == FileKind::Other && path.find(L"_Ref.") == std::wstring::npos) {
    SetOpenFileKind(FileKind::Other);
    for (auto ext : {L".txt", L".ter", L".vlp", L".qat"}) {
      if (path.find(ext) != std::wstring::npos) {
        OpenInTextViewer(path);
        return false;
      }
    }
    if (path.find(L".tec") != std::wstring::npos || path.find(L".tws") != std::wstring::npos)
      platform::ShowMessage(L"目前无法打开此类文件！");
    return false;
  }
  SetOpenFileKind(kind);
  MarkupUnguarded unguarded;
  if (!doc.SaveModified() || !doc.OnOpenDocument(path)) return false;
  SetOpenFileKind(kind);
  doc.FocusWorkView();
  if (OpenFileKind() == FileKind::Bilingual) doc.RestoreLastPosition();
  return true;
}

void FileSave(CVelumirDoc& doc) {
  if (common::TableMode()) {
    if (auto* grid = doc.Links().gridView) grid->QuerySaveTable();
    return;
  }
  platform::BusyCursor busy;
  if (InDocMode()) {
    if (auto* word = WordViewOf(doc)) {
      word->RunFileSave();
      TakeWordDocument(doc);
    }
    return;
  }
  doc.SaveCurrentDocument();
}

void SaveDocument(CVelumirDoc& doc) {
  if (InDocMode()) {
    FileSave(doc);
    return;
  }
  platform::BusyCursor busy;
  if (common::TableMode()) {
    if (auto* grid = doc.Links().gridView) grid->QuerySaveTable();
    return;
  }
  MarkupUnguarded unguarded;
  if (doc.GetPathName().empty()) doc.SaveDocumentAs();
  else doc.SaveCurrentDocument();
}

void SaveProjectFiles(CVelumirDoc& doc) {
  if (InDocMode()) {
    auto* word = WordViewOf(doc);
    if (!word) return;
    word->RunFileSave();
    if (TakeWordDocument(doc) && OpenFileKind() == FileKind::Bilingual) UpdateTargetFromBilingual(doc);
    return;
  }
  if (common::TableMode()) {
    SaveDocument(doc);
    return;
  }
  SaveDocument(doc);
  if (OpenFileKind() == FileKind::Bilingual) {
    doc.SaveCurrentDocument();
    UpdateTargetFromBilingual(doc);
  }
}

void FileSaveAs(CVelumirDoc& doc) {
  if (InDocMode()) {
    auto* word = WordViewOf(doc);
    if (!word) return;
    word->RunFileSaveAs();
    if (!TakeWordDocument(doc)) return;
    SetOpenFileKind(LastMarkerKindOf(doc.GetPathName()));
    doc.SetCurrentFilePath(doc.GetPathName());
    if (OpenFileKind() == FileKind::Bilingual) UpdateTargetFromBilingual(doc);
    Client().Frame().SetTitleText(doc.GetPathName());
    return;
  }
  MarkupUnguarded unguarded;
  doc.SaveDocumentAs();
  SetOpenFileKind(LastMarkerKindOf(doc.GetPathName()));
  doc.SetCurrentFilePath(doc.GetPathName());
}

bool UpdateTargetFromBilingual(CVelumirDoc& doc) {
  if (common::TableMode()) {
    platform::ShowMessage(L"请回到双语单栏模式后，再进行此操作。");
    return false;
  }
  const std::wstring path = doc.GetPathName();
  if (InDocMode()) {
    auto* word = WordViewOf(doc);
    return word && word->UpdateTargetFile(path);
  }
  return path.find(L"_Bil.") != std::wstring::npos && doc.Links().view &&
         doc.Links().view->UpdateTargetFile(path);
}

void CreateProjectFromDocument(CVelumirDoc& doc) {
  const std::wstring direction = DirectionName(common::TheDirection());
  if (doc.GetPathName().empty()) {
    const std::wstring untitled = UntitledDocumentPath(common::TheDirection());
    const std::wstring folder = platform::FolderOf(untitled);
    const std::wstring question =
        L"将当前内容另存为：\n" + untitled + L"；\n" + L"点击“确定”继续，否则点击“取消”。\n" +
        L"(可通过点击“另存为”按钮将当前内容保存为其它目录和文件句）";
    if (platform::ShowMessage(question, {}, platform::Buttons::OkCancel,
                              platform::Icon::Question) != platform::Answer::Ok)
      return;
    platform::CreateFolders(folder);
    if (!doc.OnSaveDocument(untitled)) return;
    doc.SetPathName(untitled, true);
    doc.SetCurrentFilePath(doc.GetPathName());
    Client().Frame().SetTitleText(untitled);
  }
  const std::wstring path = doc.GetPathName();
  if (FileKindOf(path) == FileKind::Other) {
    doc.CreateProject(path, L"_Bil");
    return;
  }
  ShowProjectView(path);
}

void ViewProjectInformation() {
  if (!common::ProjectInfoPath().empty() && platform::FindExistingFile(common::ProjectInfoPath()))
    OpenInTextViewer(common::ProjectInfoPath());
  else
    platform::ShowMessage(L"该项目信息文件(.Vlp)不存在");
}

void ViewProjectTerms() {
  const std::wstring path = ProjectFilePath(L".ter");
  if (!path.empty() && platform::FindExistingFile(path))
    OpenInTextViewer(path);
  else
    platform::ShowMessage(L"该项目术语文件(.ter)不存在");
}

}  // namespace doc
