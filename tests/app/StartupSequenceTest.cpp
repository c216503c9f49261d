/*
 * Runs app::StartupSequence against a fake host, a recording frame and a fake document, with
 * either a fake cloud client or the account client, and checks what happened and in which order.
 * The fakes append to one shared event list, so calls on different objects can be compared as a
 * single sequence. The fixture fills core_ and the config file; a test then changes keys or fake
 * flags, calls Run, and reads events, shown messages, settings and files. Such changes must come
 * before Run, because the whole start happens inside that call.
 */
#include "app/StartupSequence.h"

#include <sys/wait.h>
#include <unistd.h>

#include "app/AccountCloudClient.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/ContextMenuSpec.h"
#include "services/DocModeFallback.h"
#include "services/IMainFrame.h"
#include "services/IPaneView.h"
#include "services/RecentFileList.h"
#include "app/LocalDatabase.h"

#include "AppTestSupport.h"
#include "platform/RecordingUi.h"

namespace {

using app_test::Events;
using app_test::Markers;

// Logs each host call before answering it, so a refused instance or a failed frame still leaves
// its event. The frame is borrowed from the fixture and handed out again on a second start, so its
// status texts carry over from one Run to the next.
class FakeHost : public app::IAppHost {
 public:
  FakeHost(Events& events, app::IMainFrame& frame) : events_(events), frame_(frame) {}
  bool otherInstanceRuns = false;
  bool frameFails = false;

  bool AcquireSingleInstance(std::wstring_view name) override {
    events_.push_back(L"AcquireSingleInstance " + std::wstring(name));
    return !otherInstanceRuns;
  }
  app::IMainFrame* CreateMainFrame() override {
    events_.push_back(L"CreateMainFrame");
    // Null tells the sequence that no frame could be made; FailedFrameEndsTheStart depends on it.
    return frameFails ? nullptr : &frame_;
  }
  void ShowMainFrame() override { events_.push_back(L"ShowMainFrame"); }
  void UpdateMainFrame() override { events_.push_back(L"UpdateMainFrame"); }

 private:
  Events& events_;
  app::IMainFrame& frame_;
};

class StartupTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    SetConfig(L"RQX60", L"RIBBON", L"11");  // no ribbon question unless a test removes it
    // The sequence receives core_ with its document and cloud client already in place; a test that
    // wants another client replaces it before Run.
    core_.document = std::make_unique<app_test::FakeDocument>(events_);
    UseFakeCloud();
  }
  void UseFakeCloud() { core_.cloud = std::make_unique<app_test::FakeCloud>(events_); }
  void UseAccountCloud() {
    core_.cloud = std::make_unique<app::AccountCloudClient>(core_, database_, frame_);
  }
  // This cast and the one in Document() are unchecked: Cloud() is valid only while UseFakeCloud's
  // client is installed, not after UseAccountCloud.
  app_test::FakeCloud& Cloud() { return static_cast<app_test::FakeCloud&>(*core_.cloud); }
  app_test::FakeDocument& Document() {
    return static_cast<app_test::FakeDocument&>(*core_.document);
  }
  // Builds a new sequence for each call but keeps host_, core_ and frame_, so a second Run in one
  // test sees what the first left in them. With no file the start calls OnNewDocument, with a path
  // OnOpenDocument.
  bool Run(std::wstring file = {}) {
    app::StartupSequence startup(host_, core_);
    return startup.Run(app::StartupOptions{std::move(file)});
  }
  // Compares the whole event text, arguments included: "OnOpenDocument" alone would not match
  // "OnOpenDocument /x/doc.rtf".
  bool Happened(const std::wstring& event) const {
    return std::find(events_.begin(), events_.end(), event) != events_.end();
  }

  platform::ScopedRecordingUi ui_;
  // The order of these members matters: events_ precedes the objects that hold a reference to it,
  // and core_ comes last so that it is destroyed first, with the document and cloud client it
  // owns, while events_, frame_ and database_ still exist.
  Events events_;
  app_test::RecordingFrame frame_{events_};
  FakeHost host_{events_, frame_};
  app::LocalDatabase database_;
  app::AppCore core_;
};

TEST_F(StartupTest, WithoutAUsableDatabaseTheCloudStartEndsAtOnce) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // data.tc's bytes; none: no file
  };
  // The missing case has to run first, since nothing removes data.tc again once the damaged case
  // has written it.
  for (const Case& c : {Case{"missing", std::nullopt},
                        Case{"damaged", "this is not a database file, only text"}}) {
    SCOPED_TRACE(c.name);
    if (c.file) WriteFile(L"data.tc", *c.file);
    // Events and messages pile up over several starts, so both are emptied for the exact
    // comparisons below to cover this case alone.
    events_.clear();
    ui_.shown.clear();
    UseAccountCloud();
    ASSERT_TRUE(Run());
    EXPECT_EQ(Markers(events_),
              (Events{L"ProcessShellCommandAlready", L"Datatc", L"Clouded",
                      L"KnowLibLastOpen......", L"KnowLibLastOpened", L"Started"}));
    // The manager says so once; nothing else is asked or shown.
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].text, L"客户端数据文件损坏，请您联系管理员!");
    EXPECT_EQ(ui_.shown[0].caption, L"错误");
    EXPECT_EQ(frame_.GetStatusText(4), L"");
    // Ends this case's cloud manager and closes the database before the next case installs another
    // client and starts again.
    core_.cloud->DeleteCloudManager();
    common::CloseLocalDatabase();
  }
}

TEST_F(StartupTest, WithoutAServerTheStartIsQuietAndReadsAsAFailedLogin) {
  // A data.tc of zero bytes gets further than the text in the test above: the marker after Datatc
  // is ServerConnectFailed rather than Clouded, and no message is shown.
  WriteFile(L"data.tc", "");
  UseAccountCloud();
  ASSERT_TRUE(Run());
  EXPECT_EQ(Markers(events_),
            (Events{L"ProcessShellCommandAlready", L"Datatc", L"ServerConnectFailed",
                    L"KnowLibLastOpen......", L"KnowLibLastOpened", L"Started"}));
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(frame_.GetStatusText(3), L"澄澜服务器：登录失败（双击重连）");
  EXPECT_EQ(frame_.GetStatusText(4), L"云翻译余额：0.000元（双击充值）");
  EXPECT_EQ(frame_.GetStatusText(5), L"云翻译引擎：（双击配置）");
  EXPECT_EQ(core_.cloudSwitches.cloudApiEnabled, 0);
  core_.cloud->DeleteCloudManager();
}

TEST_F(StartupTest, StepsRunInTheirOrder) {
  ASSERT_TRUE(Run());
  // The number before a colon is the status pane that was written, so "5:..." is the text
  // GetStatusText(5) returns. The whole list is compared, so a step that is added, dropped or
  // moved in the start must be changed here too.
  const Events expected = {
      L"AcquireSingleInstance test_app",
      L"CreateMainFrame",
      L"OnNewDocument",
      L"ShowMainFrame",
      L"0:ProcessShellCommandAlready",
      L"StartCloudClient",
      L"0:KnowLibLastOpen......",
      L"2:《当前知识库, 正在打开...》",
      L"OpenLastKnowledgeBase " + common::ProgramFolder() + L" test_app",
      L"0:KnowLibLastOpened",
      L"1:当前项目：",
      L"ShowProjectTitle",
      L"5:云翻译引擎：（双击配置）",
      L"0:Started",
      L"UpdateMainFrame"};
  EXPECT_EQ(events_, expected);
  EXPECT_TRUE(common::TheSettings().guideSentencePending);
}

TEST_F(StartupTest, SecondInstanceSaysSoAndEndsWithoutTouchingAnything) {
  host_.otherInstanceRuns = true;
  // With the file gone beforehand, its absence after Run proves that the second instance wrote no
  // setting.
  platform::RemoveFile(ConfigPath());
  EXPECT_FALSE(Run());
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{L"系统已经运行"}));
  EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::Ok);
  EXPECT_EQ(events_, (Events{L"AcquireSingleInstance test_app"}));
  EXPECT_FALSE(platform::FileExists(ConfigPath()));
}

TEST_F(StartupTest, FailedFrameEndsTheStart) {
  host_.frameFails = true;
  EXPECT_FALSE(Run());
  // A null frame stops the start before the document and the cloud client are used.
  EXPECT_FALSE(Happened(L"OnNewDocument"));
  EXPECT_FALSE(Happened(L"StartCloudClient"));
}

TEST_F(StartupTest, CommandLineFileIsOpened) {
  ASSERT_TRUE(Run(L"/x/doc.rtf"));
  EXPECT_TRUE(Happened(L"OnOpenDocument /x/doc.rtf"));
  EXPECT_FALSE(Happened(L"OnNewDocument"));
}

TEST_F(StartupTest, CommandLineFailureEndsTheStart) {
  // The failed open comes before ShowMainFrame and StartCloudClient, so the user gets the message
  // without a main window or a cloud start.
  Document().openSucceeds = false;
  EXPECT_FALSE(Run(L"/x/missing.rtf"));
  EXPECT_EQ(ui_.LastText(), L"ProcessShellCommand return FALSE");
  EXPECT_FALSE(Happened(L"ShowMainFrame"));
  EXPECT_FALSE(Happened(L"StartCloudClient"));
}

TEST_F(StartupTest, RibbonQuestionIsAskedOnceAndItsAnswerStored) {
  struct Case {
    platform::Answer answer;
    const wchar_t* stored;
  };
  for (const Case c : {Case{platform::Answer::Yes, L"11"}, Case{platform::Answer::No, L"0"}}) {
    SCOPED_TRACE(c.stored);
    // Removes the answer that SetUp or the previous case stored; while the key exists the question
    // is not asked.
    platform::DeleteProfileKey(L"RQX60", L"RIBBON", ConfigPath());
    ui_.Clear();
    ui_.answers = {c.answer};
    ASSERT_TRUE(Run());
    ASSERT_EQ(ui_.shown.size(), 1u);
    EXPECT_EQ(ui_.shown[0].text, L"软件界面现可以升级到Ribbon（类似Word 2007），需要升级吗？");
    EXPECT_EQ(ui_.shown[0].caption, L"温馨提示");
    EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(common::TheSettings().ribbonStyle, c.stored);
    EXPECT_EQ(Config(L"RQX60", L"RIBBON"), c.stored);

    ui_.Clear();
    // The second start finds the stored answer and stays silent. This holds for "0" as well as
    // "11", so a No counts as answered and is not the same as a missing key.
    ASSERT_TRUE(Run());
    EXPECT_TRUE(ui_.shown.empty());
  }
}

TEST_F(StartupTest, DocModeWithoutWordEndsInRtf) {
  SetConfig(L"WORDMODE", L"Mode", L"Doc");
  common::TheSettings().workMode = common::WorkMode::Doc;  // as the frame's constructor read it
  // Plays a Word view that fails while the frame is switching to it. The report has to change the
  // mode in memory and in the config file, otherwise the next start would try Word again.
  frame_.onSwitch = [](app::WorkViewKind kind) {
    if (kind == app::WorkViewKind::Word) app::ReportWordUnavailable();
  };
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Happened(L"SwitchWorkView Word"));
  EXPECT_EQ(ui_.LastText(), L"启动文档编辑服务失败，已改用RTF模式。");
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Rtf);
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Rtf");
}

TEST_F(StartupTest, RtfModeStaysInTheRichTextView) {
  ASSERT_TRUE(Run());
  EXPECT_FALSE(Happened(L"SwitchWorkView Word"));
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"<missing>");
}

// TM+ is forced on in memory and in the file even though the file said 0. The neighbouring
// switches keep their stored values: VU++ stays off and LOCALTM stays on.
TEST_F(StartupTest, EveryStartBeginsWithTmPlusOn) {
  SetConfig(L"LIB", L"TM+", L"0");
  SetConfig(L"LIB", L"VU++", L"0");
  SetConfig(L"PRETRANS", L"LOCALTM", L"1");
  ASSERT_TRUE(Run());
  EXPECT_TRUE(common::TheSettings().tmPlus.On());
  EXPECT_EQ(Config(L"LIB", L"TM+"), L"1");
  EXPECT_FALSE(common::TheSettings().tmPlusPlus.On());
  EXPECT_TRUE(common::TheSettings().localTmFirst.On());
}

TEST_F(StartupTest, SettingsReadAtStartUp) {
  SetConfig(L"RQX60", L"S2T", L"21");
  SetConfig(L"RQX60", L"CLOUDREPLACE", L"1");
  SetConfig(L"RQX60", L"TOBILFILE", L"0");
  SetConfig(L"USER", L"UserName", L"zhang");
  // This code has 28 characters, so the limit of 25 cuts off the final "345".
  SetConfig(L"USER", L"UserCode", L"U-01234567890123456789012345");
  SetConfig(L"USER", L"MobilePhone", L"13800000000");
  // The default engine comes from its own file, not from the config file. The value has 23
  // characters, and the limit of 20 drops the final "901".
  WriteFile(L"F2Api.ini", "[TYPE]\r\nF2Api=DS123456789012345678901\r\n");
  ASSERT_TRUE(Run());
  EXPECT_EQ(common::TheDirection().Code(), L"21");
  EXPECT_EQ(common::TheSettings().cloudReplace, 1);
  EXPECT_FALSE(common::TheSettings().tableToBilFile.On());
  EXPECT_EQ(common::TheSettings().account.userName, L"zhang");
  EXPECT_EQ(common::TheSettings().account.userCode, L"U-01234567890123456789012");  // 25 characters at most
  EXPECT_EQ(common::TheSettings().account.mobilePhone, L"13800000000");
  EXPECT_EQ(common::TheSettings().defaultEngine, L"DS123456789012345678");  // 20 characters at most
}

TEST_F(StartupTest, DefaultsWithoutConfigFile) {
  platform::RemoveFile(ConfigPath());
  // Removing the config file also removed SetUp's ribbon answer, so this start asks the question
  // and needs a reply.
  ui_.answers = {platform::Answer::No};
  ASSERT_TRUE(Run());
  EXPECT_EQ(common::TheDirection().Code(), L"");
  EXPECT_EQ(common::TheSettings().cloudReplace, 0);
  EXPECT_TRUE(common::TheSettings().tableToBilFile.On());
  EXPECT_TRUE(common::TheSettings().tmPlusPlus.On());
  EXPECT_FALSE(common::TheSettings().localTmFirst.On());
  EXPECT_EQ(common::TheSettings().defaultEngine, L"");
  // After the first start the file holds the interface style and TM+.
  EXPECT_EQ(platform::ReadProfileSectionNames(ConfigPath()),
            (std::vector<std::wstring>{L"RQX60", L"LIB"}));
}

TEST_F(StartupTest, EnginePaneFollowsGiftTrafficAndSelection) {
  struct Case {
    double gift;
    const wchar_t* names;
    const wchar_t* pane5;
  };
  // A gift of 0.01 or more wins over the selected engine, as 0.01 with DeepL shows. Below that the
  // names decide: none selected gives the prompt to configure, while 0.009 with DeepL leaves the
  // pane alone.
  const Case cases[] = {
      {2.5, L"", L"流量引擎：澄澜"},
      {0.01, L"DeepL", L"流量引擎：澄澜"},
      {0.0, L"", L"云翻译引擎：（双击配置）"},
      {0.009, L"DeepL", L"云翻译引擎：DeepL"},  // kept as the cloud client wrote it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pane5);
    UseFakeCloud();
    Cloud().gift = c.gift;
    Cloud().selectedNames = c.names;
    // Puts a text in the pane before the start, so the cases can tell a pane that was overwritten
    // from one that was left as it was.
    frame_.SetStatusText(5, L"云翻译引擎：DeepL");
    ASSERT_TRUE(Run());
    EXPECT_EQ(frame_.GetStatusText(5), c.pane5);
  }
}

TEST_F(StartupTest, CloudSwitchesAndEngineSelection) {
  struct Case {
    app::CloudSwitches loaded;
    const wchar_t* selection;
    int api, any;
  };
  // The last two rows differ only in the third switch: with it "any" becomes 1, while the fourth
  // switch alone leaves "any" at 0.
  const Case cases[] = {
      {{1, 0, 0, 0, 0}, L"DeepL", 1, 1},
      {{1, 0, 0, 0, 0}, L"", 0, 1},  // no engine selected: the account switch drops, "any" stays
      {{0, 0, 1, 1, 0}, L"", 0, 1},
      {{0, 0, 0, 1, 0}, L"", 0, 0},
  };
  for (const Case& c : cases) {
    UseFakeCloud();
    Cloud().switches = c.loaded;
    Cloud().selection = c.selection;
    ASSERT_TRUE(Run());
    EXPECT_EQ(core_.cloudSwitches.cloudApiEnabled, c.api);
    EXPECT_EQ(core_.cloudSwitches.anyCloudEngineOn, c.any);
    EXPECT_EQ(core_.cloudSwitches.f2TermEnabled, c.loaded.f2TermEnabled);
  }
}

TEST_F(StartupTest, NicknameFromTheAccountIsShown) {
  Cloud().nickname = L"小王";
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Happened(L"ShowUserNickname 小王"));
}

TEST_F(StartupTest, NicknameIsEmptiedAtTheStart) {
  // The settings are global and could still hold the name from an earlier login; it must be gone
  // before the start decides whether to show a nickname.
  common::TheSettings().account.nickname = L"left over";
  ASSERT_TRUE(Run());
  EXPECT_EQ(common::TheSettings().account.nickname, L"");
  EXPECT_FALSE(Happened(L"ShowUserNickname left over"));
}

TEST_F(StartupTest, ProgramFolderThatCannotBeWrittenIsReportedOnceAndTheStartGoesOn) {
  const std::wstring folder = Path(L"not-there/velumir");
  // The override lasts until the end of the test, so the whole Run sees a folder that does not
  // exist. SetUp's config file lies elsewhere, which is why the ribbon question comes up again.
  platform_test::ScopedEnv home("VELUMIR_HOME", platform::WideToUtf8(folder));
  ASSERT_TRUE(Run());
  ASSERT_EQ(ui_.shown.size(), 2u);  // then the interface question, which cannot be stored
  EXPECT_EQ(ui_.shown[0].text, L"程序文件夹无法写入：" + folder +
                                   L"\n（No such file or directory）\n设置、日志和知识库都将无法保存。"
                                   L"请设置 VELUMIR_HOME 为可写的文件夹。");
  EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Warning);
  EXPECT_EQ(Markers(events_).back(), L"Started");
}

// A save that a kill cut off left its temporary file in the program folder.
TEST_F(StartupTest, TheStartRemovesTemporaryFilesOfEndedSaves) {
  // A child that has exited and been waited for yields a process id that no longer belongs to a
  // running process. Without the wait, the ended child would still occupy its id.
  const pid_t ended = ::fork();
  // The child must leave through _exit: returning would run the rest of the tests twice, and exit
  // would flush output buffers copied from the parent.
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  // The process id in the name tells whose save it was. The file of the ended process is removed,
  // while the one with this process's id counts as a save in progress and stays.
  const std::wstring stale = L".config.ini.tmp" + std::to_wstring(ended) + L"-0";
  const std::wstring own = L".config.ini.tmp" + std::to_wstring(::getpid()) + L"-0";
  WriteFile(stale, "half");
  WriteFile(own, "being written");
  ASSERT_TRUE(Run());
  EXPECT_FALSE(platform::FileExists(Path(stale)));
  EXPECT_TRUE(platform::FileExists(Path(own)));
}

// A kill during a Word conversion left its work folder, unlocked, in the temporary folder; the
// folder of a conversion still running is held and stays.
TEST_F(StartupTest, TheStartRemovesWorkFoldersOfKilledConversions) {
  // Points the temporary folder into the test's own folder, so that the clean-up meets just the
  // folders made here. It must be set before the running folder is created and stay set during
  // Run.
  platform_test::ScopedEnv tmp("TMPDIR", platform::WideToUtf8(Path(L"tmp")));
  const std::wstring left = Path(L"tmp/velumir-convert-Ab3xYz");
  // The left-over folder gets a subfolder and a file, so removing it has to work on a folder that
  // is not empty.
  ASSERT_TRUE(platform::CreateFolders(left + L"/in"));
  ASSERT_TRUE(platform::WriteFileAtomic(left + L"/in/document.rtf", "{\\rtf1 claim}"));
  // Lives until the end of the test and so holds its folder throughout Run, as a running
  // conversion would.
  platform::TempWorkFolder running(platform::kConversionFolderPrefix);
  ASSERT_TRUE(running.Ok());
  ASSERT_TRUE(Run());
  EXPECT_FALSE(platform::FolderExists(left));
  EXPECT_TRUE(platform::FolderExists(running.Path()));
}

TEST_F(StartupTest, WritableProgramFolderSaysNothing) {
  // The stored answer keeps the ribbon question away; otherwise shown would not be empty even with
  // a writable folder.
  SetConfig(L"RQX60", L"RIBBON", L"11");
  ASSERT_TRUE(Run());
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(app::ProgramFolderProblem(common::ProgramFolder()), "");
}

TEST_F(StartupTest, RegistersTheEditMenuAndLoadsTheRecentFiles) {
  // The menus are registered globally, so one left by an earlier test could hide that this start
  // registers none.
  app::ClearContextMenus();
  core_.Registry().SaveRecentFiles({L"/p/b_Bil.rtf", L"/p/a_Ori.docx"});
  ASSERT_TRUE(Run());
  EXPECT_EQ(core_.recentFiles.Files(),
            (std::vector<std::wstring>{L"/p/b_Bil.rtf", L"/p/a_Ori.docx"}));
  const app::ContextMenuSpec* menu = app::FindContextMenu(L"编辑");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->resourceId, 119);
  // Asserted, not just expected, because the lines below index the items. The separator counts as
  // one of the five, and the entry inside the paste submenu does not.
  ASSERT_EQ(menu->items.size(), 5u);
  EXPECT_EQ(menu->items[0].id, 57635);
  EXPECT_EQ(menu->items[0].text, L"剪切(&T)\tCtrl+X");
  EXPECT_EQ(menu->items[1].id, 57634);
  ASSERT_TRUE(menu->items[2].IsSubmenu());
  EXPECT_EQ(menu->items[2].text, L"粘贴(&P)\tCtrl+V");
  EXPECT_EQ(menu->items[2].items[0].id, 33309);
  EXPECT_EQ(menu->items[2].items[0].text, L"粘贴引导语");
  EXPECT_TRUE(menu->items[3].IsSeparator());
  EXPECT_EQ(menu->items[4].id, 57642);
  EXPECT_EQ(menu->items[4].text, L"全选(&L)\tCtrl+A");
}

TEST(RecentFileList, KeepsNineMostRecentFirstWithoutRepeats) {
  // After eleven adds the list runs from /f11 down to /f3, as /f1 and /f2 have dropped out. Adding
  // /f5 again moves it to the front without pushing out /f3, so /f11 is now second and /f4 is at
  // index 7. The empty path is ignored, and reading past the end gives an empty string.
  app::RecentFileList list;
  for (int i = 1; i <= 11; ++i) list.Add(L"/f" + std::to_wstring(i));
  list.Add(L"/f5");
  list.Add(L"");
  ASSERT_EQ(list.Files().size(), 9u);
  EXPECT_EQ(list.Entry(0), L"/f5");
  EXPECT_EQ(list.Entry(1), L"/f11");
  EXPECT_EQ(list.Entry(7), L"/f4");
  EXPECT_EQ(list.Entry(8), L"/f3");
  EXPECT_EQ(list.Entry(9), L"");
  EXPECT_EQ(std::count(list.Files().begin(), list.Files().end(), L"/f5"), 1);
}

// Only a final ".exe" is dropped, not everything after the last dot, so "6.0" survives. A name
// that is nothing but ".exe" is kept, since cutting it would leave no name at all.
TEST(StartupNames, SingleInstanceNameDropsFolderAndExe) {
  EXPECT_EQ(app::SingleInstanceName(L"Velumir-QEV 6.0.exe"), L"Velumir-QEV 6.0");
  EXPECT_EQ(app::SingleInstanceName(L"/opt/velumir/Velumir-QEV 6.0"), L"Velumir-QEV 6.0");
  EXPECT_EQ(app::SingleInstanceName(L"Velumir"), L"Velumir");
  EXPECT_EQ(app::SingleInstanceName(L".exe"), L".exe");
}

}  // namespace
