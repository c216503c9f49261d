/*
 * Stateless helpers that work only from their arguments: two pick a format code, by leading bytes
 * or by extension, and two build text for the Word view.
 */
#include "word/WordText.h"

#include "common/StringUtil.h"
#include "platform/Paths.h"
#include "richtext/Document.h"
#include "richtext/RtfFile.h"
#include "word/WordAutomation.h"

namespace word {

int SniffFormat(std::string_view bytes) {
  static constexpr std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  static constexpr std::string_view kZip("PK\x03\x04", 4);
  if (rt::IsRtfFileStart(bytes)) return format::Rtf;
  // substr clamps to the bytes present, so a file shorter than a signature compares unequal and an
  // empty one falls through to Text.
  if (bytes.substr(0, kCompoundFile.size()) == kCompoundFile) return format::Doc;
  if (bytes.substr(0, kZip.size()) == kZip) return format::Docx;
  return format::Text;
}

int FormatForName(std::wstring_view path, int fallback) {
  // Lower-casing first lets "A.DOCX" match ".docx".
  const std::wstring ext = common::ToLowerText(platform::ExtensionOf(path));
  if (ext == L".rtf") return format::Rtf;
  if (ext == L".doc") return format::Doc;
  if (ext == L".docx") return format::Docx;
  if (ext == L".txt") return format::Text;
  return fallback;
}

std::wstring ToWordBreaks(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\n') {
      // The CR of a CR LF pair is already in out, so its LF is dropped: "a\r\nb" gives "a\rb",
      // while "a\n\nb" gets two line breaks. Testing i == 0 first keeps text[i - 1] in range.
      if (i == 0 || text[i - 1] != L'\r') out += rt::kLineBreak;
    } else {
      out += c;
    }
  }
  return out;
}

std::wstring SaveChangesQuestion(std::wstring_view documentName) {
  return L"是否保存对“" + std::wstring(documentName) + L"”的更改？";
}

}  // namespace word
