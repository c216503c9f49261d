// The small cyan button bars over the current row of the table: bar 1 (translate) over the value
// column, bar 2 (cloud translate, confirm) over the auxiliary column. A button asks the table
// view for its action, after the click is over.
#pragma once
#include <functional>

#include <wx/panel.h>

namespace table::ui {

inline constexpr int kBarTranslate = 1201, kBarCloud = 1203, kBarConfirm = 1205;

class COperGrid : public wxPanel {
 public:
  // bar 1 shows the translate button, bar 2 the cloud and confirm buttons; the action gets
  // 0 (translate), 1 (cloud) or 2 (confirm).
  COperGrid(wxWindow* parent, int bar, std::function<void(int)> action);
  int Bar() const { return bar_; }
  // The button's action, as a click runs it.
  void Press(int buttonId);

 private:
  int bar_;
  std::function<void(int)> action_;
};

}  // namespace table::ui
