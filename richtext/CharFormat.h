// Character and paragraph formats of the rich-text model. A format stored in a document is
// complete; a format passed to a get or set call carries a mask of the attributes that count
// (get: the attributes that are uniform; set: the attributes to change).
#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// A character position: one per wchar_t of the story.
using Pos = long;

// Colours as 0x00BBGGRR.
using ColorRef = std::uint32_t;
constexpr ColorRef Rgb(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned RedOf(ColorRef c) { return c & 0xFFu; }
constexpr unsigned GreenOf(ColorRef c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(ColorRef c) { return (c >> 16) & 0xFFu; }

// Character attributes. An effect's mask bit is the effect bit itself.
namespace cf {
inline constexpr std::uint32_t Bold = 1u << 0;
inline constexpr std::uint32_t Italic = 1u << 1;
inline constexpr std::uint32_t Underline = 1u << 2;
inline constexpr std::uint32_t Strikeout = 1u << 3;
inline constexpr std::uint32_t Protected = 1u << 4;
inline constexpr std::uint32_t Link = 1u << 5;
inline constexpr std::uint32_t Hidden = 1u << 6;
inline constexpr std::uint32_t Subscript = 1u << 7;    // exclusive with Superscript
inline constexpr std::uint32_t Superscript = 1u << 8;
inline constexpr std::uint32_t Revised = 1u << 9;      // tracked insertion
inline constexpr std::uint32_t Deleted = 1u << 10;     // tracked deletion
inline constexpr std::uint32_t AllCaps = 1u << 11;
inline constexpr std::uint32_t SmallCaps = 1u << 12;
inline constexpr std::uint32_t Effects = (1u << 13) - 1;
// Effects without a mask bit of their own: Color and BackColor govern them.
inline constexpr std::uint32_t AutoColor = 1u << 13;
inline constexpr std::uint32_t AutoBackColor = 1u << 14;
// Value attributes (mask bits only).
inline constexpr std::uint32_t Size = 1u << 16;       // height
inline constexpr std::uint32_t Offset = 1u << 17;
inline constexpr std::uint32_t Color = 1u << 18;      // color and AutoColor
inline constexpr std::uint32_t BackColor = 1u << 19;  // backColor and AutoBackColor
inline constexpr std::uint32_t Face = 1u << 20;       // face and pitchFamily
inline constexpr std::uint32_t Charset = 1u << 21;
inline constexpr std::uint32_t Weight = 1u << 22;
inline constexpr std::uint32_t RevisionInfo = 1u << 23;  // revAuthor and revTime
inline constexpr std::uint32_t All =
    Effects | Size | Offset | Color | BackColor | Face | Charset | Weight | RevisionInfo;

inline constexpr std::size_t kMaxFaceLength = 31;
}  // namespace cf

struct CharFormat {
  std::uint32_t mask = 0;
  std::uint32_t effects = 0;
  std::int32_t height = 0;  // twips
  std::int32_t offset = 0;  // twips above the base line (negative: below)
  ColorRef color = 0;
  ColorRef backColor = 0;
  std::wstring face;  // at most 31 characters
  std::uint8_t charset = 0;
  std::uint8_t pitchFamily = 0;
  std::uint16_t weight = 0;
  std::uint16_t revAuthor = 0;  // index of the revision author
  std::uint32_t revTime = 0;    // the packed revision date and time

  bool Has(std::uint32_t maskBits) const { return (mask & maskBits) == maskBits; }
  bool Is(std::uint32_t effect) const { return (effects & effect) != 0; }
  auto operator<=>(const CharFormat&) const = default;
};

// The format of a new document: "宋体" (charset 134), 10 points, automatic colours.
CharFormat DefaultCharFormat();

// Sets on target the attributes that change.mask declares and leaves the others.
void ApplyCharFormat(CharFormat& target, const CharFormat& change);

// The mask bits of the attributes in which a and b differ.
std::uint32_t DifferingAttributes(const CharFormat& a, const CharFormat& b);

enum class Align : std::uint8_t { Left = 1, Right = 2, Center = 3, Justify = 4 };

struct TabStop {
  std::int32_t position = 0;  // twips
  std::uint8_t kind = 0;      // 0 left, 1 centre, 2 right, 3 decimal, 4 bar
  std::uint8_t leader = 0;    // 0 none, 1 dots, 2 hyphens, 3 underline, 4 thick, 5 equal signs
  auto operator<=>(const TabStop&) const = default;
};

namespace pf {
inline constexpr std::uint32_t Alignment = 1u << 0;
inline constexpr std::uint32_t StartIndent = 1u << 1;
inline constexpr std::uint32_t RightIndent = 1u << 2;
inline constexpr std::uint32_t FirstLineIndent = 1u << 3;
inline constexpr std::uint32_t SpaceBefore = 1u << 4;
inline constexpr std::uint32_t SpaceAfter = 1u << 5;
inline constexpr std::uint32_t LineSpacing = 1u << 6;  // lineSpacing and lineSpacingMultiple
inline constexpr std::uint32_t Tabs = 1u << 7;
inline constexpr std::uint32_t Table = 1u << 8;        // inTable and tableRow
inline constexpr std::uint32_t Extra = 1u << 9;
inline constexpr std::uint32_t All = (1u << 10) - 1;
}  // namespace pf

// Paragraph properties; a paragraph's format belongs to its paragraph mark.
struct ParaFormat {
  std::uint32_t mask = 0;
  Align alignment = Align::Left;
  std::int32_t startIndent = 0;  // twips
  std::int32_t rightIndent = 0;
  std::int32_t firstLineIndent = 0;
  std::int32_t spaceBefore = 0;
  std::int32_t spaceAfter = 0;
  std::int32_t lineSpacing = 0;  // 0 single; twips, negative for "exactly"
  bool lineSpacingMultiple = false;
  std::vector<TabStop> tabs;
  // A table row is one paragraph whose cells end in TAB; the row definition (\trowd ...
  // \cellxN) is kept as written so that it can be written back.
  bool inTable = false;
  std::string tableRow;
  // Other paragraph control words kept verbatim for the round trip (lists and the like).
  std::string extraWords;
  // A paragraph that ends a section: the next section's definition (page setup, headers and
  // footers) as read, written after "\sect" in place of "\par". Kept RTF, as Object::raw.
  std::string sectionBreak;

  bool Has(std::uint32_t maskBits) const { return (mask & maskBits) == maskBits; }
  auto operator<=>(const ParaFormat&) const = default;
};

void ApplyParaFormat(ParaFormat& target, const ParaFormat& change);
std::uint32_t DifferingAttributes(const ParaFormat& a, const ParaFormat& b);

}  // namespace rt
