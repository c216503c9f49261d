// The whole-file pre-translation with the engines off over a patent-length working file of
// 2,000 and of 10,000 sentences (a fifth stored sentences, two fifths near repeats, the rest
// new), against a knowledge base of 100,000 pairs and against an empty one, in a project so that
// the run writes its record. Reports the whole run against its goal, the sentences each band
// took, and the median and 99th percentile between two progress updates.
// A run that fails (no record written, a stop, a message box) or that finds none of the stored
// sentences is an error, not a figure. VELUMIR_BENCH_FILES_OUT=<folder> keeps the pre-translated
// working files there, to be compared byte for byte between builds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/document/BenchDocument.h"
#include "document/DocGlobals.h"
#include "document/PreTranslate.h"
#include "platform/File.h"
#include "platform/Utf.h"

namespace {

using Clock = std::chrono::steady_clock;

// A progress that notes the time of each update.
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

// The number after label in the run's record ("100%重复句子: 412句" and the like), -1 when
// missing.
int RecordNumber(const std::wstring& record, const std::wstring& label) {
  const std::size_t at = record.find(label);
  if (at == std::wstring::npos) return -1;
  return std::wcstol(record.c_str() + at + label.size(), nullptr, 10);
}

void RunWholeFile(benchmark::State& state, int records, int sentences, double goalMs) {
  bench_document::BenchDocument bench(records, sentences);
  doc::CVelumirDoc& doc = *bench.doc;
  common::SetProjectInfoPath(bench.Path(L"bench.vlp"));
  TimedUi ui(bench.ui);
  platform::Ui* previous = platform::SetUi(&ui);
  const std::wstring path = bench.Path(L"bench_Bil.rtf");
  double all = 0.0;
  int result = 0;
  for (auto _ : state) {
    ui.times.clear();
    bench.ui.Clear();
    const auto start = Clock::now();
    result = doc.PreTranslateDocument(path, true, false, false);
    all = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  platform::SetUi(previous);
  const std::wstring shown = bench.ui.LastText();
  std::string bytes;
  platform::ReadFileBytes(bench.Path(L"bench_PreTrans.txt"), bytes);
  const std::wstring record = platform::Utf16LEToWide(bytes.size() > 2 ? bytes.substr(2) : "");
  if (result != 1 || !shown.empty() || record.empty())
    return state.SkipWithError(("the run failed: result " + std::to_string(result) + ", " +
                                (record.empty() ? "no record" : "a record") + ", last message '" +
                                platform::WideToUtf8(shown) + "'")
                                   .c_str());
  const int exact = RecordNumber(record, L"100%重复句子: ");
  if (records > 0 && exact <= 0)
    return state.SkipWithError("no stored sentence was found at 100 %");
  if (const char* out = std::getenv("VELUMIR_BENCH_FILES_OUT")) {
    std::string written;
    platform::ReadFileBytes(path, written);
    platform::WriteFileAtomic(platform::Utf8ToWide(std::string(out) + "/pretranslated." +
                                                   std::to_string(records) + "." +
                                                   std::to_string(sentences) + ".rtf"),
                              written);
  }
  std::vector<double> between;
  for (std::size_t i = 1; i < ui.times.size(); ++i)
    between.push_back(
        std::chrono::duration<double, std::milli>(ui.times[i] - ui.times[i - 1]).count());
  using bench_document::Percentile;
  state.counters["all_ms"] = all;
  state.counters["goal_all_ms"] = goalMs;
  state.counters["exact"] = exact;
  state.counters["band90"] = RecordNumber(record, L"90%重复句子: ");
  state.counters["band80"] = RecordNumber(record, L"80%重复句子: ");
  state.counters["updates"] = static_cast<double>(ui.times.size());
  state.counters["update_gap_median_ms"] = Percentile(between, 0.5);
  state.counters["update_gap_p99_ms"] = Percentile(between, 0.99);
}

void BM_PreTranslateFullLibrary(benchmark::State& state) {
  const int sentences = static_cast<int>(state.range(0));
  RunWholeFile(state, 100000, sentences, sentences == 2000 ? 3000.0 : 15000.0);
}
void BM_PreTranslateEmptyLibrary(benchmark::State& state) { RunWholeFile(state, 0, 2000, 3000.0); }

BENCHMARK(BM_PreTranslateFullLibrary)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreTranslateEmptyLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
