// The Chinese member at the size of a real knowledge base: a generated base list of 200,000
// heads of two to four characters and 2,000 patent-length sentences (about 80 characters,
// with numbers, Latin codes, punctuation and a date and a claim template). Goals on a freshly
// opened member: segmenting 2,000 sentences well under a second, translating them in about one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchKnowledgeBase.h"
#include "common/Direction.h"
#include "dict/BaseListFormat.h"
#include "dict/DictC.h"
#include "dict/DictFiles.h"
#include "platform/File.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

constexpr int kHeads = 200000;
constexpr int kSentences = 2000;

// One of 3,000 common characters for every number.
wchar_t Character(int n) { return static_cast<wchar_t>(0x4E00 + (n * 7919) % 3000); }

// The length follows from n % 3, so n = 4 gives three characters. The same n always gives the same
// head, which lets MakeText write listed words without keeping the list.
std::wstring Head(int n) {
  std::wstring head;
  for (int i = 0, length = 2 + n % 3; i < length; ++i) head += Character(n * 31 + i * 977);
  return head;
}

// Also sets the global direction. The call is an argument of kb_'s constructor, so the direction
// is in place before the list is packed. Entry 7, for example, gets the gloss word7 and the tag
// adj.
std::vector<std::wstring> ChineseBaseList() {
  common::SetDirection(common::Direction::FromCode(L"21"));
  std::vector<std::wstring> lines;
  lines.reserve(kHeads);
  const wchar_t* tags[] = {L"n", L"v", L"adj", L"Phr", L"adv"};
  for (int i = 0; i < kHeads; ++i)
    lines.push_back(Head(i) + L"^word" + std::to_wstring(i) + L"^|^" + tags[i % 5] + L"^|");
  return lines;
}

class BenchFolder {
 public:
  BenchFolder()
      : kb_("velumir-chinese", L"chnkx", ChineseBaseList(),
            {L"{\\digit1/}年{\\digit2/}月^{\\month2/} {\\digit1/}^|^tim^|",
             L"根据权利要求{\\digit1/}所述的{\\replacable1/}^the {\\replacable1/} according to claim "
             L"{\\digit1/}^|^Phr^|"},
            L"KX-EngAOI.sao") {
    MakeText();
  }
  std::wstring Index() const { return kb_.Index(); }
  const std::vector<std::wstring>& Text() const { return text_; }

 private:
  // Known heads, unknown characters, numbers, codes, commas, and the two templates.
  void MakeText() {
    // The fixed seed gives the same text on every run with the same standard library, so timings
    // can be compared.
    std::mt19937 random(20231205);
    std::uniform_int_distribution<int> head(0, kHeads - 1), kind(0, 19), pieces(20, 34);
    for (int s = 0; s < kSentences; ++s) {
      std::wstring sentence;
      for (int p = 0, n = pieces(random); p < n; ++p) {
        int k = kind(random);
        // Each kind has a chance of 1 in 20, so 13 of 20 pieces are listed heads. Only the chosen
        // branch draws further numbers, so changing a branch or its limit also changes the text
        // after it. With p = 5 the date is 2005年6月, and the claim phrase has the wording of the
        // second template.
        sentence += k < 13   ? Head(head(random))
                    : k < 15 ? std::wstring(1, Character(head(random)))
                    : k < 16 ? std::to_wstring(head(random) % 1000)
                    : k < 17 ? L"A" + std::to_wstring(p)
                    : k < 18 ? std::wstring(L"，")
                    : k < 19 ? std::to_wstring(2000 + p) + L"年" + std::to_wstring(1 + p % 12) + L"月"
                             : L"根据权利要求" + std::to_wstring(p) + L"所述的" + Head(head(random));
      }
      text_.push_back(sentence + L"。");
    }
  }

  bench_dict::BenchKnowledgeBase kb_;
  std::vector<std::wstring> text_;
};

// Built on the first call and kept until exit. Both benchmarks fetch the text before their loops,
// so making the knowledge base is not timed.
BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// Reads the knowledge base from its files on each call, so the callers stop the timer around it.
std::unique_ptr<dict::DictC> OpenMember() {
  auto member = std::make_unique<dict::DictC>();
  member->Open(Folder().Index(), common::Direction::FromCode(L"21"));
  member->userFilePath.clear();  // the bench files stay as they are
  return member;
}

void BM_SegmentText(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  const std::vector<std::wstring>& text = Folder().Text();
  std::size_t characters = 0;
  // Each pass gets a new member, so nothing kept from an earlier pass can speed it up.
  for (auto _ : state) {
    state.PauseTiming();
    auto member = OpenMember();
    state.ResumeTiming();
    for (const std::wstring& sentence : text) {
      benchmark::DoNotOptimize(member->SegmentText(sentence));
      characters += sentence.size();
    }
    state.PauseTiming();
    // Destroyed by hand while the timer stands; left to the end of the loop body, the destruction
    // would be timed.
    member.reset();
    state.ResumeTiming();
  }
  // kIsRate divides by the elapsed time, giving sentences per second; the next counter is a plain
  // average.
  state.counters["sentences"] = benchmark::Counter(static_cast<double>(kSentences) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
  state.counters["chars/sentence"] =
      static_cast<double>(characters) / (static_cast<double>(kSentences) * state.iterations());
}
BENCHMARK(BM_SegmentText)->Unit(benchmark::kMillisecond);

void BM_TranslateText(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  const std::vector<std::wstring>& text = Folder().Text();
  std::size_t units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto member = OpenMember();
    state.ResumeTiming();
    // Normalising is timed together with translating. Summing the units also puts each result to
    // use, as the counter below needs the total.
    for (const std::wstring& sentence : text)
      units += member->TranslateSentence(member->NormalizeText(sentence)).units.size();
    state.PauseTiming();
    member.reset();
    state.ResumeTiming();
  }
  state.counters["units/sentence"] =
      static_cast<double>(units) / (static_cast<double>(kSentences) * state.iterations());
}
BENCHMARK(BM_TranslateText)->Unit(benchmark::kMillisecond);

}  // namespace
