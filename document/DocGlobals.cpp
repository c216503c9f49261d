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
};

DocumentState& State() {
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

void ResetDocumentGlobals() {
  common::SetTableMode(false);
  OpenFileKind = kFileOther;
  common::SetProjectInfoPath({});
  common::SetProjectTermPath({});
  memory::ProjectLibraryPath.clear();
  common::TheSettings().projectType = {};
  LibDisplayName.clear();
  SentenceDelimiters.clear();
  dict::SetNspList({});
  rt::ProtectMarkup = 1;
  common::TheSettings().qcOnConfirm.Set(false);
  common::TheSettings().autoPopMatch.Set(true);
  memory::ResetMemoryState();
  common::SetLastViewKey(0);
  dict::SetReanalysisFlag(false);
  CloudCurrentSentenceFlag = 0;
  seg::lastSelStart = 0;
  seg::lastSelEnd = 0;
  State() = {};
}

}  // namespace doc
