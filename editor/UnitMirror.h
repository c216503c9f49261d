// The unit-text mirror of the current-sentence editor: the editor's text as it stood when
// translation units were put in (a kind-1 result with VU++ on, an inserted meaning unit), with
// every later deletion cut out of it. The smart delete tests each range against it, so a
// deletion never leaves a unit with a head and no end, or an end and no head.
#pragma once
#include <string>
#include <string_view>

namespace editor {

// Empty while no unit was put in; then the whole-unit test passes every range.
inline std::wstring UnitTextMirror;

inline constexpr std::wstring_view kSmartFormatDeleteRefused =
    L"智能格式删除未能执行，建议取消智能编辑状态！";
inline constexpr std::wstring_view kSmartDeleteRefused = L"智能删除未能执行，建议取消智能编辑状态！";
inline constexpr std::wstring_view kSmartDeleteCheckSelection =
    L"智能删除未能执行，请检查选中内容或取消智能编辑状态！";

// The range holds neither "{\" nor "/}", or its first head comes before its first end and its
// last head before its last end.
bool IsWholeUnitRange(std::wstring_view range);

// One character at the position is half of a head's "{\" or of an end's "/}": deleting it
// alone would leave a unit without its head or its end.
bool SplitsUnitMark(std::wstring_view mirror, std::size_t at);

// The message of a refused deletion: one character, or a selection with or without marks.
std::wstring_view UnitRangeRefusal(bool selection, std::wstring_view range);

}  // namespace editor
