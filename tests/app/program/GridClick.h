// A click on a row of the table view's grid, as the translator makes it.
#pragma once
#include <gtest/gtest.h>

#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"

namespace app_test {

// On the row's value cell: the row becomes the clicked one and the editors come over it.
inline void Click(table::ui::CMyGridView* view, int row) {
  table::GridModel& model = view->GridWindow().Model();
  table::CellRect r;
  ASSERT_TRUE(model.GetCellRect(row, 2, r));
  model.OnLButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2, {});
  model.OnLButtonUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace app_test
