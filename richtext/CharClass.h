// Locale-free character classes for find and word selection (the process locale is never
// changed, so the C library's wide classes are read from a private UTF-8 locale).
#pragma once
#include <string>
#include <string_view>

namespace rt::chars {

enum class WordClass { None, Letter, Ideograph };

// Letters, digits and combining marks are Letter; CJK ideographs and kana are Ideograph.
WordClass ClassOf(wchar_t c);
inline bool IsWordChar(wchar_t c) { return ClassOf(c) != WordClass::None; }

// Simple lower-case folding.
wchar_t Fold(wchar_t c);
// The text with every character folded.
std::wstring Folded(std::wstring_view text);

}  // namespace rt::chars
