/*
 * Holds the document's process-wide values in a single static struct that the accessors read and
 * replace. Setters move the new value in, and the text and list getters return references into
 * that struct, so a caller that needs the old value after a set or a reset must copy it first.
 * ResetDocumentGlobals restores this struct together with values kept by other subsystems. There
 * is no locking.
 */
#include "document/DocGlobals.h"

#include "common/AppSettings.h"

namespace doc {

namespace {

// The document's process-wide values that no other subsystem keeps.
struct DocumentState {
  std::wstring projectName;
  std::wstring selectedPairText;
  bool gridCommandRunning = false;
  bool caretOnPairCopy = false;
  FileKind openFileKind = FileKind::Other;
  std::wstring libDisplayName;
  std::vector<std::wstring> sentenceDelimiters;
  bool cloudCurrentSentence = false;
};

DocumentState& State() {
  // Built on the first call, so an accessor used during another file's static initialisation still
  // finds it constructed.
  static DocumentState state;
  return state;
}

}  // namespace

const std::wstring& ProjectName() { return State().projectName; }
void SetProjectName(std::wstring name) { State().projectName = std::move(name); }
const std::wstring& SelectedPairText() { return State().selectedPairText; }
void SetSelectedPairText(std::wstring text) { State().selectedPairText = std::move(text); }
bool GridCommandRunning() { return State().gridCommandRunning; }
void SetGridCommandRunning(bool running) { State().gridCommandRunning = running; }
bool CaretOnPairCopy() { return State().caretOnPairCopy; }
void SetCaretOnPairCopy(bool on) { State().caretOnPairCopy = on; }
FileKind OpenFileKind() { return State().openFileKind; }
void SetOpenFileKind(FileKind kind) { State().openFileKind = kind; }
const std::wstring& LibDisplayName() { return State().libDisplayName; }
void SetLibDisplayName(std::wstring name) { State().libDisplayName = std::move(name); }
const std::vector<std::wstring>& SentenceDelimiters() { return State().sentenceDelimiters; }
void SetSentenceDelimiters(std::vector<std::wstring> delimiters) {
  State().sentenceDelimiters = std::move(delimiters);
}
bool CloudCurrentSentenceFlag() { return State().cloudCurrentSentence; }
void SetCloudCurrentSentenceFlag(bool on) { State().cloudCurrentSentence = on; }

// Values kept elsewhere need a line of their own here, and not all restart as off: markup
// protection and autoPopMatch go back to true.
void ResetDocumentGlobals() {
  common::SetTableMode(false);
  common::SetProjectInfoPath({});
  common::SetProjectTermPath({});
  memory::SetProjectLibraryPath({});
  common::TheSettings().projectType = {};
  dict::SetNspList({});
  rt::SetProtectMarkup(true);
  common::TheSettings().qcOnConfirm.Set(false);
  common::TheSettings().autoPopMatch.Set(true);
  memory::ResetMemoryState();
  common::SetLastViewKey(0);
  dict::SetReanalysisFlag(false);
  rt::seg::SetLastSelStart(0);
  rt::seg::SetLastSelEnd(0);
  // A fresh struct brings back the member initialisers, so a field added to DocumentState is reset
  // without a further line.
  State() = {};
}

}  // namespace doc
