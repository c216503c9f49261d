// The project term list of a large project: a 20,000-term ".ter" of patent terms (one to four
// words, two or three alternatives, the five fields) loaded into the list and the dictionary's
// project-term table, and one add that saves the whole file and rebuilds the table.
#include <benchmark/benchmark.h>

#include <set>

#include "../dict/BenchKnowledgeBase.h"
#include "../memory/PatentText.h"
#include "dict/CDict.h"
#include "platform/Paths.h"
#include "terms/Terms.h"

namespace {

constexpr int kTermCount = 20000;

std::vector<std::wstring> TermLines(int count) {
  bench_memory::PatentText text;
  std::set<std::wstring> sources;
  while (static_cast<int>(sources.size()) < count) {
    std::wstring source = text.Word(text.RandomRank() % 3000 + 60);
    const int words = static_cast<int>(text.Rng()() % 4);
    for (int k = 0; k < words; ++k) source += L' ' + text.Word(text.RandomRank());
    sources.insert(source);
  }
  std::vector<std::wstring> lines;
  for (const std::wstring& source : sources) {
    const std::wstring first = bench_memory::PatentText::Translation(source);
    lines.push_back(source + L"^" + first + L"|" + first + L"件^^S^240115");
  }
  return lines;
}

struct Project {
  Project()
      : kb("velumir-bench-terms", L"engkx", {L"power^电源^|^n^|"}, {}, L"KX-EngAOI.sao"),
        terms(terms::TermDictionary([this] { return &holder; })) {
    holder.Open(kb.Index(), common::Direction::FromCode(L"12"));
    termPath = platform::FolderOf(kb.Index()) + L"/patent.ter";
    platform::WriteFileAtomic(termPath, dict::EncodeUtf16LeLines(TermLines(kTermCount)));
  }
  bench_dict::BenchKnowledgeBase kb;
  dict::CDict holder;
  terms::Terms terms;
  std::wstring termPath;
};

Project& TheProject() {
  static Project project;
  return project;
}

void BM_LoadTwentyThousandTerms(benchmark::State& state) {
  Project& project = TheProject();
  for (auto _ : state) {
    project.terms.LoadTermFile(project.termPath, false);
    benchmark::DoNotOptimize(project.holder.member->projectTermTable->Count());
  }
  state.counters["terms"] = project.terms.RowCount();
}
BENCHMARK(BM_LoadTwentyThousandTerms)->Unit(benchmark::kMillisecond);

void BM_AddOneTermAndSave(benchmark::State& state) {
  Project& project = TheProject();
  project.terms.OpenTermFile(project.termPath);
  int n = 0;
  for (auto _ : state) {
    const std::wstring source = L"bench term " + std::to_wstring(n++);
    project.terms.AddTerm(source + L"^基准术语^^S^", terms::kMergeNewFirst, true, true);
  }
  state.counters["terms"] = project.terms.RowCount();
}
BENCHMARK(BM_AddOneTermAndSave)->Unit(benchmark::kMillisecond);

}  // namespace
