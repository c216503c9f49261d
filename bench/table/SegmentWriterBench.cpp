// The document behind the table view over a generated bilingual file of 10,000 segments in
// paragraphs of three: loading it to rows (goal: under 1 s), writing consecutive rows into the
// document before the save (under 1 ms each), a confirmed row written and saved (under 150 ms)
// and the merge of each paragraph's segments (under 2 s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "table/SegmentWriter.h"

namespace {

constexpr int kSegments = 10000;

const std::wstring& BilingualFile() {
  static const std::wstring path = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "velumir-bench-table_Bil.rtf";
    std::ofstream out(file, std::ios::binary);
    out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}\n\\pard\\f0\\fs20 ";
    for (int i = 1; i <= kSegments; ++i) {
      out << "\\{0>The sensor layer " << i << " is mounted on the {\\b cooling} plate.<\\}"
          << (i % 100) << "\\{>Target " << i << " of the {\\i plate}.<0\\}";
      out << (i % 3 == 0 ? "\\par\n" : " ");
    }
    out << "}";
    return file.wstring();
  }();
  return path;
}

void BM_LoadToRows(benchmark::State& state) {
  for (auto _ : state) {
    table::SegmentWriter writer;
    writer.Load(BilingualFile());
    benchmark::DoNotOptimize(writer.Rows());
  }
}
BENCHMARK(BM_LoadToRows)->Unit(benchmark::kMillisecond);

void BM_ConsecutiveRowWrites(benchmark::State& state) {
  table::SegmentWriter writer;
  writer.Load(BilingualFile());
  int row = 5000;
  int round = 0;
  for (auto _ : state) {
    const std::wstring target = L"{\\rtf1\\ansi New target " + std::to_wstring(++round) + L".}";
    writer.UpdateSegmentRtf(L"", L"", target, row, L"3", false);
    row = row >= 5999 ? 5000 : row + 1;
  }
}
BENCHMARK(BM_ConsecutiveRowWrites)->Unit(benchmark::kMicrosecond);

void BM_ConfirmedRowSaved(benchmark::State& state) {
  table::SegmentWriter writer;
  writer.Load(BilingualFile());
  const std::wstring copy = BilingualFile() + L".copy.rtf";
  int round = 0;
  for (auto _ : state) {
    const std::wstring target = L"{\\rtf1\\ansi Confirmed " + std::to_wstring(++round) + L".}";
    writer.UpdateSegmentRtf(L"", L"00K", target, 7000, L"23", false);
    writer.WriteDocumentFile(copy);
  }
}
BENCHMARK(BM_ConfirmedRowSaved)->Unit(benchmark::kMillisecond);

void BM_ParagraphMerge(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    table::SegmentWriter writer;
    writer.Load(BilingualFile());
    state.ResumeTiming();
    writer.MergeSegmentsIntoParagraphs(true);
  }
}
BENCHMARK(BM_ParagraphMerge)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
