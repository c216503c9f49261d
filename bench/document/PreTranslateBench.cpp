// The whole-file pre-translation with the engines off over a 2,000-sentence patent-length
// working file (a fifth stored sentences, two fifths near repeats, the rest new), against a
// knowledge base of 100,000 pairs and against an empty one. Reports the whole run and the
// median and 99th percentile per sentence, taken from the run's own progress updates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/document/BenchDocument.h"
#include "document/PreTranslate.h"

namespace {

using Clock = std::chrono::steady_clock;

// A progress that notes the time of each update: one update follows each sentence.
class TimedProgress : public platform::Progress {
 public:
  explicit TimedProgress(std::vector<Clock::time_point>& times) : times_(times) {}
  bool Update(int, std::wstring_view) override {
    times_.push_back(Clock::now());
    return true;
  }
  bool Cancelled() const override { return false; }

 private:
  std::vector<Clock::time_point>& times_;
};

class TimedUi : public platform::ForwardingUi {
 public:
  using ForwardingUi::ForwardingUi;
  std::vector<Clock::time_point> times;
  std::unique_ptr<platform::Progress> BeginProgress(std::wstring_view, bool) override {
    return std::make_unique<TimedProgress>(times);
  }
};

void RunWholeFile(benchmark::State& state, int records) {
  bench_document::BenchDocument bench(records, 2000);
  doc::CVelumirDoc& doc = *bench.doc;
  TimedUi ui(bench.ui);
  platform::Ui* previous = platform::SetUi(&ui);
  std::vector<double> perSentence;
  double all = 0.0;
  int result = 0;
  for (auto _ : state) {
    ui.times.clear();
    const auto start = Clock::now();
    result = doc.PreTranslateDocument(bench.Path(L"bench_Bil.rtf"), true, false, false);
    all = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  platform::SetUi(previous);
  for (std::size_t i = 1; i < ui.times.size(); ++i)
    perSentence.push_back(
        std::chrono::duration<double, std::milli>(ui.times[i] - ui.times[i - 1]).count());
  using bench_document::Percentile;
  state.counters["result"] = result;
  state.counters["sentences"] = static_cast<double>(perSentence.size());
  state.counters["sentence_median_ms"] = Percentile(perSentence, 0.5);
  state.counters["sentence_p99_ms"] = Percentile(perSentence, 0.99);
  state.counters["all_ms"] = all;
}

void BM_PreTranslateFullLibrary(benchmark::State& state) { RunWholeFile(state, 100000); }
void BM_PreTranslateEmptyLibrary(benchmark::State& state) { RunWholeFile(state, 0); }

BENCHMARK(BM_PreTranslateFullLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreTranslateEmptyLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
