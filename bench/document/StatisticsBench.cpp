// The source statistics of a generated 2,000-sentence patent-length source file (three in ten
// sentences repeat an earlier one, half of them exactly, half with some words changed) with a
// knowledge base of 100,000 pairs open, and with an empty one: the walk matches the sentences
// against the earlier sentences of the file only, so both should take about the same time.
// Also the unit frequency list of 50,000 units.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "bench/document/BenchDocument.h"
#include "common/CommandId.h"
#include "document/Statistics.h"
#include "platform/CodePage.h"

namespace cmd = common::cmd;

namespace {

using Clock = std::chrono::steady_clock;

std::wstring Joined(const std::vector<std::wstring>& units) {
  std::wstring text;
  for (const std::wstring& unit : units) text += (text.empty() ? L"" : L" ") + unit;
  return text + L'.';
}

// The source text: new sentences, exact repeats and near repeats of earlier ones.
std::wstring SourceText(int sentences, int& repeats) {
  bench_memory::PatentText words(977);
  std::mt19937 rng(31337);
  std::vector<std::vector<std::wstring>> earlier;
  std::wstring text;
  repeats = 0;
  for (int s = 0; s < sentences; ++s) {
    std::vector<std::wstring> units;
    if (!earlier.empty() && rng() % 10 < 3) {
      ++repeats;
      units = earlier[rng() % earlier.size()];
      if (rng() % 2 == 0) {
        const std::size_t changes = std::max<std::size_t>(1, units.size() / 10);
        for (std::size_t c = 0; c < changes; ++c)
          units[rng() % units.size()] = words.Word(words.RandomRank());
      }
    } else {
      units = words.Units();
      earlier.push_back(units);
    }
    text += Joined(units);
    text += (s % 8 == 7) ? L"\n" : L" ";
  }
  return text;
}

void RunStatistics(benchmark::State& state, int records) {
  bench_document::BenchDocument bench(records, 0);
  doc::CVelumirDoc& doc = *bench.doc;
  int repeats = 0;
  const std::wstring text = SourceText(2000, repeats);
  double all = 0.0;
  for (auto _ : state) {
    {
      rt::ProtectMarkupOff unprotected;
      doc.Text().SetText(text);
    }
    doc.SetPathName(bench.Path(L"bench_Ori.rtf"), false);
    doc.SetCurrentFilePath(bench.Path(L"bench_Ori.rtf"));
    common::SetProjectInfoPath(bench.Path(L"bench.vlp"));
    std::filesystem::remove(platform::WideToUtf8(bench.Path(L"bench_sat.txt")));
    doc.Text().SetSel(0, 0);
    // The save question answers Yes (the first button): the pairs go to bench_Bil.rtf.
    const auto start = Clock::now();
    doc.OnCommand(cmd::ID_ORI_STASTATIC);
    all = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  std::string report;
  platform::ReadFileBytes(bench.Path(L"bench_sat.txt"), report);
  const std::size_t total = report.find("100%");
  state.counters["repeats_generated"] = repeats;
  state.counters["report_ok"] = total != std::string::npos;
  state.counters["all_ms"] = all;
  // The 100 % line of the report.
  const std::wstring line = platform::AnsiToWide(report.substr(total == std::string::npos ? 0 : total));
  state.SetLabel(platform::WideToUtf8(line.substr(0, line.find(L'\r'))));
}

void BM_SourceStatisticsFullLibrary(benchmark::State& state) { RunStatistics(state, 100000); }
void BM_SourceStatisticsEmptyLibrary(benchmark::State& state) { RunStatistics(state, 0); }

void BM_MatchRateDistribution(benchmark::State& state) {
  bench_memory::PatentText words(4242);
  std::vector<std::wstring> units;
  while (units.size() < 50000) {
    for (std::wstring& unit : words.Units()) units.push_back(std::move(unit));
  }
  units.resize(50000);
  std::size_t distinct = 0;
  for (auto _ : state) {
    std::vector<std::wstring> list;
    doc::BuildMatchRateDistribution(units, list);
    distinct = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["distinct"] = static_cast<double>(distinct);
}

BENCHMARK(BM_SourceStatisticsFullLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SourceStatisticsEmptyLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MatchRateDistribution)->Unit(benchmark::kMillisecond);

}  // namespace
