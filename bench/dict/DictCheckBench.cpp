// The dictionary browser (needs a display, e.g. xvfb-run): its set-up over 100,000 user entries,
// from the listing of the entries to the first repaint of the filled report list (goal under
// 1 s), and the fill button over the same entries.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "dict/CDict.h"
#include "dict/DictE.h"
#include "document/ui/DlgDictCheck.h"
#include "platform/RecordingUi.h"
#include "richtext/ui/ReportCtrl.h"

namespace {

constexpr int kEntries = 100000;

bool StartWx() {
  static const bool started = [] {
    if (!std::getenv("DISPLAY")) return false;
    wxApp::SetInstance(new wxApp);
    static int argc = 1;
    static char name[] = "bench_dict_ui";
    static char* argv[] = {name, nullptr};
    return wxEntryStart(argc, argv);
  }();
  return started;
}

// A dictionary whose member holds the user entries in memory only (no files).
struct Dictionary {
  Dictionary() {
    auto member = std::make_unique<dict::DictE>();
    member->baseTable = dict::MakeTable(200001);
    member->userFlagTable = dict::MakeTable(500001);
    for (int i = 0; i < kEntries; ++i) {
      const long long k = i;
      const std::wstring head = L"word_" + std::to_wstring((k * 104729) % 999983);
      member->baseTable->Set(head, L"译文" + std::to_wstring(i) + L"^|^n^|");
      member->userFlagTable->Set(head, L"n");
    }
    holder.member = std::move(member);
  }
  dict::CDict holder;
};

void Settle(doc::ui::DlgDictCheck& dialog) {
  wxTheApp->ProcessPendingEvents();
  dialog.List().Update();
  wxTheApp->ProcessIdle();
}

void BM_BrowserSetUp100k(benchmark::State& state) {
  if (!StartWx()) {
    state.SkipWithError("no display");
    return;
  }
  Dictionary dictionary;
  platform::ScopedRecordingUi ui;
  auto* dialog = new doc::ui::DlgDictCheck(nullptr, dictionary.holder, L"86000", {});
  dialog->Show();
  for (auto _ : state) {
    ui.answers = {platform::Answer::Yes};  // the question above 20000 entries
    dialog->OnInitDialog();
    Settle(*dialog);
    benchmark::DoNotOptimize(dialog->List().GetItemCount());
  }
  state.counters["rows"] = dialog->List().GetItemCount();
  dialog->Destroy();
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_BrowserSetUp100k)->Unit(benchmark::kMillisecond);

void BM_BrowserFillButton100k(benchmark::State& state) {
  if (!StartWx()) {
    state.SkipWithError("no display");
    return;
  }
  Dictionary dictionary;
  platform::ScopedRecordingUi ui;
  ui.answers = {platform::Answer::Yes};
  auto* dialog = new doc::ui::DlgDictCheck(nullptr, dictionary.holder, L"", {});
  dialog->Show();
  dialog->OnInitDialog();
  for (auto _ : state) {
    dialog->OnViewUserDictionary();
    Settle(*dialog);
  }
  dialog->Destroy();
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_BrowserFillButton100k)->Unit(benchmark::kMillisecond);

}  // namespace
