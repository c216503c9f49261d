// The library browser on a generated knowledge-base library of 100,000 patent-sized
// English-Chinese pairs: a word search (a single word of middling frequency, a rare word and a
// two-word phrase, whose search walks the whole index on both word-dropping roads), a page turn
// of the library view, and the sentence match of a stored sentence with a few words changed.
// Goals: a word search under 300 ms, a page turn under 20 ms, a sentence match under 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/memory/PatentText.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "memory/LibraryBrowser.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"

namespace {

using memory::LibraryBrowserModel;
using memory::SentLib;

constexpr int kRecords = 100000;

struct Fixture {
  SentLib lib;
  bench_memory::PatentText text;
  std::vector<std::wstring> sentences;  // stored sentences with some words changed

  Fixture() {
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::TheSettings().matchRate.SetThreshold(0.8f);
    lib.LibraryIndex = std::make_unique<memory::WordIndex>();
    std::mt19937 rng(5);
    for (int i = 0; i < kRecords; ++i) {
      memory::SetSentenceUnitList(text.Units());
      memory::SetSentenceValueList(memory::SentenceUnitList());
      lib.AddPairRecord(0.0f, text.Target(memory::SentenceUnitList()));
      if (i % 500 == 0) {
        std::vector<std::wstring> units = memory::SentenceUnitList();
        for (int c = 0; c < 3; ++c) units[rng() % units.size()] = text.Word(text.RandomRank());
        int joins = 0;
        sentences.push_back(SentLib::JoinUnits(units, joins));
      }
    }
    memory::SetSentenceUnitList({});
    memory::SetSentenceValueList({});
  }
};

Fixture& Library() {
  static Fixture fixture;
  return fixture;
}

LibraryBrowserModel Model(Fixture& f, const std::wstring& mode) {
  LibraryBrowserModel model(f.lib, nullptr);
  model.libraryTotal = std::to_wstring(f.lib.GetPairCount());
  model.mode = mode;
  return model;
}

void WordSearch(benchmark::State& state, const std::wstring& word) {
  Fixture& f = Library();
  LibraryBrowserModel model = Model(f, L"3");
  std::size_t results = 0;
  for (auto _ : state) {
    model.word = word;
    model.FindWord();
    results = model.Results().size();
  }
  state.counters["results"] = static_cast<double>(results);
}

void BM_WordSearchCommonWord(benchmark::State& state) {
  WordSearch(state, Library().text.Word(150));
}
BENCHMARK(BM_WordSearchCommonWord)->Unit(benchmark::kMillisecond);

void BM_WordSearchRareWord(benchmark::State& state) {
  WordSearch(state, Library().text.Word(5000));
}
BENCHMARK(BM_WordSearchRareWord)->Unit(benchmark::kMillisecond);

void BM_WordSearchPhrase(benchmark::State& state) {
  Fixture& f = Library();
  WordSearch(state, f.text.Word(40) + L" " + f.text.Word(900));
}
BENCHMARK(BM_WordSearchPhrase)->Unit(benchmark::kMillisecond);

void BM_PageTurn(benchmark::State& state) {
  Fixture& f = Library();
  LibraryBrowserModel model = Model(f, L"1");
  model.Open();
  for (auto _ : state) {
    model.NextPage();
    if (model.pageLabel.starts_with(L"99991-")) model.FirstPage();
  }
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond);

void BM_SentenceMatch(benchmark::State& state) {
  Fixture& f = Library();
  LibraryBrowserModel model = Model(f, L"4");
  std::size_t next = 0, found = 0, runs = 0;
  for (auto _ : state) {
    model.sentence = f.sentences[next++ % f.sentences.size()];
    model.MatchSentence();
    found += model.Results().empty() ? 0 : 1;
    ++runs;
  }
  state.counters["found"] = runs ? static_cast<double>(found) / static_cast<double>(runs) : 0.0;
}
BENCHMARK(BM_SentenceMatch)->Unit(benchmark::kMillisecond);

}  // namespace
