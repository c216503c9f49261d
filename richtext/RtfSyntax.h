// Small pieces of RTF syntax that the reader and the writer must agree on.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "richtext/Document.h"

namespace rt::rtf {

inline constexpr int kSymbolCharset = 2;

// The row definition given to a table row that came without one (and written for it), so
// that a row always reads back with the same definition: one 1440-twip cell per cell end.
std::string DefaultRowDefinition(int cells);

// The code page of text in a font of this charset; fallback for charsets without one. The
// symbol charset maps each byte to the character of the same number.
int CodePageForCharset(int charset, int fallback);

// The paragraph lengths in twips that are one control word each, in the order written.
struct ParaLength {
  const char* word;
  std::int32_t ParaFormat::*member;
};
inline constexpr ParaLength kParaLengths[] = {
    {"li", &ParaFormat::startIndent}, {"ri", &ParaFormat::rightIndent},
    {"fi", &ParaFormat::firstLineIndent}, {"sb", &ParaFormat::spaceBefore},
    {"sa", &ParaFormat::spaceAfter}};

// A character as 7-bit RTF text: "\\", "\{", "\}", "\'hh" for control characters (and ";"
// in a font name), "\uN?" (two for characters above U+FFFF) beyond ASCII, else itself.
void AppendEscaped(std::string& out, wchar_t c, bool inFontName = false);
inline bool IsPlainRtfChar(wchar_t c, bool inFontName = false) {
  return c >= 0x20 && c < 0x7F && c != L'\\' && c != L'{' && c != L'}' && !(inFontName && c == L';');
}

// The groups written for a field instruction and a picture that have no RTF of their own
// (made in code, or cut short in their file): "{\*\fldinst{...}}" and
// "{\pict\<blip>\picwN\pichN\picwgoalN\pichgoalN hex}".
std::string InstructionGroup(std::wstring_view instruction);

// RTF kept as read, without its CR and LF (which RTF ignores): a line end that closed a control
// word becomes the space that closes it, and "\<CR>" the \par it stands for.
std::string WithoutLineEnds(std::string_view rtf);
std::string PictureGroup(const Object& picture);

// ---- RTF kept as read (the groups and words the model does not edit)
// Kept RTF names its fonts and colours by numbers of process-wide tables of their values, at
// kKeptBase and above, so that it moves between documents unchanged; the reader puts a file's
// numbers into that form and the writer numbers them into the tables it writes. 0 (and any
// number below kKeptBase, as RTF made in code may hold) stays as it is.
inline constexpr long long kKeptBase = 1000000;
struct KeptFont {
  std::wstring face;
  std::uint8_t charset = 0;
  std::uint8_t pitchFamily = 0;
  bool operator==(const KeptFont&) const = default;
};
long long KeptFontNumber(const KeptFont& font);
long long KeptColorNumber(ColorRef color);
// The value behind a kept number; false when the number is none of them.
bool KeptFontOf(long long number, KeptFont& font);
bool KeptColorOf(long long number, ColorRef& color);

// Whether a control word's parameter is a font or a colour number.
bool IsFontWord(std::string_view word);
bool IsColorWord(std::string_view word);

// RTF with the parameter of every font and colour word replaced through the two maps; \binN data,
// hex and escapes pass unchanged.
template <class FontMap, class ColorMap>
std::string Renumber(std::string_view rtf, FontMap font, ColorMap color);

// Only the scan, for the template.
struct NumberedWord {
  std::size_t paramStart = 0;  // where the parameter's digits (or its '-') begin
  std::size_t paramEnd = 0;
  long long param = 0;
  bool isFont = false;
};
// Finds the next font or colour word with a parameter at or after from; false at the end.
bool NextNumberedWord(std::string_view rtf, std::size_t& from, NumberedWord& word);

template <class FontMap, class ColorMap>
std::string Renumber(std::string_view rtf, FontMap font, ColorMap color) {
  std::string out;
  out.reserve(rtf.size() + 16);
  std::size_t at = 0, copied = 0;
  NumberedWord w;
  while (NextNumberedWord(rtf, at, w)) {
    out.append(rtf.substr(copied, w.paramStart - copied));
    out += std::to_string(w.isFont ? font(w.param) : color(w.param));
    copied = w.paramEnd;
  }
  out.append(rtf.substr(copied));
  return out;
}

}  // namespace rt::rtf
