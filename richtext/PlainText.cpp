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
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return platform::Utf8ToWide(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return platform::Utf16LEToWide(bytes.substr(2));
  if (bytes.substr(0, 2) == "\xFE\xFF") {
    std::string swapped(bytes.substr(2));
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    return platform::Utf16LEToWide(swapped);
  }
  if (platform::IsValidUtf8(bytes)) return platform::Utf8ToWide(bytes);
  return platform::AnsiToWide(bytes);
}

std::string EncodePlainTextBytes(std::wstring_view text) {
  const std::string ansi = platform::WideToAnsi(text);
  if (platform::AnsiToWide(ansi) == text) return ansi;
  return "\xEF\xBB\xBF" + platform::WideToUtf8(text);
}

}  // namespace rt
