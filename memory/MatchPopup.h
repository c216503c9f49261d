// The example-match pop-up (dialog 413) as the document uses it: created hidden, filled with
// the memory's best hit, shown after a hit and hidden when the result panes are cleared. The
// memory's dialogs implement it over BuildPopupContent, which says what the two panes show.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"
#include "memory/MemoryState.h"

namespace memory {

class IRefSmartShowPopup {
 public:
  virtual ~IRefSmartShowPopup() = default;
  // Fills the pop-up with LastMatchResult's best hit; the caller shows it afterwards.
  virtual void ShowBestMatch() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// A score from 0 to 1 as the pop-up and the library browser head a hit with it: 0.85 gives
// "85%", 1.0 "100%", 0.05 "05%".
std::wstring ScoreLabel(float score);

// Source and target of a hit: a knowledge-base record's parts around its first "|^|" (or "^")
// after the header's blank, the target without leading "|" and "^"; a project pair carries its
// segment markup instead, whose parts are taken. False, both left empty, for a record with
// neither.
bool SplitHitRecord(std::wstring_view record, std::wstring& source, std::wstring& target);

// The colours of the hit's differences, one per entry of the difference list (RGB, the eight
// of the first half again in the second).
struct PopupColour {
  unsigned char red, green, blue;
  bool operator==(const PopupColour&) const = default;
};
extern const std::array<PopupColour, 16> kPopupColours;

// A stretch of a pane's text [start, end) in one colour.
struct ColourRange {
  long start = 0;
  long end = 0;
  PopupColour colour{};
  bool operator==(const ColourRange&) const = default;
};

// What the two panes show and which stretches are coloured.
struct PopupContent {
  std::wstring source;
  std::wstring target;
  std::vector<ColourRange> sourceColours;
  std::vector<ColourRange> targetColours;
};

// The hit target's units "{\" source "|" position "|" target "/}" as blank, target, blank.
std::wstring FlattenUnits(std::wstring_view text);

// The words of the shown source (score prefix included) that the difference list names,
// counted from the first word after the prefix; a run of blanks counts as one.
std::vector<ColourRange> ColourSourceDifferences(std::wstring_view text,
                                                 const std::vector<unsigned>& differences);
// The units of the prefixed hit target whose position field the difference list names, as
// positions in FlattenUnits of it.
std::vector<ColourRange> ColourTargetDifferences(std::wstring_view text,
                                                 const std::vector<unsigned>& differences);

// The panes for the best hit of the match and the repair's differences; direction chooses the
// texts shown when there is no hit.
PopupContent BuildPopupContent(const MatchResult& match, const RepairState& repair,
                               common::Direction direction);

}  // namespace memory
