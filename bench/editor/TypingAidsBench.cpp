// The typing aids per key: a code whose engine answers hold 200 candidates over the three
// schemes (with duplicates) composed into the candidate list, and the completion of a word
// against a sentence of 300 dictionary entries of patent words. Goals: under 5 ms and under
// 1 ms a key.
#include <benchmark/benchmark.h>

#include "../memory/PatentText.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "editor/FramelessClient.h"
#include "editor/TypingAids.h"
#include "platform/RecordingUi.h"

namespace {

// Every look-up answers a fixed slice of 200 generated words; neighbouring slices overlap.
class BenchEngine : public editor::IImeEngine {
 public:
  BenchEngine() {
    // Two hundred distinct words, numbered 0 to 199, so a slice can be checked by its numbers.
    for (int i = 0; i < 200; ++i) words_.push_back(L"候选" + std::to_wstring(i));
  }
  // Gives count words from index from, with a bar before the first and after each one. Slice(150,
  // 10) is |候选150| up to 候选159|. The index wraps at 200, so a slice running past the end continues
  // from word 0 instead of reading outside words_.
  std::wstring Slice(int from, int count) const {
    std::wstring out = L"|";
    for (int i = from; i < from + count; ++i) out += words_[static_cast<std::size_t>(i % 200)] + L"|";
    return out;
  }
  // The slices below must together cover 0 to 199 for the list to reach 200 candidates. They hold
  // 270 words in all, so 70 are repeats: 20 to 29, for instance, come from both this look-up and
  // the next.
  std::wstring GetPinyinKeyCandidates(std::wstring_view) override { return Slice(0, 30); }
  std::wstring GetWubiKeyCandidates(std::wstring_view) override { return Slice(20, 30); }
  std::wstring GetPreferredQuanpinCandidates(std::wstring_view) override { return Slice(40, 40); }
  std::wstring GetPreferredJianpinCandidates(std::wstring_view) override { return Slice(70, 40); }
  std::wstring GetPreferredWubiCandidates(std::wstring_view) override { return Slice(100, 40); }
  std::wstring LookupPinyinPhrases(std::wstring_view, int) override {
    // Two lines of code, tab and bar-separated words. The first slice loses its leading bar
    // because the literal already ends in one. Words 150 to 159 of the second line also lie in the
    // first, 130 to 169.
    return L"zh\t|" + Slice(130, 40).substr(1) + L"\nzho\t" + Slice(150, 10);
  }
  std::wstring LookupWubiPhrases(std::wstring_view, int) override { return L"k\t" + Slice(160, 40); }
  void SetPreferredWords(std::wstring_view) override {}

 private:
  std::vector<std::wstring> words_;
};

void BM_ComposeCandidates200(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  common::SetDirection(common::Direction::FromCode(L"12"));
  common::TheSettings().inputMethod.enabled.Set(true);
  common::TheSettings().inputMethod.scheme = 1;
  editor::InstallTypingAids();
  struct EngineClient : editor::FramelessClient {
    std::unique_ptr<editor::IImeEngine> MakeImeEngine() override {
      return std::make_unique<BenchEngine>();
    }
  } client;
  editor::IEditorClient* previousClient = editor::SetEditorClient(&client);
  editor::CInPlaceRichEdit editor;
  editor.Editor().SetText(L"zhong");
  for (auto _ : state) {
    // Selects all five characters of zhong again and resets the start, so each pass composes from
    // the same state whatever the one before left behind.
    editor.Editor().SetSel(0, 5);
    editor.candidateStart = 0;
    editor.ComposeCandidates(L"z");
    benchmark::DoNotOptimize(editor.missMark);
  }
  // The client is a local object, so the previous one must be back in place before this function
  // returns, or the global pointer would dangle.
  editor::HidePopupWindows(editor::PopupSlot::Candidates);
  editor::UseInputAids({});
  editor::SetEditorClient(previousClient);
}
BENCHMARK(BM_ComposeCandidates200)->Unit(benchmark::kMicrosecond);

void BM_Completion300(benchmark::State& state) {
  bench_memory::PatentText patent;
  std::vector<common::CDictEntry> entries;
  while (entries.size() < 300) {
    for (const std::wstring& unit : patent.Units()) {
      // The inner check stops in mid-sentence, so the list holds exactly 300 entries.
      if (entries.size() == 300) break;
      common::CDictEntry entry;
      entry.unit = unit;
      // Three alternatives an entry, 900 in all: layer gives layer|layers|relayer.
      entry.translations = unit + L"|" + unit + L"s|re" + unit;
      entries.push_back(entry);
    }
  }
  for (auto _ : state) {
    auto found = editor::CompletionsOf(entries, L"co");
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_Completion300)->Unit(benchmark::kMicrosecond);

}  // namespace
