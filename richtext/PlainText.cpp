/*
 * Converts between plain text and documents by translating paragraph marks, and leaves the
 * encoding of file bytes to the platform helpers.
 */
#include "richtext/PlainText.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace rt {

Document PlainTextToDocument(std::wstring_view text, const CharFormat& format) {
  Document doc(format);
  doc.AppendText(ToParagraphMarks(text), format);
  return doc;
}

std::wstring DocumentToPlainText(const Document& doc, Pos start, Pos end) {
  if (end < 0) end = doc.Length();
  // Start is clamped first because it is the lower bound for end: in a text of length 10, the
  // range 8 to 3 becomes [8, 8) and gives an empty string.
  start = std::clamp<Pos>(start, 0, doc.Length());
  end = std::clamp<Pos>(end, start, doc.Length());
  const std::wstring_view text = doc.Text().substr(static_cast<std::size_t>(start),
                                                   static_cast<std::size_t>(end - start));
  std::wstring out;
  out.reserve(text.size() + text.size() / 16);
  for (const wchar_t c : text) {
    if (c == kParagraphMark)
      out += L"\r\n";
    else
      out += c;
  }
  return out;
}

std::wstring DecodePlainTextBytes(std::string_view bytes) {
  return platform::DecodeMarkedText(bytes);
}

std::string EncodePlainTextBytes(std::wstring_view text) {
  return platform::EncodeAnsiOrUtf8(text);
}

}  // namespace rt
