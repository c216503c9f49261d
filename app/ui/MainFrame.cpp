#include "app/ui/MainFrame.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dnd.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "app/AppHelpers.h"
#include "app/CommandTables.h"
#include "app/FrameSettings.h"
#include "app/FrameSettingsCommands.h"
#include "app/MainFrameServices.h"
#include "app/ui/CommandBars.h"
#include "app/ui/CommandIcons.h"
#include "app/ui/ModalDialogs.h"
#include "app/ui/PaneFactory.h"
#include "app/ui/StaticSplitter.h"
#include "common/CommandId.h"
#include "common/Convert.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "editor/CurSent.h"
#include "editor/InPlaceRichEdit.h"
#include "platform/ui.h"
#include "richtext/ui/RichEditCtrl.h"
#include "app/TheApp.h"
#include "services/IDocumentServices.h"
#include "services/ICloudClient.h"
#include "services/CommandItem.h"
#include "services/ICommandTarget.h"
#include "services/IMainFrame.h"
#include "app/MainThread.h"
#include "services/IPaneView.h"
#include "services/TargetInsertModes.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/IPopupWindow.h"

namespace cmd = common::cmd;

namespace app::ui {

namespace {

// A window that is not one of the command bars (menus, tool bars and the ribbon carry command
// items; any other window with an id is a control of its own).
bool IsPlainWindow(wxObject* object) {
  if (!dynamic_cast<wxWindow*>(object)) return false;
  return !dynamic_cast<wxToolBarBase*>(object) && !dynamic_cast<wxAuiToolBar*>(object) &&
         !dynamic_cast<wxRibbonControl*>(object);
}

namespace k = common::settings::keys;

// The old window ids (status bar 59393, ribbon 59398, splitter 59648) lie outside wx's id range;
// nothing finds these windows by id, so they take wx's own.
// Rows of the work column and columns of the outer splitter.
constexpr int kCurrentSentenceRow = 0;
constexpr int kInteractiveRow = 1;
constexpr int kWorkRow = 2;
constexpr int kResultColumn = 1;
// A row or column this small counts as closed.
constexpr int kClosedSize = 20;

wxSize ScreenSize() { return wxGetDisplaySize(); }

wxSize FrameSize() {
  const wxSize screen = ScreenSize();
  return wxSize(screen.GetWidth(), static_cast<int>(screen.GetHeight() * 0.96 - 2));
}

// The bar's height comes from the texts it shows: Chinese glyphs come from a fallback font
// that is taller than the bar's own font, and a height taken from the latter cuts them off.
class FittingStatusBar : public wxStatusBar {
 public:
  FittingStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
      : wxStatusBar(parent, id, style, name) {
    // The base sized the bar before this class's measure existed; the frame takes the height
    // the bar has when it is installed.
    InvalidateBestSize();
    SetSize(wxDefaultCoord, wxDefaultCoord, wxDefaultCoord, GetBestSize().GetHeight());
  }

  // True when the text fits the fields' height as the bar stands.
  bool Fits(const wxString& text) const {
    wxRect rect;
    return !GetFieldRect(0, rect) || TextHeight(text) <= rect.height;
  }

 protected:
  wxSize DoGetBestSize() const override {
    wxSize size = wxStatusBar::DoGetBestSize();
    int text = TextHeight(L"澄澜Ag");
    for (int pane = 0; pane < GetFieldsCount(); ++pane) {
      text = std::max(text, TextHeight(GetStatusText(pane)));
    }
    size.y = std::max(size.y, text + 2 * GetBorderY() + 2 * kMargin);
    return size;
  }

 private:
  static constexpr int kMargin = 2;
  int TextHeight(const wxString& text) const {
    if (text.empty()) return 0;
    int width = 0;
    int height = 0;
    GetTextExtent(text, &width, &height);
    return height;
  }
};

// Files dropped anywhere on the frame where no control takes them open as 文件 › 打开 opens
// them.
class FrameFileDrop : public wxFileDropTarget {
 public:
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    std::vector<std::wstring> paths;
    for (const wxString& name : names) paths.push_back(name.ToStdWstring());
    return rt::ui::HandleDroppedFiles(paths);
  }
};

// How often the idle time brings the ribbon's and the tool bars' items up to date.
constexpr long kRefreshMs = 250;

}  // namespace

CMainFrame::CMainFrame(IDocumentServices& document, ICloudClient& cloud,
                       const std::wstring& registryKey)
    : wxFrame(nullptr, wxID_ANY, L"Velumir", wxPoint(0, 1), FrameSize(),
              wxDEFAULT_FRAME_STYLE | wxMAXIMIZE),
      document_(document),
      cloud_(cloud),
      switcher_(*this, document) {
  SetIcons(ProgramIcons());
  ReadFrameSettings(registryKey);
  previousFrame_ = SetMainFrame(this);
  SetDropTarget(new FrameFileDrop);

  IFrameLayout& layout = *this;
  settingsCommands_ =
      std::make_unique<FrameSettingsCommands>(*this, layout, document_, ribbonFlags_);
  router_.Append([this]() -> ICommandTarget* { return &frameCommands_; });
  router_.Append([this]() -> ICommandTarget* { return settingsCommands_.get(); });
  router_.Append([this]() { return dynamic_cast<ICommandTarget*>(GetWorkView()); });
  router_.Append([this]() { return dynamic_cast<ICommandTarget*>(&document_); });
  router_.Append([this]() { return appCommands_; });
  AddFrameCommands();

  if (common::TheSettings().Ribbon()) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    ribbonFlags_ = ReadRibbonFlags();
    BuildRibbonUi();
    sizer->Add(ribbonUi_->QuickAccessRow(), 0, wxEXPAND);
    sizer->Add(ribbon_, 0, wxEXPAND);
    CreateClientArea();
    sizer->Add(outer_, 1, wxEXPAND);
  } else {
    CreateClientArea();
    BuildClassicUi();
  }
  CreateStatusPanes();
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  // The meaning pop-ups float above every window: they go when the program goes behind another.
  if (wxTheApp) wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CMainFrame::OnActivateApp, this);
  firstKeyId_ = wxWindow::NewControlId(static_cast<int>(Accelerators().size()));
  BindCommandEvents();
  SetAcceleratorTable(BuildAccelerators(firstKeyId_));
  UpdateLanguageButtons(common::TheDirection());
  Layout();
  if (ribbon_) RestoreRibbonCategory();
  RefreshCommandStates();
}

CMainFrame::~CMainFrame() {
  if (wxTheApp) wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CMainFrame::OnActivateApp, this);
  if (aui_.GetManagedWindow()) aui_.UnInit();
  SetMainFrame(previousFrame_);
}

void CMainFrame::OnActivateApp(wxActivateEvent& event) {
  event.Skip();
  if (!event.GetActive()) app::HidePopups(editor::kMeaningPopups);
}

// The settings of the close belong to a frame that started and closes, never to a frame that a
// refused start throws away.
void CMainFrame::OnClose(wxCloseEvent& event) {
  if (closing_) return;
  if (event.CanVeto() && !document_.SaveModified()) {
    event.Veto();
    return;
  }
  closing_ = true;
  WriteActiveCategory();
  if (closeHandler_) closeHandler_();
  Destroy();
}

// --- client area -------------------------------------------------------------------------

void CMainFrame::CreateClientArea() {
  const int screenWidth = ScreenSize().GetWidth();
  const int clientHeight = GetClientSize().GetHeight();

  outer_ = new StaticSplitter(this, wxID_ANY, wxHORIZONTAL, 2);
  outer_->SetPaneInfo(0, static_cast<int>(screenWidth * 0.8), 10);

  right_ = new StaticSplitter(outer_, wxID_ANY, wxVERTICAL, 2);
  outer_->SetPane(kResultColumn, right_);
  right_->SetPane(0, CreatePaneWindow(right_, PaneKind::ResultPanes));
  right_->SetPaneInfo(0, static_cast<int>(clientHeight * 0.4), 0);
  right_->SetPane(1, CreatePaneWindow(right_, PaneKind::TermTables));
  right_->SetPaneInfo(1, 1, 0);

  left_ = new StaticSplitter(outer_, wxID_ANY, wxVERTICAL, 3);
  outer_->SetPane(0, left_);
  left_->SetPane(kInteractiveRow, CreatePaneWindow(left_, PaneKind::InteractiveArea));
  left_->SetPaneInfo(kInteractiveRow, 1, 0);
  left_->SetPane(kCurrentSentenceRow, CreatePaneWindow(left_, PaneKind::CurrentSentence));
  left_->SetPaneInfo(kCurrentSentenceRow, 60, 0);
  wxWindow* work = CreatePaneWindow(left_, PaneKind::RichTextView);
  left_->SetPane(kWorkRow, work);
  work->SetSize(static_cast<int>(screenWidth * 0.8), clientHeight);

  SetActiveView(AsPaneView(work));
}

void CMainFrame::BuildRibbonUi() {
  ribbonUi_ = std::make_unique<RibbonUi>(this);
  ribbon_ = ribbonUi_->Bar();
  if (wxComboBox* box = ribbonUi_->Box(cmd::ID_COMBO_FONTSIZE_DEFAULT1)) {
    box->SetValue(std::to_wstring(common::settings::ReadNumber(k::CurSentFontSize)));
  }
  if (wxComboBox* box = ribbonUi_->Box(cmd::ID_COMBO_FONTSIZE_DEFAULT2)) {
    box->SetValue(std::to_wstring(common::settings::ReadNumber(k::InterPartFontSizeRibbon)));
  }
}

// The stored category comes back, and the frame hears of it before the start goes on.
void CMainFrame::RestoreRibbonCategory() {
  const int category = common::settings::ReadNumber(k::Category);
  if (category >= 0 && category < static_cast<int>(ribbon_->GetPageCount())) {
    ribbon_->SetActivePage(static_cast<size_t>(category));
  }
  wxRibbonPage* page = ribbon_->GetPage(ribbon_->GetActivePage());
  if (page) OnRibbonCategoryChanged(page->GetLabel().ToStdWstring());
  if (category == 0) {
    // "开始" starts with the current sentence, the interactive area and the results closed.
    SetWorkRowInfo(kCurrentSentenceRow, 1, 0);
    SetWorkRowInfo(kInteractiveRow, 1, 0);
    outer_->SetPaneInfo(0, ScreenSize().GetWidth(), 10);
    RecalcWorkLayout();
    outer_->RecalcLayout();
    if (ribbonFlags_.quickAccess == 0) ribbonUi_->SetQuickAccess({});
  }
}

void CMainFrame::OnRibbonCategoryChanged(std::wstring_view category) {
  if (!ribbonUi_) return;
  if (ribbonFlags_.quickAccess == 0) {
    ribbonUi_->SetQuickAccess({});
    if (category != L"翻译") return;
    quickAccessPrompt_ = common::settings::ReadNumber(k::QaBarPrompt);
    if (quickAccessPrompt_ == 0) return;
    const bool yes = platform::ShowMessage(
                         L"是否在左上角增加快速按钮栏？\nTip：通过“设置”菜单面板可随时设置快速按钮栏。",
                         L"温馨提示", platform::Buttons::YesNo,
                         platform::Icon::Question) == platform::Answer::Yes;
    common::settings::WriteNumber(k::QaBarPrompt, 0);
    quickAccessPrompt_ = 0;
    if (!yes) return;
    ribbonFlags_.quickAccess = 1;  // for this run only: the question is not a setting
  }
  bool keep = false;
  const std::vector<int> ids = QuickAccessCommands(category, false, &keep);
  if (!keep) ribbonUi_->SetQuickAccess(ids);
}

void CMainFrame::OnToggleQuickAccess() {
  ribbonFlags_.quickAccess = ribbonFlags_.quickAccess ? 0 : 1;
  common::settings::WriteNumber(k::QaToolbar, ribbonFlags_.quickAccess);
  if (!ribbonUi_) return;
  if (!ribbonFlags_.quickAccess) {
    ribbonUi_->SetQuickAccess({});
    return;
  }
  wxRibbonPage* page = ribbon_->GetPage(ribbon_->GetActivePage());
  ribbonUi_->SetQuickAccess(
      QuickAccessCommands(page ? page->GetLabel().ToStdWstring() : L"", true, nullptr));
}

void CMainFrame::OnUserButton() {
  const wxString text = ribbonUi_ ? ribbonUi_->ButtonLabel(cmd::IDC_STATIC_LOGIN) : wxString();
  if (!common::TheSettings().account.nickname.empty()) return;
  cloud_.RefreshCloudBalance();
  if (!common::TheSettings().account.nickname.empty()) ShowUserNickname(common::TheSettings().account.nickname);
  (void)text;
}

void CMainFrame::UpdateLanguageButtons(common::Direction direction) {
  if (direction.Source() == common::Lang::None || direction.Target() == common::Lang::None) return;
  if (ribbonUi_) ribbonUi_->ShowLanguages(direction);
  if (classicBars_) classicBars_->ShowLanguages(direction);
  FollowDirectionInTargetEditor(direction);
}

// The current-sentence editor's input aids belong to one direction: those made before the first
// knowledge base gave the program one (a first start) or for another direction are made anew.
// In table mode the grid's editor has the aids. An empty editor types in the new target face.
void CMainFrame::FollowDirectionInTargetEditor(common::Direction direction) {
  auto* curSent = dynamic_cast<editor::ICurSent*>(GetPane(PaneKind::CurrentSentence));
  if (auto* view = dynamic_cast<editor::CCurSent*>(curSent)) view->FollowTargetLanguage();
  if (InTableMode()) return;
  auto* target = curSent ? dynamic_cast<editor::CInPlaceRichEdit*>(curSent->TargetEditor()) : nullptr;
  if (target && target->AidsDirection(editor::InputMethodSlot::CurrentSentence) != direction)
    target->InitInputMethod(direction, editor::InputMethodSlot::CurrentSentence, true);
}

void CMainFrame::SyncFormatControls(const rt::CharFormat& format,
                                    const rt::ParaFormat& paragraph) {
  if (classicBars_) classicBars_->SyncFormat(format, paragraph);
}

namespace {

wxComboBox* BoxOf(RibbonUi* ribbon, ClassicBars* classic, int id) {
  if (ribbon) return ribbon->Box(id);
  if (!classic) return nullptr;
  if (id == cmd::ID_COMBO_FONTNAME_CLASSIC) return classic->FontNameBox();
  if (id == cmd::ID_COMBO_FONTSIZE_CLASSIC) return classic->FontSizeBox();
  return nullptr;
}

}  // namespace

// The classic size box shows points and takes and gives the size in twips; every other box
// takes and gives its text.
std::wstring CMainFrame::FormatBoxText(int id) const {
  wxComboBox* box = BoxOf(ribbonUi_.get(), classicBars_.get(), id);
  if (!box) return {};
  const std::wstring text = box->GetValue().ToStdWstring();
  if (id == cmd::ID_COMBO_FONTSIZE_CLASSIC) {
    return std::to_wstring(common::TwipsOfPointsText(text));
  }
  return text;
}

void CMainFrame::SetFormatBoxText(int id, std::wstring_view text) {
  wxComboBox* box = BoxOf(ribbonUi_.get(), classicBars_.get(), id);
  if (!box) return;
  if (id == cmd::ID_COMBO_FONTSIZE_CLASSIC) {
    const std::wstring points = common::PointsText(common::StringToInt(text));
    box->SetValue(wxString(points.data(), points.size()));
  } else {
    box->SetValue(wxString(text.data(), text.size()));
  }
}

void CMainFrame::BuildClassicUi() {
  SetMenuBar(BuildMenuBar(TheApp().recentFiles.Files()));
  // The list grows while the program runs: the file menu shows it as it is when it opens.
  Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& event) {
    event.Skip();
    RefreshRecentFiles(event.GetMenu(), TheApp().recentFiles.Files());
  });
  aui_.SetManagedWindow(this);
  aui_.AddPane(outer_, wxAuiPaneInfo().Name(L"work").CenterPane());
  classicBars_ = std::make_unique<ClassicBars>(this, aui_);
  aui_.Update();
}

// The frame's own commands; the others belong to the view, the document or the application.
void CMainFrame::AddFrameCommands() {
  frameCommands_.Add(cmd::ID_APP_EXIT, [this] { Close(); });
  frameCommands_.Add(
      cmd::ID_CHECK_QATOOLBAR, [this] { OnToggleQuickAccess(); },
      [this](CommandState& state) { state.checked = ribbonFlags_.quickAccess != 0; });
  frameCommands_.Add(
      cmd::IDC_STATIC_LOGIN, [this] { OnUserButton(); },
      [](CommandState& state) {
        if (!common::TheSettings().account.nickname.empty()) state.text = common::TheSettings().account.nickname;
      });
  frameCommands_.Add(
      cmd::ID_VIEW_STATUS_BAR,
      [this] {
        if (statusBar_) statusBar_->Show(!statusBar_->IsShown());
        SendSizeEvent();
      },
      [this](CommandState& state) { state.checked = statusBar_ && statusBar_->IsShown(); });
}

// A key runs its command as the command's menu item would be offered: only while the update
// handler enables it. The key is taken either way, so that it never reaches the text.
bool CMainFrame::RunKeyCommand(int id) {
  if (!router_.Update(id).enabled) return false;
  return router_.Execute(id);
}

void CMainFrame::BindCommandEvents() {
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
    const int key = event.GetId() - firstKeyId_;
    if (key >= 0 && key < static_cast<int>(Accelerators().size())) {
      RunKeyCommand(Accelerators()[static_cast<size_t>(key)].id);
      return;
    }
    if (!router_.Execute(FromWxId(event.GetId()))) event.Skip();
  });
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
    if (event.GetId() <= 0) return event.Skip();
    const int id = FromWxId(event.GetId());
    // A window whose id only happens to be a command id (the current sentence's editor is 1188)
    // is no command item: unless a target serves that command it is left as it is, never
    // disabled (a disabled editor takes neither the focus nor the mouse).
    if (IsPlainWindow(event.GetEventObject()) && !router_.Serves(id)) return event.Skip();
    const CommandState state = router_.Update(id);
    event.Enable(state.enabled);
    if (event.IsCheckable()) event.Check(state.checked);
    if (state.text) event.SetText(*state.text);
  });
  Bind(wxEVT_RIBBONBUTTONBAR_CLICKED,
       [this](wxRibbonButtonBarEvent& event) { router_.Execute(event.GetId()); });
  Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, [this](wxRibbonButtonBarEvent& event) {
    const std::vector<CommandItem>* items =
        ribbonUi_ ? ribbonUi_->DropDownMenu(event.GetId()) : nullptr;
    if (!items) return;
    std::unique_ptr<wxMenu> menu(BuildMenu(*items));
    event.PopupMenu(menu.get());
  });
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
    if (!router_.Execute(FromWxId(event.GetId()))) event.Skip();
  });
  Bind(wxEVT_RIBBONBAR_PAGE_CHANGED, [this](wxRibbonBarEvent& event) {
    if (event.GetPage()) OnRibbonCategoryChanged(event.GetPage()->GetLabel().ToStdWstring());
  });
  // The ribbon and the tool bars do not ask for update events of their own: refresh them.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    event.Skip();
    if (sinceRefresh_.Time() < kRefreshMs) return;
    RefreshCommandStates();
  });
}

void CMainFrame::RefreshCommandStates() {
  sinceRefresh_.Start();
  if (ribbonUi_) ribbonUi_->Refresh(router_);
  if (classicBars_) classicBars_->Refresh(router_);
}

wxStatusBar* CMainFrame::OnCreateStatusBar(int number, long style, wxWindowID id,
                                           const wxString& name) {
  auto* bar = new FittingStatusBar(this, id, style, name);
  bar->SetFieldsCount(number);
  return bar;
}

void CMainFrame::CreateStatusPanes() {
  statusBar_ = CreateStatusBar(kStatusPaneCount);
  SetStatusBarPane(-1);  // menu help texts must not overwrite pane 0
  const auto widths = StatusPaneWidths(ScreenSize().GetWidth());
  statusBar_->SetStatusWidths(kStatusPaneCount, widths.data());
  const auto texts = InitialStatusTexts(common::TheSettings().account.nickname, L"");
  for (int pane = 0; pane < kStatusPaneCount; ++pane) SetStatusText(pane, texts[pane]);
  statusBar_->Bind(wxEVT_LEFT_DCLICK, &CMainFrame::OnStatusBarDoubleClick, this);
}

void CMainFrame::WriteActiveCategory() {
  if (!ribbon_) return;
  wxRibbonPage* page = ribbon_->GetPage(ribbon_->GetActivePage());
  if (!page) return;
  common::settings::WriteNumber(k::Category,
                                RibbonCategoryNumber(page->GetLabel().ToStdWstring()));
}

// --- status bar --------------------------------------------------------------------------

void CMainFrame::SetStatusText(int pane, std::wstring_view text) {
  if (!statusBar_ || pane < 0 || pane >= kStatusPaneCount) return;
  const std::wstring shown = StatusPaneText(pane, text);
  {
    std::lock_guard guard(paneTextLock_);
    paneTexts_[pane] = shown;
  }
  if (!IsMainThread()) {
    // The frame's own queue: a write still pending when the frame goes is dropped with it.
    CallAfter([this, pane, shown] { SetStatusText(pane, shown); });
    return;
  }
  const wxString wxText(shown.data(), shown.size());
  statusBar_->SetStatusText(wxText, pane);
  if (!static_cast<FittingStatusBar*>(statusBar_)->Fits(wxText)) {
    // A script taller than the Chinese the bar was made for.
    statusBar_->InvalidateBestSize();
    statusBar_->SetMinSize(wxSize(wxDefaultCoord, statusBar_->GetBestSize().GetHeight()));
    SendSizeEvent();
  }
  statusBar_->Update();
}

std::wstring CMainFrame::GetStatusText(int pane) const {
  if (!statusBar_ || pane < 0 || pane >= kStatusPaneCount) return {};
  std::lock_guard guard(paneTextLock_);
  return paneTexts_[pane];
}

void CMainFrame::OnStatusBarDoubleClick(wxMouseEvent& event) {
  for (int pane = 0; pane < kStatusPaneCount; ++pane) {
    wxRect rect;
    if (statusBar_->GetFieldRect(pane, rect) && rect.Contains(event.GetPosition())) {
      OnStatusPaneCommand(kStatusPaneIds[pane]);
      return;
    }
  }
}

void CMainFrame::OnStatusPaneCommand(int paneId) {
  int pane = 0;
  while (pane < kStatusPaneCount && kStatusPaneIds[pane] != paneId) ++pane;
  if (pane == kStatusPaneCount) return;
  switch (StatusPaneAction(paneId, GetStatusText(pane))) {
    case PaneAction::RefreshCloudBalance: cloud_.RefreshCloudBalance(); break;
    case PaneAction::ShowRecharge: cloud_.ShowRecharge(); break;
    case PaneAction::ShowCloudEngineSettings: cloud_.ShowCloudEngineSettings(); break;
    case PaneAction::None: break;
  }
}

// --- title and panes ---------------------------------------------------------------------

void CMainFrame::SetTitleText(std::wstring_view name) {
  const std::wstring title = TitleText(name, common::ExeFileName());
  SetTitle(wxString(title.data(), title.size()));
}

std::wstring CMainFrame::GetTitleText() const { return GetTitle().ToStdWstring(); }

void CMainFrame::ShowBottomPanes() {
  if (left_->GetPaneSize(kCurrentSentenceRow) <= kClosedSize) {
    left_->SetPaneInfo(kCurrentSentenceRow, 60, 10);
  }
  left_->RecalcLayout();
}

void CMainFrame::ShowRightPane() {
  if (outer_->GetPaneSize(kResultColumn) <= kClosedSize) {
    outer_->SetPaneInfo(0, static_cast<int>(ScreenSize().GetWidth() * 0.8), 10);
  }
  outer_->RecalcLayout();
}

int CMainFrame::GetWorkRowHeight(int row) const { return left_->GetPaneSize(row); }

void CMainFrame::SetWorkRowInfo(int row, int ideal, int minimum) {
  left_->SetPaneInfo(row, ideal, minimum);
}

void CMainFrame::RecalcWorkLayout() { left_->RecalcLayout(); }

// --- settings commands' layout ------------------------------------------------------------

void CMainFrame::ApplyRibbonScheme(RibbonScheme scheme) {
  if (ribbonUi_) ribbonUi_->SetColourScheme(static_cast<int>(scheme));
  Refresh(true);
  Update();
}

int CMainFrame::ResultColumnWidth() const { return outer_->GetPaneSize(kResultColumn); }

void CMainFrame::SetWorkColumnInfo(int ideal, int minimum) {
  outer_->SetPaneInfo(0, ideal, minimum);
  outer_->RecalcLayout();
}

int CMainFrame::ScreenWidth() const { return ScreenSize().GetWidth(); }

void CMainFrame::SetPaneButton(int id, int image, std::wstring_view text) {
  if (ribbonUi_) ribbonUi_->SetButton(id, image, wxString(text.data(), text.size()));
}

// --- work view ---------------------------------------------------------------------------

bool CMainFrame::SwitchWorkView(WorkViewKind kind) { return switcher_.SwitchWorkView(kind); }

IPaneView* CMainFrame::GetWorkView() { return AsPaneView(left_->GetPane(kWorkRow)); }

IPaneView* CMainFrame::GetPane(PaneKind kind) {
  switch (kind) {
    case PaneKind::CurrentSentence: return CurrentSentenceView();
    case PaneKind::InteractiveArea: return InteractiveAreaView();
    case PaneKind::ResultPanes: return AsPaneView(right_->GetPane(0));
    case PaneKind::TermTables: return AsPaneView(right_->GetPane(1));
    case PaneKind::RichTextView:
    case PaneKind::WordView:
    case PaneKind::TableView: {
      IPaneView* work = GetWorkView();
      return work && work->Kind() == kind ? work : nullptr;
    }
  }
  return nullptr;
}

IPaneView* CMainFrame::CurrentWorkView() { return GetWorkView(); }

IPaneView* CMainFrame::CurrentSentenceView() {
  return AsPaneView(left_->GetPane(kCurrentSentenceRow));
}

IPaneView* CMainFrame::InteractiveAreaView() { return AsPaneView(left_->GetPane(kInteractiveRow)); }

bool CMainFrame::DestroyWorkView() {
  wxWindow* old = left_->GetPane(kWorkRow);
  if (!old) return false;
  workViewSize_ = old->GetSize();
  if (activeView_ == AsPaneView(old)) activeView_ = nullptr;
  left_->SetPane(kWorkRow, nullptr);
  return old->Destroy();
}

IPaneView* CMainFrame::CreateWorkView(PaneKind kind) {
  wxWindow* view = CreatePaneWindow(left_, kind);
  if (!view) return nullptr;
  view->SetSize(workViewSize_);
  left_->SetPane(kWorkRow, view);
  return AsPaneView(view);
}

bool CMainFrame::RecreateCurrentSentenceView(int width, int height) {
  wxWindow* old = left_->GetPane(kCurrentSentenceRow);
  if (old) {
    left_->SetPane(kCurrentSentenceRow, nullptr);
    old->Destroy();
  }
  wxWindow* view = CreatePaneWindow(left_, PaneKind::CurrentSentence);
  if (!view) return false;
  view->SetSize(width, height);
  left_->SetPane(kCurrentSentenceRow, view);
  left_->SetPaneInfo(kCurrentSentenceRow, height, left_->GetPaneMinimum(kCurrentSentenceRow));
  return true;
}

void CMainFrame::SetActiveView(IPaneView* view) {
  activeView_ = view;
  if (auto* window = dynamic_cast<wxWindow*>(view)) window->SetFocus();
}

void CMainFrame::ShowView(IPaneView* view) {
  if (auto* window = dynamic_cast<wxWindow*>(view)) window->Show();
}

// The sentence editor takes its stored size and the target language's face here, as a view does
// when its frame first shows it; the other panes set themselves up when they are made.
void CMainFrame::InitialUpdateFrame() {
  if (IPaneView* curSent = CurrentSentenceView()) curSent->OnInitialUpdate();
  Show();
}

}  // namespace app::ui
