// Reads RTF into a Document: whole documents, whose last \par becomes the final mark, and
// fragments for insertion, in which every \par (the last one included) is a paragraph mark of
// the text. Files come from other word processors, so the input is untrusted: group depth and
// binary data are bounded, and malformed input gives a best-effort document, never a crash.
//
// What is kept: text (\'hh decoded by the font's charset, \uN with \ucN), fonts and colours,
// character and paragraph properties, hidden and protected text, revision marks, table rows
// (cells end in TAB, the row is one paragraph), the fallback text of lists, pictures and OLE
// objects (one position each, their RTF group kept byte for byte) and fields (the result in
// the story, the instruction in the field table). Headers, footnotes, style sheets, shapes'
// own data and unknown destinations are left out.
#pragma once
#include <string>
#include <string_view>

#include "richtext/Document.h"

namespace rt {

struct RtfReadOptions {
  // The document's default format, and the format of text whose RTF leaves an attribute unset.
  CharFormat defaultFormat = DefaultCharFormat();
};

struct RtfReadResult {
  bool ok = false;        // false: the input is not RTF (error says why); the document is empty
  bool complete = true;   // false: the input ended inside a group, or over-deep groups were left out
  std::string error;
};

class RtfReader {
 public:
  enum class Mode { Document, Fragment };

  // Deeper groups are left out whole. The parser keeps its own stack, so only memory bounds
  // this: mail programs nest thousands of levels.
  static constexpr std::size_t kMaxGroupDepth = 100000;

  explicit RtfReader(RtfReadOptions options = {}) : options_(std::move(options)) {}

  // RTF as bytes: raw bytes above 0x7F are text in the current font's code page.
  RtfReadResult Read(std::string_view rtf, Document& out, Mode mode = Mode::Document) const;
  // RTF the program holds as text: raw characters outside ASCII are taken as they are, and
  // \binN takes N characters, each a byte.
  RtfReadResult Read(std::wstring_view rtf, Document& out, Mode mode = Mode::Document) const;

 private:
  RtfReadOptions options_;
};

// Shorthands; the document is empty when the input is not RTF. The outcome (not RTF, cut short,
// over-deep) goes to *result when given.
Document ReadRtfDocument(std::string_view rtf, const RtfReadOptions& options = {},
                         RtfReadResult* result = nullptr);
Document ReadRtfFragment(std::string_view rtf, const RtfReadOptions& options = {},
                         RtfReadResult* result = nullptr);

}  // namespace rt
