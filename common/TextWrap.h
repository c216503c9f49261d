// Line breaks put into a text for a window that shows it as it is: a message box shows each
// line of its text whole, so a long path or a long run of Chinese text without blanks would
// run off the screen.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace common {

// The text with a line break put into each line wider than maxWidth, as measure gives the
// width of a piece of text (in pixels, or any unit that adds up): at the last place where the
// part that fits may break, which is after a "/" or "\", at a blank (which the break takes), or
// between two characters of which one is Chinese, Japanese or Korean (never before closing
// punctuation such as "，" or "）"); where the part has no such place, before the character that
// would not fit. Lines that fit, and the line breaks the text holds, stay as they are.
std::wstring WrapLongLines(std::wstring_view text, int maxWidth,
                           const std::function<int(std::wstring_view)>& measure);

}  // namespace common
