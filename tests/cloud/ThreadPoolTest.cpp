/*
 * Checks how the worker pool sizes itself, orders its tasks and shuts down. The tasks report to a
 * shared probe under its lock, and the test thread waits on the probe's condition. A held task
 * blocks its worker until the test releases it by name, which freezes the pool in a known state.
 * The probe has to outlive the workers, so it is declared before a local pool, and the
 * process-wide pool is stopped before its probe goes.
 */
#include "cloud/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using cloud::CThreadPool;

// Long enough for a loaded machine; the tests wait on conditions, never on time alone.
constexpr auto kPatience = 20s;

// What the tasks of one test did: who started, who finished, who was deleted; tasks named in
// held wait until released.
struct Probe {
  // Guards the four containers below. The tests read them without it only after joining the thread
  // that took the pool down.
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> started, finished;
  std::set<std::string> deleted, held;

  template <class Pred>
  bool WaitUntil(Pred pred) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, kPatience, pred);
  }
  void Release(const std::string& name) {
    {
      // Erasing under the lock keeps a task from missing the change between testing its name and
      // going to sleep.
      std::lock_guard guard(lock);
      held.erase(name);
    }
    changed.notify_all();
  }
};

class ProbeTask : public cloud::PoolTask {
 public:
  // Made on the test's thread while workers already run earlier tasks, which read held.
  ProbeTask(Probe& probe, std::string name, bool hold) : probe_(probe), name_(std::move(name)) {
    std::lock_guard guard(probe_.lock);
    // The hold is in place before the task can be queued, so no worker can run past it.
    if (hold) probe_.held.insert(name_);
  }
  // Runs for tasks that never started as well, so "deleted" shows that the pool let go of a task
  // and "finished" that it ran. It takes the probe's lock, so a task must not be destroyed by a
  // thread already holding it.
  ~ProbeTask() override {
    {
      std::lock_guard guard(probe_.lock);
      probe_.deleted.insert(name_);
    }
    probe_.changed.notify_all();
  }
  void runTask() override {
    std::unique_lock guard(probe_.lock);
    probe_.started.push_back(name_);
    probe_.changed.notify_all();
    // Waiting gives up the lock, so other tasks can record meanwhile. A task that is not held
    // passes straight through.
    probe_.changed.wait(guard, [&] { return !probe_.held.count(name_); });
    probe_.finished.push_back(name_);
    probe_.changed.notify_all();
  }

 private:
  Probe& probe_;
  std::string name_;
};

TEST(ThreadPoolTest, WorkerCountFollowsRequestAndHardware) {
  struct Case {
    unsigned requested, hardware, workers;
  };
  // A request is capped by the hardware: 2 on 1 gives 1. A hardware count of 0, meaning unknown,
  // also gives 1. A request of 0 takes all but one: 8 gives 7.
  const Case cases[] = {{2, 1, 1}, {2, 0, 1}, {2, 8, 2}, {0, 8, 7}, {0, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.requested) + " requested on " + std::to_string(c.hardware));
    EXPECT_EQ(CThreadPool::WorkerCount(c.requested, c.hardware), c.workers);
    EXPECT_EQ(CThreadPool(c.requested, c.hardware).workerCount(), static_cast<int>(c.workers));
  }
}

TEST(ThreadPoolTest, ThreeTasksOnTwoWorkersStartInQueueOrder) {
  Probe probe;
  CThreadPool pool(2, 8);
  // Held A and B occupy both workers, so C has to stay in the queue.
  for (const char* name : {"A", "B", "C"})
    pool.addTask(std::make_unique<ProbeTask>(probe, name, true));
  ASSERT_TRUE(probe.WaitUntil([&] { return probe.started.size() == 2; }));
  {
    std::lock_guard guard(probe.lock);
    // Compared as a set, because either worker may record its start first.
    EXPECT_EQ(std::set<std::string>(probe.started.begin(), probe.started.end()),
              (std::set<std::string>{"A", "B"}));
  }
  probe.Release("B");
  ASSERT_TRUE(probe.WaitUntil([&] { return probe.started.size() == 3; }));
  {
    std::lock_guard guard(probe.lock);
    EXPECT_EQ(probe.started.back(), "C");
    // A is still held, so the worker that ran B is the one that took C, and it must delete B
    // before starting C.
    EXPECT_TRUE(probe.deleted.count("B"));  // deleted after it ran
  }
  probe.Release("A");
  probe.Release("C");
  ASSERT_TRUE(probe.WaitUntil([&] { return probe.deleted.size() == 3; }));
}

TEST(ThreadPoolTest, OneWorkerRunsTasksOneAfterAnotherInOrder) {
  Probe probe;
  CThreadPool pool(2, 1);
  for (const char* name : {"A", "B", "C"})
    pool.addTask(std::make_unique<ProbeTask>(probe, name, false));
  // Waits for deletion, the last thing a task reports, so the other lists are complete by then.
  ASSERT_TRUE(probe.WaitUntil([&] { return probe.deleted.size() == 3; }));
  std::lock_guard guard(probe.lock);
  EXPECT_EQ(probe.started, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(probe.finished, probe.started);
}

TEST(ThreadPoolTest, DestroyingDropsQueuedTasksAndWaitsForTheRunningOne) {
  Probe probe;
  auto pool = std::make_unique<CThreadPool>(2, 1);
  pool->addTask(std::make_unique<ProbeTask>(probe, "running", true));
  // The task must have started before the pool is destroyed, or it could be dropped from the queue
  // like the others.
  ASSERT_TRUE(probe.WaitUntil([&] { return probe.started.size() == 1; }));
  pool->addTask(std::make_unique<ProbeTask>(probe, "queued1", false));
  pool->addTask(std::make_unique<ProbeTask>(probe, "queued2", false));

  // Destroying blocks until the running task ends, and this thread has to release that task, so
  // the reset needs a thread of its own.
  std::thread destroyer([&] { pool.reset(); });
  // Both queued tasks go while the first is still held, so the queue is emptied before the wait
  // for the worker.
  ASSERT_TRUE(probe.WaitUntil([&] { return probe.deleted.size() == 2; }));
  {
    std::lock_guard guard(probe.lock);
    EXPECT_EQ(probe.deleted, (std::set<std::string>{"queued1", "queued2"}));
    EXPECT_TRUE(probe.finished.empty());
  }
  probe.Release("running");
  destroyer.join();
  EXPECT_EQ(pool, nullptr);
  EXPECT_EQ(probe.started, std::vector<std::string>{"running"});
  EXPECT_EQ(probe.finished, std::vector<std::string>{"running"});
  EXPECT_TRUE(probe.deleted.count("running"));
}

TEST(ThreadPoolTest, ProcessPoolIsMadeOnceAndStoppingDropsItsQueue) {
  cloud::CThreadPool& first = cloud::GetThreadPool();
  EXPECT_EQ(&cloud::GetThreadPool(), &first);
  EXPECT_EQ(first.workerCount(),
            static_cast<int>(CThreadPool::WorkerCount(2, std::thread::hardware_concurrency())));

  Probe probe;
  // Kept in a local, because it is still needed while another thread stops the pool.
  const int workers = first.workerCount();
  // One held task per worker leaves none free to take "queued".
  for (int i = 0; i < workers; ++i)
    first.addTask(std::make_unique<ProbeTask>(probe, "busy" + std::to_string(i), true));
  ASSERT_TRUE(probe.WaitUntil([&] { return probe.started.size() == std::size_t(workers); }));
  first.addTask(std::make_unique<ProbeTask>(probe, "queued", false));

  std::thread stopper([] { cloud::StopThreadPool(); });
  ASSERT_TRUE(probe.WaitUntil([&] { return probe.deleted.count("queued") == 1; }));
  for (int i = 0; i < workers; ++i) probe.Release("busy" + std::to_string(i));
  stopper.join();
  EXPECT_EQ(probe.started.size(), probe.finished.size());
  EXPECT_EQ(std::count(probe.started.begin(), probe.started.end(), "queued"), 0);

  // A later user gets a fresh pool.
  Probe later;
  cloud::GetThreadPool().addTask(std::make_unique<ProbeTask>(later, "later", false));
  EXPECT_TRUE(later.WaitUntil([&] { return later.deleted.size() == 1; }));
  // The worker may still be notifying through "later" after the deletion is seen; stopping the
  // pool ends it before the probe is destroyed.
  cloud::StopThreadPool();
}

}  // namespace
