// The report list in a dialog under Xvfb, driven by real clicks and keys from xdotool: the
// in-place edit with Tab, Esc and Enter, two clicks on one header, the painted header's
// gradient read back from the screen, and screenshots in build/screenshots/.
#include "richtext/ui/ReportCtrl.h"

#include <gdk/gdk.h>

#include <vector>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "richtext/ui/UiTestSupport.h"

namespace {

using rt::ui::CReportCtrl;
using rt::ui::ReportEvent;
using uitest::WaitFor;

struct Notice {
  wxEventType type;
  int row, column;
  bool ascending;
};

class ReportCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!uitest::EnsureWx()) GTEST_SKIP() << "no display";
    layouttest::UseTestFonts();
    dialog_ = new wxDialog(nullptr, wxID_ANY, "report", wxPoint(0, 0), wxSize(560, 260));
    list_ = new CReportCtrl(dialog_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    dialog_->SetSizer(sizer);
    list_->SetGridLines(true);
    list_->SetEditable(true);
    list_->SetSortable(true);
    ASSERT_TRUE(list_->SetColumnHeader(L"   原文, 140;   译文, 160; Count, 80, 2; Kind, 80, 1"));
    const wchar_t* rows[][4] = {{L"substrate", L"基板", L"10", L"n"},
                                {L"layer", L"层", L"9", L"n"},
                                {L"electrode", L"电极", L"1F", L"n"}};
    for (int r = 0; r < 3; ++r) {
      ASSERT_EQ(list_->InsertItem(r, rows[r][0]), r);
      for (int c = 1; c < 4; ++c) list_->SetItemText(r, c, rows[r][c]);
    }
    list_->SetItemBkColor(2, 3, wxColour(255, 240, 200));
    for (auto type : {rt::ui::EVT_REPORT_EDITED, rt::ui::EVT_REPORT_SORTED,
                      rt::ui::EVT_REPORT_CHECK_CHANGED})
      dialog_->Bind(type, [this](ReportEvent& e) {
        notices_.push_back({e.GetEventType(), e.Row(), e.Column(), e.Ascending()});
      });
    dialog_->Show();
    dialog_->Raise();
    ASSERT_TRUE(WaitFor([&] { return uitest::XidOf(dialog_) != 0 && list_->IsShownOnScreen(); }));
    uitest::Xdotool("windowfocus --sync " + std::to_string(uitest::XidOf(dialog_)));
  }
  void TearDown() override {
    if (dialog_) dialog_->Destroy();
    if (wxTheApp) uitest::Pump();
  }
  int Send(const std::string& commands) {
    return uitest::Xdotool("windowfocus --sync " + std::to_string(uitest::XidOf(dialog_)) + " " +
                           commands);
  }
  static std::string At(const wxPoint& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  wxPoint CellOnScreen(int row, int column) {
    const wxRect r = list_->CellToRect(row, column);
    int x = 0, y = 0;
    list_->CalcScrolledPosition(r.x + r.width / 2, r.y + r.height / 2, &x, &y);
    return list_->GetGridWindow()->ClientToScreen(wxPoint(x, y));
  }
  wxPoint HeaderOnScreen(int column, int y = -1) {
    const int x = list_->CellToRect(0, column).x + list_->GetColSize(column) / 2;
    return list_->GetGridColLabelWindow()->ClientToScreen(
        wxPoint(x, y < 0 ? list_->GetColLabelSize() / 2 : y));
  }
  // No --sync: it waits for a motion that never comes when the pointer is there already.
  void Click(const wxPoint& p) { Send("mousemove " + At(p) + " click 1"); }
  std::vector<std::wstring> Column(int column) {
    std::vector<std::wstring> texts;
    for (int r = 0; r < list_->GetItemCount(); ++r) texts.push_back(list_->GetItemText(r, column).ToStdWstring());
    return texts;
  }
  // The colour of the screen at p.
  static wxColour PixelAt(const wxPoint& p) {
    GdkPixbuf* px = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), p.x, p.y, 1, 1);
    if (!px) return wxColour();
    const guchar* d = gdk_pixbuf_get_pixels(px);
    wxColour c(d[0], d[1], d[2]);
    g_object_unref(px);
    return c;
  }

  wxDialog* dialog_ = nullptr;
  CReportCtrl* list_ = nullptr;
  std::vector<Notice> notices_;
};

TEST_F(ReportCtrlTest, EditCellWithTabEscAndEnter) {
  Click(CellOnScreen(1, 1));
  ASSERT_TRUE(WaitFor([&] { return list_->GetNextItem(common::kStateSelected) == 1; }));
  EXPECT_FALSE(list_->IsEditing());  // the first click only selects
  Click(CellOnScreen(1, 1));
  ASSERT_TRUE(WaitFor([&] { return list_->IsEditing(); }));
  EXPECT_EQ(list_->EditedRow(), 1);
  EXPECT_EQ(list_->EditedColumn(), 1);
  EXPECT_EQ(list_->GetEditControl()->GetValue(), L"层");

  // Typing replaces the selected text; Tab stores it and edits the next column.
  Send("type --delay 20 layers");
  ASSERT_TRUE(WaitFor([&] { return list_->GetEditControl()->GetValue() == "layers"; }));
  Send("key Tab");
  ASSERT_TRUE(WaitFor([&] { return list_->EditedColumn() == 2; }));
  EXPECT_EQ(list_->GetItemText(1, 1), "layers");
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].type, rt::ui::EVT_REPORT_EDITED);
  EXPECT_EQ(notices_[0].row, 1);
  EXPECT_EQ(notices_[0].column, 1);
  EXPECT_EQ(list_->GetEditControl()->GetValue(), "9");
  uitest::Screenshot(dialog_, "report_list_editing");

  // Esc leaves the cell as it was, sends nothing, and does not close the dialog.
  Send("type --delay 20 77");
  ASSERT_TRUE(WaitFor([&] { return list_->GetEditControl()->GetValue() == "77"; }));
  Send("key Escape");
  ASSERT_TRUE(WaitFor([&] { return !list_->IsEditing(); }));
  EXPECT_EQ(list_->GetItemText(1, 2), "9");
  EXPECT_EQ(notices_.size(), 1u);
  EXPECT_TRUE(dialog_->IsShown());

  // Enter on an unchanged text stores nothing either; column 0 never opens an edit.
  Click(CellOnScreen(1, 3));
  ASSERT_TRUE(WaitFor([&] { return list_->IsEditing(); }));
  EXPECT_EQ(list_->EditedColumn(), 3);
  Send("key Return");
  ASSERT_TRUE(WaitFor([&] { return !list_->IsEditing(); }));
  EXPECT_EQ(notices_.size(), 1u);
  EXPECT_TRUE(dialog_->IsShown());
  Click(CellOnScreen(1, 0));
  uitest::Pump();
  EXPECT_FALSE(list_->IsEditing());

  // Down moves the edit to the row below; Tab past the last column ends the edit.
  Click(CellOnScreen(1, 3));
  ASSERT_TRUE(WaitFor([&] { return list_->IsEditing(); }));
  Send("key Down");
  ASSERT_TRUE(WaitFor([&] { return list_->EditedRow() == 2; }));
  EXPECT_EQ(list_->GetNextItem(common::kStateSelected), 2);
  Send("key Tab");
  ASSERT_TRUE(WaitFor([&] { return !list_->IsEditing(); }));
  EXPECT_EQ(notices_.size(), 1u);

  // Without an edit the arrow keys move the selected row and space does nothing.
  Send("key Up space");
  ASSERT_TRUE(WaitFor([&] { return list_->GetNextItem(common::kStateFocused) == 1; }));
  EXPECT_EQ(list_->GetItemCount(common::kStateSelected), 1);
  EXPECT_EQ(list_->GetNextItem(common::kStateSelected), 1);
  EXPECT_FALSE(list_->IsEditing());
}

TEST_F(ReportCtrlTest, HeaderClickedTwiceSortsThenReverses) {
  Click(HeaderOnScreen(2));
  ASSERT_TRUE(WaitFor([&] { return list_->GetSortColumn() == 2; }));
  EXPECT_EQ(Column(2), (std::vector<std::wstring>{L"9", L"10", L"1F"}));  // read as hex
  EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"layer", L"substrate", L"electrode"}));
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].type, rt::ui::EVT_REPORT_SORTED);
  EXPECT_EQ(notices_[0].column, 2);
  EXPECT_TRUE(notices_[0].ascending);

  Click(HeaderOnScreen(2));
  ASSERT_TRUE(WaitFor([&] { return !list_->IsSortAscending(); }));
  EXPECT_EQ(Column(2), (std::vector<std::wstring>{L"1F", L"10", L"9"}));
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_FALSE(notices_[1].ascending);
  // The coloured cell went with its row.
  EXPECT_EQ(list_->Model().BackColour(0, 3), common::ReportRgb(255, 240, 200));

  // Another header sorts ascending; column 0 sends no notice.
  Click(HeaderOnScreen(0));
  ASSERT_TRUE(WaitFor([&] { return list_->GetSortColumn() == 0; }));
  EXPECT_TRUE(list_->IsSortAscending());
  EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"electrode", L"layer", L"substrate"}));
  EXPECT_EQ(notices_.size(), 2u);
  uitest::Screenshot(dialog_, "report_list_sorted");
}

TEST_F(ReportCtrlTest, HeaderPaintsGradientPastLastColumn) {
  uitest::Pump();
  list_->GetGridColLabelWindow()->Update();
  uitest::Pump();
  const int tailX = list_->CellToRect(0, 3).GetRight() + 20;
  for (int y : {0, 1, 4}) {
    const int v = 8 * y;
    const wxColour want(171 - v, 199 - v, 235 - v);
    EXPECT_EQ(PixelAt(HeaderOnScreen(0, y) + wxPoint(-60, 0)), want) << "column 0, line " << y;
    const wxPoint tail = list_->GetGridColLabelWindow()->ClientToScreen(wxPoint(tailX, y));
    EXPECT_EQ(PixelAt(tail), want) << "past the last column, line " << y;
  }
  list_->SetHeaderHeight(2.0f);
  EXPECT_GT(list_->GetColLabelSize(), 40);
}

TEST_F(ReportCtrlTest, ProgramCallsEndEditsAndImagesShow) {
  ASSERT_TRUE(list_->StartEdit(0, 1));
  EXPECT_FALSE(list_->StartEdit(0, 0));  // column 0 is never edited
  EXPECT_EQ(list_->EditedColumn(), 1);
  list_->GetEditControl()->ChangeValue(L"衬底");
  list_->SetEditable(false);  // switching off saves the open edit
  EXPECT_FALSE(list_->IsEditing());
  EXPECT_EQ(list_->GetItemText(0, 1), L"衬底");
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].row, 0);
  EXPECT_FALSE(list_->StartEdit(1, 1));
  EXPECT_FALSE(list_->EndEdit(true));  // nothing open

  // A red image before the text of cell (1, 0); an edit of column 1 is not moved by it.
  wxImage red(16, 16);
  red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
  auto* images = new wxImageList(16, 16, false);
  images->Add(wxBitmap(red));
  list_->SetImageList(images);
  ASSERT_TRUE(list_->SetItemImage(1, 0, 0));
  ASSERT_TRUE(WaitFor([&] {
    const wxRect r = list_->CellToRect(1, 0);
    return PixelAt(list_->GetGridWindow()->ClientToScreen(wxPoint(r.x + 8, r.y + r.height / 2))) ==
           wxColour(255, 0, 0);
  }));
  uitest::Screenshot(dialog_, "report_list_image");

  EXPECT_EQ(list_->DeleteAllItems(common::kStateAll), 3);
  EXPECT_EQ(list_->GetItemCount(), 0);
  ASSERT_TRUE(WaitFor([&] { return list_->GetNumberRows() == 0; }));
}

}  // namespace
