// The read-only source viewer that the segment grid lays over the current row's source cell,
// without its window: the places of the last analysis' units in the source (WordRanges), the
// term underlines, the highlight of the word under the pointer and the decision when the
// meaning pop-up opens and closes, the click that copies a selected part into the grid's
// target editor, the context menu's commands, the keys and the end of editing. The window
// (editor/ui) derives from it and supplies the pop-up, focus and geometry.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/DictEntry.h"
#include "editor/InPlaceRichEdit.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/CommandItem.h"
#include "services/table/IEditGrid.h"
#include "services/table/GridNotify.h"
#include "services/table/GridTypes.h"
#include "services/table/IInPlaceEdit.h"

namespace rt {
class Layout;
}

namespace editor {

// One range per unit of the last analysis, in unit order; (-1, -1) for a unit not found in the
// source viewer. One table for the process; the viewer refills it.
const std::vector<rt::Range>& WordRanges();
void SetWordRanges(std::vector<rt::Range> ranges);

inline constexpr rt::ColorRef kWordHighlight = rt::Rgb(250, 220, 22);
// The text the viewer's end of editing hands the grid: the source was not changed.
inline constexpr std::wstring_view kSourceUnchanged = L"~^@";
inline constexpr int kSourceViewerId = 10;

// Commands of the viewer's menu.
namespace ore {
inline constexpr int EditSource = 2003;
inline constexpr int CommitRow = 209, CommitRowAndTranslate = 210;
inline constexpr int CloudFirst = 9, CloudLast = 11;
inline constexpr int ReferenceFirst = 1300, ReferenceLast = 1361;
inline constexpr int ReferencePortuguese = 1309;
}  // namespace ore

// Finds each unit's text in the editor, without regard to case, after the unit before it; a
// source in Chinese, Japanese or Korean is searched again without blanks. Terms (a part of
// speech holding "S") are reported to underline.
std::vector<rt::Range> FindUnitRanges(const rt::Editor& editor,
                                      const std::vector<common::CDictEntry>& units, bool cjkSource,
                                      const std::function<void(rt::Range)>& underline = {});

// A point in the viewer's client pixels.
struct ViewPoint {
  int x = 0, y = 0;
  bool operator==(const ViewPoint&) const = default;
};

// The geometry of the viewer's text, client pixels.
class IHoverGeometry {
 public:
  virtual ~IHoverGeometry() = default;
  virtual rt::Pos CharFromPos(ViewPoint at) = 0;
  // The top-left corner of the character at p.
  virtual ViewPoint PosFromChar(rt::Pos p) = 0;
  // The bottom of the line that holds the character at p.
  virtual int LineBottom(rt::Pos p) = 0;
  // The first position of a line; -1 past the last line.
  virtual rt::Pos LineIndex(int line) = 0;
  virtual int LineFromPos(rt::Pos p) = 0;
  // The height the grid cell reports for the range's text.
  virtual int RangeHeight(rt::Range range) = 0;
};

// The geometry over the control's layout, scrolled to top and left. It keeps what it measured
// (the lines' first positions, the caret boxes asked for) while the text stays laid out at one
// width, so a pointer moving over words already passed asks the layout for one hit test only.
class LayoutHoverGeometry : public IHoverGeometry {
 public:
  LayoutHoverGeometry(rt::Layout& layout, int top, int left,
                      std::function<int(rt::Range)> rangeHeight)
      : layout_(layout), top_(top), left_(left), rangeHeight_(std::move(rangeHeight)) {}
  rt::Pos CharFromPos(ViewPoint at) override;
  ViewPoint PosFromChar(rt::Pos p) override;
  int LineBottom(rt::Pos p) override;
  rt::Pos LineIndex(int line) override;
  int LineFromPos(rt::Pos p) override;
  int RangeHeight(rt::Range range) override { return rangeHeight_ ? rangeHeight_(range) : 0; }

  bool Over(const rt::Layout& layout) const { return &layout == &layout_; }
  // The view scrolled: the same boxes, other client coordinates.
  void Scroll(int top, int left) { top_ = top, left_ = left; }
  // The text was laid out anew (another text or size): everything is measured again.
  void Forget();

 private:
  // Forgets what was kept when the layout's width or text length changed under it.
  void Check();
  // A caret's box in the layout's pixels.
  struct Box {
    int x = 0, y = 0, height = 0;
  };
  const Box& Caret(rt::Pos p);
  const std::vector<rt::Pos>& LineStarts();

  rt::Layout& layout_;
  int top_;
  int left_;
  std::function<int(rt::Range)> rangeHeight_;
  int width_ = -1;
  rt::Pos length_ = -1;
  bool exact_ = false;
  std::vector<rt::Pos> lineStarts_;  // empty: not measured
  std::unordered_map<rt::Pos, Box> carets_;
};

// What a pointer move over the viewer does.
struct HoverStep {
  enum class Kind { Nothing, Show, End };
  Kind kind = Kind::Nothing;
  int word = -1;          // Show: the word to highlight and open
  ViewPoint anchor;       // Show: the pop-up's top-left corner, client pixels
  bool unhighlight = false;  // the hovered word loses its highlight first
};

// The pointer at mouse over words at ranges; hovered is the word under the pointer (out of the
// table: none); popupExists: the viewer has its pop-up window.
HoverStep DecideHover(const std::vector<rt::Range>& ranges, int hovered, bool popupExists,
                      bool popupVisible, ViewPoint mouse, IHoverGeometry& geometry);

// The selection of the editor as RTF with every text and background colour made automatic,
// so that the highlight and the cell's tint do not travel; "" for an empty selection.
std::wstring ColourlessSelectionRtf(const rt::Editor& editor);

// What the viewer uses of the grid under it.
class ISourceViewerGrid {
 public:
  virtual ~ISourceViewerGrid() = default;
  virtual table::IEditGrid& EditGrid() = 0;
  // The cell's own background colour.
  virtual rt::ColorRef CellBackground(int row, int column) = 0;
  // The height the cell needs for an RTF text.
  virtual int CellTextHeight(int row, int column, const std::wstring& rtf) = 0;
  // The grid's target editor (id 8); null before it was made.
  virtual CInPlaceRichEdit* GridTargetEditor() = 0;
  // Command 2003: the source cell of the row is edited instead.
  virtual void OnEditSourceCell() = 0;
  // The viewer's end of editing (code -176), as the grid takes its editors' ends.
  virtual void EndViewerEdit(const table::GridDispInfo& info) = 0;
};

class COriginalRichEdit : public table::IInPlaceEdit {
 public:
  COriginalRichEdit(ISourceViewerGrid& grid, int firstKey);
  ~COriginalRichEdit() override;
  COriginalRichEdit(const COriginalRichEdit&) = delete;
  COriginalRichEdit& operator=(const COriginalRichEdit&) = delete;

  rt::COleRichEditCtrl& Editor() { return editor_; }
  const rt::COleRichEditCtrl& Editor() const { return editor_; }

  // The grid puts the viewer on a cell (a new row loads the text) or hides it.
  void ShowInCell(int row, int column, const std::wstring& rtf, CellRect rect, bool show);
  // Finds the last analysis' units again (the meaning pop-up calls it after changing an entry).
  void RefreshWordRanges();
  // The pop-up moved to word n: its highlight replaces the old one; out of the table: none.
  void HighlightWord(int n);
  // The background under the selection, else the cell's colour tinted.
  rt::ColorRef GetWordBackground();
  // The cell's background tinted, as the viewer shows it.
  rt::ColorRef TintedCellBackground();

  // ---- events; the control itself never reacts to the mouse
  void OnMouseMove(ViewPoint at);
  // A click copies the selection (a hovered word is selected while it is highlighted).
  void OnLButtonDown();
  // True: the key gave the focus back to the grid.
  bool OnKeyDown(int key, bool ctrl);
  bool OnChar(wchar_t c);
  bool OnMouseWheel();

  std::vector<app::CommandItem> BuildContextMenu() const;
  // The commands of the menu and 209, 210; Portuguese has no cloud request and stays off.
  static bool HandlesCommand(int id);
  static bool IsCommandEnabled(int id);
  bool OnCommand(int id);

  // ---- IInPlaceEdit
  void EndEdit() override;

  int Row() const { return row_; }
  int Column() const { return column_; }
  int HoverIndex() const { return hover_; }
  int HighlightIndex() const { return highlight_; }
  int EndingKey() const { return endingKey_; }
  bool OpenedByKey() const { return openedByKey_; }

 protected:
  // What the window adds; the defaults serve a viewer without one.
  virtual IHoverGeometry* Geometry() { return nullptr; }
  virtual IPopupWindow* Popup() { return nullptr; }
  // Fills and shows the pop-up for word n with its corner at the client point.
  virtual void ShowMeaningPopup(int n, ViewPoint anchor) { (void)n, (void)anchor; }
  virtual void ShowViewer(bool show) { shown_ = show; }
  virtual bool ViewerShown() const { return shown_; }
  virtual void MoveViewer(CellRect rect) { rect_ = rect; }

  void HidePopup();
  ISourceViewerGrid& grid_;
  bool showingPopup_ = false;

 private:
  void EndHover();
  // The analysis' units differ from those the ranges were found for.
  bool UnitsChanged() const;
  void Unhighlight(int n, rt::ColorRef background);
  // The colour the hovered word goes back to when the pointer leaves it.
  rt::ColorRef HoveredOwnBackground() const;
  void ClearHighlight();
  void SetRangeBackground(rt::Range r, rt::ColorRef colour);
  void CommitRow(bool translate);
  void CloudTranslateSource(int purpose);

  rt::COleRichEditCtrl editor_;
  std::wstring loaded_;  // the cell text last loaded
  int row_ = -1;
  int column_ = 1;
  int endingKey_ = 0;
  bool openedByKey_ = true;
  CellRect rect_;
  bool shown_ = false;
  int hover_ = -1;
  rt::ColorRef savedBackground_ = 0;
  int highlight_ = -1;
  rt::Range highlightRange_{-1, -1};
  rt::ColorRef highlightBackground_ = 0;
  std::vector<std::pair<std::wstring, std::wstring>> unitsSeen_;  // text and part of speech
};

// The source viewer of the table view's grid, the last one made while it lives; null while
// none exists. The meaning pop-up's entry commands refresh its words through it.
COriginalRichEdit* TableSourceViewer();

}  // namespace editor
