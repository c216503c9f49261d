// Rich text moved between editors and strings without the clipboard: text handed over as a
// string read as a fragment for insertion, a range written out as RTF or plain text, the
// flattened form in which a fragment goes into one paragraph, and edits of RTF text done on
// its model.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "richtext/Document.h"

namespace rt {

// RTF (IsRtfText) is read as a fragment: every \par, the last one included, is a paragraph mark
// of the text. Plain text takes plainFormat. Attributes the RTF leaves unset take
// defaultFormat.
Document ReadFragment(std::wstring_view text, const CharFormat& plainFormat,
                      const CharFormat& defaultFormat = DefaultCharFormat());

// [start, end) as RTF with its own font and colour tables (end -1 or Length() + 1 takes the
// final mark, so the RTF ends "\par\r\n}"), or as plain text (CR LF for each paragraph mark,
// U+FFFC for each object, never the final mark).
std::wstring RangeToString(const Document& doc, Pos start, Pos end, bool asRtf);
// The whole content: complete RTF even when empty, or plain text ("" when empty).
std::wstring DocumentToString(const Document& doc, bool asRtf);

// The fragment's paragraphs joined into one (its paragraph marks removed; cell ends stay) and
// its protection lifted, ready to go into a paragraph of segment markup.
Document FlattenFragment(Document fragment);

// The writer's 7-bit RTF as text.
std::wstring RtfBytesToText(std::string_view rtf);

// Reads RTF text as a fragment, lets edit change the model and writes it back in the same
// shape: the result ends with "\par\r\n}" only when the text ended with a paragraph. edit
// answers whether it changed anything; when not, and for text that is not RTF (edit is not
// called), the text comes back byte for byte.
std::wstring EditRtfText(std::wstring_view rtf, const std::function<bool(Document&)>& edit);

}  // namespace rt
