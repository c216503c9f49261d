// The report list window (needs a display, e.g. xvfb-run): 100,000 rows of five columns filled
// through InsertItem and SetItemText up to the first repaint (goal under 300 ms), and a sort by
// a header's column (goal under 500 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "richtext/ui/ReportCtrl.h"

namespace {

constexpr int kRows = 100000;

// The static is set once, so the first benchmark to run starts wx and the second reuses the stored
// answer; without DISPLAY that answer is false and both skip.
bool StartWx() {
  static const bool started = [] {
    if (!std::getenv("DISPLAY")) return false;
    wxApp::SetInstance(new wxApp);
    static int argc = 1;
    static char name[] = "bench_table_ui";
    static char* argv[] = {name, nullptr};
    return wxEntryStart(argc, argv);
  }();
  return started;
}

struct Window {
  Window() {
    frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(800, 600));
    list = new rt::ui::CReportCtrl(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
    frame->Show();
    Settle();
  }
  ~Window() {
    frame->Destroy();
    Settle();
  }
  // Queued events first, then a synchronous repaint, then the idle work, so the cost of showing
  // the rows falls inside the timed round.
  void Settle() {
    wxTheApp->ProcessPendingEvents();
    list->Update();
    wxTheApp->ProcessIdle();
  }
  void Fill() {
    list->SetColumnHeader(L"   原文, 230;   译文, 230; 联想, 80; 词性, 50; 备注, 50");
    for (int i = 0; i < kRows; ++i) {
      // The product needs 64 bits: 99,999 * 104,729 is about 10.5 billion. Row 1 gets 104729 %
      // 99991 = 4738, and from row 99,991 on the words repeat those of the first rows.
      const long long k = i;
      const int row = list->InsertItem(list->GetItemCount(), L"word_" + std::to_wstring((k * 104729) % 99991));
      list->SetItemText(row, 1, L"译文" + std::to_wstring(i));
      list->SetItemText(row, 2, std::to_wstring((k * 31) % 1000) + L"%");
      list->SetItemText(row, 3, L"n");
      list->SetItemText(row, 4, L"remark");
    }
    Settle();
  }
  wxFrame* frame;
  rt::ui::CReportCtrl* list;
};

void BM_FillWindow100k(benchmark::State& state) {
  if (!StartWx()) {
    state.SkipWithError("no display");
    return;
  }
  Window w;
  for (auto _ : state) {
    w.Fill();
    benchmark::DoNotOptimize(w.list->GetNumberRows());
  }
}
BENCHMARK(BM_FillWindow100k)->Unit(benchmark::kMillisecond);

void BM_SortWindow100k(benchmark::State& state) {
  if (!StartWx()) {
    state.SkipWithError("no display");
    return;
  }
  Window w;
  w.Fill();
  bool ascending = true;
  for (auto _ : state) {
    w.list->SortItems(static_cast<int>(state.range(0)), ascending);
    w.Settle();
    // Turning the direction each round keeps the next sort from meeting rows already in its order.
    ascending = !ascending;
  }
}
// Column 0 sorts the words, column 2 the percentages, such as "31%" in row 1.
BENCHMARK(BM_SortWindow100k)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
