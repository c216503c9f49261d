// The meaning pop-up without its window: the meaning list, the form list and the row numbers
// filled from one analysed word, the sizes and the place of the window over an injected
// measurer, the mode of the two mode buttons, the promotion of a meaning and the Ctrl search
// of the target text. The window (aids/ui) shows what this computes.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "aids/InterPart.h"
#include "common/DictEntry.h"
#include "common/Direction.h"

namespace common {
class InflectionDictionary;
}

namespace aids {

// What the two mode buttons do, shared by both pop-ups.
enum class PopButtonModeKind { Paging, Help, Word };
PopButtonModeKind PopButtonMode();  // Paging at start
void SetPopButtonMode(PopButtonModeKind mode);

// Who shows the pop-up: the interactive area when its selection moves or when the pointer
// rests on a word, or a source editor over a grid cell.
enum class PopOwner { Selection, Hover, SourceEditor };

// The lists as the window shows them.
struct MeaningLists {
  std::vector<std::wstring> meanings;  // meanings, generated forms, filler rows, candidates
  std::vector<std::wstring> forms;     // associations, forms of the chosen meaning, candidates
  int meaningCount = 0;                // the entry's meanings and generated noun forms
  int selected = -1;                   // the selected meaning row
};

// Fills the lists for the word's entry; row is the meaning row to select (the selection path)
// or 0. False when the selection path has nothing to show (row < 0 or beyond the count).
bool FillMeaningLists(const common::CDictEntry& entry, common::Direction direction, PopOwner owner,
                      int row, const common::InflectionDictionary* dictionary, MeaningLists& lists);

// The form list again for a chosen meaning text: the associations, the text's forms and the
// phrase candidates (those for the meaning list after the rows already there).
void RefillForms(const common::CDictEntry& entry, common::Direction direction,
                 const std::wstring& meaning, const common::InflectionDictionary* dictionary,
                 MeaningLists& lists);

// Measures texts in the lists' font.
class IListMeasurer {
 public:
  virtual ~IListMeasurer() = default;
  virtual Extent ListTextExtent(const std::wstring& text) = 0;
};

// The widest item and the height of "中文" in the lists' font.
Extent ListExtent(const std::vector<std::wstring>& items, IListMeasurer& measurer);

struct PopGeometry {
  Rect numbers, meanings, forms;  // client pixels
  int x = 0, y = 0;               // screen position of the window
  int width = 0, height = 0;
};

// Sizes and place of the window for the lists, anchored at the screen point (the word box's
// bottom-left corner, or the source editor's point) on a screen of the size.
PopGeometry LayoutPopup(const MeaningLists& lists, PopOwner owner, IListMeasurer& measurer,
                        int screenWidth, int screenHeight, int anchorX, int anchorY);

// The ten row numbers "1" ... "9", "0".
std::vector<std::wstring> RowNumbers();

struct PopButtons {
  PopButtonModeKind mode = PopButtonModeKind::Paging;
  bool modeButton1Enabled = true;
  bool modeButton2Enabled = true;
  bool deleteEnabled = true;  // the delete and temporary delete buttons
  std::vector<std::pair<int, std::wstring>> tooltips;
};

// Button ids of the pop-up.
inline constexpr int kHeadUnitButton = 1109;
inline constexpr int kTailUnitButton = 1111;
inline constexpr int kEditEntryButton = 1102;
inline constexpr int kTempDeleteButton = 1105;
inline constexpr int kDeleteEntryButton = 1104;
inline constexpr int kModeButton1 = 1101;
inline constexpr int kModeButton2 = 1103;
inline constexpr int kCloudButton = 1108;
inline constexpr int kCloseButton = 1107;

// The buttons for a meaning list of rows rows scrolled to topRow, for the word's head.
PopButtons ButtonsFor(int rows, int topRow, const std::wstring& head);

// The top row after a page down or up (unchanged at the end).
int PageDown(int topRow, int rows);
int PageUp(int topRow);

// Moves row r of the list to the top. The meanings to store: the promoted text first, then the
// entry's own meanings in their order (forms and candidates of the list are never stored). ""
// and the list unchanged when r is -1 or 0 or names an empty row.
std::wstring PromoteRow(std::vector<std::wstring>& rows, int r, const std::wstring& ownMeanings);

// The first meaning row found in the target text (rows in order, each searched from the
// start): its position and length, or npos.
std::pair<std::size_t, std::size_t> FindMeaningInText(const std::wstring& text,
                                                      const std::vector<std::wstring>& rows);

// The four help texts of the mode buttons in Help mode.
std::wstring UsageTips();
std::wstring ShortcutList();
std::wstring PhraseMethod1();
std::wstring PhraseMethod2();

}  // namespace aids
