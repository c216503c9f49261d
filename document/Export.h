// Conversions of a working file between RTF and the Word formats for the export of the target
// and the opening of Word files, through the installed Word-document converter. A converter that
// cannot run has told the user why; the caller goes on, the program never ends for it.
#pragma once
#include <string>

namespace doc {

// Writes the RTF file at rtfPath as a Word document at docPath, in the format docPath's
// extension names (".doc" or ".docx"). 1 when written, -1 after the reason was shown.
// Status pane 0 shows "RtfOpened" and "DocSaved" on the way.
int ConvertRtfToDoc(const std::wstring& rtfPath, const std::wstring& docPath);
// Writes the Word document at docPath as RTF at rtfPath (replaced atomically). 1 when written,
// -1 after the reason was shown. Status pane 0 shows "DocOpened" and "RtfSaved".
int ConvertDocToRtf(const std::wstring& docPath, const std::wstring& rtfPath);

}  // namespace doc
