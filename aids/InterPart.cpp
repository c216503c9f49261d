/*
 * Turns the words of an analysed sentence into rectangles, colours and click results that a window
 * can paint and query. MeasureWords fills the two size arrays, LayoutWords makes rectangles of
 * them and HitTest searches those, so they have to run in that order, and again when the words
 * change. The arrays are parallel: index i is word i throughout. HitTest leaves the part it found
 * in hitPart, which ClickText reads together with currentWord; currentWord is only read here, so
 * the caller has to set it.
 */
#include "aids/InterPart.h"

#include <algorithm>
#include <array>

#include "common/TextHelpers.h"

namespace aids {

namespace {

// Entries 10 to 15 repeat entries 2 to 7, so sixteen differences show ten distinct colours.
// SourceBackground also takes its limit from the size of this table.
constexpr std::array<Rgb, 16> kDifferenceColours = {{
    {245, 80, 80}, {80, 180, 245}, {150, 215, 50}, {215, 50, 215},
    {50, 215, 150}, {215, 150, 50}, {215, 215, 50}, {50, 215, 215},
    {215, 50, 50}, {50, 150, 215}, {150, 215, 50}, {215, 50, 215},
    {50, 215, 150}, {215, 150, 50}, {215, 215, 50}, {50, 215, 215},
}};

std::wstring WithoutBlanks(std::wstring text) {
  std::erase(text, L' ');
  return text;
}

// Compares the whole kind except for the "S|" start: "S|n" counts, "SS|n" does not. HasBottomEdge
// searches anywhere in the kind instead.
bool IsTermKind(const std::wstring& kind) {
  return kind == L"SS" || kind == L"ST" || kind == L"S" || kind.starts_with(L"S|");
}

}  // namespace

Rgb DifferenceColour(std::size_t k) { return kDifferenceColours[k % kDifferenceColours.size()]; }

// A number without a meaning stands under itself, as it is written.
std::wstring FirstMeaning(const common::CDictEntry& entry) {
  if (entry.translations.empty() && common::IsWrittenNumber(entry.unit)) return WithoutBlanks(entry.unit);
  return common::FirstToken(entry.translations, L'|');
}

// Line heights come from a fixed sample text, so they do not vary with the words. The old
// rectangles stay in place until LayoutWords runs again, which the cleared laidOut asks for.
void CInterPart::MeasureWords(ITextMeasurer& measurer) {
  wordCount = WordTotal();
  sourceSizes.clear();
  meaningSizes.clear();
  previousWord = 0;
  const bool cjkSource = direction.SourceCjk();
  sourceLineHeight = measurer.SourceExtent(cjkSource ? L"中文" : L"English").height;
  for (int i = 0; i < wordCount; ++i) {
    // Chinese, Japanese and Korean units are measured without their blanks.
    const std::wstring& unit = Word(i).unit;
    Extent size = measurer.SourceExtent(cjkSource ? WithoutBlanks(unit) : unit);
    if (size.width < 6) size.width = 8;
    sourceSizes.push_back(size);
  }
  meaningLineHeight = measurer.MeaningExtent(direction.TargetCjk() ? L"中文" : L"English").height;
  for (int i = 0; i < wordCount; ++i) {
    Extent size = measurer.MeaningExtent(FirstMeaning(Word(i)));
    // LayoutWords takes the wider of source and meaning, so this keeps every column at least 20
    // wide, even for a word without a meaning.
    size.width = std::max(size.width, 20);
    meaningSizes.push_back(size);
  }
  measured = true;
  laidOut = false;
}

// With line heights 16 and 14 and a gap of 2, the first source spans 5 to 23, its meaning 23 to
// 40, and the next line starts at 45.
int CInterPart::LayoutWords(int clientWidth) {
  sourceRects.clear();
  meaningRects.clear();
  int x = 10, y = 5;
  const int gap = direction.SourceCjk() ? 1 : 2;
  const std::size_t n = std::min(sourceSizes.size(), meaningSizes.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int w = std::max(sourceSizes[i].width, meaningSizes[i].width);
    // A word that does not fit starts the next line, the first word too.
    if (x + w > clientWidth) {
      // A word ending exactly at clientWidth still fits: at width 100, two words 40 wide take 10
      // to 50 and 60 to 100, and a third wraps.
      x = 10;
      y += sourceLineHeight + meaningLineHeight + 10;
    }
    sourceRects.push_back({x, y, x + w, y + sourceLineHeight + gap});
    meaningRects.push_back(
        {x, y + sourceLineHeight + gap, x + w, y + sourceLineHeight + meaningLineHeight + 5});
    x += w + 10;
  }
  laidOut = true;
  return meaningRects.empty() ? 1 : meaningRects.back().bottom + 10;
}

int CInterPart::ContentBottom() const {
  // The last rectangle is enough: those on one line share their bottom, and later lines lie lower.
  return meaningRects.empty() ? 0 : meaningRects.back().bottom;
}

int CInterPart::LineStep() const {
  if (sourceSizes.empty() || meaningSizes.empty()) return 8;
  return sourceSizes[0].height + meaningSizes[0].height + 8;
}

std::wstring CInterPart::SourceText(int i) const {
  const std::wstring& unit = Word(i).unit;
  // Korean keeps its blanks when drawn although it was measured without them.
  const common::Lang source = direction.Source();
  return source == common::Lang::Chinese || source == common::Lang::Japanese ? WithoutBlanks(unit)
                                                                             : unit;
}

// A mark wins over a difference colour, and that over the current word's fill. The loop has no
// early exit, so a word listed at two differences takes the colour of the later one.
Rgb CInterPart::SourceBackground(int i, Rgb window) const {
  Rgb background = window;
  if (differences) {
    for (std::size_t k = 0; k < differences->size() && k < kDifferenceColours.size(); ++k) {
      if ((*differences)[k] == static_cast<unsigned>(i)) background = DifferenceColour(k);
    }
  }
  if (i == firstMark || i == secondMark) return kMarkFill;
  if (i == currentWord && background == window) return kCurrentSourceFill;
  return background;
}

Rgb CInterPart::MeaningTextColour(int i) const {
  if (!termOnly) return kMeaningColour;
  return IsTermKind(Word(i).partOfSpeech) ? kMeaningColour : kWhite;
}

Rgb CInterPart::MeaningBackground(int i, Rgb window) const {
  return i == currentWord ? kCurrentMeaningFill : window;
}

bool CInterPart::HasBottomEdge(int i) const {
  const std::wstring& kind = Word(i).partOfSpeech;
  return kind.find(L"SS") != std::wstring::npos || kind.find(L"ST") != std::wstring::npos ||
         kind.find(L"UT") != std::wstring::npos;
}

int CInterPart::HitTest(int x, int y) {
  // Reset first, so that a miss cannot leave an earlier hit for ClickText to act on.
  hitPart = HitPart::Nothing;
  const int n = static_cast<int>(std::min(sourceRects.size(), meaningRects.size()));
  if (n == 0 || y > ContentBottom()) return -1;
  auto test = [&](int i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (sourceRects[k].Contains(x, y)) {
      hitPart = HitPart::Source;
    } else if (meaningRects[k].Contains(x, y)) {
      hitPart = HitPart::Meaning;
    }
    return hitPart != HitPart::Nothing;
  };
  // The upper half scans from the first word, the lower half from the last.
  if (y < ContentBottom() / 2) {
    for (int i = 0; i < n; ++i)
      if (test(i)) return i;
  } else {
    for (int i = n - 1; i >= 0; --i)
      if (test(i)) return i;
  }
  return -1;
}

// entries has to be the list that words points to, because currentWord indexes it; it comes
// separately since words is read-only and a click writes to the entry. The digits accumulate: a
// source click and then a meaning click append "12".
std::wstring CInterPart::ClickText(std::vector<common::CDictEntry>& entries, bool shiftLast) {
  if (hitPart == HitPart::Nothing || currentWord < 0 ||
      currentWord >= static_cast<int>(entries.size()))
    return L"";
  common::CDictEntry& entry = entries[static_cast<std::size_t>(currentWord)];
  std::wstring text;
  if (hitPart == HitPart::Source) {
    text = entry.unit;
    entry.extra += L'1';
  } else {
    text = FirstMeaning(entry);
    entry.extra += L'2';
  }
  if (direction.SourceCjk() && shiftLast && !text.empty()) text = common::CapitalizeFirst(text);
  return text;
}

// The same word may take both marks, and the second may lie before the first. With both set, a
// further call changes nothing and returns true again.
bool CInterPart::MarkCurrentWord() {
  if (currentWord < 0 || currentWord >= WordTotal()) return false;
  if (firstMark == -1) {
    firstMark = currentWord;
  } else if (secondMark == -1) {
    secondMark = currentWord;
  }
  return firstMark != -1 && secondMark != -1;
}

int CInterPart::MovedWord(int delta, bool popupShown, int lastHovered) const {
  const int total = WordTotal();
  // Has to leave here, since std::clamp requires a lower bound no greater than the upper one.
  if (total == 0) return -1;
  // With five words, delta 1 from word 4 stays at 4. From word 0 it gives 1 while the pop-up is
  // shown, but 0 when it is not.
  const int word = !popupShown && lastHovered == 0 ? 0 : lastHovered + delta;
  return std::clamp(word, 0, total - 1);
}

}  // namespace aids
