// The frame's commands that change how the workbench looks and sits rather than what it
// translates: the look, Word mode, the two font sizes, the input-method settings and the pane
// toggles. Every change goes into its process-wide setting and is written to config.ini at once.
// The windows are reached through IMainFrame and the small IFrameLayout of the GUI frame, the
// views through the frame's panes, so the whole set runs headless.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/FrameSettings.h"
#include "services/IDocumentServices.h"
#include "services/ICommandTarget.h"
#include "services/IMainFrame.h"

namespace app {

// The ribbon's colour schemes that stand in for the looks of the ribbon interface.
enum class RibbonScheme { Blue, Black, Silver, Aqua };

// What a look command does, by the command id and the interface kind.
struct LookOutcome {
  std::wstring ribbonValue;     // written to [RQX60] RIBBON when not empty
  bool restartMessage = false;  // "此样式更新需要重启软件才能生效。" after the write
  bool hasScheme = false;       // the ribbon takes scheme, the frame is redrawn and the id is
  RibbonScheme scheme = RibbonScheme::Blue;  // stored as the workspace value "ApplicationLook"
};
LookOutcome ApplicationLookOutcome(int id, bool ribbonInterface);

inline constexpr wchar_t kRestartMessage[] = L"此样式更新需要重启软件才能生效。";

// What the commands need of the frame's windows beyond IMainFrame.
class IFrameLayout {
 public:
  virtual ~IFrameLayout() = default;
  virtual bool RibbonInterface() const = 0;
  // Gives the ribbon the scheme and redraws the whole frame.
  virtual void ApplyRibbonScheme(RibbonScheme scheme) = 0;
  // Column 1 (results) of the outer splitter: its width; column 0's ideal and minimum width,
  // after which the outer splitter is laid out again.
  virtual int ResultColumnWidth() const = 0;
  virtual void SetWorkColumnInfo(int ideal, int minimum) = 0;
  virtual int ScreenWidth() const = 0;
  // The large image number and the text of a ribbon button (ID_START_INTERPART, ID_START_RIGHT).
  virtual void SetPaneButton(int id, int image, std::wstring_view text) = 0;
};

// Whether the table view is the work view, as the program's windows (app/AppWindows.h) answer
// from the document's switch; never without them. Without them command
// ID_VELUMIR_CHINESE_INPUT, which opens their input-method dialog, is disabled.
bool InTableMode();

// Command ids with their sizes.
struct SizeCommand {
  int id;
  int size;
};
const std::array<SizeCommand, 8>& CurrentSentenceSizeCommands();
const std::array<SizeCommand, 13>& InteractiveHeightCommands();

class FrameSettingsCommands : public CommandTable {
 public:
  FrameSettingsCommands(IMainFrame& frame, IFrameLayout& layout, IDocumentServices& document,
                        RibbonFlags& flags);

  void OnApplicationLook(int id);
  void OnWorkEnvironment();
  void OnChineseInputSettings();
  void SetCurrentSentenceFontSize(int size);
  void SetInteractiveFontHeight(int height);
  void OnToggleTopPanes();
  void OnToggleRightPane();
  void OnToggleCurSentView();
  void OnToggleInteractiveView();

 private:
  // Opens (the area's wanted height, at least 50) or closes row 1 and sets the area's switch.
  void ShowInteractiveArea(bool show);
  void AddLookCommands();
  void AddWordCommands();
  void AddSizeCommands();
  void AddInputCommands();
  void AddPaneCommands();
  void EnterWordEnvironment(const std::wstring& path);
  void LeaveWordEnvironment(const std::wstring& path);

  IMainFrame& frame_;
  IFrameLayout& layout_;
  IDocumentServices& document_;
  RibbonFlags& flags_;
  int currentSentenceRowHeight_ = 0;
};

}  // namespace app
