// Text functions over RTF cell and segment texts that the document, the grid, the target
// editors and the placeholders share. Each works on a copy and returns a new string; text that
// is not RTF is taken as plain text.
#pragma once
#include <string>
#include <string_view>

namespace rt {

// Plain text of an RTF text (paragraph marks as "\r", objects as U+FFFC, hidden text included)
// with CR and LF cut from both ends; text that does not begin "{\rtf" comes back unchanged.
std::wstring RtfToPlainText(std::wstring_view text);

// Part of the last segment "{0>" source "<}" value "{>" target "<0}" of a marked-up text, as
// plain text: 1 the source, 2 the value, 3 the target; "" for any other part or when the
// segment lacks that part.
std::wstring GetSegmentPart(std::wstring_view text, int part);

// Mode 1 (display form, for cells): tracked deletions become strike-through and tracked
// insertions underline. Mode 0 (the file's form): every strike-through becomes a tracked
// deletion and every underline a tracked insertion. Both take the protection off. Done on the
// model, so no other attribute or text changes; text that is not RTF comes back unchanged.
std::wstring ConvertRevisionWords(std::wstring_view rtf, int mode);

}  // namespace rt
