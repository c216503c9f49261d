// The spaced sentence engine at the size of a real knowledge base: a generated base list of
// 200,000 heads (single words and phrases) and a 2,000-sentence English text with numbers,
// punctuation, unknown words and template phrases. The goal is well under a second per 1,000
// sentences analysed (normalisation and translation), on a freshly opened member.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchKnowledgeBase.h"
#include "common/Globals.h"
#include "dict/BaseListFormat.h"
#include "dict/DictE.h"
#include "dict/DictFiles.h"
#include "dict/SpacedEngine.h"
#include "platform/File.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

constexpr int kHeads = 200000;
constexpr int kSentences = 2000;

using EnglishMember = dict::DictE;

// A pronounceable word for every number: two to four syllables.
std::wstring Word(int n) {
  static const wchar_t* kSyllables[] = {L"ba", L"ce", L"di", L"fo", L"gu", L"ha", L"je", L"ki",
                                        L"lo", L"mu", L"na", L"pe", L"qui", L"ro", L"su", L"ta",
                                        L"ve", L"wi", L"xo", L"zu"};
  std::wstring word;
  int rest = n;
  do {
    word += kSyllables[rest % 20];
    rest /= 20;
  } while (rest > 0 || word.size() < 4);
  return word;
}

// The English base list: every fifth head is a phrase of two or three known words.
std::vector<std::wstring> EnglishBaseList() {
  std::vector<std::wstring> lines;
  lines.reserve(kHeads);
  const wchar_t* tags[] = {L"n", L"v", L"adj", L"Phr", L"adv"};
  for (int i = 0; i < kHeads; ++i) {
    std::wstring head = i % 5 == 4 ? Word(i / 5) + L" " + Word(i / 7) + (i % 10 == 9 ? L" " + Word(i / 3) : L"")
                                   : Word(i);
    lines.push_back(head + L"^译" + std::to_wstring(i) + L"|词" + std::to_wstring(i) + L"^|^" +
                    tags[i % 5] + L"^|");
  }
  return lines;
}

class BenchFolder {
 public:
  BenchFolder()
      : kb_("velumir-engine", L"engkx", EnglishBaseList(),
            {L"{\\replacable1/} according to claim {\\digit1/}^根据权利要求{\\digit1/}所述的{\\replacable1/}^|^Phr^|",
             L"within {\\digit1/} days^在{\\digit1/}天内^|^Phr^|"},
            L"KX-ChnAOI.sao") {
    MakeText();
  }
  std::wstring Index() const { return kb_.Index(); }
  const std::vector<std::wstring>& Text() const { return text_; }

 private:
  // Sentences of 12 to 30 tokens: known words and phrases, unknown words, inflected forms,
  // numbers, punctuation and the two template phrases.
  void MakeText() {
    std::mt19937 random(20240531);
    std::uniform_int_distribution<int> head(0, kHeads - 1), length(12, 30), kind(0, 19);
    for (int s = 0; s < kSentences; ++s) {
      std::wstring sentence;
      for (int t = 0, n = length(random); t < n; ++t) {
        int k = kind(random);
        std::wstring token = k < 12  ? Word(head(random))
                             : k < 14 ? Word(head(random)) + L"s"
                             : k < 15 ? Word(head(random) / 5) + L" " + Word(head(random) / 7)
                             : k < 16 ? L"xq" + std::to_wstring(head(random))
                             : k < 17 ? std::to_wstring(head(random) % 100)
                             : k < 18 ? std::wstring(L",")
                             : k < 19 ? Word(head(random)) + L" according to claim " + std::to_wstring(t)
                                      : L"within " + std::to_wstring(t) + L" days";
        sentence += (t == 0 ? L"" : L" ") + token;
      }
      text_.push_back(sentence + L".");
    }
  }

  bench_dict::BenchKnowledgeBase kb_;
  std::vector<std::wstring> text_;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void BM_OpenEnglishBaseList(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  for (auto _ : state) {
    EnglishMember member;
    member.Open(Folder().Index(), common::Direction::FromCode(L"12"));
    benchmark::DoNotOptimize(member.baseTable->Count());
    member.userFilePath.clear();
  }
}
BENCHMARK(BM_OpenEnglishBaseList)->Unit(benchmark::kMillisecond);

// The whole text on a freshly opened member, as a knowledge base analyses each sentence.
void BM_AnalyseText(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  const std::vector<std::wstring>& text = Folder().Text();
  std::size_t units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto member = std::make_unique<EnglishMember>();
    member->Open(Folder().Index(), common::Direction::FromCode(L"12"));
    member->userFilePath.clear();
    state.ResumeTiming();
    for (const std::wstring& sentence : text)
      units += member->TranslateSentence(member->NormalizeText(sentence)).units.size();
    state.PauseTiming();
    member.reset();
    state.ResumeTiming();
  }
  state.counters["sentences"] = benchmark::Counter(static_cast<double>(kSentences) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
  state.counters["units/sentence"] =
      static_cast<double>(units) / (static_cast<double>(kSentences) * state.iterations());
}
BENCHMARK(BM_AnalyseText)->Unit(benchmark::kMillisecond);

// The same text again on one member: the remembered misses of the first run make it cheaper.
void BM_AnalyseTextAgain(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  const std::vector<std::wstring>& text = Folder().Text();
  EnglishMember member;
  member.Open(Folder().Index(), common::Direction::FromCode(L"12"));
  member.userFilePath.clear();
  for (auto _ : state) {
    for (const std::wstring& sentence : text)
      benchmark::DoNotOptimize(member.TranslateSentence(member.NormalizeText(sentence)));
  }
}
BENCHMARK(BM_AnalyseTextAgain)->Unit(benchmark::kMillisecond);

}  // namespace
