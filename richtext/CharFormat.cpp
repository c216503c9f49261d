/*
 * Applies partial changes to character and paragraph formats and finds the attributes in which two
 * formats differ. The mask of a change names the fields to take over; the rest of the target stays
 * as it was, its own mask included. DifferingAttributes answers in the same bits, so a field
 * belongs under the same bit in both directions.
 */
#include "richtext/CharFormat.h"

#include <algorithm>

namespace rt {

CharFormat DefaultCharFormat() {
  CharFormat f;
  f.effects = cf::AutoColor | cf::AutoBackColor;
  f.height = 200;
  f.backColor = Rgb(255, 255, 255);
  f.face = L"宋体";
  f.charset = 134;
  f.weight = 400;
  return f;
}

void ApplyCharFormat(CharFormat& target, const CharFormat& change) {
  const std::uint32_t m = change.mask;
  // An effect's bit in the mask is also its bit in the value. With effects 0101, mask 0110 and
  // change 0010, the unmasked 0001 stays and 0010 comes in, which gives 0011.
  std::uint32_t effects = (target.effects & ~(m & cf::Effects)) | (change.effects & m & cf::Effects);
  // Raising one of sub- and superscript lowers the other.
  if ((m & cf::Superscript) && (change.effects & cf::Superscript) && !(m & cf::Subscript))
    effects &= ~cf::Subscript;
  if ((m & cf::Subscript) && (change.effects & cf::Subscript) && !(m & cf::Superscript))
    effects &= ~cf::Superscript;
  // Both can still be set when the mask names both, or when the target had both already;
  // superscript then wins.
  if ((effects & cf::Subscript) && (effects & cf::Superscript)) effects &= ~cf::Subscript;
  if (m & cf::Color) {
    target.color = change.color;
    // The automatic flag travels with the Color bit: an explicit color clears it, and a change
    // that carries the flag sets it.
    effects = (effects & ~cf::AutoColor) | (change.effects & cf::AutoColor);
  }
  if (m & cf::BackColor) {
    target.backColor = change.backColor;
    effects = (effects & ~cf::AutoBackColor) | (change.effects & cf::AutoBackColor);
  }
  // Stored only now because the color steps above still alter the flags.
  target.effects = effects;
  // A height of zero or below becomes 1.
  if (m & cf::Size) target.height = std::max<std::int32_t>(change.height, 1);
  if (m & cf::Offset) target.offset = change.offset;
  if (m & cf::Face) {
    // A longer name is cut, so comparing the target with such a change afterwards still reports
    // Face.
    target.face = change.face.substr(0, cf::kMaxFaceLength);
    target.pitchFamily = change.pitchFamily;
  }
  if (m & cf::Charset) target.charset = change.charset;
  if (m & cf::Weight) target.weight = change.weight;
  if (m & cf::RevisionInfo) {
    target.revAuthor = change.revAuthor;
    target.revTime = change.revTime;
  }
}

std::uint32_t DifferingAttributes(const CharFormat& a, const CharFormat& b) {
  std::uint32_t d = (a.effects ^ b.effects) & cf::Effects;
  if (a.height != b.height) d |= cf::Size;
  if (a.offset != b.offset) d |= cf::Offset;
  // Equal color values still differ when only one of them is automatic, and two automatic colors
  // differ when their stored values do.
  if (a.color != b.color || ((a.effects ^ b.effects) & cf::AutoColor)) d |= cf::Color;
  if (a.backColor != b.backColor || ((a.effects ^ b.effects) & cf::AutoBackColor))
    d |= cf::BackColor;
  if (a.face != b.face || a.pitchFamily != b.pitchFamily) d |= cf::Face;
  if (a.charset != b.charset) d |= cf::Charset;
  if (a.weight != b.weight) d |= cf::Weight;
  if (a.revAuthor != b.revAuthor || a.revTime != b.revTime) d |= cf::RevisionInfo;
  return d;
}

void ApplyParaFormat(ParaFormat& target, const ParaFormat& change) {
  const std::uint32_t m = change.mask;
  if (m & pf::Alignment) {
    const auto a = static_cast<int>(change.alignment);
    // The number may lie outside the enumeration: 0 or 5, for example, becomes Left.
    target.alignment = (a >= 1 && a <= 4) ? change.alignment : Align::Left;
  }
  if (m & pf::StartIndent) target.startIndent = change.startIndent;
  if (m & pf::RightIndent) target.rightIndent = change.rightIndent;
  if (m & pf::FirstLineIndent) target.firstLineIndent = change.firstLineIndent;
  if (m & pf::SpaceBefore) target.spaceBefore = change.spaceBefore;
  if (m & pf::SpaceAfter) target.spaceAfter = change.spaceAfter;
  // The two spacing fields share one bit, so neither can be changed without the other.
  if (m & pf::LineSpacing) {
    target.lineSpacing = change.lineSpacing;
    target.lineSpacingMultiple = change.lineSpacingMultiple;
  }
  if (m & pf::Tabs) target.tabs = change.tabs;
  if (m & pf::Table) {
    target.inTable = change.inTable;
    target.tableRow = change.tableRow;
  }
  if (m & pf::Extra) {
    target.extraWords = change.extraWords;
    target.sectionBreak = change.sectionBreak;
  }
}

// Mirrors ApplyParaFormat bit for bit: a new field needs a line in both, or its differences go
// unreported. Applying b to a with this result as the mask makes them equal, except that an
// alignment outside 1 to 4 turns into Left.
std::uint32_t DifferingAttributes(const ParaFormat& a, const ParaFormat& b) {
  std::uint32_t d = 0;
  if (a.alignment != b.alignment) d |= pf::Alignment;
  if (a.startIndent != b.startIndent) d |= pf::StartIndent;
  if (a.rightIndent != b.rightIndent) d |= pf::RightIndent;
  if (a.firstLineIndent != b.firstLineIndent) d |= pf::FirstLineIndent;
  if (a.spaceBefore != b.spaceBefore) d |= pf::SpaceBefore;
  if (a.spaceAfter != b.spaceAfter) d |= pf::SpaceAfter;
  if (a.lineSpacing != b.lineSpacing || a.lineSpacingMultiple != b.lineSpacingMultiple)
    d |= pf::LineSpacing;
  if (a.tabs != b.tabs) d |= pf::Tabs;
  if (a.inTable != b.inTable || a.tableRow != b.tableRow) d |= pf::Table;
  if (a.extraWords != b.extraWords || a.sectionBreak != b.sectionBreak) d |= pf::Extra;
  return d;
}

}  // namespace rt
