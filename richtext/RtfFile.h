// The choice between RTF and plain text, and documents in files.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "richtext/Document.h"
#include "richtext/RtfReader.h"

namespace rt {

// Text handed over as a string is RTF when it is longer than 5 characters and begins "{\rtf"
// (exactly "{\rtf", or a leading blank, is plain text).
bool IsRtfText(std::wstring_view text);
bool IsRtfText(std::string_view bytes);
// A file is RTF when its first five bytes are "{\rtf".
bool IsRtfFileStart(std::string_view bytes);

// RTF when IsRtfText, else plain text in the default format; whole or as a fragment. The RTF
// reader's outcome (or ok and complete for plain text) goes to *result when given.
Document ReadRtfOrText(std::wstring_view text, RtfReader::Mode mode = RtfReader::Mode::Document,
                       const RtfReadOptions& options = {}, RtfReadResult* result = nullptr);

// Loads a file as RTF or as plain text (see IsRtfFileStart and DecodePlainTextBytes). A path
// that does not name a file shows "文件名不正确。", a file that cannot be read "打开文档失败。";
// both give nullopt. *result, when given, tells whether an RTF file was cut short.
std::optional<Document> LoadDocumentFile(std::wstring_view path, const RtfReadOptions& options = {},
                                         RtfReadResult* result = nullptr);

// Saves the whole content as RTF or as plain text (EncodePlainTextBytes) through a temporary
// file renamed over the old one, so a failure leaves the old file whole. A failure shows
// "保存文档失败。" with the file and the system's reason on the lines after it, and gives false.
bool SaveDocumentFile(std::wstring_view path, const Document& doc, bool asRtf);

// What a working file holds by the end of its name (letter case aside): RTF for ".rtf", a Word
// document for ".doc" and ".docx", plain text for any other name.
enum class FileFormat { Plain, Rtf, Word };
FileFormat FileFormatOfName(std::wstring_view path);

}  // namespace rt
