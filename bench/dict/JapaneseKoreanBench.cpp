// The Japanese member at the size of a real knowledge base: a generated base list of 200,000
// heads (kanji compounds and katakana words) and 2,000 sentences of about 50 characters
// (kanji, katakana words, particles, numbers). Goals: opening the list well under a second,
// normalising and translating well under a second per 1,000 sentences.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchKnowledgeBase.h"
#include "common/Globals.h"
#include "dict/members/DictJ.h"
#include "platform/RecordingUi.h"

namespace {

constexpr int kHeads = 200000;
constexpr int kSentences = 2000;

// The plain katakana, ア to ン.
constexpr std::wstring_view kKatakana =
    L"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン";

// The digits of n in a base, lowest first, as characters: every n gives its own head.
std::wstring Digits(int n, int length, int base, const std::function<wchar_t(int)>& character) {
  std::wstring text;
  for (int i = 0; i < length; ++i, n /= base) text += character(n % base);
  return text;
}

wchar_t Kanji(int n) { return static_cast<wchar_t>(0x4E64 + n); }

// Even heads are kanji compounds of two to four characters, odd ones katakana words of three
// to five.
std::wstring JapaneseHead(int n) {
  if (n % 2 == 0) return Digits(n / 2, 2 + n % 3, 3000, Kanji);
  return Digits(n / 2, 3 + n % 3, static_cast<int>(kKatakana.size()),
                [](int k) { return kKatakana[static_cast<std::size_t>(k)]; });
}

std::vector<std::wstring> JapaneseBaseList() {
  std::vector<std::wstring> lines;
  lines.reserve(kHeads);
  const wchar_t* tags[] = {L"n", L"v", L"adj", L"Phr", L"adv"};
  for (int i = 0; i < kHeads; ++i)
    lines.push_back(JapaneseHead(i) + L"^word" + std::to_wstring(i) + L"^|^" + tags[i % 5] + L"^|");
  return lines;
}

std::vector<std::wstring> JapaneseSentences() {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> head(0, kHeads - 1), kind(0, 9);
  const wchar_t* particles[] = {L"を", L"は", L"が", L"に", L"の", L"で", L"と", L"から", L"する"};
  std::vector<std::wstring> sentences;
  for (int s = 0; s < kSentences; ++s) {
    std::wstring sentence;
    while (sentence.size() < 48) {
      int k = kind(random);
      sentence += k < 7 ? JapaneseHead(head(random)) : k < 8 ? std::wstring(1, Kanji(head(random) % 3000))
                                                      : std::to_wstring(head(random) % 100);
      sentence += particles[static_cast<std::size_t>(head(random)) % std::size(particles)];
      if (k == 3) sentence += L"、";
    }
    sentences.push_back(sentence + L"。");
  }
  return sentences;
}

struct Corpus {
  bench_dict::BenchKnowledgeBase kb{"velumir-japanese", L"jpkx", JapaneseBaseList(), {}, L"KX-EngAOI.sao"};
  std::vector<std::wstring> sentences = JapaneseSentences();
};

Corpus& Japanese() {
  static Corpus corpus;
  return corpus;
}

template <class Member>
std::unique_ptr<Member> OpenMember(const Corpus& corpus, const wchar_t* code) {
  common::DirectionCode = code;
  auto member = std::make_unique<Member>();
  member->Open(corpus.kb.Index(), code);
  member->userFilePath.clear();  // the bench files stay as they are
  return member;
}

template <class Member>
void OpenList(benchmark::State& state, Corpus& corpus, const wchar_t* code) {
  platform::ScopedRecordingUi ui;
  for (auto _ : state) {
    auto member = OpenMember<Member>(corpus, code);
    state.counters["entries"] = static_cast<double>(member->baseTable->Count());
    state.PauseTiming();
    member.reset();
    state.ResumeTiming();
  }
}

template <class Member>
void TranslateSentences(benchmark::State& state, Corpus& corpus, const wchar_t* code) {
  platform::ScopedRecordingUi ui;
  std::size_t units = 0, characters = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto member = OpenMember<Member>(corpus, code);
    state.ResumeTiming();
    std::vector<std::wstring> unitList, sources, entries;
    for (const std::wstring& sentence : corpus.sentences) {
      member->TranslateSentence(member->NormalizeText(sentence), unitList, sources, entries);
      units += unitList.size();
      characters += sentence.size();
    }
    state.PauseTiming();
    member.reset();
    state.ResumeTiming();
  }
  const double sentences = static_cast<double>(corpus.sentences.size()) * state.iterations();
  state.counters["units/sentence"] = static_cast<double>(units) / sentences;
  state.counters["chars/sentence"] = static_cast<double>(characters) / sentences;
  state.counters["sentences"] = benchmark::Counter(sentences, benchmark::Counter::kIsRate);
}

void BM_JapaneseOpen(benchmark::State& state) { OpenList<dict::DictJ>(state, Japanese(), L"32"); }
BENCHMARK(BM_JapaneseOpen)->Unit(benchmark::kMillisecond);

void BM_JapaneseTranslate(benchmark::State& state) {
  TranslateSentences<dict::DictJ>(state, Japanese(), L"32");
}
BENCHMARK(BM_JapaneseTranslate)->Unit(benchmark::kMillisecond);

}  // namespace
