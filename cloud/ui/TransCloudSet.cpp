/*
 * Lets the user choose cloud translation engines, order them and save the choice, and shows the
 * balance, the level rows and the switches beside it. The list controls themselves hold the
 * working state: adding, removing and moving edit rows of selected_, and SelectionShown reads them
 * back when a save or comparison needs them. savedSelection_ is the baseline that ConfirmAndClose
 * compares with the rows, and SaveSelection renews it after a successful save. The constructor
 * builds the controls first, since the binding and filling steps use their pointers. Work outside
 * the dialog goes through the callbacks in links_, which may be empty.
 */
#include "cloud/ui/TransCloudSet.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "cloud/CloudAccount.h"
#include "cloud/EngineSettings.h"
#include "cloud/ClientRun.h"
#include "cloud/SelectedEngines.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/ui.h"

namespace cloud::ui {

namespace {

namespace keys = common::settings::keys;

// Asked by ConfirmAndClose when the rows differ from savedSelection_; Yes saves before closing,
// any other answer closes without saving.
constexpr wchar_t kChangedQuestion[] = L"当前选择的云翻译引擎（API）有变化，是否保存？";

// Single selection matters to the callers: GetNextItem from -1 then finds the one highlighted row,
// or gives -1 when there is none.
wxListCtrl* MakeList(wxWindow* parent, int id) {
  return new wxListCtrl(parent, id, wxDefaultPosition, wxSize(280, 200),
                        wxLC_REPORT | wxLC_SINGLE_SEL);
}

// Returns the button so that the caller can chain Bind to it. The parent window owns the button;
// the sizer just places it.
wxButton* MakeButton(wxWindow* parent, int id, const wchar_t* label, wxSizer* sizer) {
  auto* button = new wxButton(parent, id, label);
  sizer->Add(button, 0, wxALL | wxEXPAND, 2);
  return button;
}

// Columns count from 0. The cell texts serve as data here, so a change to what a column displays
// also changes what is compared and saved.
std::wstring CellText(const wxListCtrl* list, long row, int column) {
  return list->GetItemText(row, column).ToStdWstring();
}

}  // namespace

CDlgTransCloudSet::CDlgTransCloudSet(wxWindow* parent, TransCloudSetLinks links, int giftTraffic,
                                     int f2, int f2Terms)
    : wxDialog(parent, wxID_ANY, L"云翻译配置", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      links_(std::move(links)) {
  BuildControls();
  BindHandlers();
  // The match is case-sensitive. A stored code that is not in the list gives wxNOT_FOUND, and
  // SetSelection then leaves the box with nothing chosen. Setting it from code sends no choice
  // event, so nothing is written back here.
  const auto position = defaultEngine_->FindString(common::TheSettings().defaultEngine, true);
  defaultEngine_->SetSelection(position);
  InitEngineLists();
  LoadSelectedEngines();
  ShowBalance();
  LoadLevelList();
  // A configuration without the key leaves the default engine off.
  f2 = common::settings::ReadNumber(keys::F2) != 0 ? 1 : 0;
  ShowSwitches({giftTraffic, f2, f2Terms});
  // Taken after LoadSelectedEngines, which may itself save a shortened selection; an earlier
  // reading could make an untouched list look changed on OK.
  savedSelection_ = GetSelectedEngineNames();
}

// The controls are children of the dialog and are destroyed with it, so the raw member pointers
// are never deleted here. The ids given to the lists and buttons do not drive the handlers, which
// are bound to the objects, except for OK and Cancel.
void CDlgTransCloudSet::BuildControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  offered_ = MakeList(this, 1017);
  offered_->AppendColumn(L"排行", wxLIST_FORMAT_CENTRE, 56);
  offered_->AppendColumn(L"可用云翻译", wxLIST_FORMAT_CENTRE, 224);
  selected_ = MakeList(this, 1015);
  selected_->AppendColumn(L"已选择", wxLIST_FORMAT_CENTRE, 112);
  selected_->AppendColumn(L"可翻译量", wxLIST_FORMAT_LEFT, 168);
  auto* moves = new wxBoxSizer(wxVERTICAL);
  // With no row highlighted GetNextItem gives -1, which AddEngine ignores; the remove button below
  // relies on the same check in RemoveEngine.
  MakeButton(this, 1007, L"=>", moves)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    AddEngine(offered_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
  });
  MakeButton(this, 1010, L"<=", moves)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    RemoveEngine(selected_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
  });
  MakeButton(this, 1013, L"↑", moves)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelected(-1); });
  MakeButton(this, 1016, L"↓", moves)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelected(1); });
  MakeButton(this, 1011, L"重置", moves)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetSelection(); });
  MakeButton(this, 1004, L"保存", moves)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveSelection(); });
  lists->Add(offered_, 1, wxALL | wxEXPAND, 4);
  lists->Add(moves, 0, wxALIGN_CENTER_VERTICAL);
  lists->Add(selected_, 1, wxALL | wxEXPAND, 4);
  top->Add(lists, 1, wxEXPAND);

  levels_ = MakeList(this, 1019);
  levels_->AppendColumn(L"VIP", wxLIST_FORMAT_CENTRE, 70);
  levels_->AppendColumn(L"VIP级别", wxLIST_FORMAT_CENTRE, 140);
  levels_->AppendColumn(L"赠送云翻译流量", wxLIST_FORMAT_CENTRE, 210);
  levels_->AppendColumn(L"余额", wxLIST_FORMAT_CENTRE, 140);
  top->Add(levels_, 0, wxALL | wxEXPAND, 4);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  balance_ = new wxStaticText(this, 1002, L"");
  balance_->SetForegroundColour(wxColour(0, 0, 255));
  row->Add(balance_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  gift_ = new wxCheckBox(this, wxID_ANY, L"赠送流量");
  f2_ = new wxCheckBox(this, 1213, L"F2");
  f2Terms_ = new wxCheckBox(this, wxID_ANY, L"F2术语一致");
  for (wxWindow* box : {static_cast<wxWindow*>(gift_), static_cast<wxWindow*>(f2_),
                        static_cast<wxWindow*>(f2Terms_)})
    row->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  defaultEngine_ = new wxChoice(this, 1602);
  for (const wchar_t* code : kDefaultEngineCodes) defaultEngine_->Append(code);
  row->Add(defaultEngine_, 0, wxALL, 4);
  top->Add(row, 0, wxEXPAND);

  auto* pages = new wxBoxSizer(wxHORIZONTAL);
  // Each link is tested before the call because invoking an empty std::function throws.
  MakeButton(this, 1012, L"价格说明", pages)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (links_.showPriceList) links_.showPriceList();
  });
  MakeButton(this, 1196, L"充值", pages)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (links_.showRecharge) links_.showRecharge();
  });
  MakeButton(this, 1018, L"云译记录", pages)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (links_.showTranslationRecords) links_.showTranslationRecords();
  });
  MakeButton(this, 1216, L"ChatGPT", pages)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (links_.showAccountPage) links_.showAccountPage();
  });
  MakeButton(this, 1215, L"平台译员注册", pages)->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
    platform::ShowMessage(L"开发中..., \n您也可直接登录 " + AccountServerUrl("") +
                              L" 进行译员注册操作",
                          L"温馨提示", platform::Buttons::Ok, platform::Icon::Information);
  });
  // OK has no handler on the button itself: its event travels up to the dialog, where BindHandlers
  // catches it by id. Cancel is left to wxDialog, so it closes without asking about a changed
  // list.
  MakeButton(this, wxID_OK, L"确定", pages);
  MakeButton(this, wxID_CANCEL, L"取消", pages);
  top->Add(pages, 0, wxALIGN_RIGHT);
  // Comes after the last Add, as the fit computes the window's size and minimum size from what the
  // sizers then contain.
  SetSizerAndFit(top);
}

void CDlgTransCloudSet::BindHandlers() {
  offered_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { AddEngine(e.GetIndex()); });
  selected_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { RemoveEngine(e.GetIndex()); });
  offered_->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SortColumn(e.GetColumn()); });
  // The click has already flipped the box, but the callback's answer decides what is shown, for
  // the three boxes together, so one toggle may change the others. SetValue sends no checkbox
  // event, so this cannot loop. Without a callback the box keeps its clicked state.
  gift_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (links_.toggleGiftTraffic) ShowSwitches(links_.toggleGiftTraffic());
  });
  f2_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (links_.toggleF2) ShowSwitches(links_.toggleF2());
  });
  f2Terms_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (links_.toggleF2Terms) ShowSwitches(links_.toggleF2Terms());
  });
  defaultEngine_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnDefaultEngineChanged(); });
  // Bound on the dialog, and the handler does not call Skip, so wxDialog's own OK handling does
  // not also run and ConfirmAndClose alone ends the dialog.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ConfirmAndClose(); }, wxID_OK);
}

void CDlgTransCloudSet::ShowSwitches(const TransCloudSetLinks::Switches& switches) {
  gift_->SetValue(switches.giftTraffic != 0);
  f2_->SetValue(switches.f2 != 0);
  f2Terms_->SetValue(switches.f2Terms != 0);
}

// Takes effect at once, in the shared settings and through WriteF2ApiType, without waiting for OK;
// Cancel does not undo it.
void CDlgTransCloudSet::OnDefaultEngineChanged() {
  const int selection = defaultEngine_->GetSelection();
  if (selection == wxNOT_FOUND) return;
  common::TheSettings().defaultEngine = defaultEngine_->GetString(selection).ToStdWstring();
  common::settings::WriteF2ApiType(common::TheSettings().defaultEngine);
}

// Column 1 must hold the engine's name, because AddEngine and SortColumn read it back from there.
void CDlgTransCloudSet::InitEngineLists() {
  offered_->DeleteAllItems();
  for (const OfferedEngine& engine : OfferedEngines()) {
    const long row = offered_->InsertItem(offered_->GetItemCount(), engine.rank);
    offered_->SetItem(row, 1, engine.name);
    offered_->SetItemTextColour(row, wxColour(128, 128, 128));
  }
}

// Does not look for duplicates; AddEngine does that before calling. The second column is worked
// out for this engine when the row is made and is not refreshed afterwards.
void CDlgTransCloudSet::AppendSelected(const std::wstring& name) {
  const long row = selected_->InsertItem(selected_->GetItemCount(), name);
  const auto count = static_cast<std::uint32_t>(GetAffordableChars(name));
  selected_->SetItem(row, 1, AffordableText(count));
}

void CDlgTransCloudSet::LoadSelectedEngines() {
  bool dropped = false;
  const std::vector<std::wstring> names = StoredSelection(dropped);
  selected_->DeleteAllItems();
  for (const std::wstring& name : names) AppendSelected(name);
  // The rows must be in place first, since SaveSelection stores what the list shows. This save
  // reports its result in a message box, even while the dialog is being constructed.
  if (dropped) SaveSelection();
}

// Shows the account's balance as it is at the time of the call; a later change needs another call.
void CDlgTransCloudSet::ShowBalance() { balance_->SetLabel(BalanceFieldText(Account().balance)); }

void CDlgTransCloudSet::LoadLevelList() {
  levels_->DeleteAllItems();
  for (const LevelRow& level : LevelRows()) {
    const long row = levels_->InsertItem(levels_->GetItemCount(), level.level);
    levels_->SetItem(row, 1, level.name);
    levels_->SetItem(row, 2, level.traffic);
    levels_->SetItem(row, 3, level.unused);
  }
}

// Accepts any index and ignores one outside the list. An engine already selected is not added
// twice; names are compared exactly. The new row goes last and is not stored until SaveSelection.
void CDlgTransCloudSet::AddEngine(long row) {
  if (row < 0 || row >= offered_->GetItemCount()) return;
  const std::wstring name = CellText(offered_, row, 1);
  for (long i = 0; i < selected_->GetItemCount(); ++i)
    if (CellText(selected_, i, 0) == name) return;
  AppendSelected(name);
}

void CDlgTransCloudSet::RemoveEngine(long row) {
  if (row >= 0 && row < selected_->GetItemCount()) selected_->DeleteItem(row);
}

// Moves the highlighted row by delta, -1 for up and 1 for down. Of three rows, moving row 1 down
// gives target 2: the delete leaves two rows and the insert at 2 puts it last. Row 2 would give
// target 3, which is refused.
void CDlgTransCloudSet::MoveSelected(int delta) {
  selected_->SetFocus();
  const long row = selected_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  const long target = row + delta;
  // The test of row is needed beside those of target: with nothing highlighted row is -1, and
  // moving down would give the valid-looking target 0.
  if (row < 0 || target < 0 || target >= selected_->GetItemCount()) return;
  // Both texts are copied before the delete, which destroys the row; the highlight is set again
  // afterwards so that repeated clicks keep moving the same engine.
  const std::wstring name = CellText(selected_, row, 0), amount = CellText(selected_, row, 1);
  selected_->DeleteItem(row);
  const long moved = selected_->InsertItem(target, name);
  selected_->SetItem(moved, 1, amount);
  selected_->SetItemState(moved, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Drops unsaved edits by reading the stored selection again.
void CDlgTransCloudSet::ResetSelection() {
  selected_->DeleteAllItems();
  LoadSelectedEngines();
}

// Names from the top row down; this order is the one handed to SaveEngineSelection.
std::vector<std::wstring> CDlgTransCloudSet::SelectionShown() const {
  std::vector<std::wstring> names;
  for (long i = 0; i < selected_->GetItemCount(); ++i) names.push_back(CellText(selected_, i, 0));
  return names;
}

// Unless the result is Saved, savedSelection_ stays as it was and applySelection is not called, so
// a changed list still counts as changed on OK.
void CDlgTransCloudSet::SaveSelection() {
  switch (SaveEngineSelection(SelectionShown())) {
    case SelectionSave::NoDatabase:
    case SelectionSave::DeleteFailed:
      return;
    case SelectionSave::InsertFailed:
      platform::ShowMessage(L"保存失败！");
      return;
    case SelectionSave::Saved:
      break;
  }
  platform::ShowMessage(L"保存成功！");
  // The baseline and the callback both get what GetSelectedEngineNames returns after the save, not
  // the text of the rows.
  savedSelection_ = GetSelectedEngineNames();
  if (links_.applySelection) links_.applySelection(savedSelection_);
}

// Compares the joined names, so a removed or added engine raises the question. The dialog closes
// with OK whatever the answer or the outcome of the save; EndModal requires that it was opened
// with ShowModal.
void CDlgTransCloudSet::ConfirmAndClose() {
  if (JoinSelection(SelectionShown()) != savedSelection_ &&
      platform::ShowMessage(kChangedQuestion, {}, platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Answer::Yes)
    SaveSelection();
  EndModal(wxID_OK);
}

// Rewrites the cells in place instead of rebuilding the rows, so their number and grey colour
// stay. A highlight stays at its row position and may then lie on another engine.
void CDlgTransCloudSet::SortColumn(int column) {
  std::vector<OfferedEngine> engines;
  for (long i = 0; i < offered_->GetItemCount(); ++i)
    engines.push_back({CellText(offered_, i, 0), CellText(offered_, i, 1)});
  SortOfferedEngines(engines, column);
  for (long i = 0; i < static_cast<long>(engines.size()); ++i) {
    offered_->SetItem(i, 0, engines[i].rank);
    offered_->SetItem(i, 1, engines[i].name);
  }
}

}  // namespace cloud::ui
