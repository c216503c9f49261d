// Small pieces of RTF syntax that the reader and the writer must agree on.
#pragma once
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

}  // namespace rt::rtf
