/*
 * Runs the exit sequence against fakes and checks the order of its steps, the settings it leaves
 * behind and when it hands over to the updater. The fake host and the fake cloud write to one
 * shared event list, so their calls can be compared as a single order, and ending the process is
 * only noted, which lets Run() return. Each test prepares core_ and the program folder, calls
 * Run() and reads the events, the boxes and config.ini. One test also fills the process-wide
 * thread pool to see how it is stopped.
 */
#include "app/ExitSequence.h"

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "AppTestSupport.h"
#include "cloud/ThreadPool.h"
#include "common/AppSettings.h"
#include "platform/RecordingUi.h"

namespace {

using app_test::Events;

class FakeExitHost : public app::IExitHost {
 public:
  explicit FakeExitHost(Events& events) : events_(events) {}
  bool startSucceeds = true;

  bool StartProgram(const std::wstring& path, const std::vector<std::wstring>& args) override {
    std::wstring event = L"StartProgram " + path;
    // Path and arguments are joined with spaces, so a start with "11" is noted as the path
    // followed by " 11".
    for (const auto& arg : args) event += L" " + arg;
    events_.push_back(event);
    return startSucceeds;
  }
  void EndProcessNow(int code) override { events_.push_back(L"EndProcessNow " + std::to_wstring(code)); }

 private:
  Events& events_;
};

class ExitTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    core_.cloud = std::make_unique<app_test::FakeCloud>(events_);
    WriteFile(L"Upgrade", "#!/bin/sh\n");
    chmod(platform::WideToUtf8(Updater()).c_str(), 0755);
  }
  // The cast holds because SetUp() puts a FakeCloud there and no test replaces it.
  app_test::FakeCloud& Cloud() { return static_cast<app_test::FakeCloud&>(*core_.cloud); }
  std::wstring Updater() const { return Path(L"Upgrade"); }
  // A new sequence each time over the same host and core, so a test can run the exit repeatedly.
  int Run() { return app::ExitSequence(host_, core_).Run(); }
  bool Happened(const std::wstring& event) const {
    return std::find(events_.begin(), events_.end(), event) != events_.end();
  }

  platform::ScopedRecordingUi ui_;
  // Declared before host_ and core_ and so destroyed after them, which keeps the list alive for
  // the fakes that refer to it.
  Events events_;
  FakeExitHost host_{events_};
  app::AppCore core_;
};

TEST_F(ExitTest, StepsRunInTheirOrderAndWriteTheTableSettings) {
  common::TheSettings().cloudReplace = 1;
  common::TheSettings().tableToBilFile.Set(false);
  core_.Registry().WriteWorkspaceInt(L"ApplicationLook", 216);
  core_.recentFiles.Add(L"/p/a_Bil.rtf");
  EXPECT_EQ(Run(), 0);
  // The whole list is compared, so this also proves that no program was started and the process
  // was not ended early.
  EXPECT_EQ(events_, (Events{L"DeleteCloudManager", L"LogoutClose", L"GetSoftVersion"}));
  EXPECT_EQ(core_.Registry().RecentFiles(), (std::vector<std::wstring>{L"/p/a_Bil.rtf"}));
  EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"1");
  EXPECT_EQ(Config(L"RQX60", L"TOBILFILE"), L"0");
  // The 216 stored above does not survive the exit; the 210 passed here is the fallback for a
  // missing value.
  EXPECT_EQ(core_.Registry().WorkspaceInt(L"ApplicationLook", 210), 210);
}

// Tasks of the process-wide pool: the busy ones wait for release, and every one notes what
// happened to it.
struct PoolProbe {
  std::mutex lock;
  std::condition_variable changed;
  int started = 0, finished = 0, released = 0;
  bool queuedRan = false, queuedDeleted = false;
};

class BusyTask : public cloud::PoolTask {
 public:
  explicit BusyTask(PoolProbe& probe) : probe_(probe) {}
  void runTask() override {
    std::unique_lock guard(probe_.lock);
    ++probe_.started;
    probe_.changed.notify_all();
    // Waiting gives up the lock, so the other workers can report their own start meanwhile.
    probe_.changed.wait(guard, [&] { return probe_.released; });
    ++probe_.finished;
  }

 private:
  PoolProbe& probe_;
};

class QueuedTask : public cloud::PoolTask {
 public:
  explicit QueuedTask(PoolProbe& probe) : probe_(probe) {}
  // Runs whether the task was executed or thrown away; together with queuedRan it tells the two
  // apart.
  ~QueuedTask() override {
    std::lock_guard guard(probe_.lock);
    probe_.queuedDeleted = true;
    probe_.changed.notify_all();
  }
  void runTask() override {
    std::lock_guard guard(probe_.lock);
    probe_.queuedRan = true;
  }

 private:
  PoolProbe& probe_;
};

TEST_F(ExitTest, ThePoolStopsFirstDroppingQueuedTasksAndFinishingRunningOnes) {
  PoolProbe probe;
  cloud::CThreadPool& pool = cloud::GetThreadPool();
  const int workers = pool.workerCount();
  // One busy task for each worker leaves no thread free to pick up the task queued later.
  for (int i = 0; i < workers; ++i) pool.addTask(std::make_unique<BusyTask>(probe));
  {
    std::unique_lock guard(probe.lock);
    // The time limit turns a worker that never starts into a failure instead of a hang. The block
    // then ends to release the lock.
    ASSERT_TRUE(probe.changed.wait_for(guard, std::chrono::seconds(20),
                                       [&] { return probe.started == workers; }));
  }
  pool.addTask(std::make_unique<QueuedTask>(probe));
  // The busy tasks end only once the exit has dropped the queued one.
  std::thread releaser([&] {
    // Needs its own thread because Run() blocks the test's. An exit that waited for the busy tasks
    // before dropping the queued one would never finish.
    std::unique_lock guard(probe.lock);
    probe.changed.wait(guard, [&] { return probe.queuedDeleted; });
    probe.released = 1;
    probe.changed.notify_all();
  });
  EXPECT_EQ(Run(), 0);
  releaser.join();
  EXPECT_EQ(probe.finished, workers);
  EXPECT_FALSE(probe.queuedRan);
  EXPECT_EQ(events_.front(), L"DeleteCloudManager");
}

TEST_F(ExitTest, ProgramValueOverwritesAHandEdit) {
  // The setting in memory is not 7, and the exit writes memory over the file without reading it
  // first.
  SetConfig(L"RQX60", L"CLOUDREPLACE", L"7");
  Run();
  EXPECT_EQ(Config(L"RQX60", L"CLOUDREPLACE"), L"0");
}

TEST_F(ExitTest, UpdateCheckByReportedVersion) {
  struct Case {
    const wchar_t* reported;
    std::vector<platform::Answer> answers;
    bool asks;
    const wchar_t* argument;  // nullptr: the updater does not start
  };
  const Case cases[] = {
      {L"", {}, false, nullptr},
      {L"V60.5.5.3", {}, false, nullptr},
      {L"60.6.0.0", {}, false, L"00"},
      {L"V60.6.0.0", {platform::Answer::Ok}, true, L"11"},
      {L"V60.6.0.0", {platform::Answer::Cancel}, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.reported) + L" " + (c.argument ? c.argument : L"-"));
    events_.clear();
    ui_.Clear();
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    // Removes what an earlier row wrote, so "<missing>" below really means that this run stored no
    // version.
    platform::DeleteProfileKey(L"SOFTWARE", L"SoftVersion", ConfigPath());
    Cloud().version = c.reported;
    // The stored list is emptied while the one in memory gets a file, so finding one entry
    // afterwards proves that this run saved it.
    core_.Registry().SaveRecentFiles({});
    core_.recentFiles.Clear();
    core_.recentFiles.Add(L"/p/a_Bil.rtf");

    EXPECT_EQ(Run(), 0);

    if (c.asks) {
      ASSERT_EQ(ui_.shown.size(), 1u);
      EXPECT_EQ(ui_.shown[0].text, L"软件有更新，是否自动下载更新？\n如果未能自动下载，请到官网手动下载");
      EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::OkCancel);
    } else {
      EXPECT_TRUE(ui_.shown.empty());
    }
    if (c.argument) {
      EXPECT_EQ(events_.back(), L"EndProcessNow 0");
      EXPECT_TRUE(Happened(L"StartProgram " + Updater() + L" " + c.argument));
      EXPECT_EQ(Config(L"SOFTWARE", L"SoftVersion"), c.reported);
      // The recent files are kept although the process ends at once.
      EXPECT_EQ(core_.Registry().RecentFiles().size(), 1u);
    } else {
      EXPECT_FALSE(Happened(L"EndProcessNow 0"));
      EXPECT_EQ(Config(L"SOFTWARE", L"SoftVersion"), L"<missing>");
    }
  }
}

TEST_F(ExitTest, MissingUpdaterIsReportedAndTheExitGoesOn) {
  platform::RemoveFile(Updater());
  Cloud().version = L"60.6.0.0";
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ui_.LastText(), L"升级程序无法启动：" + Updater() + L"\n请到官网手动下载更新");
  EXPECT_FALSE(Happened(L"EndProcessNow 0"));
  // The version is stored only once the updater has started, so a failed start leaves no trace of
  // it.
  EXPECT_EQ(Config(L"SOFTWARE", L"SoftVersion"), L"<missing>");
}

TEST_F(ExitTest, UpdaterThatCannotStartIsNotCountedAsStarted) {
  host_.startSucceeds = false;
  Cloud().version = L"V60.6.0.0";
  ui_.answers = {platform::Answer::Ok};
  EXPECT_EQ(Run(), 0);
  // The question comes first, and the failed start adds a second box.
  EXPECT_EQ(ui_.Texts().size(), 2u);
  EXPECT_FALSE(Happened(L"EndProcessNow 0"));
  EXPECT_EQ(Config(L"SOFTWARE", L"SoftVersion"), L"<missing>");
}

}  // namespace
