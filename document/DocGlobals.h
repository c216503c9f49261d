// Process-wide values of the document and its projects. The document sets most of them; the
// views, the grid, the memory and the cloud client read them through the accessors below, on
// the main thread. The values that another subsystem keeps are behind that subsystem's
// accessors: common::TableMode, ProjectInfoPath, ProjectTermPath and LastViewKey;
// memory::ProjectLibraryPath (the key of the project's sentence library), memory::BatchRun,
// StatisticsRun and StatisticsSentenceNumber (the whole-file runs); dict::NspList (the words
// whose full stop ends no sentence) and dict::ReanalysisFlag; rt::ProtectMarkup;
// rt::seg::LastSelStart and LastSelEnd (the current sentence's range).
#pragma once
#include <string>
#include <vector>

#include "common/Globals.h"
#include "dict/DictGlobals.h"
#include "document/Projects.h"
#include "memory/MemoryState.h"
#include "richtext/CharFormat.h"
#include "richtext/Protection.h"
#include "richtext/segments/SegmentView.h"

namespace doc {

// Kind of the file last opened (FileKindOf in document/Projects.h).
FileKind OpenFileKind();
void SetOpenFileKind(FileKind kind);

// The open project's name (its paths are common::ProjectInfoPath() and ProjectTermPath()).
const std::wstring& ProjectName();
void SetProjectName(std::wstring name);

// Display name of the open knowledge base.
const std::wstring& LibDisplayName();
void SetLibDisplayName(std::wstring name);

// Sentence delimiters of the current direction's source language ([SP]; the words of [NSP]
// are dict::NspList()).
const std::vector<std::wstring>& SentenceDelimiters();
void SetSentenceDelimiters(std::vector<std::wstring> delimiters);

// On while CloudTranslate runs for the current sentence.
bool CloudCurrentSentenceFlag();
void SetCloudCurrentSentenceFlag(bool on);

// The pair text as selected (its range is rt::seg::LastSelStart() and rt::seg::LastSelEnd()).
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
