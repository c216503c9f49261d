// While a sentence is analysed, matched and translated, its embedded objects stand in as short
// visible placeholders, and on confirm the placeholders of the translation become copies of the
// source sentence's objects again:
//   "{Picture#n}" a picture, "{Object#n}" any other embedded object (an equation, say): the
//                 n-th embedded object of the sentence, both kinds counted together;
//   "{Field#n}"   the n-th field (a hyperlink, say), its result and instruction;
//   "{Link#n}"    the n-th run of link text outside fields (never written by masking).
// n is a decimal number counted from 1 within the sentence. The heads match case-sensitively.
// The work is done on the document model, so an object travels with its RTF byte for byte.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "richtext/Document.h"

namespace rt {

inline constexpr std::wstring_view kObjectHead = L"{Object#";
inline constexpr std::wstring_view kPictureHead = L"{Picture#";
inline constexpr std::wstring_view kFieldHead = L"{Field#";
inline constexpr std::wstring_view kLinkHead = L"{Link#";

// The message shown when the sentence is RTF but its source is not.
inline constexpr std::wstring_view kSourceNotRtf = L"实际原文不是Rtf格式";

// Whether the text holds one of the four heads.
bool HasPlaceholders(std::wstring_view text);
// The placeholders of source that target lacks, each once, in the order of source: what a
// confirm of target would leave out of the written text.
std::vector<std::wstring> MissingPlaceholders(std::wstring_view source, std::wstring_view target);
// target with those missing placeholders after its end, so that the objects they stand for are
// kept; a blank target (no translation yet) stays as it is.
std::wstring WithMissingPlaceholders(std::wstring_view source, std::wstring target);

// ---- on the model
// Replaces the objects and fields of doc by placeholders numbered within doc itself, or, with
// numberedBy, by their place in that document; an object or field that numberedBy lacks stays
// as it is. Returns the number of placeholders written.
int MaskObjects(Document& doc, const Document* numberedBy = nullptr);
// Replaces each placeholder of doc whose object, field or link run source has by a copy of it;
// the others stay as written. Returns the number restored.
int RestoreObjects(Document& doc, const Document& source);

// ---- on texts (RTF or plain; plain text passes unchanged)
// Masks the RTF text's objects by their own numbering; returns the plain text of the masked
// RTF with CR and LF cut from its end.
std::wstring MaskRtfPictures(std::wstring_view rtf, std::wstring& masked);
// Masks a sentence, numbering its objects and fields by their place in sourceRtf; returns the
// plain text of the masked text. A source that is not RTF shows kSourceNotRtf and masks nothing.
std::wstring MaskRtfObjects(std::wstring_view sentence, std::wstring& masked,
                            std::wstring_view sourceRtf);
// Puts the objects of sourceRtf back into a translated text. Returns the restored text's plain
// text as an editor selects it whole (paragraph marks as "\r", the final one included). A source
// that is not RTF shows kSourceNotRtf and restores nothing.
std::wstring RestoreRtfObjects(std::wstring_view translated, std::wstring& restored,
                               std::wstring_view sourceRtf);
// The same for the rows of the table view.
std::wstring RestoreRtfObjectsInGrid(std::wstring_view rowText, std::wstring& restored,
                                     std::wstring_view sourceRtf);

// The 1-based place of a picture group (an RTF group such as "{\pict\pngblip ...}") among the
// embedded objects of an RTF text, or of a field group among its fields; -1 when absent.
int FindPictureNumber(std::wstring_view pictureGroup, std::wstring_view rtf);
int FindFieldNumber(std::wstring_view fieldGroup, std::wstring_view rtf);

}  // namespace rt
