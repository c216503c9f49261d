/*
 * Keeps a text copy of the current-sentence editor with its unit marks, together with notes of
 * choices made for units, and answers questions about ranges in such text. The copy and the notes
 * are one shared object without locking. KeepMirroredChoices prunes the notes against the text as
 * it stands, so the text must be brought up to date first.
 */
#include "editor/UnitMirror.h"

namespace editor {

namespace {
constexpr std::size_t npos = std::wstring_view::npos;
constexpr wchar_t kMark = 0x07;
}  // namespace

bool IsWholeUnitRange(std::wstring_view range) {
  const std::size_t firstHead = range.find(L"{\\"), firstEnd = range.find(L"/}");
  if (firstHead == npos && firstEnd == npos) return true;
  if (firstHead == npos || firstEnd == npos) return false;
  // The first mark must be a head and the last an end: "b/}{\a|0|c/}" fails because it opens with
  // the end of another unit.
  return firstHead < firstEnd && range.rfind(L"{\\") < range.rfind(L"/}");
}

// Here at is the index of a character, not a gap: in "ab{\" both 2 and 3 give true.
bool SplitsUnitMark(std::wstring_view mirror, std::size_t at) {
  if (at >= mirror.size()) return false;
  auto pairAt = [mirror](std::size_t p) {
    const std::wstring_view two = mirror.substr(p, 2);
    return two == L"{\\" || two == L"/}";
  };
  return pairAt(at) || (at > 0 && pairAt(at - 1));
}

namespace {

// The mirror of the current-sentence editor and its notes.
struct Mirror {
  std::wstring text;
  std::vector<UnitChoice> choices;
};

Mirror& TheMirror() {
  static Mirror mirror;
  return mirror;
}

}  // namespace

const std::wstring& UnitTextMirror() { return TheMirror().text; }
void SetUnitMirror(std::wstring text) { TheMirror().text = std::move(text); }
// A count past the end is cut short, but erase throws if from lies beyond the text.
void CutUnitMirrorText(std::size_t from, std::size_t count) { TheMirror().text.erase(from, count); }
const std::vector<UnitChoice>& UnitChoices() { return TheMirror().choices; }
void NoteUnitChoice(UnitChoice note) { TheMirror().choices.push_back(std::move(note)); }
void KeepMirroredChoices() { KeepChoicesOf(TheMirror().text, TheMirror().choices); }

void ClearUnitMirror() {
  TheMirror().text.clear();
  TheMirror().choices.clear();
}

void KeepChoicesOf(std::wstring_view mirror, std::vector<UnitChoice>& choices) {
  std::vector<UnitChoice> kept;
  // From the latest note back, each head takes as many notes as the mirror has of it.
  for (auto note = choices.rbegin(); note != choices.rend(); ++note) {
    std::size_t held = 0;
    for (std::size_t at = mirror.find(note->head); at != npos; at = mirror.find(note->head, at + 1))
      ++held;
    std::size_t taken = 0;
    for (const UnitChoice& k : kept) taken += k.head == note->head ? 1 : 0;
    if (taken < held) kept.push_back(*note);
  }
  // The notes were gathered backwards, so this restores their old order.
  choices.assign(kept.rbegin(), kept.rend());
}

std::wstring UnitHead(std::wstring_view source, int wordIndex) {
  return L"{\\" + std::wstring(source) + L"|" + std::to_wstring(wordIndex) + L"|";
}

// Here at is where the target stood, the index of the "/". In "\a{\cat|2|/}\a" at 9 finds the head
// at 1, and the result is (0, 12), second exclusive, with both marks included.
std::optional<std::pair<std::size_t, std::size_t>> EmptiedUnit(std::wstring_view mirror,
                                                               std::size_t at) {
  if (at == 0 || mirror.substr(at - 1, 3) != L"|/}") return std::nullopt;
  // The unit's head: the last "{\" before, with the two bars of a head and no end between.
  const std::size_t head = mirror.rfind(L"{\\", at);
  if (head == npos) return std::nullopt;
  // The text between head and last bar, "cat|2" in that example, must hold exactly one bar.
  const std::wstring_view inner = mirror.substr(head + 2, at - 1 - (head + 2));
  if (inner.find(L"/}") != npos || inner.find(L'|') == npos ||
      inner.find(L'|') != inner.rfind(L'|'))
    return std::nullopt;
  std::size_t first = head, second = at + 2;
  if (first > 0 && mirror[first - 1] == kMark) --first;
  if (second < mirror.size() && mirror[second] == kMark) ++second;
  return std::make_pair(first, second);
}

std::wstring_view UnitRangeRefusal(bool selection, std::wstring_view range) {
  if (!selection) return kSmartFormatDeleteRefused;
  return range.find(kMark) == npos ? kSmartDeleteRefused : kSmartDeleteCheckSelection;
}

}  // namespace editor
