// The in-place editor's key path in a target of about 2,000 characters with 300 translation
// units (hidden heads and ends, boundary marks), VU++ on: a typed character with its Backspace
// between two units, and an arrow key that lands in a unit's target. Each key must stay well
// under a millisecond.
#include <benchmark/benchmark.h>

#include "../memory/PatentText.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/UnitGuards.h"
#include "editor/VelumirView.h"
#include "platform/RecordingUi.h"

namespace {

constexpr int kUnits = 300;

// Units of patent words with their translations, one blank between them.
void LoadTarget(rt::Editor& editor) {
  bench_memory::PatentText patent;
  rt::CharFormat hidden = rt::DefaultCharFormat();
  hidden.effects |= rt::cf::Hidden;
  rt::Document doc;
  const std::wstring mark(1, editor::kBoundaryMark);
  int units = 0;
  while (units < kUnits) {
    for (const std::wstring& unit : patent.Units()) {
      if (units == kUnits) break;
      doc.AppendText(mark, rt::DefaultCharFormat());
      doc.AppendText(L"{\\" + unit + L"|" + std::to_wstring(units) + L"|", hidden);
      doc.AppendText(bench_memory::PatentText::Translation(unit), rt::DefaultCharFormat());
      doc.AppendText(L"/}", hidden);
      doc.AppendText(mark + L" ", rt::DefaultCharFormat());
      ++units;
    }
  }
  editor.SetContent(doc);
}

struct Setup {
  Setup() {
    common::TheSettings().tmPlusPlus.Set(true);
    common::SetDirection(common::Direction::FromCode(L"12"));
    LoadTarget(editor.Editor());
  }
  platform::ScopedRecordingUi ui;
  editor::CInPlaceRichEdit editor;
};

// The blank after the middle unit, and a position inside the next unit's target.
rt::Pos MiddleBlank(const rt::Editor& editor) {
  const std::wstring text = editor.Text();
  return static_cast<rt::Pos>(text.find(L"/}\a ", text.size() / 2) + 3);
}

void BM_TypeAndBackspaceBetweenUnits(benchmark::State& state) {
  Setup s;
  rt::Editor& ed = s.editor.Editor();
  const rt::Pos at = MiddleBlank(ed);
  for (auto _ : state) {
    ed.SetSel(at, at);
    if (!s.editor.PreTranslateKeyDown('X', {})) s.editor.OnKeyDown('X', {});
    s.editor.OnChar(L'x');
    if (!s.editor.PreTranslateKeyDown(editor::vk::Back, {})) s.editor.OnKeyDown(editor::vk::Back, {});
    s.editor.RunAfterKey();
  }
  state.counters["chars"] = static_cast<double>(ed.TextLength());
}
BENCHMARK(BM_TypeAndBackspaceBetweenUnits)->Unit(benchmark::kMicrosecond);

void BM_ArrowIntoUnitTarget(benchmark::State& state) {
  Setup s;
  rt::Editor& ed = s.editor.Editor();
  const rt::Pos inside = static_cast<rt::Pos>(ed.Text().find(L'|', MiddleBlank(ed) + 4) + 1);
  for (auto _ : state) {
    ed.SetSel(inside, inside);
    s.editor.OnKeyDown(editor::vk::Right, {});
    s.editor.RunAfterKey();
  }
}
BENCHMARK(BM_ArrowIntoUnitTarget)->Unit(benchmark::kMicrosecond);

}  // namespace
