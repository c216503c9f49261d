// The report list's rows: filling 100,000 rows of five columns (goal under 300 ms) and sorting
// them by a column of words and by a column of numbers (goal under 500 ms each).
#include <benchmark/benchmark.h>

#include <string>

#include "common/ReportModel.h"

namespace {

constexpr int kRows = 100000;
const wchar_t* kSpec = L"   原文, 230;   译文, 230; 联想, 80; 词性, 50; 备注, 50";

std::wstring Word(int i) {
  static const wchar_t* stems[] = {L"substrate", L"layer", L"device", L"method", L"region", L"electrode"};
  const long long k = i;
  return std::wstring(stems[(k * 7919) % 6]) + L"_" + std::to_wstring((k * 104729) % 99991);
}

void Fill(common::ReportModel& m) {
  m.SetColumnSpec(kSpec);
  for (int i = 0; i < kRows; ++i) {
    const int row = m.InsertRow(m.RowCount(), Word(i));
    m.SetText(row, 1, L"译文" + std::to_wstring(i));
    m.SetText(row, 2, std::to_wstring((i * 31) % 1000) + L"%");
    m.SetText(row, 3, L"n");
    m.SetText(row, 4, L"remark");
  }
}

void BM_Fill100k(benchmark::State& state) {
  for (auto _ : state) {
    common::ReportModel m;
    Fill(m);
    benchmark::DoNotOptimize(m.RowCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Fill100k)->Unit(benchmark::kMillisecond);

void BM_Sort100k(benchmark::State& state) {
  const int column = static_cast<int>(state.range(0));
  common::ReportModel m;
  Fill(m);
  bool ascending = true;
  for (auto _ : state) {
    m.Sort(column, ascending);
    ascending = !ascending;
  }
}
// Column 0: words (text comparison); column 2: percentages (numbers).
BENCHMARK(BM_Sort100k)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
