#include "document/WorkModes.h"

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/FileCommands.h"
#include "document/Projects.h"
#include "document/VelumirDoc.h"
#include "platform/ui.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/IPaneView.h"
#include "services/IWorkModes.h"
#include "services/table/IMyGridView.h"
#include "services/word/IWordFormView.h"

namespace doc {

namespace {

bool ModesInDocMode() { return common::TheSettings().InDocMode(); }

// Switches the work pane under the wait cursor; false (after the message) when it failed.
bool SwitchWorkViewOrSay(app::WorkViewKind kind, std::wstring_view failure) {
  bool switched = false;
  {
    platform::BusyCursor busy;
    switched = Client().Frame().SwitchWorkView(kind);
  }
  if (!switched) platform::ShowMessage(failure);
  return switched;
}

// The application's opening of a document: the save question for the open one, then the load.
// The open document's own file is not read again.
bool OpenThroughApplication(CVelumirDoc& doc, const std::wstring& path) {
  if (!doc.GetPathName().empty() && doc.GetPathName() == path) return true;
  return doc.SaveModified() && doc.OnOpenDocument(path);
}

}  // namespace

bool CVelumirDoc::EnterTableMode() {
  platform::BusyCursor busy;
  LeaveSegmentMarks();
  common::SetTableMode(Client().Frame().SwitchWorkView(app::WorkViewKind::Table));
  return common::TableMode();
}

bool WorkModes::TableModeOn() const { return common::TableMode(); }
bool WorkModes::BilingualFileOpen() const { return OpenFileKind() == FileKind::Bilingual; }

word::IWordFormView* WorkModes::WordView() const {
  if (auto* word = dynamic_cast<word::IWordFormView*>(Client().Frame().GetWorkView())) return word;
  return doc_.Links().wordView;
}

void WorkModes::ToggleTableMode() {
  if (OpenFileKind() != FileKind::Bilingual) {
    platform::ShowMessage(kNotBilingualMessage, L"温馨提示", platform::Buttons::Ok,
                          platform::Icon::Information);
    return;
  }
  if (!common::TableMode()) {
    if (!doc_.EnterTableMode()) {
      platform::ShowMessage(kTableFailedMessage);
      return;
    }
    common::SetTableMode(true);
    doc_.SetModified(false);
    return;
  }
  if (!KeepTableChanges()) return;
  if (LeaveTableMode() == 1) common::SetTableMode(false);
}

bool WorkModes::KeepTableChanges() {
  table::IMyGridView* grid = doc_.Links().gridView;
  if (!grid) return true;
  grid->TakeEditorEdits();
  if (!grid->HasUnsavedChanges()) return true;
  if (platform::ShowMessage(kTableSaveQuestion, {}, platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes)
    return true;
  if (grid->HasUnsavedChanges() && !grid->RowsWritten()) {
    grid->SaveTableToDocument();
    if (grid->HasUnsavedChanges()) return false;
  }
  // Leaving reads the bilingual file again, so the rows must reach the file, not only the text
  // behind the table.
  if (!ModesInDocMode() && !doc_.GetPathName().empty()) return grid->WriteDocumentFile(doc_.GetPathName());
  return true;
}

int WorkModes::LeaveTableMode() {
  if (!common::TableMode()) return 0;
  return ModesInDocMode() ? LeaveToWordView() : LeaveToRichTextView();
}

int WorkModes::LeaveToWordView() {
  if (!SwitchWorkViewOrSay(app::WorkViewKind::Word, kWordViewFailedMessage)) return 0;
  common::SetTableMode(false);
  const std::wstring path = doc_.GetPathName();
  if (!path.empty()) {
    if (word::IWordFormView* word = WordView()) word->OpenDocument(path);
  }
  return 1;
}

int WorkModes::LeaveToRichTextView() {
  if (!SwitchWorkViewOrSay(app::WorkViewKind::RichText, kRichTextViewFailedMessage)) return 0;
  common::SetTableMode(false);
  const std::wstring path = doc_.GetPathName();
  // The open document is read again from its file: what the table did not write is dropped.
  doc_.SetModified(false);
  if (path.empty() || !doc_.OnOpenDocument(path)) return 1;
  doc_.SetPathName(path, false);
  doc_.SetCurrentFilePath(doc_.GetPathName());
  return 1;
}

void WorkModes::OpenRecentFile(const std::wstring& path) {
  if (common::TableMode()) {
    platform::ShowMessage(kRecentInTableMessage);
    return;
  }
  OpenRecentDocument(path);
}

int WorkModes::OpenRecentDocument(const std::wstring& path) {
  if (common::TheSettings().InRtfMode()) return OpenInRichTextView(path);
  if (ModesInDocMode()) return OpenInWordView(path);
  return 0;
}

int WorkModes::OpenInRichTextView(const std::wstring& path) {
  // Loading writes protected markup.
  MarkupUnguarded unguarded;
  if (!OpenThroughApplication(doc_, path)) return 0;
  doc_.SetCurrentFilePath(doc_.GetPathName());
  // The keyboard focus only: a mouse capture taken here would never be released.
  doc_.FocusWorkView();
  if (OpenFileKind() == FileKind::Bilingual) doc_.RestoreLastPosition();
  return 0;
}

int WorkModes::OpenInWordView(const std::wstring& path) {
  // No save question about the hidden rich text follows.
  if (doc_.IsModified()) doc_.SetModified(false);
  word::IWordFormView* word = WordView();
  if (!word) return 0;
  if (!word->OpenDocument(path)) return 0;
  std::wstring folder, name;
  const std::wstring full = word->GetDocumentPath(folder, name);
  if (folder.empty()) return 0;
  doc_.SetPathName(full, true);
  SetOpenFileKind(LastMarkerKindOf(full));
  if (path.find(L".txt") != std::wstring::npos) platform::ShowMessage(kTxtInWordAdvice);
  doc_.SetCurrentFilePath(full);
  Client().Frame().SetTitleText(full);
  return 1;
}

}  // namespace doc
