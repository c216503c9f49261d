// The memory's windows as the started program opens them: the sentence-library browser from
// command 32852 over the open knowledge base, and the example-match pop-up from 33119.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <wx/checkbox.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <gtk/gtk.h>

#include "StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxUi.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "memory/ui/DlgRefSmartShowPopup.h"
#include "memory/ui/DlgSentLibCheck.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "richtext/ui/RichEditCtrl.h"
#include "app/TheApp.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

namespace fs = std::filesystem;

// The program with the build's own English-Chinese knowledge base in its folder, which the
// first start opens.
class MemoryWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(app_test::StartOverBuiltKnowledgeBase(program));
    frame = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    document = dynamic_cast<doc::CVelumirDoc*>(app::TheApp().document.get());
    ASSERT_TRUE(frame && document);
    library = document->Knowledge().Library.get();
    ASSERT_NE(library, nullptr);
  }

  // Runs the command; act sees the modal dialog of type T it opens, which is then closed.
  template <typename T>
  bool WithModalDialog(int command, const std::function<void(T&)>& act) {
    return app_test::WithModalDialog<T>([&] { return frame->ExecuteCommand(command); }, act);
  }

  app_test::StartedProgram program;
  app::ui::CMainFrame* frame = nullptr;
  doc::CVelumirDoc* document = nullptr;
  memory::SentLib* library = nullptr;
};

TEST_F(MemoryWindows, Command32852BrowsesTheLibraryAndCtrlSSavesTheEditedTarget) {
  for (const wchar_t* source : {L"The power supply is on.", L"The cat sleeps.", L"A dog runs."})
    ASSERT_TRUE(library->AddImportedPair(source, L"译文"));
  EXPECT_TRUE(frame->Router().Update(32852).enabled);
  const bool seen = WithModalDialog<memory::ui::DlgSentLibCheck>(32852, [&](auto& dialog) {
    EXPECT_EQ(dialog.PageLabel().GetValue(), L"1-3/3");
    EXPECT_EQ(dialog.CountLine().GetValue(), L"共 3 句");
    rt::Editor& page = dialog.PageView().GetEditor();
    EXPECT_TRUE(page.Text().starts_with(L"[原文]  The power supply is on .\r[译文] 译文\r\r"))
        << platform::WideToUtf8(page.Text());
    EXPECT_FALSE(dialog.SaveButton().IsEnabled());
    // The translator types into the second record's target and presses Ctrl+S.
    const long at = static_cast<long>(page.Text().find(L"译文\r\r[原文]  A dog"));
    page.SetSel(at, at);
    page.TypeText(L"猫在睡。");
    EXPECT_TRUE(dialog.SaveButton().IsEnabled());
    page.SetSel(at, at);
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = 'S';
    key.m_controlDown = true;
    key.SetEventObject(&dialog.PageView());
    dialog.PageView().GetEventHandler()->ProcessEvent(key);
  });
  EXPECT_TRUE(seen);
  EXPECT_EQ(memory::SentLib::GetRecordTarget((*library).Records[1]), L"猫在睡。译文");
}

// Esc closes the browser from whichever of its fields has the keyboard, as a real key press.
TEST_F(MemoryWindows, EscClosesTheLibraryBrowser) {
  ASSERT_TRUE(library->AddImportedPair(L"The cat sleeps.", L"猫在睡。"));
  struct Case {
    const char* name;
    std::function<wxWindow&(memory::ui::DlgSentLibCheck&)> field;
  };
  const Case cases[] = {
      {"the sentence box", [](auto& d) -> wxWindow& { return d.SentenceBox(); }},
      {"the word box", [](auto& d) -> wxWindow& { return d.WordBox(); }},
      {"the page view", [](auto& d) -> wxWindow& { return d.PageView(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool closedByEsc = false;
    const bool seen = WithModalDialog<memory::ui::DlgSentLibCheck>(32852, [&](auto& dialog) {
      const std::string window = std::to_string(app_test::XidOf(&dialog));
      ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + window), 0);
      c.field(dialog).SetFocus();
      ASSERT_TRUE(app_test::WaitFor([&] { return wxWindow::FindFocus() == &c.field(dialog); }));
      ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + window + " key Escape"), 0);
      closedByEsc = static_cast<bool>(app_test::WaitFor([&] { return !dialog.IsModal(); }));
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(closedByEsc) << "Esc left the browser open";
  }
}

TEST_F(MemoryWindows, F9OpensTheLibraryAndASelectedWordIsSearched) {
  for (const wchar_t* source : {L"The power supply is on.", L"The cat sleeps."})
    ASSERT_TRUE(library->AddImportedPair(source, L"译文"));
  const bool seen = WithModalDialog<memory::ui::DlgSentLibCheck>(32858, [&](auto& dialog) {
    // Without a current sentence the prompts stand in the boxes and the library is shown.
    EXPECT_EQ(dialog.SentenceBox().GetEditor().Text(), L"[当前翻译句子]");
    EXPECT_EQ(dialog.WordBox().GetValue(), L"[待查单词或词组]");
    EXPECT_EQ(dialog.CountLine().GetValue(), L"共 2 句");
    rt::Editor& sentence = dialog.SentenceBox().GetEditor();
    sentence.SetText(L"the cat sleeps");
    sentence.SetSel(4, 7);
    EXPECT_EQ(dialog.WordBox().GetValue(), L"cat");
    wxCommandEvent click(wxEVT_BUTTON, memory::ui::DlgSentLibCheck::kFindId);
    dialog.FindWindow(memory::ui::DlgSentLibCheck::kFindId)->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog.CountLine().GetValue(), L"查找到 1 句");
    rt::Editor& page = dialog.PageView().GetEditor();
    EXPECT_EQ(page.Text(), L"[原文]  The cat sleeps .\r[译文] 译文\r\r");
    // The word found stands out in bold dark red.
    const long at = static_cast<long>(page.Text().find(L"cat"));
    page.SetSel(at, at + 3);
    const rt::CharFormat found = page.GetCharFormat();
    EXPECT_TRUE(found.Is(rt::cf::Bold));
    EXPECT_EQ(found.color, rt::Rgb(200, 0, 0));
  });
  EXPECT_TRUE(seen);
}

TEST_F(MemoryWindows, Command33119ShowsTheBestHitWithItsDifferenceColoured) {
  memory::LastMatchResult().hits[0].record = L"003-0|0|1|||261215| the power supply|^|{\\power|1|电源/}单元";
  memory::LastMatchResult().hits[0].score = 0.85f;
  memory::LastRepairState().hitDifferences = {1};
  ASSERT_TRUE(frame->ExecuteCommand(33119));
  memory::ui::DlgRefSmartShowPopup* popup = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<memory::ui::DlgRefSmartShowPopup*>(window)) popup = found;
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->GetParent(), nullptr);
  EXPECT_TRUE(popup->HasFlag(wxSTAY_ON_TOP));
  rt::Editor& source = popup->SourcePane().GetEditor();
  EXPECT_EQ(source.Text(), L"[85%] the power supply");
  source.SetSel(10, 15);
  EXPECT_EQ(source.GetCharFormat().color, rt::Rgb(215, 50, 50));
  rt::Editor& target = popup->TargetPane().GetEditor();
  EXPECT_EQ(target.Text(), L"[85%]  电源 单元");
  EXPECT_EQ(target.GetSel(), (rt::Range{0, target.TextLength() + 1}));
  // Unticking the box turns the automatic pop-up off for good; 33119 still shows it.
  const wxPoint placed = popup->GetPosition();
  ASSERT_TRUE(popup->AutoPopupBox().GetValue());
  popup->AutoPopupBox().SetValue(false);
  popup->OnAutoPopupCheck();
  EXPECT_FALSE(common::TheSettings().autoPopMatch.On());
  EXPECT_EQ(common::settings::ReadNumber(common::settings::keys::AutoPopMatch), 0);
  popup->Hide();
  popup->Move(placed + wxPoint(30, 20));
  ASSERT_TRUE(frame->ExecuteCommand(33119));
  EXPECT_TRUE(popup->IsShown());
  // A window the user moved stays where it is.
  EXPECT_EQ(popup->GetPosition(), placed + wxPoint(30, 20));
}

// Whether the window is on the screen, whatever wx's own flag says.
bool Mapped(wxWindow& window) {
  return window.GetHandle() && gtk_widget_get_mapped(GTK_WIDGET(window.GetHandle()));
}

// The match pop-up stays on top of the program's windows; while a question the program asks is
// open it is hidden, so that nothing stands over the question (a window manager keeps a window
// it stacked above where it is, flag or not), and it is back on top once the question is
// answered.
TEST_F(MemoryWindows, AQuestionComesInFrontOfTheMatchPopup) {
  memory::LastMatchResult().hits[0].record = L"003-0|0|1|||261215| the power supply|^|{\\power|1|电源/}单元";
  memory::LastMatchResult().hits[0].score = 0.85f;
  ASSERT_TRUE(frame->ExecuteCommand(33119));
  memory::ui::DlgRefSmartShowPopup* popup = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<memory::ui::DlgRefSmartShowPopup*>(window)) popup = found;
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(app_test::WaitFor([&] { return Mapped(*popup); }));
  app::ui::WxUi boxes;
  platform::Ui* previous = platform::SetUi(&boxes);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    bool shownDuring = true;
    platform::Answer answer = platform::Answer::Ok;
    const bool seen = app_test::WithModalDialog<wxGenericMessageDialog>(
        [&] {
          answer = platform::ShowMessage(L"未选择云翻译引擎，是否选择？", {},
                                         platform::Buttons::YesNo, platform::Icon::Question);
          return true;
        },
        [&](wxGenericMessageDialog& box) {
          shownDuring = Mapped(*popup);
          box.EndModal(wxID_NO);
        });
    EXPECT_TRUE(seen);
    EXPECT_FALSE(shownDuring) << "the pop-up stood over the question";
    EXPECT_TRUE(popup->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(app_test::WaitFor([&] { return Mapped(*popup); }));
    EXPECT_EQ(static_cast<int>(answer), static_cast<int>(platform::Answer::No));
  }
  platform::SetUi(previous);
}

TEST_F(MemoryWindows, WithoutTheInteractiveAreasWindowThePopupStandsByTheMainFrame) {
  memory::ResetMemoryState();
  common::Switch autoPopup(common::settings::keys::AutoPopMatch, true);
  memory::ui::MatchPopup popup(autoPopup, [] { return wxRect(); });
  popup.ShowBestMatch();
  popup.Show();
  ASSERT_NE(popup.Window(), nullptr);
  const wxPoint expected = frame->ClientToScreen(wxPoint(0, 0)) + wxPoint(100, 150);
  EXPECT_EQ(popup.Window()->GetPosition(), expected);
  EXPECT_EQ(popup.Window()->SourcePane().GetEditor().Text(), L"No Matched Sentence");
  EXPECT_EQ(popup.Window()->TargetPane().GetEditor().Text(), L"没有匹配句子");
}

// A save of the knowledge base that a kill cut off left its temporary file beside the library's
// files; the start that opens the library removes it, and the library's own files stay.
TEST(MemoryWindowsStart, OpeningTheLibraryRemovesTheTemporaryFileOfACutOffSave) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  app_test::StartedProgram program;
  ASSERT_TRUE(app_test::CopyBuiltKnowledgeBase(program.Home()));
  const fs::path base = program.Home() / "KnowledgeLibs" / "英中专利智能知识库";
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const fs::path stale = base / (".英中专利智能知识库.pws.tmp" + std::to_string(ended) + "-8");
  std::ofstream(stale, std::ios::binary) << "half an index";
  ASSERT_TRUE(fs::exists(stale));
  ASSERT_TRUE(program.Start());
  program.Settle();
  auto* document = dynamic_cast<doc::CVelumirDoc*>(app::TheApp().document.get());
  ASSERT_NE(document, nullptr);
  ASSERT_NE(document->Knowledge().Library.get(), nullptr);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(base / "英中专利智能知识库.pws"));
  EXPECT_TRUE(fs::exists(base / "英中专利智能知识库.pec"));
}

}  // namespace
