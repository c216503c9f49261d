// The confirm's question over a target that lacks placeholders of its source: every confirm,
// of the bilingual view and of each of the table's roads, asks it through this one function.
#pragma once
#include <string_view>

namespace doc {

// A target without one of its source's placeholders would leave that object (a footnote mark,
// a picture, an equation, a field) out of the written text: the translator decides first.
// True when nothing is missing or the translator confirms all the same. Both are plain text.
bool ConfirmWithoutObjects(std::wstring_view source, std::wstring_view target);

}  // namespace doc
