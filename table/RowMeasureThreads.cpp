/*
 * Jobs pass from a waiting queue through a helper thread to a finished list, under one mutex that
 * is released while texts are measured. Helpers take the oldest job and TakeWaiting the newest, so
 * the caller works from the other end. Finished jobs come in order of completion, not of adding.
 */
#include "table/RowMeasureThreads.h"

#include "richtext/layout/FontSetup.h"

namespace table {

RowMeasureThreads::RowMeasureThreads(int threads, Measure measure) : measure_(measure) {
  rt::LayoutContext();  // the shared fonts exist before a thread copies them
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

RowMeasureThreads::~RowMeasureThreads() {
  {
    // Set under the mutex: a helper between testing its condition and going to sleep could
    // otherwise miss the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    waiting_.clear();
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void RowMeasureThreads::Add(RowMeasureJob job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(job));
  }
  work_.notify_one();
}

bool RowMeasureThreads::TakeWaiting(RowMeasureJob& job) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.empty()) return false;
  job = std::move(waiting_.back());
  waiting_.pop_back();
  // Taking the last job can end the wait too, as the job taken is not counted in running_.
  if (waiting_.empty() && running_ == 0) idle_.notify_all();
  return true;
}

std::vector<RowMeasureJob> RowMeasureThreads::TakeFinished() {
  std::vector<RowMeasureJob> done;
  std::lock_guard<std::mutex> lock(mutex_);
  done.swap(finished_);
  return done;
}

void RowMeasureThreads::DropWaiting() {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.clear();
  if (running_ == 0) idle_.notify_all();
}

std::size_t RowMeasureThreads::Waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_.size();
}

void RowMeasureThreads::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Without threads nothing here would empty the queue, so the wait ends at once.
  idle_.wait(lock, [this] { return (waiting_.empty() && running_ == 0) || threads_.empty(); });
}

void RowMeasureThreads::Run() {
  rt::ThreadLayoutContext fonts;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    if (stop_) return;
    RowMeasureJob job = std::move(waiting_.front());
    waiting_.pop_front();
    ++running_;
    lock.unlock();
    for (RowMeasureJob::Text& t : job.texts) {
      try {
        t.height = measure_(t.text, t.width);
      } catch (...) {
        t.height = -1;  // the grid measures the row itself
      }
    }
    lock.lock();
    // Count and result change under one lock, so a caller released by WaitUntilIdle finds this job
    // finished.
    --running_;
    finished_.push_back(std::move(job));
    if (running_ == 0 && waiting_.empty()) idle_.notify_all();
  }
}

}  // namespace table
