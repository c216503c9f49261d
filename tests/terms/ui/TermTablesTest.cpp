// The term tab view: three report lists showing their term lists, the posted tab switch, and
// the project list's commands from the context menu's ids.
#include <wx/frame.h>

#include "app/gui/GuiTestSupport.h"
#include "common/CommandId.h"
#include "dict/DictFiles.h"
#include "platform/File.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"
#include "terms/ui/TermTablesWindow.h"

#include <wx/textctrl.h>

namespace {

class TermTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    frame_ = new wxFrame(nullptr, wxID_ANY, L"terms");
    window_ = new terms::ui::TermTablesWindow(frame_, terms::TermDictionary([] {
      return static_cast<dict::CDict*>(nullptr);
    }));
    frame_->SetSize(600, 300);
    frame_->Show();
    Flush();
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    Flush();
  }
  static void Flush() {
    if (!wxTheApp) return;  // skipped for want of a display: nothing started
    for (int i = 0; i < 5; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
    }
  }

  platform_test::ScratchFolder folder_;
  platform::ScopedRecordingUi ui_;
  wxFrame* frame_ = nullptr;
  terms::ui::TermTablesWindow* window_ = nullptr;
};

TEST_F(TermTablesTest, TabsListsAndThePostedSwitch) {
  ASSERT_EQ(window_->GetPageCount(), 3u);
  EXPECT_EQ(window_->GetPageText(0), L"项目术语表");
  EXPECT_EQ(window_->GetPageText(1), L"当前句术语");
  EXPECT_EQ(window_->GetPageText(2), L"用户术语表");
  terms::ui::TermListCtrl* list = window_->ListCtrl(terms::kProjectTermsTab);
  ASSERT_EQ(list->GetColumnCount(), 5);
  wxListItem heading;
  list->GetColumn(1, heading);
  EXPECT_EQ(heading.GetText(), L"译文");

  const std::wstring path = folder_.Wide(L"patent.ter");
  ASSERT_TRUE(platform::WriteFileAtomic(path, dict::EncodeUtf16LeLines({L"valve^阀|活门^^S^", L"gate^闸"})));
  // The document's open: the project tab is asked for and comes forward after the event.
  window_->SetSelection(2);
  ASSERT_EQ(window_->ProjectTerms()->OpenTermFile(folder_.Wide(L"patent.vlp")), 1);
  EXPECT_EQ(window_->GetSelection(), 2);
  Flush();
  EXPECT_EQ(window_->GetSelection(), terms::kProjectTermsTab);
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(0, 1), L"阀|活门");

  // An add through the interface shows at its sorted place.
  window_->ProjectTerms()->AddTerm(L"check valve^止回阀^^S^", terms::kMergeNewFirst, true, true);
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemText(0, 0), L"check valve");

  // A row selected in the view is the row the commands work on.
  list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Flush();
  EXPECT_EQ(window_->Model().Project().Selected(), 2);
  ui_.answers = {platform::Answer::Yes};
  EXPECT_TRUE(list->List().OnCommand(common::cmd::ID_PROJECT_TERM_DELETE));
  EXPECT_EQ(list->GetItemCount(), 2);

  window_->PostShowTab(terms::kSentenceTermsTab);
  window_->PostShowTab(7);
  Flush();
  EXPECT_EQ(window_->GetSelection(), terms::kSentenceTermsTab);
  window_->SentenceTerms()->AddTerm(L"valve^阀^^S^");
  EXPECT_EQ(window_->ListCtrl(terms::kSentenceTermsTab)->GetItemCount(), 1);
}

}  // namespace
