// The one main window: ribbon or classic menus, a work column (current sentence, interactive
// area, work pane) beside a result column (result panes above the term tables), and the
// six-pane status bar. The application reaches it as app::MainFrame() (app/MainFrameServices.h),
// the subsystems through their clients.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include "services/AuxEditors.h"
#include "app/CommandRouter.h"
#include "app/CommandTables.h"
#include "app/FrameSettings.h"
#include "app/FrameSettingsCommands.h"
#include "app/WorkViewSwitcher.h"
#include "services/IDocumentServices.h"
#include "services/ICloudClient.h"
#include "services/ICommandTarget.h"
#include "services/IMainFrame.h"
#include "services/IPaneView.h"

class wxRibbonBar;
class wxStatusBar;

namespace app::ui {

class StaticSplitter;
class RibbonUi;
class ClassicBars;

class CMainFrame : public wxFrame, public IMainFrame, private IWorkPane, private IFrameLayout {
 public:
  CMainFrame(IDocumentServices& document, ICloudClient& cloud, const std::wstring& registryKey);
  ~CMainFrame() override;

  // IMainFrame
  void SetStatusText(int pane, std::wstring_view text) override;
  std::wstring GetStatusText(int pane) const override;
  bool SwitchWorkView(WorkViewKind kind) override;
  IPaneView* GetWorkView() override;
  IPaneView* GetPane(PaneKind kind) override;
  void SetTitleText(std::wstring_view name) override;
  std::wstring GetTitleText() const override;
  void ShowBottomPanes() override;
  void ShowRightPane() override;
  int GetWorkRowHeight(int row) const override;
  void SetWorkRowInfo(int row, int ideal, int minimum) override;
  void RecalcWorkLayout() override;
  int InteractiveRowHeight() const override { return interactiveRowHeight_; }
  void SetInteractiveRowHeight(int height) override { interactiveRowHeight_ = height; }
  rt::CRichEditWnd& AuxEditor(AuxEditorId id) override { return auxEditors_.Get(id); }

  // A double-click on the status pane with that id.
  void OnStatusPaneCommand(int paneId);

  void UpdateLanguageButtons(common::Direction direction) override;
  void SyncFormatControls(const rt::CharFormat& format, const rt::ParaFormat& paragraph) override;
  std::wstring FormatBoxText(int id) const override;
  void SetFormatBoxText(int id, std::wstring_view text) override;

  // The application's commands, last in the chain frame, work view, document, application.
  void SetAppCommands(ICommandTarget* commands) { appCommands_ = commands; }
  CommandRouter& Router() { return router_; }
  // Runs a command as a menu or ribbon item would; false when no target serves it.
  bool ExecuteCommand(int id) { return router_.Execute(id); }
  // Runs a command as its key does: only while its update handler enables it; false when it did
  // not run.
  bool RunKeyCommand(int id);
  // The category change of the ribbon: the quick-access commands for it.
  void OnRibbonCategoryChanged(std::wstring_view category);
  // Brings every ribbon button and tool to its state now (the idle refresh does it later).
  void RefreshCommandStates();
  RibbonUi* RibbonCommands() const { return ribbonUi_.get(); }
  ClassicBars* ClassicCommands() const { return classicBars_.get(); }
  int QuickAccessFlag() const { return ribbonFlags_.quickAccess; }
  FrameSettingsCommands& SettingsCommands() { return *settingsCommands_; }

  // Runs when the frame closes for good (not vetoed), while every window still exists: the
  // application's exit steps.
  void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

  // For tests: the splitters, the status bar and the ribbon (null in the classic interface).
  StaticSplitter* WorkColumn() const { return left_; }
  StaticSplitter* ResultColumn() const { return right_; }
  StaticSplitter* OuterSplitter() const { return outer_; }
  wxRibbonBar* Ribbon() const { return ribbon_; }
  // Shows the frame once its sentence editor had its initial update (also the start-up's show).
  void InitialUpdateFrame() override;

 private:
  void FollowDirectionInTargetEditor(common::Direction direction);
  // IWorkPane
  IPaneView* CurrentWorkView() override;
  IPaneView* CurrentSentenceView() override;
  IPaneView* InteractiveAreaView() override;
  bool DestroyWorkView() override;
  IPaneView* CreateWorkView(PaneKind kind) override;
  bool RecreateCurrentSentenceView(int width, int height) override;
  void SetActiveView(IPaneView* view) override;
  void ShowView(IPaneView* view) override;

  // IFrameLayout
  bool RibbonInterface() const override { return ribbon_ != nullptr; }
  void ApplyRibbonScheme(RibbonScheme scheme) override;
  int ResultColumnWidth() const override;
  void SetWorkColumnInfo(int ideal, int minimum) override;
  int ScreenWidth() const override;
  void SetPaneButton(int id, int image, std::wstring_view text) override;

  void CreateClientArea();
  void BuildRibbonUi();
  void RestoreRibbonCategory();
  void BuildClassicUi();
  void AddFrameCommands();
  void BindCommandEvents();
  void OnToggleQuickAccess();
  void OnUserButton();
  void CreateStatusPanes();
  void OnStatusBarDoubleClick(wxMouseEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnActivateApp(wxActivateEvent& event);
  void WriteActiveCategory();
  wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id,
                                 const wxString& name) override;

  IDocumentServices& document_;
  ICloudClient& cloud_;
  WorkViewSwitcher switcher_;

  StaticSplitter* outer_ = nullptr;
  StaticSplitter* right_ = nullptr;
  StaticSplitter* left_ = nullptr;
  RibbonFlags ribbonFlags_;
  int interactiveRowHeight_ = 0;
  wxSize workViewSize_;
  wxStatusBar* statusBar_ = nullptr;
  wxRibbonBar* ribbon_ = nullptr;
  IPaneView* activeView_ = nullptr;
  IMainFrame* previousFrame_ = nullptr;
  AuxEditors auxEditors_;
  std::function<void()> closeHandler_;
  std::unique_ptr<RibbonUi> ribbonUi_;
  std::unique_ptr<ClassicBars> classicBars_;
  wxAuiManager aui_;
  CommandTable frameCommands_;
  std::unique_ptr<FrameSettingsCommands> settingsCommands_;
  CommandRouter router_;
  ICommandTarget* appCommands_ = nullptr;
  wxStopWatch sinceRefresh_;
  int quickAccessPrompt_ = 1;
  // The menu event id of the first key; the others follow in the order of Accelerators().
  int firstKeyId_ = 0;
  bool closing_ = false;
  // What the panes show, readable from any thread.
  mutable std::mutex paneTextLock_;
  std::array<std::wstring, kStatusPaneCount> paneTexts_;
};

}  // namespace app::ui
