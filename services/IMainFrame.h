// What the rest of the program may ask of the one main frame, without knowing its windows:
// the status bar, the work view, the title, the pane rows and the auxiliary rich-text editors.
// The GUI frame implements IMainFrame; until one exists (and in headless tests) a NullMainFrame
// keeps the pane texts, so core code can always write the status bar.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "common/Direction.h"
#include "services/IPaneView.h"

namespace rt {
class CRichEditWnd;
struct CharFormat;
struct ParaFormat;
}

namespace app {

constexpr int kStatusPaneCount = 6;
// Window ids of the panes; a double-click on a pane sends its id as a command to the frame.
constexpr std::array<int, kStatusPaneCount> kStatusPaneIds = {0, 1, 2, 61203, 59139, 61211};
// Widths as a share of the primary screen's width.
constexpr std::array<double, kStatusPaneCount> kStatusPaneShares = {0.10, 0.20, 0.13,
                                                                     0.13, 0.13, 0.28};
constexpr int kServerPaneId = 61203;
constexpr int kBalancePaneId = 59139;
constexpr int kEnginePaneId = 61211;

// The auxiliary editors the frame owns for conversions and measuring, by their old child ids.
enum class AuxEditorId {
  Measure = 30,        // lays out and measures the table view's rich cells
  Convert = 31,        // placeholder masking and restoring, row conversions
  HiddenConvert = 32,  // RTF conversions of the grid, the table view and the rich-edit family
};

// Where status texts go.
class IStatusSink {
 public:
  virtual ~IStatusSink() = default;
  // Writes the text into the pane and shows it at once; pane 5 follows EnginePaneText.
  virtual void SetStatusText(int pane, std::wstring_view text) = 0;
  // "" for a pane that does not exist.
  virtual std::wstring GetStatusText(int pane) const = 0;
};

class IMainFrame : public IStatusSink {
 public:
  // Replaces the work pane by a view of the kind; false on failure.
  virtual bool SwitchWorkView(WorkViewKind kind) = 0;
  virtual IPaneView* GetWorkView() = 0;
  // The view of that kind in its pane (the result panes, the term tables, the current-sentence
  // view, the interactive area, or the work view when it is of that kind); null when none.
  virtual IPaneView* GetPane(PaneKind kind) = 0;
  // Window text: the name, " - " and the executable's name, shown from after the last folder
  // separator (TitleText).
  virtual void SetTitleText(std::wstring_view name) = 0;
  virtual std::wstring GetTitleText() const = 0;
  // Opens the current-sentence row / the result column when they are closed (20 px or less).
  virtual void ShowBottomPanes() = 0;
  virtual void ShowRightPane() = 0;
  // Has no effect of its own: the user button shows UserNickname by itself.
  virtual void ShowUserNickname(std::wstring_view nickname) { (void)nickname; }
  // Shows the direction on the language buttons; a direction without both languages changes
  // nothing.
  virtual void UpdateLanguageButtons(common::Direction direction) { (void)direction; }
  // The classic format bar follows the caret's format; the ribbon follows its update handlers.
  virtual void SyncFormatControls(const rt::CharFormat& format, const rt::ParaFormat& paragraph) {
    (void)format;
    (void)paragraph;
  }
  // The text of a format box (font name and size boxes, match rate, the two size boxes) by its
  // command id; "" and no effect for a box the interface does not have.
  virtual std::wstring FormatBoxText(int id) const {
    (void)id;
    return {};
  }
  virtual void SetFormatBoxText(int id, std::wstring_view text) {
    (void)id;
    (void)text;
  }
  // Rows of the work column (0 current sentence, 1 interactive area, 2 work pane): current
  // height, and the ideal/minimum pair that a closed row gets as (1, 0).
  virtual int GetWorkRowHeight(int row) const = 0;
  virtual void SetWorkRowInfo(int row, int ideal, int minimum) = 0;
  virtual void RecalcWorkLayout() = 0;
  // The height the interactive area wants; it writes this whenever it paints.
  virtual int InteractiveRowHeight() const = 0;
  virtual void SetInteractiveRowHeight(int height) = 0;
  // "YES-RIGHT": the result column is at the right (the only layout built).
  virtual std::wstring LayoutText() const { return L"YES-RIGHT"; }
  // The auxiliary editors (windowless, so a NullMainFrame has them too).
  virtual rt::CRichEditWnd& AuxEditor(AuxEditorId id) = 0;
};

}  // namespace app
