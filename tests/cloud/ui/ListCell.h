// The text a report list shows in one cell, as the cloud windows' tests read their lists.
#pragma once
#include <string>

#include <wx/listctrl.h>

namespace cloud_ui_test {

inline std::wstring Cell(wxListCtrl* list, long row, int column) {
  return list->GetItemText(row, column).ToStdWstring();
}

}  // namespace cloud_ui_test
