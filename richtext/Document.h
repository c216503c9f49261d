// The rich-text document: the story text with runs of character formats, paragraphs with their
// formats, embedded objects, fields and the default format. Positions count one per wchar_t;
// a paragraph mark is "\r", an object is U+FFFC. The story always ends with the final
// paragraph mark, which Length() leaves out. Formats, faces and colours are held by value, so a
// fragment (a Document copied from a range) moves between documents unchanged.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/CharFormat.h"

namespace rt {

inline constexpr wchar_t kParagraphMark = L'\r';
inline constexpr wchar_t kLineBreak = L'\v';
inline constexpr wchar_t kPageBreak = L'\f';
inline constexpr wchar_t kObjectChar = L'\uFFFC';

using ObjectId = std::uint32_t;  // 0: none; per document, counted from 1, never reused
using FieldId = std::uint32_t;   // 0: none

struct Range {
  Pos start = 0;
  Pos end = 0;
  bool Empty() const { return start == end; }
  Pos Length() const { return end - start; }
  bool operator==(const Range&) const = default;
};

// An embedded object: a picture, an OLE object or kept RTF, one position in the story. Kept RTF
// is what the model holds without editing it (a footnote, a bookmark, a shape): its group as
// read, written back in place; its font and colour numbers are kept ones (rtf::kKeptBase).
struct Object {
  enum class Kind : std::uint8_t { Picture, Ole, Kept };
  enum class PictureType : std::uint8_t { Unknown, Png, Jpeg, Emf, Wmf, Dib, Bitmap };
  Kind kind = Kind::Picture;
  PictureType pictureType = PictureType::Unknown;
  std::string raw;   // the object's RTF group as read, written back byte for byte
  std::string data;  // the picture bytes to display (an OLE object: its result picture)
  std::int32_t widthTwips = 0;  // display size
  std::int32_t heightTwips = 0;
  std::wstring className;  // OLE class ("Equation.3"); empty for pictures
  std::string keptWord;    // kept RTF: its destination or control word ("footnote", "shp")
  bool operator==(const Object&) const = default;
};

// A field: its result is story text whose runs carry the field's id; the instruction lives here.
struct Field {
  std::wstring instruction;    // HYPERLINK "http://..."
  std::string rawInstruction;  // the instruction group as read (empty when built in code)
  std::string modifiers;       // control words of the field group (\flddirty, \fldlock)
  bool operator==(const Field&) const = default;
};

// The format pointer stays valid for the document's life: formats are never moved or dropped.
struct RunInfo {
  Pos start = 0;
  Pos end = 0;
  const CharFormat* format = nullptr;
  FieldId field = 0;
  ObjectId object = 0;
  bool cellEnd = false;  // its TAB characters end table cells
};

// A paragraph: its text [start, mark) and its mark at `mark`.
struct ParagraphInfo {
  Pos start = 0;
  Pos mark = 0;
  const ParaFormat* format = nullptr;  // valid for the document's life, as RunInfo::format
};

// CR LF, LF and CR each become one paragraph mark; everything else stays.
std::wstring ToParagraphMarks(std::wstring_view text);

class Document {
 public:
  // An empty document: only the final mark, in the default format.
  Document();
  explicit Document(const CharFormat& defaultFormat);

  // ---- text
  // An edit leaves a gap in the story's buffer where it happened, so a walk of edits through a
  // long text moves only what lies between two of them. Story() and Text() close the gap (a
  // move of what follows it); CharAt, TextRange, Matches and FindForward read around it.
  Pos Length() const { return StoryLength() - 1; }
  Pos StoryLength() const { return static_cast<Pos>(story_.size()) - gapLength_; }
  const std::wstring& Story() const {
    CloseGap();
    return story_;
  }
  std::wstring_view Text() const {
    const std::wstring& story = Story();
    return std::wstring_view(story).substr(0, story.size() - 1);
  }
  // The text of [a, b), clamped to the story (b = Length() + 1 takes the final mark).
  std::wstring TextRange(Pos a, Pos b) const;
  wchar_t CharAt(Pos p) const;  // 0 outside the story
  // Whether the story holds what at p.
  bool Matches(Pos p, std::wstring_view what) const;
  // The first p in [from, to) with what wholly in [from, to), or -1; to < 0 is the story's end.
  Pos FindForward(std::wstring_view what, Pos from, Pos to) const;

  // ---- character formats
  const CharFormat& DefaultFormat() const { return default_; }
  void SetDefaultFormat(const CharFormat& change);  // masked
  const CharFormat& FormatAt(Pos p) const;          // p clamped to the story
  FieldId FieldAt(Pos p) const;
  ObjectId ObjectAt(Pos p) const;
  std::size_t RunCount() const { return runStart_.size(); }
  RunInfo Run(std::size_t i) const;
  std::size_t RunIndexAt(Pos p) const;
  // Formats over [a, b): the first character's format, its mask the uniform attributes. An
  // empty range gives the format at a with every attribute.
  CharFormat UniformFormat(Pos a, Pos b) const;
  bool AnyHasEffect(Pos a, Pos b, std::uint32_t effect) const;
  bool AllHaveEffect(Pos a, Pos b, std::uint32_t effect) const;  // false for an empty range
  // A table cell ends in a TAB that is marked as its end; other TABs in a row are tabs.
  bool IsCellEnd(Pos p) const;
  Pos CountCellEnds(Pos a, Pos b) const;

  // ---- paragraphs
  std::size_t ParagraphCount() const { return markPos_.size(); }
  ParagraphInfo Paragraph(std::size_t i) const;
  std::size_t ParagraphIndexAt(Pos p) const;
  const ParaFormat& ParaFormatAt(Pos p) const;
  // Over paragraphs first..last: the first one's format, its mask the uniform attributes.
  ParaFormat UniformParaFormat(std::size_t first, std::size_t last) const;

  // ---- objects and fields
  const Object* FindObject(ObjectId id) const;
  Object* FindObject(ObjectId id);
  std::size_t ObjectCount() const { return objects_.size(); }
  std::vector<ObjectId> ObjectsIn(Pos a, Pos b) const;  // in story order
  const Field* FindField(FieldId id) const;
  Field* FindField(FieldId id);
  // Registers a field for runs to refer to (AppendText); fields without runs are not written.
  FieldId AddField(Field field);
  std::vector<FieldId> FieldsIn(Pos a, Pos b) const;  // in story order, each once

  // ---- building at the end, before the final mark (readers, programs)
  // A "\r" in text becomes a paragraph mark with the format of the final mark's paragraph.
  void AppendText(std::wstring_view text, const CharFormat& format, FieldId field = 0);
  ObjectId AppendObject(Object object, const CharFormat& format, FieldId field = 0);
  void AppendParagraphMark(const CharFormat& markFormat, const ParaFormat& format);
  // A TAB that ends a table cell.
  void AppendCellEnd(const CharFormat& format, FieldId field = 0);
  // Sets the final mark's character and paragraph format (complete formats).
  void SetFinalMark(const CharFormat& markFormat, const ParaFormat& format);
  // Room for a story of so many characters with so many runs and paragraphs, so that building
  // up to that size moves nothing it holds; the room is what is asked, no more (a reader that
  // knows its input's size reserves about what the input will give).
  void Reserve(std::size_t storyLength, std::size_t runs, std::size_t paragraphs);
  // The story's length that fits without growing its buffer.
  std::size_t StoryCapacity() const { return story_.capacity() - static_cast<std::size_t>(gapLength_); }
  // When the text ends with a paragraph mark, that mark becomes the final mark: a whole
  // document read from RTF ends with its last \par. Returns whether it did.
  bool FoldTrailingParagraphMark();

  // ---- editing: no protection, undo or notification (rt::Editor adds them)
  // A fragment of [a, b) (clamped; b = Length() + 1 copies the final mark as an ordinary mark).
  // The fragment's own final mark takes the formats of the range's last character.
  Document Copy(Pos a, Pos b) const;
  // Replaces [a, b) (clamped to the text; the final mark stays) by the fragment's text without
  // its final mark. Objects and fields are copied. Returns the inserted range.
  Range Replace(Pos a, Pos b, const Document& fragment);
  // As Replace with plain text in one format; its marks take the format of a's paragraph.
  Range ReplaceText(Pos a, Pos b, std::wstring_view text, const CharFormat& format);
  // Applies the masked change to [a, b) (clamped to the story).
  void FormatRange(Pos a, Pos b, const CharFormat& change);
  // Applies the masked change to the paragraphs that [a, b) touches (a's paragraph if empty).
  void FormatParagraphs(Pos a, Pos b, const ParaFormat& change);
  // The paragraphs that [a, b) touches.
  std::pair<std::size_t, std::size_t> ParagraphSpan(Pos a, Pos b) const;

  // ---- what the document holds without editing it
  // The RTF that stands between the font and colour tables and the text: the style sheet, the
  // list tables, the info group, the document's formats and page setup, the first section's
  // definition with its headers and footers. Kept RTF, as Object::raw; written with the whole
  // content only, and copied with it.
  const std::string& KeptHead() const { return keptHead_; }
  void SetKeptHead(std::string head) { keptHead_ = std::move(head); }

  // Empty when the structure is sound, else what is broken (for tests).
  std::string CheckInvariants() const;

 private:
  friend class Editor;

  struct Style {
    CharFormat format;
    FieldId field = 0;
    ObjectId object = 0;
    bool cellEnd = false;
    auto operator<=>(const Style&) const = default;
  };
  struct RunSpan {
    Pos start;
    Pos end;
    std::uint32_t style;
  };

  std::uint32_t InternStyle(Style style);
  // The style of appended text, marks and cell ends: tried first among the styles appended
  // last, since a reader's text takes turns among a few formats.
  std::uint32_t AppendStyle(const CharFormat& format, FieldId field, bool cellEnd);
  std::uint32_t InternPara(ParaFormat format);
  Pos ClampStory(Pos p) const;
  Pos ClampText(Pos p) const;
  Pos RunEnd(std::size_t i) const;
  void SplitAt(Pos p);
  void Coalesce(std::size_t first, std::size_t last);
  // Erase and Insert change the runs, marks and objects; Splice also the story.
  void Erase(Pos a, Pos b);
  // n characters at a with runs (relative start, style) and marks (relative position, para).
  void Insert(Pos a, Pos n, const std::vector<RunSpan>& runs,
              const std::vector<std::pair<Pos, std::uint32_t>>& marks);
  void Splice(Pos a, Pos b, std::wstring_view text, const std::vector<RunSpan>& runs,
              const std::vector<std::pair<Pos, std::uint32_t>>& marks);
  void AppendRun(Pos start, std::uint32_t style);
  // text in one style before the final mark; its paragraph marks take para.
  void AppendAtEnd(std::wstring_view text, std::uint32_t style, std::uint32_t para);
  std::uint32_t ImportStyle(const Document& from, std::uint32_t style,
                            std::map<FieldId, FieldId>& fieldMap);

  // Snapshots for undo.
  std::vector<RunSpan> RunsIn(Pos a, Pos b) const;
  void RestoreRuns(Pos a, Pos b, const std::vector<RunSpan>& spans);
  std::vector<std::uint32_t> ParaIds(std::size_t first, std::size_t last) const;
  void RestoreParaIds(std::size_t first, const std::vector<std::uint32_t>& ids);

  // The story's gap: the buffer holds the text before gapStart_, then gapLength_ free places,
  // then the rest. Readers that want it whole close it, hence mutable.
  void CloseGap() const;
  // Moves the gap to a and makes it hold at least n places.
  void OpenGap(Pos a, Pos n);
  // The buffer's index of position p.
  std::size_t Slot(Pos p) const {
    return static_cast<std::size_t>(p < gapStart_ ? p : p + gapLength_);
  }

  mutable std::wstring story_;
  mutable Pos gapStart_ = 0;
  mutable Pos gapLength_ = 0;
  std::vector<Pos> runStart_;
  std::vector<std::uint32_t> runStyle_;
  // Deques: RunInfo and ParagraphInfo hand out pointers that must survive new formats.
  std::deque<Style> styles_;
  std::map<Style, std::uint32_t> styleIds_;
  std::array<std::uint32_t, 4> recentStyles_{};
  std::vector<Pos> markPos_;  // every "\r" of the story; the last one is the final mark
  std::vector<std::uint32_t> markPara_;
  std::deque<ParaFormat> paras_;
  std::map<ParaFormat, std::uint32_t> paraIds_;
  std::map<ObjectId, Object> objects_;
  ObjectId nextObject_ = 1;
  std::map<FieldId, Field> fields_;
  FieldId nextField_ = 1;
  CharFormat default_;
  std::string keptHead_;
};

}  // namespace rt
