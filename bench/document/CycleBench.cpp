// The translator's cycle over a 2,000-sentence patent-length working file against a knowledge
// base of 100,000 pairs: translate the sentence (memory lookup with repair), confirm it (memory
// record, project pair, the pair written into the text and the working file saved), move on.
// Reports the median and 99th percentile of translate, confirm and both per sentence, the
// whole cycle's time and the share of sentences the memory answered.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/document/BenchDocument.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_TranslateAndConfirm(benchmark::State& state) {
  bench_document::BenchDocument bench(100000, 2000);
  doc::CVelumirDoc& doc = *bench.doc;
  std::vector<double> translate, confirm, both;
  int hits = 0, confirmed = 0;
  double all = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (std::size_t s = 0; s < bench.kinds.size(); ++s) {
      const auto t0 = Clock::now();
      if (s == 0)
        doc.OnTranslateCurrentSentence();
      else
        doc.OnTranslateNextSentence();
      const auto t1 = Clock::now();
      if (doc.Sentence().curSource.empty()) break;
      if (doc.Sentence().matchField != L"00") ++hits;
      if (bench.curSent.content.empty()) bench.curSent.content = L"译文。";
      confirmed += doc.OnConfirmSentence();
      const auto t2 = Clock::now();
      translate.push_back(Ms(t0, t1));
      confirm.push_back(Ms(t1, t2));
      both.push_back(Ms(t0, t2));
    }
    all = Ms(start, Clock::now());
  }
  using bench_document::Percentile;
  state.counters["sentences"] = static_cast<double>(both.size());
  state.counters["confirmed"] = confirmed;
  state.counters["memory_hits"] = hits;
  state.counters["translate_median_ms"] = Percentile(translate, 0.5);
  state.counters["translate_p99_ms"] = Percentile(translate, 0.99);
  state.counters["confirm_median_ms"] = Percentile(confirm, 0.5);
  state.counters["confirm_p99_ms"] = Percentile(confirm, 0.99);
  state.counters["sentence_median_ms"] = Percentile(both, 0.5);
  state.counters["sentence_p99_ms"] = Percentile(both, 0.99);
  state.counters["all_ms"] = all;
}
BENCHMARK(BM_TranslateAndConfirm)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
