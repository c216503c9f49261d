// Sentence matching against a generated knowledge-base library of 100,000 patent-sized
// English-Chinese pairs: 2,000 query sentences, a third of them stored sentences, almost half
// of them stored sentences with 5 to 30 % of their units changed, the rest new sentences.
// Reports the median and 99th percentile of one lookup and the time to pre-match all queries,
// for the interactive road and the batch road, and how many queries found what they should.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/memory/PatentText.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"

namespace {

using memory::SentLib;
using Units = std::vector<std::wstring>;

constexpr int kRecords = 100000;
constexpr int kQueries = 2000;

// The kind decides how a query is counted: Exact as found only at a score of exactly 1.0, Fuzzy
// and New at any hit, whichever record it comes from.
enum class Kind { Exact, Fuzzy, New };

struct Query {
  Units units;
  Kind kind;
};

// Built wholly in memory: no library file is opened, so the constructor supplies the word index
// itself before the first pair is added.
struct Fixture {
  SentLib lib;
  std::vector<Query> queries;
  // Short sentences of the 300 most common words only, whose lists are the longest kept.
  std::vector<Query> commonQueries;

  Fixture() {
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::TheSettings().matchRate.SetThreshold(0.8f);
    lib.LibraryIndex = std::make_unique<memory::WordIndex>();
    bench_memory::PatentText text;
    std::vector<Units> sample;  // every 50th stored sentence, for the queries
    for (int i = 0; i < kRecords; ++i) {
      // The source side reaches AddPairRecord through the shared unit and value lists, not as an
      // argument, so both must be set before each call.
      memory::SetSentenceUnitList(text.Units());
      memory::SetSentenceValueList(memory::SentenceUnitList());
      lib.AddPairRecord(0.0f, text.Target(memory::SentenceUnitList()));
      if (i % 50 == 0) sample.push_back(memory::SentenceUnitList());
    }
    // A fixed seed of its own, so the draws made from it repeat from run to run.
    std::mt19937 rng(99);
    // The range lies on both sides of the 0.8 threshold set above, so some edited queries may fall
    // short of a hit.
    std::uniform_real_distribution<double> similarity(0.70, 0.95);
    for (int q = 0; q < kQueries; ++q) {
      // Of 20 equally likely values, 0 to 6 give a stored sentence (35 %), 7 to 15 an edited one
      // (45 %) and 16 to 19 a new one (20 %).
      const int pick = static_cast<int>(rng() % 20);
      if (pick < 7) {
        queries.push_back({sample[rng() % sample.size()], Kind::Exact});
      } else if (pick < 16) {
        Units units = sample[rng() % sample.size()];
        // Rounds to the nearest whole unit: 40 units at similarity 0.75 give 10.5, cut to 10
        // changes. A very short sentence can round to 0, so the loop below makes at least one.
        // Positions may repeat, so this is the upper limit of units changed.
        const auto changes = static_cast<std::size_t>(
            static_cast<double>(units.size()) * (1.0 - similarity(rng)) + 0.5);
        for (std::size_t c = 0; c < std::max<std::size_t>(changes, 1); ++c)
          units[rng() % units.size()] = text.Word(text.RandomRank());
        queries.push_back({std::move(units), Kind::Fuzzy});
      } else {
        queries.push_back({text.Units(), Kind::New});
      }
    }
    for (int q = 0; q < 200; ++q) {
      // Lengths run from 6 to 12 units.
      Units units(6 + rng() % 7);
      for (std::wstring& unit : units) unit = text.Word(static_cast<int>(rng() % 300));
      commonQueries.push_back({std::move(units), Kind::New});
    }
  }
};

// Built on the first call and shared by the benchmarks below. MatchAll calls it ahead of its
// timing loop, so building the library is not measured.
Fixture& Library() {
  static Fixture fixture;
  return fixture;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Pre-matches every query as the document does for each sentence; batch selects the road of
// the batch pre-translation.
void MatchAll(benchmark::State& state, bool batch, bool common = false) {
  Fixture& f = Library();
  const std::vector<Query>& queries = common ? f.commonQueries : f.queries;
  // This setting outlives the call, so it is put back to false after the loop for whatever runs
  // next.
  memory::SetBatchRun(batch);
  std::vector<double> times, exactTimes, fuzzyTimes, newTimes;
  int exactFound = 0, fuzzyFound = 0, newFound = 0, exact = 0, fuzzy = 0, fresh = 0;
  double all = 0.0;
  for (auto _ : state) {
    // Cleared on each pass, so the counters describe the last pass only.
    times.clear();
    exactTimes.clear();
    fuzzyTimes.clear();
    newTimes.clear();
    exactFound = fuzzyFound = newFound = exact = fuzzy = fresh = 0;
    // Covers the whole pass, including setting and joining the units, while t0 below times
    // MatchSentence alone.
    const auto start = std::chrono::steady_clock::now();
    for (const Query& query : queries) {
      memory::SetSentenceUnitList(query.units);
      int joins = 0;
      const std::wstring source = SentLib::JoinUnits(query.units, joins);
      const auto t0 = std::chrono::steady_clock::now();
      const std::optional<memory::BestHit> best = f.lib.MatchSentence(source);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
              .count();
      times.push_back(ms);
      switch (query.kind) {
        case Kind::Exact:
          ++exact;
          exactTimes.push_back(ms);
          exactFound += best && best->score == 1.0f;
          break;
        case Kind::Fuzzy:
          ++fuzzy;
          fuzzyTimes.push_back(ms);
          fuzzyFound += best.has_value();
          break;
        case Kind::New:
          ++fresh;
          newTimes.push_back(ms);
          newFound += best.has_value();
          break;
      }
    }
    all = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
  }
  memory::SetBatchRun(false);
  state.counters["median_ms"] = Percentile(times, 0.5);
  state.counters["p99_ms"] = Percentile(times, 0.99);
  state.counters["max_ms"] = Percentile(times, 1.0);
  // The query count is written into the counter name, so a change to kQueries or to the 200 common
  // queries needs a new name here.
  state.counters[common ? "all_200_ms" : "all_2000_ms"] = all;
  state.counters["exact_median_ms"] = Percentile(exactTimes, 0.5);
  state.counters["fuzzy_median_ms"] = Percentile(fuzzyTimes, 0.5);
  state.counters["new_median_ms"] = Percentile(newTimes, 0.5);
  // Shares from 0 to 1. The common-word run has no Exact or Fuzzy queries, so their shares and
  // medians show 0 there.
  state.counters["exact_found"] = exact ? static_cast<double>(exactFound) / exact : 0.0;
  state.counters["fuzzy_found"] = fuzzy ? static_cast<double>(fuzzyFound) / fuzzy : 0.0;
  state.counters["new_found"] = fresh ? static_cast<double>(newFound) / fresh : 0.0;
}

void BM_MatchInteractive(benchmark::State& state) { MatchAll(state, false); }
// One iteration is one pass over all queries, which already supplies 2,000 lookup times for the
// percentiles.
BENCHMARK(BM_MatchInteractive)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MatchBatch(benchmark::State& state) { MatchAll(state, true); }
BENCHMARK(BM_MatchBatch)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MatchCommonWords(benchmark::State& state) { MatchAll(state, false, true); }
BENCHMARK(BM_MatchCommonWords)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
