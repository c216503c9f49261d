// Process-wide values of the document and its projects. The document sets most of them; the
// views, the grid, the memory and the cloud client read them directly, on the main thread.
// Values that another subsystem already keeps are the same objects under the document's names.
#pragma once
#include <string>
#include <vector>

#include "common/Globals.h"
#include "dict/DictGlobals.h"
#include "memory/MemoryState.h"
#include "richtext/CharFormat.h"
#include "richtext/Protection.h"
#include "richtext/segments/SegmentView.h"
#include "services/DocumentServices.h"

namespace doc {

// Kinds of the open file by its project marker.
inline constexpr int kFileOther = 0;
inline constexpr int kFileSource = 1;      // "_Ori."
inline constexpr int kFileTarget = 2;      // "_Tar."
inline constexpr int kFileBilingual = 12;  // "_Bil."

// The table view is the work view.
inline bool& TableMode = common::TableMode;
// Kind of the file last opened (kFile...).
inline int OpenFileKind = kFileOther;

// The open project: <folder>/<stem>.vlp, its term file, <folder>/<stem>.idx as the key of its
// sentence library and its name.
inline std::wstring& ProjectInfoPath = common::ProjectInfoPath;
inline std::wstring& ProjectTermPath = common::ProjectTermPath;
// The memory saves the project library under this key when it closes.
inline std::wstring& ProjectLibraryKey = memory::ProjectLibraryPath;
inline std::wstring ProjectName;

// Display name of the open knowledge base.
inline std::wstring LibDisplayName;

// Sentence delimiters of the current direction's source language ([SP]) and the words whose
// full stop ends no sentence ([NSP]; the dictionary reads the same list).
inline std::vector<std::wstring> SentenceDelimiters;
inline std::vector<std::wstring>& NonDelimiters = dict::NspList;

// The bilingual views refuse edits of protected markup while this is 1.
inline int& ProtectMarkup = rt::ProtectMarkup;
// [RQX60] QC: "YES" runs the QC checks on confirm.
// Show the example-match pop-up after each memory hit.

// Whole-file runs: a batch run or a statistics run is going on, and the sentence it reached.
inline bool& BatchRunActive = memory::BatchRun;
inline bool& StatisticsRunActive = memory::StatisticsRun;
inline int& RunProgress = memory::StatisticsSentenceNumber;
// Code of the last key pressed in the views and editors (27 asks a run to stop).
inline int& LastViewKey = common::LastViewKey;

// The dictionary members' shared look-up flag, cleared before every translate command.
inline int& DictLookupFlag = dict::ReanalysisFlag;
// 1 while CloudTranslate runs for the current sentence.
inline int CloudCurrentSentenceFlag = 0;

// Shared with the current-sentence record: the text range of the current sentence as last found
// or selected, and the pair text as selected.
inline rt::Pos& lastSelStart = seg::lastSelStart;
inline rt::Pos& lastSelEnd = seg::lastSelEnd;
inline std::wstring selectedPairText;

// Puts every value above back to its start (the memory's and the dictionary's shared values
// with it); for tests and tools.
void ResetDocumentGlobals();

}  // namespace doc
