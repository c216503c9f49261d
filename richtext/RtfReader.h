// Reads RTF into a Document: whole documents, whose last \par becomes the final mark, and
// fragments for insertion, in which every \par (the last one included) is a paragraph mark of
// the text. Files come from other word processors, so the input is untrusted: group depth and
// binary data are bounded, and malformed input gives a best-effort document, never a crash.
//
// What is read: text (\'hh decoded by the font's charset, \uN with \ucN), fonts and colours,
// character and paragraph properties, hidden and protected text, revision marks, table rows
// (cells end in TAB, the row is one paragraph), pictures and OLE objects (one position each,
// their RTF group kept byte for byte) and fields (the result in the story, the instruction in
// the field table). What the model does not edit is kept as read, its font and colour numbers
// made kept ones: the style sheet, list tables, info group, document formats, page setup and the
// first section's headers and footers in the document's head; each later section's definition
// with the paragraph that its \sect ends; footnotes, endnotes, annotations, bookmarks, index
// entries, list labels and shapes (shown by their picture) as objects where they stand.
// Another program's name and unknown destinations inside the text are left out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "richtext/Document.h"

namespace rt {

struct RtfReadOptions {
  // The document's default format, and the format of text whose RTF leaves an attribute unset.
  CharFormat defaultFormat = DefaultCharFormat();
};

// Content of a file that the model cannot keep, written without it when the file is saved.
namespace dropped {
inline constexpr std::uint32_t TextBoxFrames = 1u << 0;  // a text box's text is kept, its frame not
inline constexpr std::uint32_t NestedTables = 1u << 1;   // a table in a cell is read into the cell
}  // namespace dropped

struct RtfReadResult {
  bool ok = false;        // false: the input is not RTF (error says why); the document is empty
  bool complete = true;   // false: the input ended inside a group, or over-deep groups were left out
  std::string error;
  std::uint32_t dropped = 0;  // dropped:: bits
};

// What the user is told, once, before a file whose content is partly dropped is saved over;
// empty when nothing is dropped.
std::wstring DroppedContentNotice(std::uint32_t dropped, std::wstring_view path);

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
