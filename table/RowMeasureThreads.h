// Helper threads that lay out the rich texts of grid rows to find their exact heights, so the
// user-interface thread only takes finished heights. Each thread measures with a font context
// of its own. A job carries copies of its texts: nothing of the grid is touched off its thread,
// and the grid checks a finished height against its cells before it uses it.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace table {

struct RowMeasureJob {
  struct Text {
    int col = 0;
    int width = 0;  // the layout width
    std::wstring text;
    int height = -1;  // the cell's extent height once measured; -1 when it could not be
  };
  int row = 0;
  std::uint64_t round = 0;  // the grid's fitting round the job belongs to
  std::vector<Text> texts;
};

class RowMeasureThreads {
 public:
  // measure: a text's height at a width, run on the helper threads.
  using Measure = int (*)(const std::wstring& text, int width);
  RowMeasureThreads(int threads, Measure measure);
  ~RowMeasureThreads();  // waits for the jobs being measured, drops the others
  RowMeasureThreads(const RowMeasureThreads&) = delete;
  RowMeasureThreads& operator=(const RowMeasureThreads&) = delete;

  void Add(RowMeasureJob job);
  // A job no thread has started, the last added first (for the caller to measure itself).
  bool TakeWaiting(RowMeasureJob& job);
  // The jobs measured since the last call.
  std::vector<RowMeasureJob> TakeFinished();
  // Drops the jobs not started yet.
  void DropWaiting();
  std::size_t Waiting() const;
  // Blocks until no job is waiting or being measured (tests and benchmarks).
  void WaitUntilIdle();

 private:
  void Run();

  Measure measure_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable idle_;
  std::deque<RowMeasureJob> waiting_;
  std::vector<RowMeasureJob> finished_;
  std::size_t running_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace table
