// The source viewer over a grid cell on a source of about 2,000 characters with 300 units (one
// in ten a term): finding every unit's place with the term underlines, which must stay under
// 2 ms, and a pointer move over a word in the middle, which must stay under 50 µs: the first
// move onto it, and moves over words passed before.
#include <benchmark/benchmark.h>

#include <memory>

#include "../memory/PatentText.h"
#include "editor/OriginalRichEdit.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/layout/Layout.h"

namespace {

constexpr int kUnits = 300;

struct Source {
  std::wstring text;
  std::vector<common::CDictEntry> units;
  Source() {
    bench_memory::PatentText patent;
    while (static_cast<int>(units.size()) < kUnits) {
      for (const std::wstring& word : patent.Units()) {
        if (static_cast<int>(units.size()) == kUnits) break;
        common::CDictEntry e;
        e.unit = word;
        if (units.size() % 10 == 3) e.partOfSpeech = L"n|SS";
        units.push_back(std::move(e));
        text += word + L" ";
      }
    }
    text.resize(std::min<std::size_t>(text.size(), 2000));
  }
};

const Source& TheSource() {
  static const Source source;
  return source;
}

void BM_FindUnitRangesWithTerms(benchmark::State& state) {
  const Source& s = TheSource();
  rt::COleRichEditCtrl editor;
  editor.SetText(s.text);
  for (auto _ : state) {
    std::vector<rt::Range> ranges =
        editor::FindUnitRanges(editor, s.units, false, [&](rt::Range r) {
          editor.SetSel(r.start, r.end);
          editor.SetUnderline(true);
          editor.SetSel(-1, 0);
        });
    benchmark::DoNotOptimize(ranges.data());
  }
  state.counters["chars"] = static_cast<double>(s.text.size());
}
BENCHMARK(BM_FindUnitRangesWithTerms)->Unit(benchmark::kMicrosecond);

// The viewer's text laid out as the viewer shows it, the word ranges found.
struct HoverFixture {
  rt::COleRichEditCtrl editor;
  std::vector<rt::Range> ranges;
  std::unique_ptr<rt::Layout> layout;
  HoverFixture() {
    const Source& s = TheSource();
    editor.SetText(s.text);
    ranges = editor::FindUnitRanges(editor, s.units, false);
    rt::LayoutOptions options;
    options.width = 400;
    layout = std::make_unique<rt::Layout>(editor.Doc(), options);
    layout->MakeExact();
  }
  std::unique_ptr<editor::LayoutHoverGeometry> Geometry() {
    return std::make_unique<editor::LayoutHoverGeometry>(*layout, 0, 0, [](rt::Range) { return 18; });
  }
  // The pointer over the first character of word n.
  editor::ViewPoint Over(std::size_t n) {
    const rt::Rect at = layout->CaretRect(ranges[n].start);
    return {at.x + 2, at.y + at.height / 2};
  }
  std::size_t Middle() const {
    std::size_t middle = ranges.size() / 2;
    while (ranges[middle].start < 0) ++middle;
    return middle;
  }
};

// The pointer comes onto a word for the first time since the text was laid out.
void BM_HoverDecisionOverAWord(benchmark::State& state) {
  HoverFixture f;
  const editor::ViewPoint mouse = f.Over(f.Middle());
  for (auto _ : state) {
    auto geometry = f.Geometry();
    editor::HoverStep step = editor::DecideHover(f.ranges, -1, true, false, mouse, *geometry);
    benchmark::DoNotOptimize(step);
  }
}
BENCHMARK(BM_HoverDecisionOverAWord)->Unit(benchmark::kMicrosecond);

// The pointer goes back and forth over twenty words it passed before (the viewer keeps its
// geometry from move to move).
void BM_HoverDecisionOverWordsPassedBefore(benchmark::State& state) {
  HoverFixture f;
  std::vector<editor::ViewPoint> points;
  for (std::size_t n = f.Middle(); points.size() < 20 && n < f.ranges.size(); ++n)
    if (f.ranges[n].start >= 0) points.push_back(f.Over(n));
  auto geometry = f.Geometry();
  std::size_t i = 0;
  for (auto _ : state) {
    editor::HoverStep step =
        editor::DecideHover(f.ranges, -1, true, false, points[i++ % points.size()], *geometry);
    benchmark::DoNotOptimize(step);
  }
}
BENCHMARK(BM_HoverDecisionOverWordsPassedBefore)->Unit(benchmark::kMicrosecond);

}  // namespace


