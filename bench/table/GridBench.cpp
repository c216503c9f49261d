// The segment grid over 10,000 generated sentence pairs of patent length, without a window
// (painting into an image surface of 1280 x 1024). Goals: fill and first screen under 300 ms;
// every row height exact in idle slices under 3 s (with the helper threads that measure rows
// meanwhile); a scroll frame under 16 ms; a y-to-row
// lookup under 5 us; the grid's memory under 200 MB (counter grid_mb: the growth of the
// heap while the grid is filled and fitted, the pairs' own texts not counted; paged_mb: the
// growth while paging through every row).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>
#include <random>
#include <string>
#include <vector>
#include <malloc.h>

#include "richtext/layout/TestFontOptions.h"
#include "table/GridCellRich.h"
#include "table/GridModel.h"

namespace {

using namespace table;

constexpr int kPairs = 10000;
constexpr int kWidth = 1280, kHeight = 1024;

const wchar_t* kWords[] = {L"substrate", L"layer",     L"electrode", L"insulating", L"region",
                           L"wherein",   L"conductive", L"surface",  L"semiconductor", L"film",
                           L"first",     L"second",    L"disposed",  L"between",    L"portion"};
const wchar_t* kHan = L"一种半导体装置其包括衬底设置在所述衬底上的第一电极层以及绝缘膜";

// A claim-like sentence of 40 to 70 words, some bold, some hidden, as RTF.
std::wstring Source(int i) {
  std::mt19937 random(i);
  std::wstring rtf = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 ";
  const int words = 40 + static_cast<int>(random() % 31);
  for (int w = 0; w < words; ++w) {
    const wchar_t* word = kWords[random() % 15];
    if (w % 11 == 3) rtf += std::wstring(L"{\\b ") + word + L"}";
    else if (w % 17 == 5) rtf += std::wstring(L"{\\v [") + word + L"]}";
    else rtf += word;
    rtf += w + 1 < words ? L" " : L".";
  }
  return rtf + L"\\par\r\n}";
}

// Its translation of 60 to 120 characters.
std::wstring Target(int i) {
  std::wstring rtf = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 SimSun;}}\\f0\\fs20 ";
  const int chars = 60 + (i * 37) % 61;
  const std::wstring han = kHan;
  for (int c = 0; c < chars; ++c) rtf += L"\\u" + std::to_wstring(static_cast<int>(han[(i + c) % han.size()])) + L"?";
  return rtf + L"\\par\r\n}";
}

class BenchWindow : public GridWindow {};

// The program's fonts, as the tests use them.
void UseFonts() {
  static const bool ready = [] {
    std::string error;
    return rt::UseFonts(layouttest::TestFontOptions(), &error);
  }();
  (void)ready;
}

// The pairs as the document hands them over, made once.
struct Pairs {
  std::vector<std::wstring> numbers, sources, targets;
  Pairs() {
    for (int r = 0; r <= kPairs; ++r) {
      numbers.push_back(std::to_wstring(r));
      sources.push_back(Source(r));
      targets.push_back(Target(r));
    }
  }
};
const Pairs& ThePairs() {
  static const Pairs pairs;
  return pairs;
}

struct Table {
  BenchWindow window;
  GridModel grid;
  Table() {
    UseFonts();
    grid.SetWindow(&window);
    grid.SetScrollBarSize(15, 15);
    grid.SetClientSize(kWidth - 15, kHeight);
  }
  // The table view's columns and rows.
  void Fill() {
    grid.SetListMode(true);
    grid.SetSingleRowSelection(true);
    grid.SetColumnCount(5);
    grid.SetRowCount(kPairs + 1);
    grid.SetFixedRowCount(1);
    const int widths[] = {60, 560, 60, 560, 30};
    for (int c = 0; c < 5; ++c) grid.SetColumnWidth(c, widths[c]);
    const Pairs& pairs = ThePairs();
    for (int r = 1; r <= kPairs; ++r) {
      grid.SetCellType(r, 1, CellClass<CGridCellRich>());
      grid.SetCellType(r, 3, CellClass<CGridCellRich>());
      grid.SetItemText(r, 0, pairs.numbers[r]);
      grid.SetItemText(r, 1, pairs.sources[r]);
      grid.SetItemText(r, 2, L"00");
      grid.SetItemText(r, 3, pairs.targets[r]);
    }
  }
  void Paint(cairo_t* cr) { grid.OnDraw(cr, CellRect{0, 0, kWidth - 15, kHeight}); }
};

struct Surface {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// The heap in use, in MB (freed blocks the allocator keeps do not count).
double HeapMb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void BM_FillAndFirstScreen(benchmark::State& state) {
  ThePairs();
  Surface s;
  for (auto _ : state) {
    auto t = std::make_unique<Table>();
    t->Fill();
    t->grid.FitRowHeightsToContent();
    t->Paint(s.cr);
    benchmark::DoNotOptimize(t->grid.GetRowHeight(2));
    // Throwing the grid away joins the helper threads in the middle of their rows: no part
    // of filling it and showing its first screen.
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
  state.SetLabel("goal: < 300 ms");
}
BENCHMARK(BM_FillAndFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

// Argument: the helper threads (-1 as many as the machine spares, 0 the idle slices alone).
void BM_AllHeightsInIdleSlices(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ThePairs();
    const double before = HeapMb();
    auto t = std::make_unique<Table>();
    t->grid.SetFitThreads(static_cast<int>(state.range(0)));
    state.counters["threads"] = t->grid.FitThreads();
    t->Fill();
    t->grid.FitRowHeightsToContent();
    state.ResumeTiming();
    int slices = 0;
    while (t->grid.FitPendingRows(std::chrono::milliseconds(8))) ++slices;
    state.counters["slices"] = slices;
    state.counters["grid_mb"] = HeapMb() - before;
    state.SetLabel("goal: < 3 s, grid_mb < 200");
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AllHeightsInIdleSlices)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// One shared table for the frame and look-up goals, its heights exact.
Table& Fitted() {
  static Table* t = [] {
    auto* table = new Table;
    table->Fill();
    table->grid.FitRowHeightsToContent();
    while (table->grid.FitPendingRows(std::chrono::milliseconds(50))) {
    }
    return table;
  }();
  return *t;
}

void BM_ScrollFrame(benchmark::State& state) {
  Table& t = Fitted();
  Surface s;
  t.grid.OnVScroll(sb::ThumbTrack, static_cast<int>(t.grid.GetVirtualHeight() / 2));
  int step = 0;
  for (auto _ : state) {
    t.grid.OnVScroll(++step % 40 < 20 ? sb::LineDown : sb::LineUp);
    t.Paint(s.cr);
  }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

// Paging from the top to the bottom, a screen a frame: the laid-out rows stay near the screen,
// so the heap does not grow with the rows seen (counter paged_mb: the growth).
void BM_PageThroughAll(benchmark::State& state) {
  Table& t = Fitted();
  Surface s;
  for (auto _ : state) {
    t.grid.OnVScroll(sb::Top);
    t.Paint(s.cr);
    const double before = HeapMb();
    int frames = 0;
    while (t.grid.GetTopleftNonFixedCell().row < kPairs - 40) {
      t.grid.OnVScroll(sb::PageDown);
      t.Paint(s.cr);
      ++frames;
    }
    state.counters["frames"] = frames;
    state.counters["paged_mb"] = HeapMb() - before;
  }
}
BENCHMARK(BM_PageThroughAll)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_YToRow(benchmark::State& state) {
  Table& t = Fitted();
  t.grid.OnVScroll(sb::ThumbTrack, static_cast<int>(t.grid.GetVirtualHeight() / 3));
  std::mt19937 random(5);
  for (auto _ : state) {
    const int y = static_cast<int>(random() % kHeight);
    benchmark::DoNotOptimize(t.grid.GetCellFromPt(100, y));
  }
}
BENCHMARK(BM_YToRow);

}  // namespace
