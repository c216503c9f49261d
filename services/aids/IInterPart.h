// What the document and the frame need of the interactive word-by-word area under the current
// sentence. The aids' area implements it.
#pragma once

namespace aids {

// The interactive word-by-word area.
class IInterPart {
 public:
  virtual ~IInterPart() = default;
  // Reads [INTERPART] FontSize (default 12) and recreates the area's fonts.
  virtual void LoadFontSettings() = 0;
  // Font height in points.
  virtual int FontHeight() const = 0;
  virtual void SetFontHeight(int points) = 0;
  // Lays the words out again on the next paint.
  virtual void ResetLayout() = 0;
  // After an analysis that asked for it: measures and lays the words out again and repaints;
  // for a new sentence also scrolls back to the top and fits its row to the words again.
  virtual void RefreshAfterAnalysis(bool newSentence) = 0;
  // Sets the first compound mark to the word (-1 clears it) and repaints; the meaning pop-up's
  // head-unit and tail-unit buttons use it.
  virtual void MarkCompoundHead(int word) = 0;
  // The keys' road (digit picks, the meaning list with Alt): the word delta words from the last
  // hovered one, its pop-up opened again with meaning row `meaning` chosen; an area without
  // words to move through ignores it.
  virtual void MoveSelection(int delta, int meaning) {
    (void)delta;
    (void)meaning;
  }
};

}  // namespace aids
