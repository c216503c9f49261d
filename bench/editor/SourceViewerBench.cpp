// The source viewer over a grid cell on a source of about 2,000 characters with 300 units (one
// in ten a term): finding every unit's place with the term underlines, which must stay under
// 2 ms, and one pointer move over a word in the middle, which must stay under 50 µs.
#include <benchmark/benchmark.h>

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

void BM_HoverDecisionOverAWord(benchmark::State& state) {
  const Source& s = TheSource();
  rt::COleRichEditCtrl editor;
  editor.SetText(s.text);
  const std::vector<rt::Range> ranges = editor::FindUnitRanges(editor, s.units, false);
  rt::LayoutOptions options;
  options.width = 400;
  rt::Layout layout(editor.Doc(), options);
  layout.MakeExact();
  editor::LayoutHoverGeometry geometry(layout, 0, 0, [](rt::Range) { return 18; });
  std::size_t middle = ranges.size() / 2;
  while (ranges[middle].start < 0) ++middle;
  const rt::Rect at = layout.CaretRect(ranges[middle].start);
  const editor::ViewPoint mouse{at.x + 2, at.y + at.height / 2};
  for (auto _ : state) {
    editor::HoverStep step = editor::DecideHover(ranges, -1, true, false, mouse, geometry);
    benchmark::DoNotOptimize(step);
  }
}
BENCHMARK(BM_HoverDecisionOverAWord)->Unit(benchmark::kMicrosecond);

}  // namespace


