// Plain text in and out of documents, and the bytes of plain-text files.
#pragma once
#include <string>
#include <string_view>

#include "richtext/Document.h"

namespace rt {

// CR, LF and CR LF each make a paragraph; every other character stays (VT is a line break,
// FF a page break). The text, its marks and the document's default take the one format.
Document PlainTextToDocument(std::wstring_view text, const CharFormat& format = DefaultCharFormat());

// The text of [start, end) (clamped; end -1 is the end) with CR LF for each paragraph mark and
// U+FFFC for each object; hidden text is included and the final mark never is.
std::wstring DocumentToPlainText(const Document& doc, Pos start = 0, Pos end = -1);

// File bytes to text: UTF-8 or UTF-16 by a byte-order mark, else UTF-8 when the bytes are
// well-formed UTF-8, else the ANSI code page.
std::wstring DecodePlainTextBytes(std::string_view bytes);

// Text to file bytes: the ANSI code page when it holds every character (what other programs of
// the users expect), else UTF-8 after its byte-order mark, so that nothing is lost.
std::string EncodePlainTextBytes(std::wstring_view text);

}  // namespace rt
