// The unit-text mirror of the current-sentence editor: the editor's text as it stood when
// translation units were put in (a kind-1 result with VU++ on, an inserted meaning unit), with
// every later deletion cut out of it. The smart delete tests each range against it, so a
// deletion never leaves a unit with a head and no end, or an end and no head. Beside the text
// it notes the translator's choice for each unit the interactive aids put in.
// Other content (a stored RTF target, an emptied editor, plain text) empties it: those units
// were not put in through the view, and an empty mirror guards nothing.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor {

// Empty while no unit was put in; then the whole-unit test passes every range.
const std::wstring& UnitTextMirror();
void SetUnitMirror(std::wstring text);
// Cuts count characters from the mirror at from (a position inside it).
void CutUnitMirrorText(std::size_t from, std::size_t count);

// The choice noted for a unit the interactive area or its meaning pop-up put in: the unit's
// head ("{\" source "|" word index "|") and '1' when the source word was taken, '2' a meaning.
struct UnitChoice {
  std::wstring head;
  wchar_t choice = 0;
  bool operator==(const UnitChoice&) const = default;
};
// In the order the units went in.
const std::vector<UnitChoice>& UnitChoices();
void NoteUnitChoice(UnitChoice note);
// Keeps the notes of the units the mirror still holds (KeepChoicesOf).
void KeepMirroredChoices();

// Empties the mirror and its notes.
void ClearUnitMirror();

// Keeps the notes of the units the mirror still holds: of the notes with one head as many as
// the mirror holds units with that head, the latest ones.
void KeepChoicesOf(std::wstring_view mirror, std::vector<UnitChoice>& choices);

// The head of a unit: "{\" source "|" word index "|".
std::wstring UnitHead(std::wstring_view source, int wordIndex);

// A deletion whose caret ended at `at` emptied a unit's target when the mirror reads "|/}" from
// one before it: the range [first, second) of that unit with the boundary mark on each side,
// nullopt when it did not.
std::optional<std::pair<std::size_t, std::size_t>> EmptiedUnit(std::wstring_view mirror,
                                                               std::size_t at);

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
