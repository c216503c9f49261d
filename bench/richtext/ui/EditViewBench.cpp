// The editing window's work per user action, offscreen, in a bilingual text of about 1,000,000
// characters (English patent sentences, each paragraph followed by its Chinese target in unit
// markup with hidden heads and ends): a key to the repainted caret, a Page Down frame, and
// Ctrl+End while most heights are still estimated.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <string>

#include "bench/memory/PatentText.h"
#include "bench/richtext/ui/ViewCanvas.h"
#include "richtext/Editor.h"
#include "richtext/ui/EditView.h"

namespace {

rt::CharFormat Face(const wchar_t* face, std::uint32_t effects = 0) {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.face = face;
  f.height = 240;
  f.effects |= effects;
  return f;
}

rt::Document MakeText(std::size_t characters) {
  rt::Document doc;
  bench_memory::PatentText text(11);
  const rt::CharFormat latin = Face(L"Times New Roman"), cjk = Face(L"宋体");
  const rt::CharFormat head = Face(L"宋体", rt::cf::Hidden | rt::cf::Protected);
  while (static_cast<std::size_t>(doc.Length()) < characters) {
    const auto units = text.Units();
    std::wstring source;
    for (const auto& u : units) source += u + L' ';
    source.back() = L'.';
    doc.AppendText(source + L"\r", latin);
    for (std::size_t i = 0; i < units.size(); ++i) {
      doc.AppendText(L"{\\" + units[i] + L"|=|", head);
      doc.AppendText(bench_memory::PatentText::Translation(units[i]), cjk);
      doc.AppendText(L"/}", head);
    }
    doc.AppendText(L"。\r", cjk);
  }
  return doc;
}

const rt::Document& Million() {
  static const rt::Document doc = MakeText(1'000'000);
  return doc;
}

using bench_ui::Canvas;
using bench_ui::kHeight;
using bench_ui::kWidth;

// An editor over the text, its view scrolled to the middle with the caret in a paragraph there.
struct Fixture {
  rt::Editor editor;
  rt::ui::EditView view;
  Canvas canvas;
  explicit Fixture(bool exact) : view(editor, rt::LayoutOptions{kWidth}) {
    editor.SetContent(Million());
    view.SetViewSize(kWidth, kHeight);
    if (exact) view.GetLayout().MakeExact();
    const rt::Pos middle = editor.Doc().Paragraph(editor.Doc().ParagraphCount() / 2).start + 5;
    view.Select(middle, middle);
    view.ScrollToCaret();
    canvas.PaintFrame(view);
  }
};

void BM_KeyToCaret_Type(benchmark::State& state) {
  Fixture f(true);
  for (auto _ : state) {
    f.view.Type(L"x");
    f.canvas.PaintStale(f.view);
  }
}
BENCHMARK(BM_KeyToCaret_Type)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeyToCaret_Arrow(benchmark::State& state) {
  Fixture f(true);
  bool right = true;
  int steps = 0;
  for (auto _ : state) {
    f.view.Move(right ? rt::ui::Motion::Right : rt::ui::Motion::Left, false);
    f.canvas.PaintStale(f.view);
    if (++steps == 40) {
      steps = 0;
      right = !right;
    }
  }
}
BENCHMARK(BM_KeyToCaret_Arrow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeyToCaret_Backspace(benchmark::State& state) {
  Fixture f(true);
  for (auto _ : state) {
    state.PauseTiming();
    f.view.Type(L"y");
    f.view.TakeDirty();
    state.ResumeTiming();
    f.view.Backspace();
    f.canvas.PaintStale(f.view);
  }
}
BENCHMARK(BM_KeyToCaret_Backspace)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Page Down and the frame it shows; from the top again at the end. Heights estimated at first,
// as after opening.
void BM_PageDownFrame(benchmark::State& state) {
  Fixture f(false);
  f.view.Select(0, 0);
  f.view.ScrollTo(0);
  for (auto _ : state) {
    f.view.Move(rt::ui::Motion::PageDown, false);
    f.canvas.PaintFrame(f.view);
    if (f.view.ViewTop() + kHeight >= f.view.ContentHeight()) {
      state.PauseTiming();
      f.view.Select(0, 0);
      f.view.ScrollTo(0);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PageDownFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Ctrl+End in a freshly opened text (every height an estimate) and the frame it shows.
void BM_CtrlEndBeforeLayout(benchmark::State& state) {
  rt::Editor editor;
  editor.SetContent(Million());
  Canvas canvas;
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<rt::ui::EditView>(editor, rt::LayoutOptions{kWidth});
    view->SetViewSize(kWidth, kHeight);
    view->Select(0, 0);
    canvas.PaintFrame(*view);
    state.ResumeTiming();
    view->Move(rt::ui::Motion::DocEnd, false);
    canvas.PaintFrame(*view);
    benchmark::DoNotOptimize(view->ViewTop());
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CtrlEndBeforeLayout)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
