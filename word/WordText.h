// Small rules of the Word layer: telling a file's format by its content, the format a file
// name asks for, and Word's reading of line ends in inserted text.
#pragma once
#include <string>
#include <string_view>

namespace word {

// The format code of a file's bytes: RTF by "{\rtf", DOC by the compound-file signature,
// DOCX by the ZIP signature, anything else plain text.
int SniffFormat(std::string_view bytes);

// The format code a file name's extension asks for (.rtf, .doc, .docx, .txt); fallback for
// any other name.
int FormatForName(std::wstring_view path, int fallback);

// CR LF and CR end a paragraph (CR), a lone LF is a line break (VT).
std::wstring ToWordBreaks(std::wstring_view text);

// The question asked before a document with unsaved changes goes.
std::wstring SaveChangesQuestion(std::wstring_view documentName);

}  // namespace word
