// Find and replace-selection on a 1,000,000-character story with many runs and paragraphs.
#include <benchmark/benchmark.h>

#include <string>

#include "richtext/Editor.h"

namespace {

// A lower bound: BigDocument checks the length before each sentence, so the last one may run past
// it.
constexpr rt::Pos kStory = 1000000;

// Sentences of about 60 characters, every fifth one bold, a paragraph every ten.
rt::Document BigDocument() {
  rt::Document d;
  rt::CharFormat plain = rt::DefaultCharFormat();
  rt::CharFormat bold = plain;
  bold.effects |= rt::cf::Bold;
  const std::wstring sentence = L"The device comprises an arm that moves along the rail. ";
  for (int i = 0; d.Length() < kStory; ++i) {
    d.AppendText(sentence, i % 5 == 0 ? bold : plain);
    if (i % 10 == 9) d.AppendText(L"装置。\r", plain);
  }
  return d;
}

// Built at the first call and shared as const, so its cost falls in a benchmark's setup, before
// the timed loop.
const rt::Document& Big() {
  static const rt::Document d = BigDocument();
  return d;
}

// The story has no "gearbox", so no hit can end the search early; this is why each iteration
// counts the whole text length as items.
void FindAbsentWord(benchmark::State& state, std::uint32_t flags) {
  rt::Editor e;
  e.SetContent(Big());
  for (auto _ : state)
    benchmark::DoNotOptimize(e.FindText(0, -1, L"gearbox", flags | rt::find::Down));
  state.SetItemsProcessed(state.iterations() * e.TextLength());
}
BENCHMARK_CAPTURE(FindAbsentWord, match_case, rt::find::MatchCase);
BENCHMARK_CAPTURE(FindAbsentWord, ignore_case, 0u);
// MatchCase is not set here, so this differs from ignore_case by one flag.
BENCHMARK_CAPTURE(FindAbsentWord, whole_word, rt::find::WholeWord);

// Every sentence holds "rail", so going back from the middle a match lies within about one
// sentence: this times starting a search, not scanning.
void FindBackwardLastMatch(benchmark::State& state) {
  rt::Editor e;
  e.SetContent(Big());
  for (auto _ : state) benchmark::DoNotOptimize(e.FindText(e.TextLength() / 2, 0, L"rail", 0));
}
BENCHMARK(FindBackwardLastMatch);

// Replace a word in the middle, undoable and not; the story never grows.
void ReplaceSelectionInTheMiddle(benchmark::State& state) {
  rt::Editor e;
  e.SetContent(Big());
  const bool canUndo = state.range(0) != 0;
  const rt::Pos mid = e.TextLength() / 2;
  for (auto _ : state) {
    // Four characters give way to four, so mid stays valid; from the second iteration on, WXYZ
    // replaces itself.
    e.SetSel(mid, mid + 4);
    e.ReplaceSel(L"WXYZ", canUndo);
  }
  state.SetLabel(canUndo ? "undoable" : "no undo");
}
BENCHMARK(ReplaceSelectionInTheMiddle)->Arg(0)->Arg(1);

void BoldAWordInTheMiddle(benchmark::State& state) {
  rt::Editor e;
  e.SetContent(Big());
  rt::CharFormat bold;
  bold.mask = rt::cf::Bold;
  const rt::Pos mid = e.TextLength() / 2 + 7;
  for (auto _ : state) {
    // Flipped each time so that every call has a change to make; a fixed value would ask for what
    // the word already has.
    bold.effects ^= rt::cf::Bold;
    e.SetSel(mid, mid + 6);
    e.SetCharFormat(bold, rt::FormatScope::Selection, false);
  }
}
BENCHMARK(BoldAWordInTheMiddle);

void TypeAtTheStart(benchmark::State& state) {
  rt::Editor e;
  e.SetContent(Big());
  for (auto _ : state) {
    // Position 0 has the whole story after it, the worst place for work that shifts what follows.
    // Typing and deleting one character keeps the length constant between iterations.
    e.SetSel(0, 0);
    e.TypeText(L"x");
    e.DeleteBackward();
  }
}
BENCHMARK(TypeAtTheStart);

}  // namespace
