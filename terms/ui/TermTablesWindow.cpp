/*
 * Shows the three term lists as tabs of virtual list controls. The rows stay in the TermList
 * models: a control asks for each cell's text when it paints, sends selection and commands to its
 * list, and refills when the list calls onRedraw. The window creates the controls in tab order
 * over its model and tells the project list when its tab or control becomes active.
 */
#include "terms/ui/TermTablesWindow.h"
#include "common/CommandId.h"
#include "editor/ui/AppUi.h"

#include <memory>

#include <wx/menu.h>

namespace cmd = common::cmd;


namespace terms::ui {

namespace {

// Indexed by tab number, so the order must match that of model_.List.
const wchar_t* const kTabLabels[kTermTabCount] = {L"项目术语表", L"当前句术语", L"用户术语表"};

struct MenuEntry {
  int id;
  const wchar_t* text;
};
// The context menu "项目术语" of every term list; 0 is the separator.
constexpr MenuEntry kContextMenu[] = {{cmd::ID_PROJECT_TERM_OPEN, L"打开"},
                                      {cmd::ID_PROJECT_TERM_ADD, L"新增"},
                                      {cmd::ID_PROJECT_TERM_MODIFY, L"修改"},
                                      {cmd::ID_PROJECT_TERM_DELETE, L"删除"},
                                      {cmd::ID_PROJECT_TERM_CLEAR, L"清空"},
                                      {cmd::ID_PROJECT_TERM_SAVE_AS, L"另存为"},
                                      {0, L""},
                                      {cmd::ID_PROJECT_TERM_COPY_SOURCE, L"复制原文"},
                                      {cmd::ID_PROJECT_TERM_COPY_TARGET, L"复制译文"},
                                      {cmd::ID_PROJECT_TERM_COPY_PREFERRED, L"复制首选译文"},
                                      {cmd::ID_PROJECT_TERM_INSERT, L"术语插入或替换"}};

// wxLC_VIRTUAL makes the control store no text; it needs SetItemCount and OnGetItemText instead.
constexpr long kListStyle = wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES;

}  // namespace

TermListCtrl::TermListCtrl(wxWindow* parent, TermList& list)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, kListStyle), list_(list) {
  SetBackgroundColour(wxColour(242, 251, 255));
  SetForegroundColour(wxColour(12, 26, 234));
  if (GetColumnCount() == 0) {
    for (int column = 0; column < kTermColumns; ++column) {
      const TermColumn& spec = kTermListColumns[column];
      AppendColumn(wxString(spec.heading.data(), spec.heading.size()), wxLIST_FORMAT_LEFT,
                   spec.width);
    }
  }
  list_.onRedraw = [this] { Refill(); };
  Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
    list_.Select(static_cast<int>(event.GetIndex()));
    event.Skip();
  });
  Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& event) {
    // Only the row still recorded is cleared. If row 5 has been selected before the event for
    // leaving row 2 arrives, the 5 stays.
    if (list_.Selected() == event.GetIndex()) list_.Select(-1);
    event.Skip();
  });
  Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
    const long item = HitTestRow(event.GetPosition());
    if (item >= 0) {
      // Selecting the row first makes the menu's commands act on the row under the pointer; a
      // click beside the rows keeps the selection.
      SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    ShowContextMenu();
  });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    // The release comes after the press has selected the row under the pointer.
    CallAfter([this] { list_.OnLeftButtonUp(); });
    event.Skip();
  });
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
    // Menu ids are wx ids and must be turned back into program ids. An id that the list does not
    // know is skipped, so that other handlers can take it.
    if (!list_.OnCommand(editor::ui::AppUi().FromWxId(event.GetId()))) event.Skip();
  });
  Refill();
}

long TermListCtrl::HitTestRow(const wxPoint& point) {
  int flags = 0;
  return HitTest(point, flags);
}

// Brings row count and selection in line with the list, which has the say in both.
void TermListCtrl::Refill() {
  const long count = list_.RowCount();
  if (GetItemCount() != count) SetItemCount(count);
  const int selected = list_.Selected();
  const long shown = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (shown != selected) {
    // With row 3 shown and 5 recorded, 3 is cleared and then 5 selected. The deselect handler
    // compares 3 with 5 and so leaves the recorded row alone.
    if (shown >= 0) SetItemState(shown, 0, wxLIST_STATE_SELECTED);
    if (selected >= 0) SetItemState(selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
  // Needed even when count and selection are unchanged, as a replaced row may have new text.
  Refresh();
}

wxString TermListCtrl::OnGetItemText(long item, long column) const {
  // The control may ask for a row that the list has already dropped, before the new count is set,
  // so out-of-range requests give an empty text.
  if (item < 0 || item >= list_.RowCount() || column < 0 || column >= kTermColumns) return {};
  const std::wstring& text = list_.Row(static_cast<int>(item))[static_cast<std::size_t>(column)];
  return wxString(text.data(), text.size());
}

void TermListCtrl::ShowContextMenu() {
  wxMenu menu(L"项目术语");
  for (const MenuEntry& entry : kContextMenu) {
    if (entry.id == 0) {
      menu.AppendSeparator();
      continue;
    }
    menu.Append(editor::ui::AppUi().ToWxId(entry.id), entry.text);
  }
  // The menu is shared by all three lists, so the open command is greyed out where the list cannot
  // open a file.
  menu.Enable(editor::ui::AppUi().ToWxId(cmd::ID_PROJECT_TERM_OPEN), list_.CanOpenFile());
  PopupMenu(&menu);
}

TermTablesWindow::TermTablesWindow(wxWindow* parent, TermDictionary dictionary)
    : ColouredTabs(parent, {wxColour(201, 219, 239), wxColour(187, 230, 216),
                            wxColour(210, 227, 178)}),
      model_(std::move(dictionary)) {
  for (int tab = 0; tab < kTermTabCount; ++tab) {
    auto* list = new TermListCtrl(this, model_.List(tab));
    HideMeaningPopupsOnMotion(list);
    lists_[static_cast<std::size_t>(tab)] = list;
    // The pages are added in index order, which keeps a page's position equal to its tab number;
    // the first one starts selected.
    AddPage(list, kTabLabels[tab], tab == 0);
  }
  // Lets the model bring a tab forward without knowing the window.
  model_.postShowTab = [this](int tab) { editor::ui::PostShowTab(this, tab); };
  // The project list became the active view: its pending changes are saved and read again.
  lists_[kProjectTermsTab]->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    model_.Project().OnActivateView(true);
    // Skipped so that the control's own focus handling still runs.
    event.Skip();
  });
  Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this](wxAuiNotebookEvent& event) {
    // Covers a change of tab, as the focus handler above covers the control gaining the focus.
    if (event.GetSelection() == kProjectTermsTab) model_.Project().OnActivateView(true);
    event.Skip();
  });
}

}  // namespace terms::ui
