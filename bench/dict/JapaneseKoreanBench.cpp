// The Japanese and Korean members at the size of a real knowledge base: for each a generated
// base list of 200,000 heads and 2,000 sentences of about 50 characters. Goals: opening the
// list under a second, normalising and translating well under a second per 1,000 sentences.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchKnowledgeBase.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "dict/members/DictJ.h"
#include "dict/members/DictK.h"
#include "platform/Paths.h"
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

// kHeads lines "head^wordN^|^tag^|".
std::vector<std::wstring> BaseList(const std::function<std::wstring(int)>& head) {
  std::vector<std::wstring> lines;
  lines.reserve(kHeads);
  const wchar_t* tags[] = {L"n", L"v", L"adj", L"Phr", L"adv"};
  for (int i = 0; i < kHeads; ++i)
    lines.push_back(head(i) + L"^word" + std::to_wstring(i) + L"^|^" + tags[i % 5] + L"^|");
  return lines;
}

// kSentences sentences of pieces until about 48 characters, then the final text. piece(kind,
// n) writes one piece for a random kind 0 to 9 and a random number below kHeads.
std::vector<std::wstring> Sentences(unsigned seed, const std::function<std::wstring(int, int)>& piece,
                                    std::wstring_view final) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> number(0, kHeads - 1), kind(0, 9);
  std::vector<std::wstring> sentences;
  for (int s = 0; s < kSentences; ++s) {
    std::wstring sentence;
    while (sentence.size() < 48) sentence += piece(kind(random), number(random));
    sentences.push_back(sentence + std::wstring(final));
  }
  return sentences;
}

// Words (mostly listed heads, some single kanji and numbers), each with a particle.
std::vector<std::wstring> JapaneseSentences() {
  const wchar_t* particles[] = {L"を", L"は", L"が", L"に", L"の", L"で", L"と", L"から", L"する"};
  return Sentences(
      20261215,
      [&](int k, int n) {
        std::wstring piece = k < 7 ? JapaneseHead(n) : k < 8 ? std::wstring(1, Kanji(n % 3000)) : std::to_wstring(n % 100);
        piece += particles[static_cast<std::size_t>(n / 7) % std::size(particles)];
        if (k == 3) piece += L"、";
        return piece;
      },
      L"。");
}

struct Corpus {
  Corpus(const std::vector<std::wstring>& baseList, std::vector<std::wstring> text, const wchar_t* stem)
      : kb("velumir-japanese-korean", stem, baseList, {}, L"KX-EngAOI.sao"), sentences(std::move(text)) {}
  bench_dict::BenchKnowledgeBase kb;
  std::vector<std::wstring> sentences;
};

Corpus& Japanese() {
  static Corpus corpus{BaseList(JapaneseHead), JapaneseSentences(), L"jpkx"};
  return corpus;
}

// Korean: 200,000 heads of two to four Hangul syllables, every fifth a compound of two words,
// and 2,000 sentences of about 50 characters, words with particles and verb endings.
wchar_t Syllable(int n) { return static_cast<wchar_t>(0xAC00 + n); }

std::wstring KoreanHead(int n) {
  std::wstring head = Digits(n, 2 + n % 3, 11172, Syllable);
  if (n % 5 == 0) head.insert(head.size() / 2, 1, L' ');
  return head;
}

// Words (mostly listed heads, some numbers) with a particle or verb ending, blank-separated.
std::vector<std::wstring> KoreanSentences() {
  const wchar_t* endings[] = {L"에서", L"를", L"은", L"이", L"의", L"으로", L"까지", L"합니다", L""};
  return Sentences(
      20261216,
      [&](int k, int n) {
        std::wstring piece = k < 8 ? KoreanHead(n) : std::to_wstring(n % 100);
        piece += endings[static_cast<std::size_t>(n / 7) % std::size(endings)];
        piece += k == 3 ? L", " : L" ";
        return piece;
      },
      L"있다.");
}

Corpus& Korean() {
  static Corpus corpus{BaseList(KoreanHead), KoreanSentences(), L"krkx"};
  return corpus;
}


template <class Member>
std::unique_ptr<Member> OpenMember(const Corpus& corpus, const wchar_t* code) {
  common::SetDirection(common::Direction::FromCode(code));
  // Each corpus has its own program folder with its list.
  common::SetProgramFolder(platform::FolderOf(corpus.kb.Index()));
  auto member = std::make_unique<Member>();
  member->Open(corpus.kb.Index(), common::Direction::FromCode(code));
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
    for (const std::wstring& sentence : corpus.sentences) {
      units += member->TranslateSentence(member->NormalizeText(sentence)).units.size();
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

void BM_KoreanOpen(benchmark::State& state) { OpenList<dict::DictK>(state, Korean(), L"42"); }
BENCHMARK(BM_KoreanOpen)->Unit(benchmark::kMillisecond);

void BM_KoreanTranslate(benchmark::State& state) { TranslateSentences<dict::DictK>(state, Korean(), L"42"); }
BENCHMARK(BM_KoreanTranslate)->Unit(benchmark::kMillisecond);

}  // namespace
