/*
 * Strings become document models by way of the RTF reader or the plain text converter, and models
 * become strings by way of the writer. Input that fails the RTF test is treated as plain text, or
 * handed back unchanged when it was to be edited.
 */
#include "richtext/Fragment.h"

#include "richtext/PlainText.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace rt {

Document ReadFragment(std::wstring_view text, const CharFormat& plainFormat,
                      const CharFormat& defaultFormat) {
  if (!IsRtfText(text)) return PlainTextToDocument(text, plainFormat);
  RtfReadOptions options;
  options.defaultFormat = defaultFormat;
  Document fragment(defaultFormat);
  RtfReader(options).Read(text, fragment, RtfReader::Mode::Fragment);
  return fragment;
}

std::wstring RtfBytesToText(std::string_view rtf) {
  std::wstring text;
  text.reserve(rtf.size());
  // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9 where plain char is signed.
  for (const char c : rtf) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return text;
}

std::wstring RangeToString(const Document& doc, Pos start, Pos end, bool asRtf) {
  if (asRtf) return RtfBytesToText(WriteRtf(doc, start, end));
  return DocumentToPlainText(doc, start, end);
}

std::wstring DocumentToString(const Document& doc, bool asRtf) {
  return RangeToString(doc, 0, -1, asRtf);
}

Document FlattenFragment(Document fragment) {
  // Runs backward so that a removal never shifts positions still to be visited.
  for (Pos p = fragment.Length() - 1; p >= 0; --p)
    if (fragment.CharAt(p) == kParagraphMark) fragment.Replace(p, p + 1, Document());
  CharFormat unprotect;
  // The mask names protection while its effect bit stays unset, which clears it.
  unprotect.mask = cf::Protected;
  fragment.FormatRange(0, fragment.StoryLength(), unprotect);
  return fragment;
}

std::wstring EditRtfText(std::wstring_view rtf, const std::function<bool(Document&)>& edit) {
  if (!IsRtfText(rtf)) return std::wstring(rtf);
  Document doc;
  RtfReader().Read(rtf, doc, RtfReader::Mode::Fragment);
  if (!edit(doc)) return std::wstring(rtf);
  RtfWriteOptions options;
  // Fragment mode already made each \par a mark, so writing the final mark too would add a
  // paragraph.
  options.withFinalMark = false;
  return RtfBytesToText(WriteRtf(doc, options));
}

}  // namespace rt
