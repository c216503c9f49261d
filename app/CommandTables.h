// The command surfaces as data in one place: the ribbon's categories, panels and elements, the
// application menu and the items beside the tabs, the classic menu bar, the classic tool bars,
// the accelerators and the quick-access sets per ribbon category. The GUI builds the ribbon and
// the classic bars from these tables; the ids are those of CommandId.h.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "richtext/CharFormat.h"
#include "services/CommandItem.h"

namespace app {

struct RibbonPanelSpec {
  int category = 0;  // index of the category ("开始" 0 ... "帮助" 6)
  std::wstring categoryName;
  std::wstring panelName;
  std::vector<CommandItem> elements;
};

// "开始", "翻译", "项目", "知识库", "术语表", "设置", "帮助".
const std::vector<std::wstring>& RibbonCategoryNames();
const std::vector<RibbonPanelSpec>& RibbonPanels();
// The application button's menu "文件" and the items beside the tabs (the user button and the
// look menu "样式").
const std::vector<CommandItem>& ApplicationMenu();
const std::vector<CommandItem>& TabSideItems();
// The classic menu bar: one Submenu per menu.
const std::vector<CommandItem>& ClassicMenu();

struct ToolBarSpec {
  std::wstring name;
  std::vector<int> buttons;  // 0 is a separator
};
// Main (format) bar "标准", "翻译", "文件", "语言", in the order they are docked.
const std::vector<ToolBarSpec>& ClassicToolBars();

enum KeyModifier : int { kCtrl = 1, kShift = 2, kAlt = 4 };
inline constexpr int kKeyEnter = 13;
// The function keys: F1 is kKeyF1, F12 is kKeyF1 + 11 (codes apart from the letters').
inline constexpr int kKeyF1 = 0x70;
constexpr int FunctionKey(int n) { return kKeyF1 + n - 1; }
struct Accelerator {
  int modifiers;
  int key;  // an upper-case letter, kKeyEnter or a function key
  int id;
  std::wstring_view text;  // as menus show it
};
// The frame's keys: the sentence and review commands, the file keys, find and the tools. A key
// runs its command only while the command's update handler enables it, and is taken either way.
const std::vector<Accelerator>& Accelerators();
const Accelerator* FindAccelerator(int id);
// The keys a menu item shows and whether they are bound: a command with an accelerator shows
// that key (bound); the editing and format keys of the tables are shown as text only, since the
// editor that has the focus handles them itself and a key of the frame would catch them first
// (Shift+H typed in an editor, Ctrl+C in a text box).
struct MenuKeys {
  std::wstring text;
  bool bound = false;
};
MenuKeys KeysOf(const CommandItem& item);

// Texts of the boxes: the ribbon's size boxes ID_COMBO_FONTSIZE and ID_COMBO_FONTSIZE_DEFAULT1,
// the classic size box (no 8, no 14), ID_COMBO_MATCHFACTOR and ID_COMBO_FONTSIZE_DEFAULT2.
const std::vector<std::wstring>& RibbonFontSizes();
const std::vector<std::wstring>& ClassicFontSizes();
const std::vector<std::wstring>& MatchRates();
const std::vector<std::wstring>& InteractiveFontSizes();

// The quick-access commands for the active category. After a category change "开始" has its
// start set and "设置" keeps what there is (keep set true); after the toggle "开始" has its
// toggle set and "设置" none.
std::vector<int> QuickAccessCommands(std::wstring_view category, bool afterToggle, bool* keep);
// The quick-access defaults of the ribbon definition.
const std::vector<int>& QuickAccessDefaults();

// The classic format bar's buttons for the caret's format: per command, 1 pressed, 0 released,
// -1 left as it was (the text colour that is neither automatic nor pure red).
struct FormatButtonState {
  int id;
  int pressed;
};
std::vector<FormatButtonState> FormatButtonStates(const rt::CharFormat& format,
                                                  const rt::ParaFormat& paragraph);

// Commands in the tables whose handlers come with later parts of the program: shown disabled
// until then, on purpose.
const std::vector<int>& CommandsAwaitingHandlers();
bool AwaitsHandler(int id);
// Commands that the document serves through its own command table (with what the term and
// cloud parts add to it) or through the file table the application makes around it; the
// frame's chain reaches them through the document, so a frame over a stand-in document does
// not serve them. Sorted.
const std::vector<int>& DocumentTableCommands();
bool ServedByDocument(int id);
// Commands that the work view, the in-place editors or the current-sentence view serve through
// their own tables; the frame reaches them through the active view. Sorted.
const std::vector<int>& ViewTableCommands();
bool ServedByViews(int id);

// Every id that the tables above name (ribbon, menus, tool bars, accelerators), sorted, once.
std::vector<int> AllTableCommands();
// The first text any table gives the id (menus first), "" when none.
std::wstring CommandText(int id);

}  // namespace app
