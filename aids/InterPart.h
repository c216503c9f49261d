// The interactive area without its window: the words of the last analysed sentence measured
// through an injected measurer, laid out like running text (source over first meaning), the
// colours of each word, hit testing, the hover word, the two compound marks and what a click
// inserts. The window (aids/ui) paints from it and passes the pointer on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/DictEntry.h"
#include "common/Direction.h"

namespace aids {

struct Extent {
  int width = 0;
  int height = 0;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Meets(const Rect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Measures texts in the area's two fonts.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  virtual Extent SourceExtent(const std::wstring& text) = 0;
  virtual Extent MeaningExtent(const std::wstring& text) = 0;
};

inline constexpr Rgb kSourceColour{0, 0, 255};
inline constexpr Rgb kMeaningColour{81, 81, 132};
inline constexpr Rgb kCurrentSourceFill{214, 214, 214};
inline constexpr Rgb kMarkFill{250, 250, 173};
inline constexpr Rgb kCurrentMeaningFill{31, 200, 188};
inline constexpr Rgb kWhite{255, 255, 255};

// The background of the source word at the k-th difference of the repaired hit (k below 16).
Rgb DifferenceColour(std::size_t k);

// What the hit test found.
enum class HitPart { Nothing = 0, Source = 1, Meaning = 2 };

// The first meaning of an entry: its meanings up to the first "|".
std::wstring FirstMeaning(const common::CDictEntry& entry);

class CInterPart {
 public:
  // ---- what the area reads on every paint (never copied)
  const std::vector<common::CDictEntry>* words = nullptr;
  const std::vector<unsigned>* differences = nullptr;
  common::Direction direction;
  bool termOnly = false;
  int fontSize = 12;

  // ---- state
  bool measured = false;
  bool laidOut = false;
  bool resized = false;
  int currentWord = -1;
  int previousWord = -1;
  HitPart hitPart = HitPart::Nothing;
  int firstMark = -1;
  int secondMark = -1;
  int sourceLineHeight = 0;
  int meaningLineHeight = 0;
  std::vector<Extent> sourceSizes;
  std::vector<Extent> meaningSizes;
  std::vector<Rect> sourceRects;
  std::vector<Rect> meaningRects;
  int wordCount = 0;

  int WordTotal() const { return words ? static_cast<int>(words->size()) : 0; }
  const common::CDictEntry& Word(int i) const { return (*words)[static_cast<std::size_t>(i)]; }

  // The word list no longer matches the arrays: measure again.
  bool NeedsMeasuring() const { return !measured || wordCount != WordTotal(); }
  void MeasureWords(ITextMeasurer& measurer);
  // Lays the words out in a client area of the width; the row height the area wants (bottom of
  // the last meaning + 10, 1 without words).
  int LayoutWords(int clientWidth);
  // Bottom of the last meaning rectangle, 0 without words.
  int ContentBottom() const;
  // One line step: word 0's source and meaning heights + 8.
  int LineStep() const;

  // The text drawn for word i's source (blanks removed for Chinese and Japanese sources).
  std::wstring SourceText(int i) const;
  // The background of word i's source; window is the window colour.
  Rgb SourceBackground(int i, Rgb window) const;
  Rgb MeaningTextColour(int i) const;
  Rgb MeaningBackground(int i, Rgb window) const;
  // Word i carries a term or unit kind: its source gets an edge along the bottom.
  bool HasBottomEdge(int i) const;

  // Word index under the logical point, or -1; sets hitPart.
  int HitTest(int x, int y);

  // The text a left click inserts for the current word and part (the source, or the first
  // meaning), noting "1" or "2" in the word's choice; "" when the last pointer move found
  // nothing. shiftLast: Shift was the last key in the current-sentence editor.
  std::wstring ClickText(std::vector<common::CDictEntry>& entries, bool shiftLast);

  // A right click on the current word: sets the first free mark. True when both marks are set
  // (the caller makes the compound word, then calls ClearMarks).
  bool MarkCurrentWord();
  void ClearMarks() { firstMark = secondMark = -1; }

  // The word the keys move the selection to: delta words from the last hovered one, the first
  // word when no pop-up is shown and none was hovered yet; kept inside the words, -1 without
  // words.
  int MovedWord(int delta, bool popupShown, int lastHovered) const;

  // After an analysis: measure and lay out again; a new sentence also fits the row again.
  void Invalidate(bool newSentence) {
    measured = laidOut = false;
    if (newSentence) resized = false;
  }
};

}  // namespace aids
