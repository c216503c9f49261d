#include "document/DocGlobals.h"

#include "common/AppSettings.h"

namespace doc {

void ResetDocumentGlobals() {
  TableMode = false;
  OpenFileKind = kFileOther;
  ProjectInfoPath.clear();
  ProjectTermPath.clear();
  ProjectLibraryKey.clear();
  ProjectName.clear();
  common::TheSettings().projectType = {};
  LibDisplayName.clear();
  SentenceDelimiters.clear();
  NonDelimiters.clear();
  ProtectMarkup = 1;
  common::TheSettings().qcOnConfirm.Set(false);
  common::TheSettings().autoPopMatch.Set(true);
  GridCommandRunning = 0;
  memory::ResetMemoryState();
  LastViewKey = 0;
  DictLookupFlag = 0;
  CloudCurrentSentenceFlag = 0;
  CaretOnPairCopy = false;
  lastSelStart = 0;
  lastSelEnd = 0;
  selectedPairText.clear();
}

}  // namespace doc
