// Sentence matching on a library of one technical field (generated claim sentences imported as
// TMX pairs are): 100,000 pairs and 2,000 queries, a third of them stored sentences, a third
// with one or two words changed, a third new; and the same at 1,000,000 pairs with the resident
// memory of the library. Reports median, 99th percentile and worst lookup.
//
// The hit lists can be written and compared, so that a faster matcher is seen to find exactly
// what the one before found (same records, scores, numbers and order):
//   VELUMIR_BENCH_HITS_OUT=<file>  writes every query's hits
//   VELUMIR_BENCH_HITS_IN=<file>   compares with a file written before; counter hit_mismatches
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/memory/ClaimText.h"
#include "bench/memory/MatchReport.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"
#include "platform/Utf.h"

namespace {

using memory::SentLib;
using Words = std::vector<std::wstring>;

constexpr int kQueries = 2000;

struct Fixture {
  SentLib lib;
  std::vector<Words> queries;
  double libraryBytes = 0;

  explicit Fixture(int records) {
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::TheSettings().matchRate.SetThreshold(0.8f);
    const double before = bench_memory::ResidentBytes();
    lib.LibraryIndex = std::make_unique<memory::WordIndex>();
    lib.ProjectIndex = std::make_unique<memory::WordIndex>();
    bench_memory::ClaimText text;
    std::vector<Words> sample;
    const int every = std::max(1, records / 5000);
    for (int i = 0; i < records; ++i) {
      Words words = text.Words();
      lib.AddImportedPair(bench_memory::ClaimText::Join(words),
                          bench_memory::ClaimText::Translation(words));
      if (i % every == 0) sample.push_back(std::move(words));
    }
    libraryBytes = bench_memory::ResidentBytes() - before;
    std::mt19937& rng = text.Rng();
    for (int q = 0; q < kQueries; ++q) {
      switch (q % 3) {
        case 0:
          queries.push_back(sample[rng() % sample.size()]);
          break;
        case 1: {
          Words words = sample[rng() % sample.size()];
          const int changes = 1 + static_cast<int>(rng() % 2);
          for (int c = 0; c < changes; ++c) text.ChangeWord(words);
          queries.push_back(std::move(words));
          break;
        }
        default:
          queries.push_back(text.Words());
          break;
      }
    }
  }
};

Fixture& Library(int records) {
  static std::map<int, std::unique_ptr<Fixture>> fixtures;
  std::unique_ptr<Fixture>& f = fixtures[records];
  if (!f) f = std::make_unique<Fixture>(records);
  return *f;
}

void MatchAll(benchmark::State& state, int records, bool batch) {
  Fixture& f = Library(records);
  memory::SetBatchRun(batch);
  std::vector<double> times;
  std::vector<std::string> lists;
  for (auto _ : state) {
    times.clear();
    lists.clear();
    for (const Words& query : f.queries) {
      memory::SetSentenceUnitList(query);
      int joins = 0;
      const std::wstring source = SentLib::JoinUnits(query, joins);
      const auto t0 = std::chrono::steady_clock::now();
      const bool found = f.lib.MatchSentence(source).has_value();
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
              .count());
      lists.push_back(bench_memory::HitList(found));
    }
  }
  memory::SetBatchRun(false);
  const std::string road = batch ? ".batch" : "";
  int mismatches = 0;
  if (bench_memory::KeepHitLists(lists, road + "." + std::to_string(records), mismatches))
    state.counters["hit_mismatches"] = mismatches;
  int found = 0;
  for (const std::string& list : lists) found += list[0] == '1';
  state.counters["median_ms"] = bench_memory::Percentile(times, 0.5);
  state.counters["p99_ms"] = bench_memory::Percentile(times, 0.99);
  state.counters["max_ms"] = bench_memory::Percentile(times, 1.0);
  state.counters["found"] = found;
  // The records and index as built, and the whole process after the lookups (which made the
  // matchers' forms of the records at the first one, as opening a library makes them).
  state.counters["library_MB"] = f.libraryBytes / 1e6;
  state.counters["resident_MB"] = bench_memory::ResidentBytes() / 1e6;
}

void BM_ClaimsInteractive100k(benchmark::State& state) { MatchAll(state, 100000, false); }
BENCHMARK(BM_ClaimsInteractive100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ClaimsBatch100k(benchmark::State& state) { MatchAll(state, 100000, true); }
BENCHMARK(BM_ClaimsBatch100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ClaimsInteractive1M(benchmark::State& state) { MatchAll(state, 1000000, false); }
BENCHMARK(BM_ClaimsInteractive1M)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
