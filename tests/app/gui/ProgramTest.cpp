// The built program, started as a user starts it, in a scratch program folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/AppTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A started program; killed when the test leaves it running.
class Program {
 public:
  Program(const std::vector<std::string>& args, const std::vector<std::string>& env,
          const fs::path& stderrFile) {
    std::vector<std::string> argStrings = {VELUMIR_APP_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (Running()) {
      kill(pid_, SIGKILL);
      Wait(10s);
    }
  }
  bool Started() const { return pid_ > 0; }
  bool Running() {
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) Finish(status);
    return !exited_;
  }
  // The exit code, or -1 when the program has not ended within the time.
  int Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    return exited_ ? code_ : -1;
  }
  void Terminate() { kill(pid_, SIGTERM); }

 private:
  void Finish(int status) {
    exited_ = true;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  pid_t pid_ = -1;
  bool exited_ = false;
  int code_ = -1;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

class ProgramTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ProgramFolderTest::SetUp();
    SetConfig(L"RQX60", L"RIBBON", L"11");
  }
  fs::path Home() const { return folder_.Path(); }
  std::vector<std::string> Env() const {
    // Its own runtime and config folders keep it apart from any other running copy.
    return {"VELUMIR_HOME=" + Home().string(), "XDG_RUNTIME_DIR=" + Home().string(),
            "XDG_CONFIG_HOME=" + (Home() / "user").string()};
  }
  bool LogStarted() const { return fs::exists(Home() / "logcat.log"); }
};

TEST_F(ProgramTest, StartsShowsTheMainWindowAndClosesCleanly) {
  const fs::path shots = fs::path(VELUMIR_BUILD_DIR) / "screenshots";
  fs::create_directories(shots);
  const fs::path shot = shots / "main-frame.png";
  fs::remove(shot);
  WriteFile(L"data.tc", "");

  Program program({"--exit-after-start-ms=1500", "--screenshot=" + shot.string()}, Env(),
                  Home() / "stderr.txt");
  ASSERT_TRUE(program.Started());
  ASSERT_EQ(program.Wait(60s), 0) << ReadAll(Home() / "stderr.txt");

  ASSERT_TRUE(fs::exists(shot)) << ReadAll(Home() / "stderr.txt");
  EXPECT_GT(fs::file_size(shot), 1000u);
  // The exit ran: the table-view settings and the ribbon tab are stored, TM+ was forced on.
  EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"0");
  EXPECT_EQ(Config(L"RQX60", L"TOBILFILE"), L"1");
  EXPECT_EQ(Config(L"RIBBON", L"CATEGORY"), L"0");
  EXPECT_EQ(Config(L"LIB", L"TM+"), L"1");
  EXPECT_EQ(ReadAll(Home() / "logcat.log"), std::string(123, '=') + "\r\n");
}

TEST_F(ProgramTest, SecondStartIsRefusedAndTheFirstKeepsRunning) {
  Program first({"--headless-dialogs"}, Env(), Home() / "first.txt");
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitFor([&] { return LogStarted() || !first.Running(); }, 60s));
  ASSERT_TRUE(first.Running()) << ReadAll(Home() / "first.txt");

  Program second({"--headless-dialogs"}, Env(), Home() / "second.txt");
  ASSERT_TRUE(second.Started());
  EXPECT_NE(second.Wait(60s), 0);
  EXPECT_NE(ReadAll(Home() / "second.txt").find("系统已经运行"), std::string::npos);
  EXPECT_TRUE(first.Running());
  // The refused start wrote nothing the first one owns.
  EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"<missing>");

  // SIGTERM is a clean close: the exit sequence runs.
  first.Terminate();
  EXPECT_EQ(first.Wait(60s), 0);
  EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"0");
}

TEST_F(ProgramTest, WithoutDatabaseOrServerTheProgramStillStartsAndEnds) {
  // No data.tc, no network, no knowledge base, and Word mode stored from another machine.
  SetConfig(L"WORDMODE", L"Mode", L"Doc");
  Program program({"--headless-dialogs", "--exit-after-start-ms=500"}, Env(),
                  Home() / "stderr.txt");
  ASSERT_EQ(program.Wait(60s), 0) << ReadAll(Home() / "stderr.txt");
  EXPECT_NE(ReadAll(Home() / "stderr.txt").find("启动Word应用服务失败"), std::string::npos);
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Rtf");
}

}  // namespace
