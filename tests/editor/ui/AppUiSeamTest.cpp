// The editor's windows ask the GUI they were handed at start-up, not the application directly:
// paste special's question goes through the handed-over modal runner and reads its answer.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/ui/AppUi.h"
#include "editor/ui/PasteSpecial.h"
#include "richtext/ui/UiTestSupport.h"

namespace {

class RecordingAppUi final : public app::ui::IAppUi {
 public:
  int ToWxId(int commandId) const override { return commandId; }
  int FromWxId(int wxId) const override { return wxId; }
  wxMenu* BuildMenu(const std::vector<app::CommandItem>&) const override { return nullptr; }
  int ShowModalDialog(wxDialog& dialog) override {
    titles.push_back(dialog.GetTitle().ToStdWstring());
    return answer;
  }

  int answer = wxID_CANCEL;
  std::vector<std::wstring> titles;
};

TEST(AppUiSeamTest, PasteSpecialAsksThroughTheHandedOverRunner) {
  if (!uitest::EnsureWx()) GTEST_SKIP() << "no display";
  struct Case {
    int answer;
    std::optional<bool> rich;
  };
  const Case cases[] = {{wxID_CANCEL, std::nullopt}, {wxID_OK, true}};
  auto* frame = new wxFrame(nullptr, wxID_ANY, "paste");
  for (const Case& c : cases) {
    RecordingAppUi ui;
    ui.answer = c.answer;
    editor::ui::UseAppUi(ui);
    EXPECT_EQ(editor::ui::AskPasteRichText(frame), c.rich) << c.answer;
    ASSERT_EQ(ui.titles.size(), 1u);
    EXPECT_EQ(ui.titles[0], L"选择性粘贴");
  }
  frame->Destroy();
  uitest::Pump();
}

}  // namespace
