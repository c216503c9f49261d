// The cloud client's slow work (engine calls, plug-in downloads) runs as tasks on a small pool
// of worker threads; one pool serves the process, made on first use.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace cloud {

// One unit of work; the pool owns it and deletes it after runTask (or unrun, when stopping).
class PoolTask {
 public:
  virtual ~PoolTask() = default;
  virtual void runTask() = 0;
};

class CThreadPool {
 public:
  // hardware is what the machine reports (0 when it cannot tell); tests pass their own.
  explicit CThreadPool(unsigned requested,
                       unsigned hardware = std::thread::hardware_concurrency());
  // Drops the tasks still queued without running them, tells every worker to stop (their
  // requests end at once, see PoolWorkerStopping) and waits for each to end.
  virtual ~CThreadPool();
  CThreadPool(const CThreadPool&) = delete;
  CThreadPool& operator=(const CThreadPool&) = delete;

  // The smaller of hardware and requested; when that is 0, 1 below 3 hardware threads, else
  // hardware - 1.
  static unsigned WorkerCount(unsigned requested, unsigned hardware);

  // Queues task (never null) at the end and wakes an idle worker for it.
  void addTask(std::unique_ptr<PoolTask> task);
  int workerCount() const { return workerCount_; }

 private:
  struct Worker {
    std::thread thread;
    std::atomic<int> running{1};
  };
  void WorkerLoop(Worker& worker);
  void DropQueuedTasks();

  int workerCount_;
  std::list<Worker> workers_;
  std::deque<std::unique_ptr<PoolTask>> tasks_;
  std::mutex workerLock_;  // taken before taskLock_ when both are held
  std::mutex taskLock_;
  // Idle workers wait on it: signalled when a task is queued and when the pool stops.
  std::condition_variable wake_;
};

// True on a worker of a pool that is being destroyed: its network waits give up at once, so
// the exit waits no longer than the engine call that may be running.
bool PoolWorkerStopping();

// The process-wide pool, made with two requested workers on first use.
CThreadPool& GetThreadPool();
// Destroys the process-wide pool (queued tasks dropped, running ones finish); the exit calls it
// so no worker outlives the process-wide records it uses. A later GetThreadPool makes a new one.
void StopThreadPool();

}  // namespace cloud
