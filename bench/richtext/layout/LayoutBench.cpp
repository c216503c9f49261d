// Layout of a long bilingual text: English patent sentences and their Chinese targets in unit
// markup (hidden, protected heads and ends), about 1,000,000 characters laid out at 1000 px.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <fstream>
#include <string>

#include "bench/memory/PatentText.h"
#include "richtext/Editor.h"
#include "richtext/layout/Layout.h"

namespace {

// Times a layout at each stage of its life: built from estimates, made exact, updated by typing,
// then painted, queried and scrolled. Except for typing, the benchmarks share one document built
// on first use, and the later ones also share one exact layout of it. That layout keeps its state
// from one benchmark to the next, so each sets its own viewport before it measures.
constexpr int kWidth = 1000;

rt::CharFormat Face(const wchar_t* face, std::uint32_t effects = 0) {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.face = face;
  f.height = 240;
  f.effects |= effects;
  return f;
}

// Source paragraphs of a few sentences, each followed by its target in unit markup.
void AppendBilingual(rt::Document& doc, std::size_t characters, unsigned seed = 7) {
  bench_memory::PatentText text(seed);
  const rt::CharFormat latin = Face(L"Times New Roman"), cjk = Face(L"宋体");
  const rt::CharFormat markup = Face(L"宋体", rt::cf::Hidden | rt::cf::Protected);
  // The length is checked only between blocks of three sentences, so the document ends somewhat
  // above the requested size.
  while (static_cast<std::size_t>(doc.Length()) < characters) {
    std::vector<std::vector<std::wstring>> sentences;
    std::wstring source;
    for (int s = 0; s < 3; ++s) {
      sentences.push_back(text.Units());
      for (const auto& u : sentences.back()) source += u + L' ';
      // The space after the last unit becomes the full stop: "a b " turns into "a b.".
      source.back() = L'.';
      source += L' ';
    }
    doc.AppendText(source + L"\r", latin);
    for (const auto& units : sentences) {
      for (std::size_t i = 0; i < units.size(); ++i) {
        // Unit 0 with the text "layer" gives a hidden "{\layer|0|", its visible translation and a
        // hidden "/}".
        doc.AppendText(L"{\\" + units[i] + L"|" + std::to_wstring(i) + L"|", markup);
        doc.AppendText(bench_memory::PatentText::Translation(units[i]), cjk);
        doc.AppendText(L"/}", markup);
        // A comma follows units 8, 17 and so on, outside the markup, so it stays visible.
        if (i % 9 == 8) doc.AppendText(L"，", cjk);
      }
      doc.AppendText(L"。", cjk);
    }
    doc.AppendText(L"\r", cjk);
  }
}

const rt::Document& Million() {
  static const rt::Document doc = [] {
    rt::Document d;
    AppendBilingual(d, 1'000'000);
    return d;
  }();
  return doc;
}

// The context is created from the surface, so the surface is declared first and destroyed last.
struct Canvas {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 1024);
  cairo_t* cr = cairo_create(surface);
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void Paint(rt::Layout& layout, int top) {
    cairo_save(cr);
    // Moves document row top to surface row 0: with top 5000, row 5100 is drawn at 100. The save
    // and restore around it keep the shifts of successive paints from adding up.
    cairo_translate(cr, 0, -top);
    layout.Paint(cr, top, top + 1024, rt::PaintStyle{});
    cairo_restore(cr);
  }
};

// Opening: estimates for everything, the first screen laid out and painted.
void BM_FirstScreen(benchmark::State& state) {
  const rt::Document& doc = Million();
  Canvas canvas;
  for (auto _ : state) {
    // A new layout in each pass, so nothing laid out earlier shortens the next measurement.
    rt::Layout layout(doc, rt::LayoutOptions{kWidth});
    layout.SetViewport(0, 1024);
    canvas.Paint(layout, 0);
    benchmark::DoNotOptimize(layout.TotalHeight());
  }
  state.counters["characters"] = static_cast<double>(doc.Length());
  state.counters["paragraphs"] = static_cast<double>(doc.ParagraphCount());
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);

void BM_AllHeightsExact(benchmark::State& state) {
  const rt::Document& doc = Million();
  for (auto _ : state) {
    rt::Layout layout(doc, rt::LayoutOptions{kWidth});
    layout.MakeExact();
    benchmark::DoNotOptimize(layout.TotalHeight());
  }
}
BENCHMARK(BM_AllHeightsExact)->Unit(benchmark::kMillisecond)->Iterations(2);

// One typed character in a paragraph of 2,000 characters: the model edit and the relayout.
void BM_TypeInLongParagraph(benchmark::State& state) {
  rt::Document start;
  AppendBilingual(start, 20'000, 11);
  std::wstring para;
  while (para.size() < 2000) para += L"the first electrode arranged on the substrate, ";
  para.resize(2000);
  // The bilingual text ends with a paragraph mark, so these 2,000 characters form a paragraph of
  // their own at the end.
  start.AppendText(para, Face(L"Times New Roman"));
  rt::Editor editor;
  editor.SetContent(start);
  rt::Layout layout(editor.Doc(), rt::LayoutOptions{kWidth});
  layout.MakeExact();
  const rt::Pos at = editor.TextLength() - 1000;
  layout.SetViewport(layout.CaretRect(at).y - 300, 1024);
  // Passes each edit on to the layout, so TypeText includes the relayout and CaretRect below
  // answers for the changed text.
  editor.AddChangeListener([&](const rt::ChangeEvent& e) { layout.Update(e); });
  editor.SetSel(at, at);
  for (auto _ : state) {
    // The text is not reset: after 500 passes the paragraph has 2,500 characters.
    editor.TypeText(L"x");
    benchmark::DoNotOptimize(layout.CaretRect(editor.GetSel().end));
  }
}
BENCHMARK(BM_TypeInLongParagraph)->Unit(benchmark::kMicrosecond);

struct Exact {
  rt::Layout layout{Million(), rt::LayoutOptions{kWidth}};
  // The member initializer has already built the layout when this body runs, so only the exact
  // heights remain to be made.
  Exact() { layout.MakeExact(); }
};
Exact& ExactMillion() {
  static Exact e;
  return e;
}

void BM_Paint1280x1024(benchmark::State& state) {
  rt::Layout& layout = ExactMillion().layout;
  Canvas canvas;
  const int top = layout.TotalHeight() / 2;
  layout.SetViewport(top, 1024);
  canvas.Paint(layout, top);  // the screen's layouts are made once, as while scrolling
  for (auto _ : state) canvas.Paint(layout, top);
}
BENCHMARK(BM_Paint1280x1024)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state) {
  rt::Layout& layout = ExactMillion().layout;
  const int top = layout.TotalHeight() / 3;
  layout.SetViewport(top, 1024);
  int k = 0;
  for (auto _ : state) {
    // Spreads the points over the screen without random numbers: k = 1 gives x 37 and row 53, k =
    // 30 gives x 110 and row 566. The remainders keep each point inside the width and the
    // viewport.
    benchmark::DoNotOptimize(layout.HitTest((k * 37) % kWidth, top + (k * 53) % 1024));
    ++k;
  }
}
BENCHMARK(BM_HitTest);

void BM_CaretRect(benchmark::State& state) {
  rt::Layout& layout = ExactMillion().layout;
  const int top = layout.TotalHeight() / 3;
  layout.SetViewport(top, 1024);
  // The positions at the top left and bottom right of the viewport bound the loop, which wraps
  // from last to first and so stays on the prepared screen.
  const rt::Pos first = layout.HitTest(0, top), last = layout.HitTest(kWidth, top + 1023);
  rt::Pos p = first;
  for (auto _ : state) {
    benchmark::DoNotOptimize(layout.CaretRect(p));
    if (++p > last) p = first;
  }
}
BENCHMARK(BM_CaretRect);

// Reads the first word of each status line and skips the rest until VmRSS, whose number is in kB.
// Returns 0 if the file cannot be read or has no such line.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// Scrolling through the whole text a screen at a time: kept layouts and memory stay flat.
void BM_ScrollThrough(benchmark::State& state) {
  rt::Layout& layout = ExactMillion().layout;
  Canvas canvas;
  std::size_t most = 0;
  long quarter = 0, end = 0;
  for (auto _ : state) {
    const int total = layout.TotalHeight();
    // Only full screens are visited: with a total of 5000 the tops are 0, 1024, 2048 and 3072, and
    // the remainder is left out.
    for (int top = 0; top + 1024 < total; top += 1024) {
      layout.SetViewport(top, 1024);
      canvas.Paint(layout, top);
      most = std::max(most, layout.KeptLayouts());
      // Zero means not sampled yet. With a total of 5000 the sample is taken at top 2048, the
      // first above 1250, so memory filled while scrolling starts is not counted as growth.
      if (quarter == 0 && top > total / 4) quarter = ResidentKb();
    }
    end = ResidentKb();
  }
  state.counters["most_kept_layouts"] = static_cast<double>(most);
  state.counters["rss_growth_after_first_quarter_kb"] = static_cast<double>(end - quarter);
}
// One pass only, since a second would start with the layouts the first had left.
BENCHMARK(BM_ScrollThrough)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
