// Process-wide values of the document and its projects. The document sets most of them; the
// views, the grid, the memory and the cloud client read them directly, on the main thread.
// The values that another subsystem keeps go by that subsystem's names: common::TableMode,
// common::ProjectInfoPath, common::ProjectTermPath and common::LastViewKey;
// memory::ProjectLibraryPath (the key of the project's sentence library), memory::BatchRun,
// memory::StatisticsRun and memory::StatisticsSentenceNumber (the whole-file runs);
// dict::NspList (the words whose full stop ends no sentence) and dict::ReanalysisFlag;
// rt::ProtectMarkup; seg::lastSelStart and seg::lastSelEnd (the current sentence's range).
#pragma once
#include <string>
#include <vector>

#include "common/Globals.h"
#include "dict/DictGlobals.h"
#include "memory/MemoryState.h"
#include "richtext/CharFormat.h"
#include "richtext/Protection.h"
#include "richtext/segments/SegmentView.h"

namespace doc {

// Kinds of the open file by its project marker.
inline constexpr int kFileOther = 0;
inline constexpr int kFileSource = 1;      // "_Ori."
inline constexpr int kFileTarget = 2;      // "_Tar."
inline constexpr int kFileBilingual = 12;  // "_Bil."

// Kind of the file last opened (kFile...).
inline int OpenFileKind = kFileOther;

// The open project's name (its paths are common::ProjectInfoPath and ProjectTermPath).
const std::wstring& ProjectName();
void SetProjectName(std::wstring name);

// Display name of the open knowledge base.
inline std::wstring LibDisplayName;

// Sentence delimiters of the current direction's source language ([SP]; the words of [NSP]
// are dict::NspList).
inline std::vector<std::wstring> SentenceDelimiters;

// 1 while CloudTranslate runs for the current sentence.
inline int CloudCurrentSentenceFlag = 0;

// The pair text as selected (its range is seg::lastSelStart and seg::lastSelEnd).
const std::wstring& SelectedPairText();
void SetSelectedPairText(std::wstring text);

// Shared with the grid and the Word layer: on while the table view runs the translate command on
// a row.
bool GridCommandRunning();
void SetGridCommandRunning(bool running);

// On while the caret stands on the current pair as the current-sentence record last found it.
bool CaretOnPairCopy();
void SetCaretOnPairCopy(bool on);

// Puts every value above and the other subsystems' values named at the top back to their start
// (the memory's and the dictionary's shared values with them); for tests and tools.
void ResetDocumentGlobals();

}  // namespace doc
