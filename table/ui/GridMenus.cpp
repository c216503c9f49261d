// The grid's context menus (the column menu over a chosen text column, the sentence menu over
// the clicked row with its two cloud submenus), their commands, and the find and replace
// dialog that 201, 202, Ctrl+F and Ctrl+R open.
#include <algorithm>

#include <wx/menu.h>

#include "common/CommandId.h"
#include "editor/RichTextReplace.h"
#include "editor/VelumirView.h"
#include "editor/ui/RichTextReplaceDlg.h"
#include "table/GridCommands.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/GridFindTarget.h"

namespace cmd = common::cmd;

namespace table::ui {
namespace {

constexpr int kFind = 201, kReplace = 202, kSaveColumn = 203, kMerge = 204, kBlankRow = 205;
constexpr int kTranslateSentence = 1201, kConfirm = 1205;
constexpr int kSourceCloud = 9, kTargetCloud = 11;
constexpr int kEditSource = 2003, kEditTarget = 2005, kCommit = 209, kCommitAndTranslate = 210;
// The cloud request has no Portuguese: those entries stay disabled.
constexpr int kSourceToPortuguese = 1309, kTargetToPortuguese = 1409;
constexpr int kKeyF = 'F', kKeyR = 'R';

struct Language {
  int offset;
  const wchar_t* name;
};
constexpr Language kLanguages[] = {{0, L"英语"},      {1, L"汉语"},   {2, L"日语"},
                                   {3, L"韩语"},      {4, L"德语"},   {5, L"法语"},
                                   {6, L"西班牙语"},  {7, L"意大利语"}, {8, L"俄语"},
                                   {9, L"葡萄牙语"},  {30, L"土耳其语"}, {34, L"阿拉伯语"}};

GridMenuItem Command(int id, std::wstring text) { return {id, std::move(text), {}, true}; }
GridMenuItem Separator() { return {}; }

GridMenuItem LanguageMenu(const wchar_t* title, int base) {
  GridMenuItem menu{-1, title, {}, true};
  for (const Language& language : kLanguages) {
    GridMenuItem item = Command(base + language.offset, language.name);
    item.enabled = item.id != kSourceToPortuguese && item.id != kTargetToPortuguese;
    menu.submenu.push_back(std::move(item));
  }
  return menu;
}

// Menu items take ids below 0x8000; the popup's items get ids of their own from here on and
// come back to their commands through the popup's list.
constexpr int kFirstPopupId = 0x6000;

void AddItems(wxMenu& menu, const std::vector<GridMenuItem>& items, std::vector<int>& commands) {
  for (const GridMenuItem& item : items) {
    if (item.id == 0) {
      menu.AppendSeparator();
    } else if (!item.submenu.empty()) {
      auto* sub = new wxMenu;
      AddItems(*sub, item.submenu, commands);
      menu.AppendSubMenu(sub, wxString(item.text));
    } else {
      const int wxId = kFirstPopupId + static_cast<int>(commands.size());
      commands.push_back(item.id);
      menu.Append(wxId, wxString(item.text));
      menu.Enable(wxId, item.enabled);
    }
  }
}

}  // namespace

std::vector<GridMenuItem> CGridCtrl::ContextMenuItems(int row, int column) {
  const int clicked = model_.GetClickDownCell().row;
  if (model_.chosenColumn >= 0 && model_.chosenColumn == column) {
    return {Command(kFind, L"查找 ...(&F)"), Command(kReplace, L"替换 ...(&R)"), Separator(),
            Command(kSaveColumn, model_.chosenColumn == 1 ? L"保存原文更新(&S)" : L"保存译文更新(&S)")};
  }
  if (model_.chosenColumn >= 0 || row != clicked || row == 0) return {};
  std::vector<GridMenuItem> items = {
      Command(kTranslateSentence, L"翻译/校对本句(Ctrl+J)"),
      Command(kMerge, L"增加翻译内容（合并下一句）(Ctrl+M)"),
      Command(kConfirm, L"确认本句(Ctrl+K)"),
      Command(cmd::ID_TABLE_GONEXT, L"翻译/校对下一句(Ctrl+L)"),
      Command(cmd::ID_TABLE_OKGONEXT, L"确认本句并翻译/校对下一句(Ctrl+Enter)"),
      Separator(),
      Command(kSourceCloud, L"原文云翻译(&C)"),
      LanguageMenu(L"原文参考云翻译成:", 1300),
      Separator(),
      Command(kTargetCloud, L"译文反向云翻译(&R)"),
      LanguageMenu(L"译文参考云翻译成:", 1400),
      Separator()};
  if (row + 1 < model_.GetRowCount() && ParagraphColour(model_, row) == ParagraphColour(model_, row + 1)) {
    items.push_back(Command(kMerge, L"合并下一行(&M)"));
  }
  items.push_back(Command(kBlankRow, L"插入空行(&I)"));
  return items;
}

void CGridCtrl::OnRightUp(wxMouseEvent& event) { OnRButtonUp(event.GetX(), event.GetY()); }

void CGridCtrl::OnRButtonUp(int x, int y) {
  // The release first clicks where it is, so the cell under the pointer is the clicked one.
  model_.OnLButtonDown(x, y, {});
  model_.OnLButtonUp(x, y);
  const CCellID cell = model_.GetCellFromPt(x, y);
  if (!model_.IsValid(cell)) {
    Notify(NM_RCLICK, -1, -1);
    return;
  }
  if (cell.row != model_.GetClickDownCell().row) return;
  model_.SetFocusCell(std::max(cell.row, model_.GetFixedRowCount()),
                      std::max(cell.col, model_.GetFixedColumnCount()));
  Notify(NM_RCLICK, cell.row, cell.col);
  const std::vector<GridMenuItem> items = ContextMenuItems(cell.row, cell.col);
  if (items.empty()) return;
  menuColumn_ = model_.chosenColumn;
  std::unique_ptr<wxMenu> menu = MakeContextMenu(items);
  PopupMenu(menu.get());
}

std::unique_ptr<wxMenu> CGridCtrl::MakeContextMenu(const std::vector<GridMenuItem>& items) {
  auto menu = std::make_unique<wxMenu>();
  popupCommands_.clear();
  AddItems(*menu, items, popupCommands_);
  return menu;
}

// The frame's update handlers would disable ids they do not know: the grid answers for its own.
void CGridCtrl::OnMenuUpdate(wxUpdateUIEvent& event) {
  const int index = event.GetId() - kFirstPopupId;
  if (index < 0 || index >= static_cast<int>(popupCommands_.size())) {
    event.Skip();
    return;
  }
  event.Enable(IsGridCommandEnabled(popupCommands_[index]));
}

void CGridCtrl::BindMenuUpdates() {
  Bind(wxEVT_UPDATE_UI, &CGridCtrl::OnMenuUpdate, this, kFirstPopupId, kFirstPopupId + 0xFF);
}

void CGridCtrl::OnMenuCommand(wxCommandEvent& event) {
  int id = event.GetId();
  const int index = id - kFirstPopupId;
  if (index >= 0 && index < static_cast<int>(popupCommands_.size())) id = popupCommands_[index];
  if (!RunGridCommand(id)) event.Skip();
}

bool CGridCtrl::IsGridCommandEnabled(int id) {
  if (id == kSourceToPortuguese || id == kTargetToPortuguese) return false;
  return true;
}

bool CGridCtrl::RunGridCommand(int id) {
  switch (id) {
    case kFind:
    case kReplace: OnFindReplace(); return true;
    case kSaveColumn:
      // A column menu's command acts on the column it was opened for.
      if (menuColumn_ == 1 || menuColumn_ == 3) model_.chosenColumn = menuColumn_;
      SaveColumnUpdates();
      return true;
    case kMerge: MergeWithNextRow(); return true;
    case kBlankRow: InsertBlankRow(); return true;
    case kEditSource: OnEditSourceCell(); return true;
    case kEditTarget: OnEditTargetCell(); return true;
    case kCommit: OnCommitRow(); return true;
    case kCommitAndTranslate: OnCommitRowAndTranslate(); return true;
    case kConfirm: OnConfirmSentence(); return true;
    case cmd::ID_TABLE_GONEXT: OnNextSentence(); return true;
    case cmd::ID_TABLE_OKGONEXT: OnConfirmAndNext(); return true;
    case kTranslateSentence: {
      // Not the grid's: it goes up to the frame as the translate command of Ctrl+J.
      wxCommandEvent up(wxEVT_MENU, common::cmd::ID_TRANS_ASENT);
      up.SetEventObject(this);
      if (wxWindow* parent = GetParent()) parent->ProcessWindowEvent(up);
      return true;
    }
    default: break;
  }
  if (!IsGridCommandEnabled(id)) return true;
  if (id == kSourceCloud || id == kTargetCloud || (id >= 1300 && id <= 1461)) {
    OnCloudCommand(id);
    return true;
  }
  return false;
}

void CGridCtrl::OnFindReplace() {
  editor::ui::CloseFindReplaceDialog();
  // The dialog searches the chosen text column, the target when none is chosen.
  model_.Marks().column = model_.chosenColumn == 1 || model_.chosenColumn == 3
                              ? model_.chosenColumn
                              : 3;
  editor::ui::ShowFindReplaceDialog(this, MakeGridFindTarget(*this));
}

void CGridCtrl::RepeatFind() {
  const std::unique_ptr<editor::GridFindTarget> target = MakeGridFindTarget(*this);
  editor::GridFind find(*target, editor::kMarkColor);
  find.findText = editor::NewestInHistory(editor::FindHistory());
  find.wholeWord = editor::LastFindOptions().wholeWord;
  find.matchCase = editor::LastFindOptions().matchCase;
  find.scopeColumn = model_.chosenColumn == 1 || model_.chosenColumn == 3 ? model_.chosenColumn : 3;
  find.FindAgainFrom(model_.currentRow);
}

bool CGridCtrl::PreTranslateKey(int key, bool ctrl) {
  if (!ctrl || (key != kKeyF && key != kKeyR)) return false;
  OnFindReplace();
  return true;
}

}  // namespace table::ui
