// The table's mark walk and its Doc-mode file. Goals: the next-mark search down 10,000 rows to
// the only mark, in the last row, under 200 ms; a Doc-mode row written into a bilingual file of
// 2,000 segments (the last one, so the walk crosses the whole file) and saved, under 300 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/RecordingUi.h"
#include "richtext/OleRichEditCtrl.h"
#include "table/GridMarks.h"
#include "table/GridModel.h"
#include "table/WordTableDocument.h"

namespace {

constexpr int kMarkRows = 10000;
constexpr int kDocSegments = 2000;

std::wstring CellRtf(const std::wstring& text, bool marked) {
  rt::COleRichEditCtrl ed;
  ed.SetRtf(text);
  if (marked) {
    ed.SetSel(4, 12);
    ed.SetBackColor(table::kMarkColour, false);
  }
  std::wstring rtf;
  ed.GetRtf(rtf, true);
  return rtf;
}

void BM_NextMarkDown10000Rows(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  table::GridModel grid;
  grid.SetColumnCount(5);
  grid.SetRowCount(kMarkRows + 1);
  grid.SetFixedRowCount(1);
  const std::wstring plain = CellRtf(L"The target text of a claim of the patent.", false);
  for (int row = 1; row < kMarkRows; ++row) grid.SetItemText(row, 3, plain);
  grid.SetItemText(kMarkRows, 3, CellRtf(L"The target text of a claim of the patent.", true));
  grid.chosenColumn = 3;
  for (auto _ : state) {
    table::GridMarks marks(grid);
    grid.MarkSearch().row = 0;
    if (!marks.NextMark() || grid.MarkSearch().row != kMarkRows) state.SkipWithError("no mark");
  }
}
BENCHMARK(BM_NextMarkDown10000Rows)->Unit(benchmark::kMillisecond);

std::wstring DocFile() {
  static const std::wstring path = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "velumir-bench-doc-table_Bil.rtf";
    std::ofstream out(file, std::ios::binary);
    out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}"
           "{\\colortbl;\\red128\\green0\\blue128;}\n\\pard\\f0\\fs24 ";
    const char* mark = "{\\f1\\fs20\\sub\\cf1 ";
    for (int i = 1; i <= kDocSegments; ++i) {
      out << mark << "\\{0>}The sensor layer " << i << " is mounted on the {\\b cooling} plate."
          << mark << "<\\}" << (i % 100) << "\\{>}Target " << i << " of the {\\i plate}." << mark
          << "<0\\}}" << (i % 3 == 0 ? "\\par\n" : " ");
    }
    out << "}";
    return file.wstring();
  }();
  return path;
}

void BM_DocRowWriteAndSave2000Segments(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  table::WordTableDocument document(DocFile());
  if (!document.FillRowsFromWord()) state.SkipWithError("not loaded");
  // Every round a new text, also over the runs the library makes of one benchmark.
  static int round = 0;
  for (auto _ : state) {
    const std::wstring target = L"{\\rtf1\\ansi New target " + std::to_wstring(++round) + L".}";
    if (document.UpdateSegmentWord(L"", target, kDocSegments, L"23") !=
        table::SegmentUpdate::Written) {
      state.SkipWithError("not written");
    }
  }
}
BENCHMARK(BM_DocRowWriteAndSave2000Segments)->Unit(benchmark::kMillisecond);

}  // namespace
