// The main frame's stand-in and the helpers of its status bar and title: until the GUI frame
// exists (and in headless tests) a NullMainFrame keeps the pane texts, so core code can always
// write the status bar.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/IMainFrame.h"
#include "services/IPaneView.h"
#include "services/StandInFrame.h"

namespace app {

// The stand-in frame as the application keeps it: the texts of pane 5 as the GUI frame shows them.
class NullMainFrame : public StandInFrame {
 public:
  void SetStatusText(int pane, std::wstring_view text) override;
};

// The text pane 5 shows: "云翻译引擎：", "云翻译引擎:" and "云翻译引擎: " get "双击配置" appended;
// every other text, and every text of another pane, is shown as it is.
std::wstring StatusPaneText(int pane, std::wstring_view text);

// Initial texts of the six panes for the nickname and the knowledge base's display name.
std::array<std::wstring, kStatusPaneCount> InitialStatusTexts(std::wstring_view nickname,
                                                              std::wstring_view libName);
// Pane widths in pixels for a screen width.
std::array<int, kStatusPaneCount> StatusPaneWidths(int screenWidth);

// Window text for SetTitleText: name + " - " + executable name without ".exe", cut after the
// last "/" or "\" of the whole text, so a document path shows as its file name.
std::wstring TitleText(std::wstring_view name, std::wstring_view exeFileName);

// What a double-click on a status pane does, from the pane's id and its current text.
enum class PaneAction { None, RefreshCloudBalance, ShowRecharge, ShowCloudEngineSettings };
PaneAction StatusPaneAction(int paneId, std::wstring_view paneText);

// The number written to [RIBBON] CATEGORY for the active ribbon category's name:
// "开始" 0, "翻译" 1, "项目" 2, any other 3.
int RibbonCategoryNumber(std::wstring_view categoryName);

}  // namespace app
