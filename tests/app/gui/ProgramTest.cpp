// The built program, started as a user starts it, in a scratch program folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "app/AppTestSupport.h"
#include "platform/Registry.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A started program; killed when the test leaves it running.
class Program {
 public:
  // env: "NAME=value" sets a variable, "NAME" alone removes it.
  Program(const std::vector<std::string>& args, const std::vector<std::string>& env,
          const fs::path& stderrFile, const std::string& program = VELUMIR_APP_BINARY) {
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    for (const std::string& change : env) {
      const std::string name = change.substr(0, change.find('='));
      std::erase_if(envStrings, [&](const std::string& e) { return e.starts_with(name + "="); });
      if (change.find('=') != std::string::npos) envStrings.push_back(change);
    }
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
  void Terminate(int signal = SIGTERM) { kill(pid_, signal); }
  pid_t Pid() const { return pid_; }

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

// The X windows a process has on the display (its main window first), through xdotool.
std::vector<std::string> VisibleWindows(pid_t pid) {
  std::vector<std::string> windows;
  const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid);
  FILE* out = popen(command.c_str(), "r");
  if (!out) return windows;
  char line[64];
  while (std::fgets(line, sizeof line, out)) {
    std::string id(line);
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    if (!id.empty()) windows.push_back(id);
  }
  pclose(out);
  return windows;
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
  // Runs the program until it ends by itself; its exit code.
  int RunToEnd(const std::vector<std::string>& args, const std::string& stderrName = "stderr.txt") {
    Program program(args, Env(), Home() / stderrName);
    EXPECT_TRUE(program.Started());
    return program.Wait(90s);
  }
  platform::Registry UserRegistry() const { return platform::Registry(platform::kDefaultRegistryKey); }
  // An empty English-to-Chinese knowledge base, laid out as creation writes it, remembered as the
  // last one used: the start-up opens it without a word.
  void RememberAKnowledgeBase() const {
    fs::create_directories(Home() / "kb");
    const std::string bom = "\xFF\xFE";
    WriteFile(L"kb/test.idx", bom);
    const std::wstring index = Path(L"kb/test.idx");
    platform::WriteProfileString(L"KX-Lib", L"Version", L"V6.0", index);
    platform::WriteProfileString(L"KX-Lib", L"Direction", L"12", index);
    platform::WriteProfileString(L"KX-Lib", L"LibName", L"测试知识库", index);
    for (const wchar_t* file : {L"kb/test.Kxd", L"kb/test.Usr", L"kb/test.Kxu", L"kb/test.pws"})
      WriteFile(file, bom);
    for (const wchar_t* file : {L"kb/test.Bnd", L"kb/test.pec"}) WriteFile(file, "");
    // The files the program ships into its folder (its word-form and phrase lists), as
    // scripts/run puts them there.
    fs::copy(fs::path(VELUMIR_SOURCE_DIR) / "resources" / "home", Home(),
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    SetConfig(L"RQX60", L"Lib", index);
    SetConfig(L"RQX60", L"S2T", L"12");
  }
};

TEST_F(ProgramTest, StartsShowsTheMainWindowAndClosesCleanly) {
  const fs::path shots = fs::path(VELUMIR_BUILD_DIR) / "screenshots";
  fs::create_directories(shots);
  const fs::path shot = shots / "main-frame.png";
  fs::remove(shot);
  WriteFile(L"data.tc", "");
  RememberAKnowledgeBase();

  Program program({"--exit-after-start-ms=1500", "--screenshot=" + shot.string()}, Env(),
                  Home() / "stderr.txt");
  ASSERT_TRUE(program.Started());
  ASSERT_EQ(program.Wait(90s), 0) << ReadAll(Home() / "stderr.txt");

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
  ASSERT_TRUE(WaitFor([&] { return LogStarted() || !first.Running(); }, 90s));
  ASSERT_TRUE(first.Running()) << ReadAll(Home() / "first.txt");

  Program second({"--headless-dialogs"}, Env(), Home() / "second.txt");
  ASSERT_TRUE(second.Started());
  EXPECT_NE(second.Wait(90s), 0);
  EXPECT_NE(ReadAll(Home() / "second.txt").find("系统已经运行"), std::string::npos);
  EXPECT_TRUE(first.Running());
  // The refused start wrote nothing the first one owns.
  EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"<missing>");

  // SIGTERM is a clean close: the exit sequence runs.
  first.Terminate();
  EXPECT_EQ(first.Wait(90s), 0);
  EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"0");
}

TEST_F(ProgramTest, WithoutDatabaseOrServerTheProgramStillStartsAndEnds) {
  // No data.tc, no network, no knowledge base, and Doc mode stored by the last run: the
  // program starts in Doc mode and keeps it.
  SetConfig(L"WORDMODE", L"Mode", L"Doc");
  Program program({"--headless-dialogs", "--exit-after-start-ms=500"}, Env(),
                  Home() / "stderr.txt");
  ASSERT_EQ(program.Wait(90s), 0) << ReadAll(Home() / "stderr.txt");
  EXPECT_EQ(ReadAll(Home() / "stderr.txt").find("启动文档编辑服务失败"), std::string::npos);
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Doc");
}

TEST_F(ProgramTest, SignalWithAMessageBoxOpenEndsTheBoxThenRunsTheExitSteps) {
  struct Case {
    const char* name;
    int signal;
    bool firstStart;  // the interface question instead of the damaged database's message
    const char* boxText;
  };
  const Case cases[] = {
      {"SIGTERM, damaged database", SIGTERM, false, "客户端数据文件损坏"},
      {"SIGINT, damaged database", SIGINT, false, "客户端数据文件损坏"},
      {"SIGHUP, damaged database", SIGHUP, false, "客户端数据文件损坏"},
      {"SIGTERM, first-start question", SIGTERM, true, "软件界面现可以升级到Ribbon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(ConfigPath());
    if (!c.firstStart) SetConfig(L"RQX60", L"RIBBON", L"11");
    WriteFile(L"data.tc", "this is not a database file, only text");
    const fs::path err = Home() / "stderr.txt";
    Program program({}, Env(), err);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(WaitFor([&] { return ReadAll(err).find(c.boxText) != std::string::npos ||
                                     !program.Running(); },
                        90s));
    ASSERT_TRUE(program.Running()) << ReadAll(err);
    program.Terminate(c.signal);
    ASSERT_EQ(program.Wait(90s), 0) << ReadAll(err);
    EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"0");
    EXPECT_EQ(Config(L"RQX60", L"TOBILFILE"), L"1");
    if (c.firstStart) {
      EXPECT_EQ(Config(L"RQX60", L"RIBBON"), L"0");  // the box ended as "no"
    } else {
      EXPECT_EQ(Config(L"RIBBON", L"CATEGORY"), L"0");
    }
  }
}

// A pop-up menu runs a loop of its own: the signal dismisses it, the program ends with its exit
// steps, and its single-instance lock goes with it.
TEST_F(ProgramTest, SignalWithAPopupMenuOpenEndsTheProgramAndFreesItsLock) {
  WriteFile(L"cover.txt", "The cover carries a seal.\r\n");
  const fs::path err = Home() / "stderr.txt";
  Program program({"--headless-dialogs", (Home() / "cover.txt").string()}, Env(), err);
  ASSERT_TRUE(program.Started());
  std::vector<std::string> windows;
  ASSERT_TRUE(WaitFor([&] {
    windows = VisibleWindows(program.Pid());
    return (!windows.empty() && LogStarted()) || !program.Running();
  }, 90s));
  ASSERT_TRUE(program.Running()) << ReadAll(err);
  // A right click into the text view opens its menu.
  ASSERT_EQ(std::system(("xdotool mousemove --sync --window " + windows.front() +
                         " 200 300 click 3").c_str()),
            0);
  ASSERT_TRUE(WaitFor([&] { return VisibleWindows(program.Pid()).size() > 1; }, 90s))
      << "no menu came";

  program.Terminate(SIGTERM);
  ASSERT_EQ(program.Wait(90s), 0) << ReadAll(err);
  EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"0");
  EXPECT_EQ(RunToEnd({"--headless-dialogs", "--exit-after-start-ms=200"}, "second.txt"), 0);
  EXPECT_EQ(ReadAll(Home() / "second.txt").find("系统已经运行"), std::string::npos);
}

TEST_F(ProgramTest, RefusedStartLeavesTheSettingsAsTheyWere) {
  SetConfig(L"RQX60", L"S2T", L"21");
  SetConfig(L"RIBBON", L"CATEGORY", L"02");  // a close would store it as "2"
  fs::create_directories(Home() / "afolder");
  const std::string before = ReadAll(ConfigPath());
  for (const std::string& arg :
       {(Home() / "missing_Bil.rtf").string(), (Home() / "afolder").string(),
        std::string("--no-such-switch")}) {
    SCOPED_TRACE(arg);
    EXPECT_NE(RunToEnd({"--headless-dialogs", arg}), 0);
    EXPECT_NE(ReadAll(Home() / "stderr.txt").find("无法打开文件：" + arg), std::string::npos);
    EXPECT_EQ(ReadAll(ConfigPath()), before);
    EXPECT_FALSE(fs::exists(platform::WideToUtf8(UserRegistry().FilePath())));
    EXPECT_FALSE(LogStarted());
  }
}

TEST_F(ProgramTest, RecentFilesSurviveARestart) {
  WriteFile(L"a_Bil.rtf", "{\\rtf1 a}");
  WriteFile(L"b_Bil.rtf", "{\\rtf1 b}");
  const std::string a = (Home() / "a_Bil.rtf").string();
  const std::string b = (Home() / "b_Bil.rtf").string();
  ASSERT_EQ(RunToEnd({"--headless-dialogs", "--exit-after-start-ms=200", a}), 0);
  ASSERT_EQ(RunToEnd({"--headless-dialogs", "--exit-after-start-ms=200", b}), 0);
  // A start without a file keeps the list it loaded.
  ASSERT_EQ(RunToEnd({"--headless-dialogs", "--exit-after-start-ms=200"}), 0);
  EXPECT_EQ(UserRegistry().RecentFiles(),
            (std::vector<std::wstring>{platform::Utf8ToWide(b), platform::Utf8ToWide(a)}));
}

TEST_F(ProgramTest, UnattendedRunAnswersQuestionsWithTheSafeButton) {
  fs::remove(ConfigPath());  // the first start asks about the interface
  ASSERT_EQ(RunToEnd({"--headless-dialogs", "--exit-after-start-ms=200"}), 0);
  EXPECT_NE(ReadAll(Home() / "stderr.txt").find("软件界面现可以升级到Ribbon"), std::string::npos);
  EXPECT_EQ(Config(L"RQX60", L"RIBBON"), L"0");
}

// Every file below the folder, relative to it.
std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

TEST_F(ProgramTest, RunScriptKeepsTheProgramFolderInTheUsersDataFolder) {
  const fs::path buildApp = fs::path(VELUMIR_BUILD_DIR) / "app";
  const auto buildBefore = FilesUnder(buildApp);
  struct Case {
    const char* name;
    bool xdgDataHome;
    fs::path dataFolder;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", true, Home() / "xdg" / "velumir"},
      {"HOME only", false, Home() / "home" / ".local" / "share" / "velumir"},
  };
  // The program's own knowledge base, when the build made it, is seeded beside a user file the
  // user already has, which stays as it was.
  const bool ownKnowledge = fs::exists(buildApp / "engkx.bnd");
  const fs::path ownBase = fs::path("KnowledgeLibs") / "英中专利智能知识库" / "英中专利智能知识库";
  // A knowledge base of the other languages: the user's file stays, an older word list of the
  // knowledge base's own gives way to the build's.
  const fs::path germanBase = fs::path("KnowledgeLibs") / "德英专利智能知识库" / "德英专利智能知识库";
  const bool germanKnowledge = fs::exists(fs::path(buildApp / germanBase) += ".Bnd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories((c.dataFolder / ownBase).parent_path());
    std::ofstream(c.dataFolder / ownBase += ".Usr", std::ios::binary) << "\xFF\xFEm";
    fs::create_directories((c.dataFolder / germanBase).parent_path());
    std::ofstream(c.dataFolder / germanBase += ".Usr", std::ios::binary) << "\xFF\xFEg";
    const fs::path oldList = fs::path(c.dataFolder / germanBase) += ".Bnd";
    std::ofstream(oldList, std::ios::binary) << "old";
    fs::last_write_time(oldList, fs::last_write_time(oldList) - std::chrono::hours(24 * 365));
    std::vector<std::string> env = Env();
    env.insert(env.end(), {"VELUMIR_HOME", "VELUMIR_SKIP_BUILD=1",
                           std::string("VELUMIR_BUILD=") + VELUMIR_BUILD_DIR,
                           "HOME=" + (Home() / "home").string(),
                           c.xdgDataHome ? "XDG_DATA_HOME=" + (Home() / "xdg").string()
                                         : std::string("XDG_DATA_HOME")});
    Program run({"--headless-dialogs", "--exit-after-start-ms=200"}, env, Home() / "run.txt",
                std::string(VELUMIR_SOURCE_DIR) + "/scripts/run");
    ASSERT_TRUE(run.Started());
    ASSERT_EQ(run.Wait(120s), 0) << ReadAll(Home() / "run.txt");
    for (const char* file : {"config.ini", "logcat.log", "data.tc", "MarbeckDS.so", "Kivastra.so"}) {
      EXPECT_TRUE(fs::exists(c.dataFolder / file)) << file;
    }
    EXPECT_EQ(ReadAll(fs::path(c.dataFolder / ownBase) += ".Usr"), "\xFF\xFEm");
    if (ownKnowledge) {
      for (const char* file : {"engkx.bnd", "chnkx.bnd"}) EXPECT_TRUE(fs::exists(c.dataFolder / file)) << file;
      EXPECT_TRUE(fs::exists(fs::path(c.dataFolder / ownBase) += ".idx"));
      EXPECT_TRUE(fs::exists(fs::path(c.dataFolder / ownBase) += ".Kxu"));
    }
    EXPECT_EQ(ReadAll(fs::path(c.dataFolder / germanBase) += ".Usr"), "\xFF\xFEg");
    if (germanKnowledge) {
      EXPECT_EQ(ReadAll(oldList), ReadAll(fs::path(buildApp / germanBase) += ".Bnd"));
      EXPECT_TRUE(fs::exists(fs::path(c.dataFolder / germanBase) += ".idx"));
      EXPECT_TRUE(fs::exists((c.dataFolder / germanBase).parent_path() / "FreeDict.txt"));
    }
  }
  EXPECT_EQ(FilesUnder(buildApp), buildBefore);
  // The test's own program folder got nothing either.
  EXPECT_FALSE(LogStarted());
}

// Whether bwrap can run a program here with folders hidden from it.
bool CanHideFolders() {
  Program probe({"--bind", "/", "/", "--tmpfs", "/mnt", "true"}, {}, "/dev/null", "/usr/bin/bwrap");
  return fs::exists("/usr/bin/bwrap") && probe.Started() && probe.Wait(30s) == 0;
}

TEST_F(ProgramTest, InstalledIntoAPrefixItRunsFromThereAloneAndSeedsTheUsersDataFolder) {
  const fs::path buildApp = fs::path(VELUMIR_BUILD_DIR) / "app";
  Program install({"--install", VELUMIR_BUILD_DIR, "--prefix", (Home() / "installed").string()}, {},
                  Home() / "install.txt", VELUMIR_CMAKE);
  ASSERT_EQ(install.Wait(120s), 0) << ReadAll(Home() / "install.txt");
  // Wherever the tree is put, the program finds its files from its own path.
  const fs::path prefix = Home() / "moved";
  fs::rename(Home() / "installed", prefix);
  for (const char* file : {"bin/velumir", "lib/velumir/Velumir", "lib/velumir/MarbeckDS.so",
                           "lib/velumir/web/VelumirWebView.so",
                           "share/velumir/fonts/velumir-fonts.conf", "share/velumir/home/KXtrans.APS",
                           "share/applications/org.velumir.Velumir.desktop",
                           "share/metainfo/org.velumir.Velumir.metainfo.xml",
                           "share/icons/hicolor/scalable/apps/velumir.svg"}) {
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  }
  // The desktop entry starts the installed link with the files dropped on it.
  EXPECT_NE(ReadAll(prefix / "share/applications/org.velumir.Velumir.desktop").find("\nExec=velumir %F\n"),
            std::string::npos);

  // No VELUMIR_HOME: the program folder is the user's data folder, where a file of the user's
  // waits that the program also ships.
  const fs::path folder = Home() / "home" / ".local" / "share" / "velumir";
  fs::create_directories(folder);
  std::ofstream(folder / "KXtrans.APS", std::ios::binary) << "mine";
  const fs::path shot = Home() / "installed.png";
  // No session bus: the secrets stay in credentials.ini, as the start says.
  std::vector<std::string> env = {"VELUMIR_HOME", "XDG_DATA_HOME", "VELUMIR_FONT_ALIASES",
                                  "DBUS_SESSION_BUS_ADDRESS",
                                  "HOME=" + (Home() / "home").string(),
                                  "XDG_RUNTIME_DIR=" + Home().string(),
                                  "XDG_CONFIG_HOME=" + (Home() / "user").string()};
  // Its own close request after the start; the window shown until then is its screenshot.
  std::vector<std::string> args = {"--headless-dialogs", "--exit-after-start-ms=1500",
                                   "--screenshot=" + shot.string()};
  std::string program = (prefix / "bin" / "velumir").string();
  // The build and source folders hidden from it, where bwrap can do so.
  if (CanHideFolders()) {
    args.insert(args.begin(), {"--bind", "/", "/", "--tmpfs", VELUMIR_BUILD_DIR, "--tmpfs",
                               VELUMIR_SOURCE_DIR, program});
    program = "/usr/bin/bwrap";
  }
  Program run(args, env, Home() / "run.txt", program);
  ASSERT_TRUE(run.Started());
  ASSERT_EQ(run.Wait(90s), 0) << ReadAll(Home() / "run.txt");
  EXPECT_TRUE(fs::exists(shot)) << ReadAll(Home() / "run.txt");

  EXPECT_EQ(ReadAll(folder / "KXtrans.APS"), "mine");
  for (const char* file : {"KX-ChnAOI.sao", "KX-EngAOI.sao", "data.tc", "config.ini",
                           "MarbeckDS.so", "TransMarbeckDsF2.so", "Kivastra.so"}) {
    EXPECT_TRUE(fs::exists(folder / file)) << file;
  }
  const std::string output = ReadAll(Home() / "run.txt");
  EXPECT_EQ(output.find("could not be put"), std::string::npos) << output;
  EXPECT_NE(output.find("Velumir: secrets kept in credentials.ini\n"), std::string::npos) << output;
  if (fs::exists(buildApp / "engkx.bnd")) {
    // The program's own knowledge base opened from the seeded folder without a word.
    EXPECT_TRUE(fs::exists(folder / "KnowledgeLibs/英中专利智能知识库/英中专利智能知识库.idx"));
    EXPECT_EQ(output.find("未能打开"), std::string::npos) << output;
  }
  EXPECT_EQ(output.find("文件未能找到"), std::string::npos) << output;
  // Nothing went into the program's own tree.
  EXPECT_FALSE(fs::exists(prefix / "lib" / "velumir" / "config.ini"));
  EXPECT_FALSE(fs::exists(prefix / "share" / "velumir" / "config.ini"));
}

}  // namespace
