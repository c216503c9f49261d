// The project's three views of one text: the commands that switch the editor between the source,
// bilingual and target files of a project and export the target (RTF, Word formats or text),
// with their update handlers and the names of the derived files.
#pragma once
#include <string>
#include <string_view>

#include "services/ICommandTarget.h"
#include "document/TipCaption.h"

namespace word {
class IWordFormView;
}

namespace doc {

class CVelumirDoc;

inline constexpr wchar_t kBackToSingleColumnMessage[] = L"请回到双语单栏模式后，再进行此操作。";

// The Word view of work mode "Doc": the document's own link, else the frame's work view.
word::IWordFormView* WordViewOf(CVelumirDoc& doc);

// The path with the first marker in its file name replaced; "" when the name holds none.
std::wstring ReplaceNameMarker(std::wstring_view path, std::wstring_view marker,
                               std::wstring_view replacement);
// The path with marker inserted before the file name's last "."; without one the marker and
// ".rtf" are appended. A stem too long for the names made from it is cut (FittedStem).
std::wstring InsertNameMarker(std::wstring_view path, std::wstring_view marker);
// The bilingual file of a source, target or reference file ("_Ori.", "_Tar.", "_Ref." become
// "_Bil."), of any other document "_Bil" before its extension.
std::wstring BilingualNameOf(std::wstring_view path);

// ID_LANGUAGE_ORI: the source file of the open bilingual file.
void ViewSource(CVelumirDoc& doc);
// ID_LANGUAGE_BIL: back to the bilingual file (out of table mode, from a source, target or
// reference file, or a new project for another document).
void BackToBilingual(CVelumirDoc& doc);
// ID_LANGUAGE_TAR: the target file of the open bilingual file.
void ViewTarget(CVelumirDoc& doc);
// ID_FILE_OUTPUT_TAR: writes the target file and saves it under a name and format of the user's
// choice.
void ExportTranslation(CVelumirDoc& doc);

// The update states: ID_LANGUAGE_ORI and ID_LANGUAGE_TAR on a bilingual file outside table mode,
// ID_LANGUAGE_BIL elsewhere, ID_FILE_OUTPUT_TAR on a bilingual or target file outside table mode;
// in work mode "Doc" ID_LANGUAGE_ORI, ID_LANGUAGE_TAR and ID_FILE_OUTPUT_TAR also on any document
// Word shows that holds pairs.
void UpdateViewSourceOrTarget(CVelumirDoc& doc, app::CommandState& state);
void UpdateBilingual(app::CommandState& state);
void UpdateExportTranslation(CVelumirDoc& doc, app::CommandState& state);

// Puts the four commands and the bilingual format transform (ID_BIL_FORMAT_TRANSFORM) into table.
void AddViewCommands(app::CommandTable& table, CVelumirDoc& doc);

}  // namespace doc
