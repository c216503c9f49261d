// Every dialog and service seam the program declares, as the program's own start-up leaves it:
// a seam nobody installs leaves its commands silently dead in the running program.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include <wx/app.h>

#include "app/AppWindows.h"
#include "app/ContextMenus.h"
#include "app/MainFrameServices.h"
#include "app/ui/AppWindows.h"
#include "app/TheApp.h"
#include "app/CloudWindows.h"
#include "app/ui/CloudWindows.h"
#include "services/ContextMenuSpec.h"
#include "services/IDocumentClient.h"
#include "services/IEditorClient.h"
#include "services/IMainFrame.h"
#include "app/MainThread.h"
#include "services/IWorkModes.h"
#include "app/AidsClient.h"
#include "app/DictClient.h"
#include "app/FrameSettingsCommands.h"
#include "app/TermsClient.h"
#include "app/ui/DocumentDialogs.h"
#include "common/Direction.h"
#include "StartedProgram.h"
#include "services/IDictClient.h"
#include "document/BilingualFormat.h"
#include "document/DocConverter.h"
#include "document/ImportDialogs.h"
#include "document/Lookup.h"
#include "document/OptionsDialog.h"
#include "document/PreTranslate.h"
#include "document/ProjectDialogs.h"
#include "document/Projects.h"
#include "services/editor/ICurSent.h"
#include "document/Review.h"
#include "document/VelumirDoc.h"
#include "editor/VelumirView.h"
#include "services/MemoryHost.h"
#include "platform/Clipboard.h"
#include "platform/Profile.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "app/ui/PaneFactory.h"
#include "word/ui/WordFormViewWindow.h"
#include "aids/ui/MeanPopupWindow.h"
#include "editor/CurSent.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/TypingAids.h"
#include "editor/VisiblePopups.h"
#include "editor/ui/ListPopupWindow.h"
#include "services/editor/IMeaningKeys.h"
#include "services/editor/ISourceMeaningPopup.h"

namespace {

// Whether a seam of the "install returns the previous one" kind holds something now.
template <typename T>
bool Holds(T* (*set)(T*)) {
  T* previous = set(nullptr);
  set(previous);
  return previous != nullptr;
}

enum class Want { Installed, NotBuilt };

struct Seam {
  const char* name;
  std::function<bool()> installed;
  // NotBuilt: the program has no window for it yet and its command stays disabled; the row
  // turns to Installed with the window that fills it.
  Want want = Want::Installed;
};

// The Doc-mode view the program's pane factory makes: its client's frame is the running frame.
bool WordViewReachesTheFrame() {
  wxWindow* window =
      app::ui::CreatePaneWindow(wxTheApp->GetTopWindow(), app::PaneKind::WordView);
  auto* view = dynamic_cast<word::ui::WordFormViewWindow*>(window);
  const bool reaches = view && &view->Client().Frame() == &app::MainFrame();
  if (window) window->Destroy();
  return reaches;
}

const Seam kSeams[] = {
    // Services.
    {"platform::Ui", [] { return Holds(platform::SetUi); }},
    {"platform::Clipboard", [] { return Holds(platform::SetClipboard); }},
    {"memory::MemoryHost", [] { return Holds(memory::SetMemoryHost); }},
    {"doc::DocumentClient", [] { return Holds(doc::SetDocumentClient); }},
    {"app::MainFrame", [] { return app::HasMainFrame(); }},
    {"editor::EditorClient", [] { return Holds(editor::SetEditorClient); }},
    {"doc::IDocumentClient::WorkModes", [] { return doc::Client().WorkModes() != nullptr; }},
    {"word::IWordClient", WordViewReachesTheFrame},
    {"doc::IDocumentClient::DocConverter",
     [] { return &doc::Client().DocConverter() == &app::ui::ProgramDocConverter(); }},
    // The running document's project creation runs its own statistics, engine check,
    // pre-translation and pair steps.
    {"doc::IProjectRuns", [] {
       auto* document = dynamic_cast<doc::CVelumirDoc*>(app::TheApp().document.get());
       return document &&
              &document->ProjectRuns() == static_cast<doc::IProjectRuns*>(document);
     }},
    // The document's dialogs.
    // The application's dialogs, the main thread's loop and the table switch: the program's
    // windows, whose table switch is the document's.
    {"app::IAppWindows", [] {
       app::IAppWindows* windows = app::AppWindows();
       return windows == &app::ui::ProgramAppWindows() && !windows->TableModeOn() &&
              app::IsMainThread();
     }},
    {"dict::IDictClient", [] {
       dict::IDictClient* client = dict::SetDictClient(nullptr);
       dict::SetDictClient(client);
       return client == &app::ProgramDictClient();
     }},
    // The cloud windows.
    // The program's own, over the running document's cloud services.
    {"app::ICloudWindows", [] {
       app::ICloudWindows* windows = app::CloudWindows();
       return windows == &app::ui::ProgramCloudWindows() && windows->DocumentCloud() != nullptr;
     }},
    // The aids' and the term lists' clients: the program's own, with its entry, help and QC
    // dialogs, and the running term list offered to the term commands.
    {"aids::IAidsClient", [] {
       return aids::AidsClient() == &app::ProgramAidsClient() &&
              app::ProgramAidsClient().adjustMeans && app::ProgramAidsClient().helpNote;
     }},
    {"terms::ITermsClient", [] {
       app::TermsClient& client = app::ProgramTermsClient();
       return terms::TermsClient() == &client && client.editQcOptions && client.askSave &&
              client.TermListCommands() != nullptr;
     }},
};

TEST(StartupSeams, TheProgramsOwnStartUpInstallsEverySeam) {
  app_test::StartedProgram program;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_TRUE(program.Start());
  program.Settle();
  for (const Seam& seam : kSeams) {
    SCOPED_TRACE(seam.name);
    EXPECT_EQ(seam.installed(), seam.want == Want::Installed);
  }
}

}  // namespace

namespace {

// The client the program hands the document reaches the running program: its frame is the
// frame on the screen, its application state is the program's own and its dialogs are the
// GUI's.
TEST(StartupSeams, TheDocumentsClientIsTheRunningProgram) {
  app_test::StartedProgram program;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_TRUE(program.Start());
  program.Settle();
  ASSERT_TRUE(app::HasMainFrame());
  EXPECT_EQ(&doc::Client().Frame(), &app::MainFrame());
  EXPECT_EQ(&doc::Client().App(), &app::TheApp());
  EXPECT_NE(dynamic_cast<app::ui::GuiDocumentClient*>(&doc::Client()), nullptr);
  EXPECT_NE(app::TheApp().document, nullptr);
}

TEST(FirstStart, TakesThePatentKnowledgeBaseAndItsDirectionWhileItIsMissing) {
  app_test::StartedProgram program;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_TRUE(program.Start());
  const std::wstring config = platform::Utf8ToWide((program.Home() / "config.ini").string());
  EXPECT_EQ(common::TheDirection().Code(), L"12");
  EXPECT_EQ(platform::ReadProfileString(L"RQX60", L"S2T", L"", 100, config), L"12");
  EXPECT_EQ(platform::ReadProfileString(L"RQX60", L"Lib", L"", 1000, config),
            platform::Utf8ToWide(
                (program.Home() / "KnowledgeLibs/英中专利智能知识库/英中专利智能知识库.idx")
                    .string()));
}

// The editor's client that the start-up hands over reaches the running frame and the menus the
// start-up registered, and gives the input method's engine and the find dialog.
TEST(StartupSeams, TheEditorsClientReachesTheRunningFrame) {
  app_test::StartedProgram program;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_TRUE(program.Start());
  program.Settle();
  ASSERT_TRUE(app::HasMainFrame());
  editor::IEditorClient& client = editor::EditorClient();
  editor::ICurSent* curSent = client.CurrentSentenceView();
  EXPECT_NE(curSent, nullptr);
  EXPECT_EQ(curSent, dynamic_cast<editor::ICurSent*>(
                         app::MainFrame().GetPane(app::PaneKind::CurrentSentence)));
  client.SetStatusText(0, L"就绪");
  EXPECT_EQ(app::MainFrame().GetStatusText(0), L"就绪");
  const app::ContextMenuSpec* menu = app::FindContextMenu(L"编辑");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(client.ContextMenuItems(L"编辑").size(), menu->items.size());
  EXPECT_NE(client.MakeImeEngine(), nullptr);
  EXPECT_TRUE(client.HasFindReplaceDialog());
}

// The editor's client of the start-up gives a grid's source viewer the aids' meaning pop-up as
// the grid's child, and the typing aids it installed make their pop-ups as windows.
TEST(StartupSeams, TheEditorsClientMakesTheViewersPopupsOfTheAids) {
  app_test::StartedProgram program;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_TRUE(program.Start());
  program.Settle();
  editor::IEditorClient& client = editor::EditorClient();
  wxWindow* grid = wxTheApp->GetTopWindow();
  std::unique_ptr<editor::ISourceMeaningPopup> popup = client.MakeSourceMeaningPopup(grid);
  ASSERT_NE(popup, nullptr);
  auto* window = dynamic_cast<aids::ui::CPopMeanDialog*>(&popup->Window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetParent(), grid);
  EXPECT_FALSE(popup->Window().IsVisible());
  popup.reset();

  auto* view = dynamic_cast<editor::CCurSent*>(client.CurrentSentenceView());
  ASSERT_NE(view, nullptr);
  auto* input = dynamic_cast<editor::CChineseInput*>(view->Target().InputMethodAid());
  ASSERT_NE(input, nullptr);
  EXPECT_NE(dynamic_cast<editor::ui::ListPopupWindow*>(input->Popup()), nullptr);
}

// The document's client of the start-up hides the meaning pop-ups the editor's record of the
// visible pop-ups holds, before a lookup opens its browser, and leaves the typing aids' pop-ups.
TEST(StartupSeams, TheDocumentsClientHidesTheVisibleMeaningPopups) {
  app_test::StartedProgram program;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_TRUE(program.Start());
  program.Settle();
  struct Shown : editor::IPopupWindow {
    bool IsVisible() const override { return visible; }
    void Hide() override { visible = false; }
    bool visible = true;
  };
  using editor::PopupIn;
  using editor::PopupSlot;
  Shown area, source, candidates;
  PopupIn(PopupSlot::InterPartMeaning) = &area;
  PopupIn(PopupSlot::SourceMeaning) = &source;
  editor::IPopupWindow* const programs = std::exchange(PopupIn(PopupSlot::Candidates), &candidates);
  doc::Client().HideMeaningPopups();
  EXPECT_FALSE(area.visible);
  EXPECT_FALSE(source.visible);
  EXPECT_EQ(PopupIn(PopupSlot::InterPartMeaning), nullptr);
  EXPECT_EQ(PopupIn(PopupSlot::SourceMeaning), nullptr);
  EXPECT_TRUE(candidates.visible);
  EXPECT_EQ(PopupIn(PopupSlot::Candidates), &candidates);
  PopupIn(PopupSlot::Candidates) = programs;
}

// The editor's client of the start-up gives the target editors the aids' meaning pop-up keys:
// Enter in the current sentence's target counts the open source pop-up's meanings through
// them, and with meanings but none selected it leaves the pop-up open (with no keys it would
// count none and close it).
TEST(StartupSeams, TheEditorReachesTheMeaningPopupsKeys) {
  app_test::StartedProgram program;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_TRUE(program.Start());
  program.Settle();
  editor::IEditorClient& client = editor::EditorClient();
  EXPECT_EQ(client.MeaningKeys(), &aids::ui::MeaningPopupKeys());
  auto* view = dynamic_cast<editor::CCurSent*>(client.CurrentSentenceView());
  ASSERT_NE(view, nullptr);

  using editor::PopupIn;
  using editor::PopupSlot;
  auto* popup = aids::ui::CreateSourceEditorPopup(wxTheApp->GetTopWindow());
  popup->Meanings().SetRows({L"泵", L"抽吸"});
  popup->Show();
  PopupIn(PopupSlot::SourceMeaning) = popup;
  view->Target().PreTranslateKeyDown(editor::vk::Return, {});
  EXPECT_EQ(PopupIn(PopupSlot::SourceMeaning), popup);
  EXPECT_TRUE(popup->IsVisible());
  if (editor::IMeaningKeys* keys = client.MeaningKeys()) {
    EXPECT_EQ(keys->ItemCount(PopupSlot::SourceMeaning), 2);
    EXPECT_FALSE(keys->HasSelection(PopupSlot::SourceMeaning));
  }
  popup->Hide();
  EXPECT_EQ(PopupIn(PopupSlot::SourceMeaning), nullptr);
  popup->Destroy();
}

}  // namespace
