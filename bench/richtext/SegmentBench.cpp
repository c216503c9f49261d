// Segment operations over a patent-length bilingual text: the next-sentence walk and the confirm
// cycle over every sentence, the target-only view and the target file of a confirmed text.
#include <benchmark/benchmark.h>

#include <cwctype>
#include <filesystem>
#include <map>

#include "../memory/PatentText.h"
#include "platform/File.h"
#include "platform/RecordingUi.h"
#include "richtext/RtfWriter.h"
#include "richtext/segments/SegmentView.h"

namespace {

// The benchmarks generate text once per corpus size, load it into an editor and drive a
// SegmentView over it. The editor's selection carries the position between calls: after each step
// the caret is put at the selection's end, and the next call goes on from there. The two
// benchmarks of the finished text first confirm the corpus outside the timing and measure only the
// last operation.
struct Corpus {
  std::wstring source;  // raw sentences, a paragraph every ten
  std::vector<std::wstring> targets;
};

const Corpus& MakeCorpus(int sentences) {
  static std::map<int, Corpus> cache;
  // Indexing inserts an empty entry, and filled targets mark it as built. References into a
  // std::map survive later insertions, so callers can keep the result while other sizes are added.
  Corpus& c = cache[sentences];
  if (!c.targets.empty()) return c;
  bench_memory::PatentText text;
  for (int i = 0; i < sentences; ++i) {
    const std::vector<std::wstring> units = text.Units();
    std::wstring sentence;
    for (const std::wstring& u : units) sentence += (sentence.empty() ? L"" : L" ") + u;
    sentence[0] = static_cast<wchar_t>(std::towupper(sentence[0]));
    // Sentences 0 to 8 end in a full stop and a space, sentence 9 in a paragraph mark, so 2000
    // sentences give 200 paragraphs.
    c.source += sentence + (i % 10 == 9 ? L".\r" : L". ");
    std::wstring target;
    for (const std::wstring& u : units) target += bench_memory::PatentText::Translation(u);
    c.targets.push_back(target + L"。");
  }
  return c;
}

// Confirms every sentence of the corpus in order, as the translate-next cycle does.
void ConfirmAll(rt::seg::SegmentView& view, rt::Editor& editor, const Corpus& corpus) {
  rt::ProtectMarkupOff guard;
  editor.SetSel(0, 0);
  // Targets pair with sentences by position alone. Each is copied, so the cached corpus stays the
  // same for later runs.
  for (std::wstring target : corpus.targets) {
    if (view.GetNextSentence().kind != rt::seg::NextSentence::RawSentence) break;
    view.ConfirmSegment(target, L"00", false);
    const rt::Pos end = editor.GetSel().end;
    editor.SetSel(end, end);
  }
}

// The view is built from references to the editor and the settings, so it must be declared after
// them; it is then also destroyed before them.
struct Fixture {
  platform::ScopedRecordingUi ui;
  rt::seg::FixedSentenceSettings settings;
  rt::Editor editor;
  rt::seg::SegmentView view{editor, settings};
};

// Walks from the start to the end of the text; viewPerCall makes a view for each call over the
// text, as the document does.
void Walk(benchmark::State& state, bool viewPerCall) {
  const Corpus& corpus = MakeCorpus(static_cast<int>(state.range(0)));
  Fixture f;
  f.editor.SetText(corpus.source);
  for (auto _ : state) {
    f.editor.SetSel(0, 0);
    int found = 0;
    for (;;) {
      // The temporary view dies with this statement, so its construction and destruction count in
      // the time, and only the editor's selection leads to the next sentence.
      const rt::seg::FoundSentence next =
          viewPerCall ? rt::seg::SegmentView(f.editor, f.settings).GetNextSentence()
                      : f.view.GetNextSentence();
      if (next.kind == rt::seg::NextSentence::EndOfText) break;
      ++found;
      const rt::Pos end = f.editor.GetSel().end;
      f.editor.SetSel(end, end);
    }
    benchmark::DoNotOptimize(found);
  }
}

void BM_NextSentenceWalk(benchmark::State& state) { Walk(state, false); }
BENCHMARK(BM_NextSentenceWalk)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_NextSentenceWalkViewPerCall(benchmark::State& state) { Walk(state, true); }
BENCHMARK(BM_NextSentenceWalkViewPerCall)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ConfirmEverySentence(benchmark::State& state) {
  const Corpus& corpus = MakeCorpus(static_cast<int>(state.range(0)));
  Fixture f;
  for (auto _ : state) {
    state.PauseTiming();
    // Confirming changes the text, so each pass gets the raw source back while the clock stands.
    f.editor.SetText(corpus.source);
    state.ResumeTiming();
    ConfirmAll(f.view, f.editor, corpus);
  }
}
BENCHMARK(BM_ConfirmEverySentence)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ShowTargetOnly(benchmark::State& state) {
  const Corpus& corpus = MakeCorpus(static_cast<int>(state.range(0)));
  Fixture f;
  f.editor.SetText(corpus.source);
  ConfirmAll(f.view, f.editor, corpus);
  const rt::Document confirmed = f.editor.Doc().Copy(0, f.editor.TextLength());
  for (auto _ : state) {
    state.PauseTiming();
    {
      // The inner braces end the guard before timing resumes, so ShowTargetOnly runs without it.
      rt::ProtectMarkupOff guard;
      f.editor.SetContent(confirmed);
    }
    state.ResumeTiming();
    f.view.ShowTargetOnly(true);
  }
}
BENCHMARK(BM_ShowTargetOnly)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_UpdateTargetFile(benchmark::State& state) {
  const Corpus& corpus = MakeCorpus(static_cast<int>(state.range(0)));
  Fixture f;
  f.editor.SetText(corpus.source);
  ConfirmAll(f.view, f.editor, corpus);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "velumir-segment-bench";
  std::filesystem::create_directories(dir);
  const std::filesystem::path bil = dir / "patent_Bil.rtf";
  platform::WriteFileAtomic(bil.wstring(), rt::WriteRtf(f.editor.Doc()));
  for (auto _ : state) benchmark::DoNotOptimize(f.view.UpdateTargetFile(bil.wstring()));
  // Removed only after the loop, so each pass works over what earlier ones left in the directory.
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UpdateTargetFile)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
