// The current-sentence view's translation kinds 1 (a result with units) and 3 (a stored RTF
// target with hidden units) on a target of 500 units, VU++ on. Each must stay under 50 ms.
#include <benchmark/benchmark.h>

#include "../memory/PatentText.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "editor/CurSent.h"
#include "memory/MemoryState.h"
#include "platform/RecordingUi.h"

namespace {

constexpr int kUnits = 500;

// "{\" unit "|" number "|" translation "/}" for 500 patent units, a blank after each.
const std::wstring& Result() {
  static const std::wstring text = [] {
    bench_memory::PatentText patent;
    std::wstring out;
    int n = 0;
    while (n < kUnits) {
      for (const std::wstring& unit : patent.Units()) {
        if (n == kUnits) break;
        out += L"{\\" + unit + L"|" + std::to_wstring(n) + L"|" +
               bench_memory::PatentText::Translation(unit) + L"/} ";
        ++n;
      }
    }
    return out;
  }();
  return text;
}

struct Setup {
  Setup() {
    common::TheSettings().tmPlusPlus.Set(true);
    common::SetDirection(common::Direction::FromCode(L"12"));
    memory::LastRepairState().repairedUnits = {3, 40, 41, 250, 499};
  }
  ~Setup() { memory::LastRepairState().Clear(); }
  platform::ScopedRecordingUi ui;
  editor::CInPlaceRichEdit editor;
  editor::CCurSent view{editor};
};

void BM_SetTranslationResult(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    s.view.SetTranslation(L"", editor::kReplaceContent);
    s.view.SetTranslation(Result(), editor::kTranslationResult);
  }
  state.counters["chars"] = static_cast<double>(s.editor.Editor().TextLength());
}
BENCHMARK(BM_SetTranslationResult)->Unit(benchmark::kMillisecond);

void BM_SetTranslationStoredRtf(benchmark::State& state) {
  Setup s;
  s.view.SetTranslation(Result(), editor::kTranslationResult);
  std::wstring rtf;
  s.view.GetTranslation(rtf, true);
  for (auto _ : state) s.view.SetTranslation(rtf, editor::kRtfContent);
  state.counters["chars"] = static_cast<double>(s.editor.Editor().TextLength());
}
BENCHMARK(BM_SetTranslationStoredRtf)->Unit(benchmark::kMillisecond);

}  // namespace
