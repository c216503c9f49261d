// The main view's whole-text walks on a bilingual text of about a million characters with
// 2,000 runs: accept all and reject all revisions (1,000 insertions, 1,000 deletions), and
// remove all marks. Each must stay well under a second.
#include <benchmark/benchmark.h>

#include <cwctype>

#include "../memory/PatentText.h"
#include "common/Globals.h"
#include "editor/VelumirView.h"
#include "platform/RecordingUi.h"
#include "richtext/OleRichEditCtrl.h"

namespace {

constexpr std::size_t kTextLength = 1000000;
constexpr int kRuns = 2000;

rt::CharFormat Marked(char kind) {
  rt::CharFormat f = rt::DefaultCharFormat();
  if (kind == 'M') {
    f.effects &= ~rt::cf::AutoBackColor;
    f.backColor = editor::kMarkColor;
    return f;
  }
  f.effects &= ~rt::cf::AutoColor;
  f.color = editor::kProofRed;
  f.effects |= kind == 'I' ? rt::cf::Underline : rt::cf::Strikeout;
  return f;
}

// Patent sentences; every so often a sentence's first words form a run of the given kinds in
// turn, 2,000 runs spread over the whole text.
const rt::Document& Text(bool marks) {
  // Each variant is built on its first request and kept, so later calls return at the length check
  // and the building cost is paid once.
  static rt::Document withRevisions, withMarks;
  rt::Document& doc = marks ? withMarks : withRevisions;
  if (doc.Length() > 0) return doc;
  bench_memory::PatentText patent;
  std::vector<std::wstring> sentences;
  std::size_t length = 0;
  while (length < kTextLength) {
    std::wstring s;
    for (const std::wstring& u : patent.Units()) s += (s.empty() ? L"" : L" ") + u;
    s[0] = static_cast<wchar_t>(std::towupper(s[0]));
    s += sentences.size() % 10 == 9 ? L".\r" : L". ";
    length += s.size();
    sentences.push_back(std::move(s));
  }
  // Rounded down, so at least kRuns sentences qualify by position: 5,000 sentences give 2, and
  // runs start at sentences 0, 2, 4 and so on. The text must hold at least kRuns sentences, since
  // i % every needs a divisor above zero.
  const std::size_t every = sentences.size() / kRuns;
  int runs = 0;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    const std::wstring& s = sentences[i];
    // The length check leaves more than 20 plain characters after each 20-character run, so
    // neighbouring runs never touch and merge into one. A shorter sentence is passed over without
    // counting as a run.
    if (runs < kRuns && i % every == 0 && s.size() > 40) {
      // Even runs are insertions and odd ones deletions, which splits 2,000 runs into 1,000 of
      // each.
      const char kind = marks ? 'M' : (runs % 2 ? 'D' : 'I');
      doc.AppendText(std::wstring_view(s).substr(0, 20), Marked(kind));
      doc.AppendText(std::wstring_view(s).substr(20), rt::DefaultCharFormat());
      ++runs;
    } else {
      doc.AppendText(s, rt::DefaultCharFormat());
    }
  }
  return doc;
}

// A walk uses up the runs it handles, so every pass needs the full text loaded again. That happens
// with the clock paused, and only the walk itself is timed.
template <typename Walk>
void RunWalk(benchmark::State& state, bool marks, Walk walk) {
  platform::ScopedRecordingUi ui;
  rt::seg::FixedSentenceSettings settings;
  rt::COleRichEditCtrl editor;
  editor::CVelumirView view(editor, settings);
  int found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // The inner braces end this guard right after loading, so it is no longer in force when the
      // walk runs.
      rt::ProtectMarkupOff loading;
      editor.SetContent(Text(marks));
    }
    ui.Clear();
    state.ResumeTiming();
    found = walk(view);
  }
  // The result of the last pass, not a sum. The length below is also read after that walk, so it
  // shows the text as the walk left it.
  state.counters["runs"] = found;
  state.counters["chars"] = static_cast<double>(editor.TextLength());
}

void BM_AcceptAllRevisions(benchmark::State& state) {
  RunWalk(state, false, [](editor::CVelumirView& v) { return v.AcceptAllRevisions(); });
}
void BM_RejectAllRevisions(benchmark::State& state) {
  RunWalk(state, false, [](editor::CVelumirView& v) { return v.RejectAllRevisions(); });
}
void BM_RemoveAllMarks(benchmark::State& state) {
  RunWalk(state, true, [](editor::CVelumirView& v) { return v.RemoveAllMarks(); });
}

// The count is fixed because the paused reloads do not enter the measured time, and an
// automatically chosen count could make the whole run much longer than its figures suggest.
BENCHMARK(BM_AcceptAllRevisions)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RejectAllRevisions)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoveAllMarks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
