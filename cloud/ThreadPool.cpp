#include "cloud/ThreadPool.h"

#include <algorithm>

namespace cloud {

unsigned CThreadPool::WorkerCount(unsigned requested, unsigned hardware) {
  const unsigned count = std::min(hardware, requested);
  if (count != 0) return count;
  return hardware < 3 ? 1 : hardware - 1;
}

CThreadPool::CThreadPool(unsigned requested, unsigned hardware)
    : workerCount_(static_cast<int>(WorkerCount(requested, hardware))) {
  std::lock_guard workers(workerLock_);
  for (int i = 0; i < workerCount_; ++i) {
    Worker& worker = workers_.emplace_back();
    worker.thread = std::thread([this, &worker] { WorkerLoop(worker); });
  }
}

namespace {
// The running flag of the pool worker on this thread; null on every other thread.
thread_local const std::atomic<int>* workerRunning = nullptr;
}  // namespace

bool PoolWorkerStopping() { return workerRunning && workerRunning->load() == 0; }

CThreadPool::~CThreadPool() {
  std::lock_guard workers(workerLock_);
  DropQueuedTasks();
  {
    // Under the task lock, so a worker between its test and its wait cannot miss the signal.
    std::lock_guard tasks(taskLock_);
    for (Worker& worker : workers_) worker.running = 0;
  }
  wake_.notify_all();
  for (Worker& worker : workers_) worker.thread.join();
  workers_.clear();
}

void CThreadPool::DropQueuedTasks() {
  std::deque<std::unique_ptr<PoolTask>> dropped;
  {
    std::lock_guard tasks(taskLock_);
    dropped.swap(tasks_);
  }
  // Deleted outside the lock: a task's destructor may queue or take locks of its own.
}

void CThreadPool::addTask(std::unique_ptr<PoolTask> task) {
  {
    std::lock_guard tasks(taskLock_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void CThreadPool::WorkerLoop(Worker& worker) {
  workerRunning = &worker.running;
  for (;;) {
    std::unique_ptr<PoolTask> task;
    {
      std::unique_lock tasks(taskLock_);
      wake_.wait(tasks, [&] { return worker.running == 0 || !tasks_.empty(); });
      // A stopping pool leaves what is still queued to its destructor, which drops it.
      if (worker.running == 0) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task->runTask();
  }
}

namespace {
std::mutex poolLock;
std::unique_ptr<CThreadPool> pool;
}  // namespace

CThreadPool& GetThreadPool() {
  std::lock_guard lock(poolLock);
  if (!pool) pool = std::make_unique<CThreadPool>(2);
  return *pool;
}

void StopThreadPool() {
  std::unique_ptr<CThreadPool> stopping;
  {
    std::lock_guard lock(poolLock);
    stopping.swap(pool);
  }
  // Joined outside the lock: a running task may still ask for the pool.
  stopping.reset();
}

}  // namespace cloud
