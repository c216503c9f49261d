// The cloud client's windows as the commands and status panes open them: modeless ones appear
// without a parent and go for good when closed.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "app/AppTestSupport.h"
#include "app/gui/GuiTestSupport.h"
#include "app/ui/CloudWindows.h"
#include "cloud/ui/RechargeDialogs.h"
#include "cloud/ui/TranslateQuery.h"
#include "cloud/ui/WebDialogs.h"
#include "app/CloudWindows.h"

namespace {

class CloudWindowsTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    VELUMIR_REQUIRE_DISPLAY();
    ProgramFolderTest::SetUp();
    app::ui::InstallCloudWindows(nullptr);
  }
  void TearDown() override {
    app::SetCloudWindows(nullptr);
    ProgramFolderTest::TearDown();
  }
  template <typename Window>
  static Window* Find() {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* found = dynamic_cast<Window*>(window); found && !window->IsBeingDeleted())
        return found;
    return nullptr;
  }
  // Whether a library whose file name holds name is mapped into this process.
  static bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), {});
    return text.find(name) != std::string::npos;
  }
  static void Settle() {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
};

TEST_F(CloudWindowsTest, ModelessWindowsAppearWithoutParentAndGoWhenClosed) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<wxDialog*()> find;
  };
  const Case cases[] = {
      {"recharge", [] { app::CloudWindows()->ShowRecharge(); },
       [] { return static_cast<wxDialog*>(Find<cloud::ui::CDlgRecharge>()); }},
      {"recharge records", [] { app::CloudWindows()->ShowRechargeRecords(); },
       [] { return static_cast<wxDialog*>(Find<cloud::ui::CDlgRechargeQuery>()); }},
      {"translation records", [] { app::CloudWindows()->ShowTranslationRecords(); },
       [] { return static_cast<wxDialog*>(Find<cloud::ui::CDlgTranslateQuery>()); }},
      {"price page", [] { app::CloudWindows()->ShowPricePage(); },
       [] { return static_cast<wxDialog*>(Find<cloud::ui::DlgWebPage1>()); }},
      {"account page", [] { app::CloudWindows()->ShowAccountPage(app::AccountPageFields{}); },
       [] { return static_cast<wxDialog*>(Find<cloud::ui::CDlgChatGPT>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.find(), nullptr);
    c.open();
    wxDialog* dialog = c.find();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_FALSE(dialog->IsModal());
    dialog->Close();
    Settle();
    EXPECT_EQ(c.find(), nullptr);
  }
}

// The web engine comes with the first page, from the program's web view module: nothing before
// it maps the engine, and the page then shows in a web view.
TEST_F(CloudWindowsTest, TheWebEngineComesWithTheFirstPage) {
  ASSERT_FALSE(Mapped("libwebkit2gtk")) << "before any page";
  app::CloudWindows()->ShowPricePage();
  auto* page = Find<cloud::ui::DlgWebPage1>();
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->Browser().View(), nullptr);
  EXPECT_TRUE(Mapped("libwebkit2gtk"));
  page->Close();
  Settle();
}

}  // namespace
