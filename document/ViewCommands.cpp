#include "document/ViewCommands.h"

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "document/DocGlobals.h"
#include "document/Export.h"
#include "document/FileCommandTable.h"
#include "document/FileCommands.h"
#include "document/Projects.h"
#include "document/VelumirDoc.h"
#include "document/WorkModes.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/IWorkModes.h"
#include "services/editor/IVelumirView.h"
#include "services/word/IWordFormView.h"

namespace cmd = common::cmd;

namespace doc {

namespace {


bool ViewInDocMode() { return common::TheSettings().InDocMode(); }

bool ViewHolds(std::wstring_view path, std::wstring_view marker) {
  return path.find(marker) != std::wstring_view::npos;
}

std::size_t ViewNameStart(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring_view::npos ? 0 : slash + 1;
}

void ViewShowTip(std::wstring_view text) {
  platform::ShowMessage(text, kTipCaption, platform::Buttons::Ok, platform::Icon::Information);
}

bool AskYes(std::wstring_view text, std::wstring_view caption = {}) {
  return platform::ShowMessage(text, caption, platform::Buttons::YesNo,
                               platform::Icon::Question) == platform::Answer::Yes;
}

void ShowPathInTitle(const CVelumirDoc& doc) { Client().Frame().SetTitleText(doc.GetPathName()); }

// The path the document takes as the file it shows.
void ShowAsCurrent(CVelumirDoc& doc) {
  doc.SetCurrentFilePath(doc.GetPathName());
  ShowPathInTitle(doc);
}

const std::vector<platform::FileFilter>& RtfTxtFilters() {
  static const std::vector<platform::FileFilter> filters = {{L"Rtf File(*.rtf)", L"*.rtf"},
                                                            {L"Txt File(*.txt)", L"*.txt"}};
  return filters;
}

// The formats a target can be saved in, the target file's own first.
std::vector<platform::FileFilter> ExportFilters(std::wstring_view target) {
  return platform::OwnFormatFirst({{L"Rtf File(*.rtf)", L"*.rtf"},
                                   {L"doc File(*.doc)", L"*.doc"},
                                   {L"docx File(*.docx)", L"*.docx"},
                                   {L"Txt File(*.txt)", L"*.txt"}},
                                  target);
}

std::optional<std::wstring> ChooseSavePath(const std::vector<platform::FileFilter>& filters,
                                           const std::wstring& proposed) {
  auto chosen = platform::GetUi().ChooseSaveFile({}, filters, proposed);
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen;
}

// Word's active document becomes the document's path; nullopt when Word shows none.
std::optional<std::wstring> TakeWordPath(word::IWordFormView& word, CVelumirDoc& doc) {
  std::wstring folder, name;
  const std::wstring path = word.GetDocumentPath(folder, name);
  if (folder.empty() && name.empty()) return std::nullopt;
  doc.SetPathName(path, true);
  return path;
}

// In work mode "Doc" the document Word shows is the bilingual one whenever it holds pairs, be
// its name marked or not: its source and target are made from it.
bool DocModeDocumentHoldsPairs(CVelumirDoc& doc) {
  if (!ViewInDocMode()) return false;
  word::IWordFormView* word = WordViewOf(doc);
  return word && word->HoldsPairs();
}

using WordShow = void (word::IWordFormView::*)();

// A view command in work mode "Doc": Word shows the file, the document follows it, and the
// file kind becomes kind when the path carries marker.
void ShowInWord(CVelumirDoc& doc, WordShow show, std::wstring_view marker, FileKind kind) {
  word::IWordFormView* word = WordViewOf(doc);
  if (!word) return;
  (word->*show)();
  const auto path = TakeWordPath(*word, doc);
  if (!path) return;
  // A document without the marker is a plain one (the document that held the pairs, when a
  // source or target went back to it).
  SetOpenFileKind(ViewHolds(*path, marker) ? kind : FileKindOf(*path));
  ShowAsCurrent(doc);
}

// Loads the file into the document as it stands, with its kind and project.
bool OpenInPlace(CVelumirDoc& doc, const std::wstring& path) {
  MarkupUnguarded unguarded;
  return doc.OnOpenDocument(path);
}

// The bilingual file is saved before a view or an export is made of it; when that fails the
// writer has said why and the command stops, with the bilingual document open as it was.
bool SaveBilingual(CVelumirDoc& doc, const std::wstring& path) {
  rt::ProtectMarkupOff unprotected;
  return doc.OnSaveDocument(path);
}

// A view file made from the saved bilingual file could not be written (the writer has said
// why): the document, already reduced, goes back to the bilingual file it came from.
bool BackToSavedBilingual(CVelumirDoc& doc, const std::wstring& bilingual) {
  doc.SetModified(false);
  if (OpenInPlace(doc, bilingual)) SetOpenFileKind(FileKind::Bilingual);
  return false;
}

// The view commands lower the markup guard for their rewrites; a command that ends on the
// bilingual file puts it back up, so the markup of the open pairs stays protected.
class GuardForBilingualFile {
 public:
  GuardForBilingualFile() { rt::SetProtectMarkup(false); }
  ~GuardForBilingualFile() {
    if (OpenFileKind() == FileKind::Bilingual) rt::SetProtectMarkup(true);
  }
  GuardForBilingualFile(const GuardForBilingualFile&) = delete;
  GuardForBilingualFile& operator=(const GuardForBilingualFile&) = delete;
};

// What the source and the target view differ in at their start.
struct ViewRoad {
  FileKind shownKind;                 // the file the command shows
  FileKind otherKind;                 // the file it reaches through the bilingual file
  void (*again)(CVelumirDoc& doc);  // the command itself, run again from there
  WordShow showInWord;
  std::wstring_view marker;
};

// The steps both view commands begin with: the knowledge-base choice without a project or on
// the file already shown, the way through the bilingual file from the other view, the table
// mode's refusal and work mode "Doc". True when the command goes on with the bilingual text.
bool StartViewCommand(CVelumirDoc& doc, const ViewRoad& road) {
  if (!common::TableMode() && DocModeDocumentHoldsPairs(doc)) {
    ShowInWord(doc, road.showInWord, road.marker, road.shownKind);
    return false;
  }
  if (doc.GetPathName().empty() || common::ProjectInfoPath().empty() || OpenFileKind() == road.shownKind) {
    doc.Bases().OnSelect();
    return false;
  }
  if (OpenFileKind() == road.otherKind) {
    BackToBilingual(doc);
    // Only a file that went back to its bilingual file shows the other view.
    if (OpenFileKind() == FileKind::Bilingual) road.again(doc);
    return false;
  }
  if (OpenFileKind() == FileKind::Other) return false;
  if (common::TableMode()) {
    platform::ShowMessage(kBackToSingleColumnMessage);
    return false;
  }
  if (ViewInDocMode()) {
    ShowInWord(doc, road.showInWord, road.marker, road.shownKind);
    return false;
  }
  return true;
}

// ---- source

bool WriteSourceFile(CVelumirDoc& doc, const std::wstring& bilingual,
                     const std::wstring& sourcePath) {
  editor::IVelumirView* view = doc.Links().view;
  if (!view || !view->ShowSourceOnly()) return false;
  doc.SetPathName(sourcePath, true);
  if (doc.OnSaveDocument(doc.GetPathName())) return true;
  return BackToSavedBilingual(doc, bilingual);
}

void ShowSourceOfBilingual(CVelumirDoc& doc, const std::wstring& path) {
  if (!SaveBilingual(doc, path)) return;
  const std::wstring source = ReplaceNameMarker(path, L"_Bil.", L"_Ori.");
  if (AskYes(L"是否更新原文文件？", L"VELUMIR")) {
    if (!WriteSourceFile(doc, path, source)) return;
  } else if (const auto existing = platform::FindExistingFile(source)) {
    if (!OpenDocumentFile(doc, *existing)) return;
  } else {
    if (!AskYes(L"不存在相应的原文文件（*_Ori.*)，从双语文件中导出译文？")) return;
    if (!WriteSourceFile(doc, path, source)) return;
  }
  SetOpenFileKind(FileKind::Source);
  ShowAsCurrent(doc);
}

// ---- target

// Copies the saved bilingual file to its backup, opens that copy as the target file and reduces
// it to the target text. The target file is written once, whole: until then an old target stays
// as it was, so a kill or a failed save never leaves the pairs under the target's name. False
// when nothing was opened.
bool WriteTargetFile(CVelumirDoc& doc, const std::wstring& bilingual, bool adjustBlanks) {
  const std::wstring backup = ReplaceNameMarker(bilingual, L"_Bil.", L"_Bil_Backup.");
  const std::wstring target = ReplaceNameMarker(bilingual, L"_Bil.", L"_Tar.");
  if (!platform::CopyFileTo(bilingual, backup, true)) {
    platform::ShowMessage(common::CannotWriteFileText(backup, errno), {}, platform::Buttons::Ok,
                          platform::Icon::Error);
    return false;
  }
  if (!OpenDocumentCopy(doc, backup, target)) return false;
  // Hidden text in the way leaves the text as it is; the target file then keeps the copy.
  if (editor::IVelumirView* view = doc.Links().view) view->ShowTargetOnly(adjustBlanks);
  {
    rt::ProtectMarkupOff unprotected;
    if (!doc.OnSaveDocument(doc.GetPathName())) return BackToSavedBilingual(doc, bilingual);
  }
  doc.SetModified(false);
  SetOpenFileKind(FileKind::Target);
  rt::SetProtectMarkup(true);
  ShowAsCurrent(doc);
  return true;
}

void OpenExistingTarget(CVelumirDoc& doc, const std::wstring& target) {
  if (!OpenDocumentFile(doc, target)) return;
  SetOpenFileKind(FileKind::Target);
  rt::SetProtectMarkup(true);
  ShowAsCurrent(doc);
}

void ShowTargetOfBilingual(CVelumirDoc& doc, const std::wstring& path) {
  if (!SaveBilingual(doc, path)) return;
  if (AskYes(L"是否更新译文？", L"VELUMIR")) {
    WriteTargetFile(doc, path, false);
    return;
  }
  const std::wstring target = ReplaceNameMarker(path, L"_Bil.", L"_Tar.");
  if (const auto existing = platform::FindExistingFile(target)) {
    OpenExistingTarget(doc, *existing);
    return;
  }
  if (!AskYes(L"不存在相应的译文文件（*_Tar.*)，从双语文件中导出译文？")) return;
  if (!SaveBilingual(doc, path)) return;
  WriteTargetFile(doc, path, false);
}

// A document without a project marker that still counts as bilingual: its "_Tar" file, or the
// text saved under a name of the user's choice.
void ShowTargetOfOtherDocument(CVelumirDoc& doc, const std::wstring& path) {
  const std::wstring target = InsertNameMarker(path, L"_Tar");
  if (const auto existing = platform::FindExistingFile(target)) {
    if (!OpenDocumentFile(doc, *existing)) return;
  } else {
    const auto chosen = ChooseSavePath(RtfTxtFilters(), target);
    if (!chosen) return;
    rt::ProtectMarkupOff unprotected;
    if (!doc.OnSaveDocument(*chosen)) return;
    doc.SetPathName(*chosen, true);
  }
  doc.SetCurrentFilePath(doc.GetPathName());
  SetOpenFileKind(FileKind::Target);
  rt::SetProtectMarkup(true);
}

// ---- back to the bilingual file

void SaveUntitledAndCreateProject(CVelumirDoc& doc) {
  const std::wstring path = UntitledDocumentPath(common::TheDirection());
  platform::CreateFolders(platform::FolderOf(path));
  {
    rt::ProtectMarkupOff unprotected;
    if (!doc.OnSaveDocument(path)) return;
  }
  doc.SetPathName(path, true);
  ShowAsCurrent(doc);
  doc.CreateProject(doc.GetPathName(), L"_Bil");
}

std::wstring_view ModifiedQuestion(std::wstring_view marker) {
  if (marker == L"_Ori.") return L"原文已经修改，是否另存为？";
  if (marker == L"_Tar.") return L"译文已经修改，是否另存为？";
  return L"双语（格式变换后）已经修改，是否另存为？";
}

void SaveModifiedProjectFile(CVelumirDoc& doc, const std::wstring& path,
                             std::wstring_view marker) {
  if (!doc.IsModified()) return;
  rt::ProtectMarkupOff unprotected;
  if (AskYes(ModifiedQuestion(marker), L"Velumir")) {
    if (const auto chosen = ChooseSavePath(RtfTxtFilters(), path)) {
      std::wstring savePath = *chosen;
      if (platform::ExtensionOf(savePath).empty()) savePath += L".rtf";
      doc.OnSaveDocument(savePath);
      ShowPathInTitle(doc);
      doc.BindProjectToFile(doc.GetPathName());
      return;
    }
  }
  doc.OnSaveDocument(path);
}

void BackFromProjectFile(CVelumirDoc& doc, const std::wstring& path, std::wstring_view marker) {
  SaveModifiedProjectFile(doc, path, marker);
  const std::wstring bilingual = ReplaceNameMarker(path, marker, L"_Bil.");
  if (const auto existing = platform::FindExistingFile(bilingual)) {
    if (OpenInPlace(doc, *existing)) SetOpenFileKind(FileKind::Bilingual);
    return;
  }
  if (marker != L"_Ori.") {
    ViewShowTip(L"双语文件不存在，请从原文状态创建相应的双语文件（*_Bil.rtf）");
    return;
  }
  {
    rt::ProtectMarkupOff unprotected;
    doc.SetPathName(bilingual, true);
    if (!doc.OnSaveDocument(bilingual) || !doc.Serialize(bilingual, false)) return;
  }
  doc.SetModified(false);
  SetOpenFileKind(FileKind::Bilingual);
  ShowAsCurrent(doc);
}

void OtherDocumentToBilingual(CVelumirDoc& doc, const std::wstring& path) {
  if (doc.IsModified() && AskYes(L"原始文件已经修改，是否保存？", L"Velumir")) {
    rt::ProtectMarkupOff unprotected;
    doc.OnSaveDocument(path);
  }
  const std::size_t dot = path.rfind(L'.');
  if (dot != std::wstring::npos && dot > ViewNameStart(path)) {
    if (const auto existing = platform::FindExistingFile(InsertNameMarker(path, L"_Bil"))) {
      if (OpenInPlace(doc, *existing)) SetOpenFileKind(FileKind::Bilingual);
      return;
    }
  }
  if (!AskYes(L"系统为该文档的翻译创建一个翻译项目，继续吗？", L"VELUMIR")) return;
  if (doc.CreateProject(path, L"_Bil")) ViewShowTip(L"双语文件已经创建，现在可以开始（专业）翻译了。");
}

std::wstring_view ProjectFileMarker(std::wstring_view path) {
  const std::wstring_view name = path.substr(ViewNameStart(path));
  for (std::wstring_view marker : {L"_Ori.", L"_Tar.", L"_Ref."})
    if (ViewHolds(name, marker)) return marker;
  return {};
}

// ---- export

void ExportInWord(CVelumirDoc& doc) {
  word::IWordFormView* word = WordViewOf(doc);
  if (!word) return;
  word->ShowTargetFile();
  const auto first = TakeWordPath(*word, doc);
  if (!first) return;
  FileSaveAs(doc);
  doc.SetCurrentFilePath(*first);
  std::wstring folder, name;
  const std::wstring saved = word->GetDocumentPath(folder, name);
  if (folder.empty() && name.empty()) return;
  doc.SetPathName(saved, true);
  if (saved != *first) {
    SetOpenFileKind(FileKind::Other);
    doc.SetCurrentFilePath(saved);
  }
}

void SaveTargetAs(CVelumirDoc& doc, const std::wstring& path) {
  if (const auto chosen = ChooseSavePath(ExportFilters(path), path)) {
    rt::ProtectMarkupOff unprotected;
    if (doc.OnSaveDocument(*chosen)) {
      doc.SetCurrentFilePath(*chosen);
      Client().Frame().SetTitleText(*chosen);
    }
  }
  rt::SetProtectMarkup(true);
}

// The chosen name of an exported target: a Word name is converted from the target file in the
// format its extension names, any other name gets the document as RTF or text.
void SaveExportedTarget(CVelumirDoc& doc, const std::wstring& target, std::wstring chosen) {
  const std::wstring extension = common::ToLowerText(platform::ExtensionOf(chosen));
  if (extension.empty() || ViewHolds(extension, L"doc")) {
    if (!ViewHolds(common::ToLowerText(chosen), L".doc")) chosen += L".doc";
    // A target that already is a Word file of that format is the export itself: it is copied,
    // not converted once more (which reads the Word file as RTF and writes it over itself, or
    // fails where no converter runs).
    if (common::ToLowerText(platform::ExtensionOf(chosen)) ==
        common::ToLowerText(platform::ExtensionOf(target))) {
      if (!platform::IsSameFile(chosen, target) && !platform::CopyFileTo(target, chosen, true)) {
        platform::ShowMessage(common::CannotWriteFileText(chosen, errno), {},
                              platform::Buttons::Ok, platform::Icon::Error);
        return;
      }
      ViewShowTip(L"已另存为Doc文件，您可用相关软件打开它。");
      return;
    }
    if (ConvertRtfToDoc(target, chosen) == 1) ViewShowTip(L"已另存为Doc文件，您可用相关软件打开它。");
    return;
  }
  {
    rt::ProtectMarkupOff unprotected;
    if (!doc.OnSaveDocument(chosen)) return;
  }
  if (chosen != target) {
    SetOpenFileKind(FileKind::Other);
    doc.SetCurrentFilePath(chosen);
  }
  rt::SetProtectMarkup(false);
  Client().Frame().SetTitleText(chosen);
}

void ExportBilingual(CVelumirDoc& doc, const std::wstring& path) {
  if (!SaveBilingual(doc, path)) return;
  if (!WriteTargetFile(doc, path, true)) return;
  const std::wstring target = doc.GetPathName();
  const auto chosen = ChooseSavePath(ExportFilters(target), target);
  if (!chosen) return;
  SaveExportedTarget(doc, target, *chosen);
}

}  // namespace

word::IWordFormView* WordViewOf(CVelumirDoc& doc) {
  if (doc.Links().wordView) return doc.Links().wordView;
  return dynamic_cast<word::IWordFormView*>(Client().Frame().GetWorkView());
}

std::wstring ReplaceNameMarker(std::wstring_view path, std::wstring_view marker,
                               std::wstring_view replacement) {
  const std::size_t at = path.find(marker, ViewNameStart(path));
  if (at == std::wstring_view::npos) return {};
  std::wstring result(path);
  result.replace(at, marker.size(), replacement);
  return result;
}

std::wstring InsertNameMarker(std::wstring_view path, std::wstring_view marker) {
  const std::size_t start = ViewNameStart(path);
  const std::size_t dot = path.rfind(L'.');
  const bool plain = dot == std::wstring_view::npos || dot < start;
  const std::wstring_view extension = plain ? std::wstring_view(L".rtf") : path.substr(dot);
  // A long stem is cut so that every name made from it still fits in a file name.
  const std::wstring_view stem = path.substr(start, (plain ? path.size() : dot) - start);
  return std::wstring(path.substr(0, start)) + FittedStem(stem, extension) +
         std::wstring(marker) + std::wstring(extension);
}

std::wstring BilingualNameOf(std::wstring_view path) {
  const std::wstring_view marker = ProjectFileMarker(path);
  return marker.empty() ? InsertNameMarker(path, L"_Bil")
                        : ReplaceNameMarker(path, marker, L"_Bil.");
}

void ViewSource(CVelumirDoc& doc) {
  const std::wstring path = doc.GetPathName();
  SetOpenFileKind(FileKindOf(path));
  if (!StartViewCommand(doc, {FileKind::Source, FileKind::Target, ViewSource,
                              &word::IWordFormView::ShowSourceFile, L"_Ori."}))
    return;
  GuardForBilingualFile guard;
  doc.SetCurrentFilePath(path);
  if (ViewHolds(path, L"_Ori.")) {
    SetOpenFileKind(FileKind::Source);
  } else if (ViewHolds(path, L"_Tar.")) {
    ViewShowTip(L"请先返回到双语对照状态下再导出原文！");
  } else if (ViewHolds(path, L"_Bil.")) {
    ShowSourceOfBilingual(doc, path);
  } else {
    doc.OnSaveDocument(path);
  }
}

void BackToBilingual(CVelumirDoc& doc) {
  if (common::TableMode()) {
    if (WorkModes(doc).LeaveTableMode() == 1) common::SetTableMode(false);
    return;
  }
  if (OpenFileKind() == FileKind::Bilingual) {
    doc.OnBilingualFormat();
    return;
  }
  if (ViewInDocMode()) {
    ShowInWord(doc, &word::IWordFormView::ShowBilingualFile, L"_Bil.", FileKind::Bilingual);
    return;
  }
  rt::SetProtectMarkup(true);
  const std::wstring path = doc.GetPathName();
  if (path.empty()) {
    SaveUntitledAndCreateProject(doc);
    return;
  }
  if (const std::wstring_view marker = ProjectFileMarker(path); !marker.empty()) {
    BackFromProjectFile(doc, path, marker);
  } else if (ViewHolds(path, L"_Bil.")) {
    if (OpenDocumentFile(doc, path)) SetOpenFileKind(FileKind::Bilingual);
    doc.SetCurrentFilePath(path);
  } else {
    OtherDocumentToBilingual(doc, path);
  }
}

void ViewTarget(CVelumirDoc& doc) {
  const std::wstring path = doc.GetPathName();
  if (const FileKind kind = LastMarkerKindOf(path); kind != FileKind::Other) SetOpenFileKind(kind);
  if (!StartViewCommand(doc, {FileKind::Target, FileKind::Source, ViewTarget,
                              &word::IWordFormView::ShowTargetFile, L"_Tar."}))
    return;
  GuardForBilingualFile guard;
  doc.SetCurrentFilePath(path);
  if (ViewHolds(path, L"_Tar.")) {
    SetOpenFileKind(FileKind::Target);
    rt::SetProtectMarkup(true);
  } else if (ViewHolds(path, L"_Ori.")) {
    ViewShowTip(L"请先返回到双语格式文档再查看（导出）译文！");
  } else if (ViewHolds(path, L"_Bil.")) {
    ShowTargetOfBilingual(doc, path);
  } else {
    ShowTargetOfOtherDocument(doc, path);
  }
}

void ExportTranslation(CVelumirDoc& doc) {
  if (common::TableMode()) {
    platform::ShowMessage(kBackToSingleColumnMessage);
    return;
  }
  if (ViewInDocMode()) {
    ExportInWord(doc);
    return;
  }
  const std::wstring path = doc.GetPathName();
  rt::SetProtectMarkup(false);
  if (ViewHolds(path, L"_Ori.")) {
    ViewShowTip(L"请先返回到双语对照状态下再显示/导出译文！");
    rt::SetProtectMarkup(true);
  } else if (ViewHolds(path, L"_Tar.")) {
    SaveTargetAs(doc, path);
  } else if (ViewHolds(path, L"_Bil.")) {
    ExportBilingual(doc, path);
    if (OpenFileKind() == FileKind::Bilingual) rt::SetProtectMarkup(true);
  } else {
    rt::SetProtectMarkup(true);
  }
}

void UpdateViewSourceOrTarget(CVelumirDoc& doc, app::CommandState& state) {
  state.enabled = (OpenFileKind() == FileKind::Bilingual || DocModeDocumentHoldsPairs(doc)) && !common::TableMode();
}

void UpdateBilingual(app::CommandState& state) {
  state.enabled = OpenFileKind() != FileKind::Bilingual || common::TableMode();
}

void UpdateExportTranslation(CVelumirDoc& doc, app::CommandState& state) {
  state.enabled = (OpenFileKind() == FileKind::Bilingual || OpenFileKind() == FileKind::Target ||
                   DocModeDocumentHoldsPairs(doc)) &&
                  !common::TableMode();
}

void AddViewCommands(app::CommandTable& table, CVelumirDoc& doc) {
  CVelumirDoc* d = &doc;
  const auto viewUpdate = [d](app::CommandState& state) { UpdateViewSourceOrTarget(*d, state); };
  table.Add(cmd::ID_LANGUAGE_ORI, [d] { ViewSource(*d); }, viewUpdate);
  table.Add(cmd::ID_LANGUAGE_BIL, [d] { BackToBilingual(*d); }, UpdateBilingual);
  table.Add(cmd::ID_LANGUAGE_TAR, [d] { ViewTarget(*d); }, viewUpdate);
  table.Add(cmd::ID_FILE_OUTPUT_TAR, [d] { ExportTranslation(*d); },
            [d](app::CommandState& state) { UpdateExportTranslation(*d, state); });
  table.Add(cmd::ID_BIL_FORMAT_TRANSFORM, [d] { d->OnBilingualFormat(); });
}

}  // namespace doc
