#include "document/DocGlobals.h"

#include "common/AppSettings.h"

namespace doc {

void ResetDocumentGlobals() {
  common::TableMode = false;
  OpenFileKind = kFileOther;
  common::ProjectInfoPath.clear();
  common::ProjectTermPath.clear();
  memory::ProjectLibraryPath.clear();
  ProjectName.clear();
  common::TheSettings().projectType = {};
  LibDisplayName.clear();
  SentenceDelimiters.clear();
  dict::NspList.clear();
  rt::ProtectMarkup = 1;
  common::TheSettings().qcOnConfirm.Set(false);
  common::TheSettings().autoPopMatch.Set(true);
  GridCommandRunning = 0;
  memory::ResetMemoryState();
  common::LastViewKey = 0;
  dict::ReanalysisFlag = 0;
  CloudCurrentSentenceFlag = 0;
  CaretOnPairCopy = false;
  seg::lastSelStart = 0;
  seg::lastSelEnd = 0;
  selectedPairText.clear();
}

}  // namespace doc
