// The program's own start-up with [CLOUDS] ServerUrl naming an account server that drips its
// answer a blank at a time until the test lets it finish: the window takes keys and commands
// while the server is asked, the answer is taken in the start's order once it has come, and a
// close while the server still drips ends the exchange without waiting for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>


#include "KeyReleases.h"
#include "StartedProgram.h"
#include "ViewWindow.h"
#include "app/ui/MainFrame.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "document/VelumirDoc.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "services/editor/ICurSent.h"
#include "support/FakeAccountServer.h"
#include "support/ProgramDocument.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

namespace fs = std::filesystem;
namespace account_path = test_support::account_paths;
using app_test::WaitFor;
using namespace std::chrono_literals;

const std::wstring kDripSource = L"The cover carries a seal.";
const std::wstring kDripTarget = L"盖带有密封件。";

class SlowAccountServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Longer than the client's whole-request limit: only the client ends a held reply.
    server_.SetConnectionDeadline(120s);
    const fs::path file = files_.Path() / "cover.txt";
    std::ofstream(file, std::ios::binary) << platform::WideToUtf8(kDripSource + L"\r\n");
    program_ = std::make_unique<app_test::StartedProgram>(
        std::vector<std::string>{"--headless-dialogs", file.string()});
    ASSERT_TRUE(app_test::CopyBuiltKnowledgeBase(program_->Home()))
        << "the build makes its knowledge bases";
    // An account database (empty: a fresh account) and the server.
    std::ofstream(program_->Home() / "data.tc", std::ios::binary);
    ASSERT_TRUE(platform::WriteProfileString(L"CLOUDS", L"ServerUrl", server_.Url(""), Config()));
  }
  void TearDown() override {
    server_.Release();
    if (previousUi_) platform::SetUi(previousUi_);
  }

  std::wstring Config() const {
    return platform::Utf8ToWide((program_->Home() / "config.ini").string());
  }
  void Answer(const test_support::AuthReply& reply) {
    server_.Script(account_path::kAuth, test_support::Reply::HeldDrip(reply.Json(), 20ms));
  }
  // Starts the program; returns once its window is on screen, with the server still asked.
  void Start() {
    ASSERT_TRUE(program_->Start());
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); }));
    // From here on the boxes are recorded, and every question is answered with Yes.
    previousUi_ = platform::SetUi(&ui_);
    ASSERT_TRUE(server_.WaitForRequests(1, 90s));
    EXPECT_FALSE(server_.HeldReplyEnded()) << "the start waited for the server";
  }
  std::wstring Pane(int pane) const { return frame_->GetStatusText(pane); }
  std::size_t AuthRequests() const { return test_support::BodiesOn(server_, account_path::kAuth).size(); }
  doc::CVelumirDoc& Doc() { return *test_support::ProgramDocument(); }
  std::wstring Target() {
    std::wstring text;
    if (editor::ICurSent* curSent = Doc().Links().curSent) curSent->GetTranslation(text, false);
    return text;
  }
  // A real key pressed in the work view; returns once its release has been handled.
  void Press(const std::string& key) {
    wxWindow* window = app_test::FindView(frame_, Doc().Text());
    ASSERT_NE(window, nullptr);
    window->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return window->HasFocus(); }));
    const int before = releases_.count;
    ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) +
                                " key " + key),
              0);
    ASSERT_TRUE(WaitFor([&] { return releases_.count > before; })) << "the release of " << key;
    program_->Settle();
  }

  test_support::FakeHttpServer server_;
  platform_test::ScratchFolder files_;
  std::unique_ptr<app_test::StartedProgram> program_;
  app_test::KeyReleases releases_;
  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
};

// What the server answers, attempt by attempt, and what the start then shows.
struct Answers {
  const char* name;
  std::vector<std::string> replies;  // JSON texts, one per attempt
  std::vector<std::wstring> boxes;
  std::wstring user;
  std::size_t pluginQueries;  // asked only after an answered start
};

test_support::AuthReply KnownUser() {
  test_support::AuthReply reply;
  reply.co = "300";
  reply.bn = 12;
  reply.ms = "用户昵称：Tester,";
  return reply;
}

class SlowStartTest : public SlowAccountServerTest,
                      public ::testing::WithParamInterface<Answers> {};

TEST_P(SlowStartTest, KeysWorkWhileTheServerIsAskedAndItsAnswerFollowsInOrder) {
  const Answers& c = GetParam();
  for (const std::string& reply : c.replies)
    server_.Script(account_path::kAuth, test_support::Reply::HeldDrip(reply, 20ms));
  ASSERT_NO_FATAL_FAILURE(Start());
  memory::SentLib* library = Doc().Knowledge().Library.get();
  ASSERT_NE(library, nullptr) << "the knowledge base opened while the server was asked";
  ASSERT_TRUE(library->AddImportedPair(kDripSource, kDripTarget));
  if (!common::TheSettings().localTmFirst.On()) frame_->ExecuteCommand(33103);  // 本地翻译记忆（TM）优先

  // Ctrl+J while the server drips: the sentence is taken and translated.
  Doc().Text().SetSel(0, 0);
  ASSERT_NO_FATAL_FAILURE(Press("ctrl+j"));
  EXPECT_EQ(Doc().Sentence().curSource, kDripSource);
  EXPECT_EQ(Target(), kDripTarget);
  EXPECT_FALSE(server_.HeldReplyEnded()) << "the key was handled only after the answer";
  EXPECT_NE(Pane(0), L"Started");
  EXPECT_EQ(Pane(3).find(L"Tester"), std::wstring::npos);

  // The answer, taken in as the start takes it, then the steps that wait for it.
  ui_.Clear();  // the direction question of the first Ctrl+J
  server_.Release();
  ASSERT_TRUE(WaitFor([&] { return Pane(0) == L"Started"; }));
  EXPECT_EQ(AuthRequests(), c.replies.size());
  EXPECT_EQ(ui_.Texts(), c.boxes);
  EXPECT_EQ(Pane(3), c.user);
  EXPECT_EQ(Pane(4), L"云翻译余额：0.000元（双击充值）");  // a fresh account's first answer
  EXPECT_EQ(Pane(5), L"云翻译引擎：（双击配置）");
  EXPECT_EQ(test_support::BodiesOn(server_, account_path::kEngineList).size(), c.pluginQueries);
  // The translation made meanwhile stands as it was.
  EXPECT_EQ(Target(), kDripTarget);
}

INSTANTIATE_TEST_SUITE_P(
    Server, SlowStartTest,
    ::testing::Values(
        Answers{"Answered", {KnownUser().Json()}, {}, L"软件用户：Tester", 1},
        Answers{"UnreadableTwice",
                {"not json", "not json"},
                {L"服务器响应异常，请联系客服！\n", L"服务器响应异常，请联系客服！\n"},
                L"澄澜服务器：登录失败（双击重连）",
                0}),
    [](const ::testing::TestParamInfo<Answers>& info) { return std::string(info.param.name); });

// A close while the server still drips: the exchange is given up and the exit runs as always.
TEST_F(SlowAccountServerTest, ClosingWhileTheServerIsAskedEndsTheExchange) {
  Answer(KnownUser());
  ASSERT_NO_FATAL_FAILURE(Start());
  program_->Close();
  EXPECT_TRUE(WaitFor([&] { return server_.HeldReplyEnded(); })) << "the request went on";
  EXPECT_EQ(platform::ReadProfileString(L"RQX60", L"CLOUDREPLACE", L"", 10, Config()), L"0");
  // The exit's own notice still went out, after the given-up request.
  EXPECT_EQ(test_support::BodiesOn(server_, account_path::kLogout).size(), 1u);
}

}  // namespace
