// Opening, saving and the confirm step on a generated knowledge-base library of 100,000
// records, the size at which the confirm step still rewrites the library files.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"
#include "platform/File.h"
#include "platform/Utf.h"

namespace {

using memory::SentLib;

constexpr int kRecords = 100000;

// A scratch folder with config.ini and one knowledge base, removed at exit.
struct Workspace {
  Workspace() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velumir-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    common::SetProgramFolder(platform::Utf8ToWide(folder.string()));
    common::DirectionCode = L"12";
    indexPath = platform::Utf8ToWide((folder / "bench.idx").string());
    const std::wstring base = indexPath.substr(0, indexPath.size() - 4);
    platform::WriteFileAtomic(indexPath, "\xFF\xFE");
    platform::WriteFileAtomic(base + L".pec", "");
    platform::WriteFileAtomic(base + L".pws", "\xFF\xFE");
  }
  ~Workspace() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::wstring indexPath;
};

Workspace& Space() {
  static Workspace space;
  return space;
}

// English-like sentences: a Zipf-distributed vocabulary of 20,000 words, 8 to 40 units each.
class SentenceGenerator {
 public:
  SentenceGenerator() : rng_(20240115) {
    std::vector<double> weights;
    for (int i = 1; i <= 20000; ++i) weights.push_back(1.0 / std::pow(i, 1.07));
    zipf_ = std::discrete_distribution<int>(weights.begin(), weights.end());
  }
  std::vector<std::wstring> Units() {
    std::vector<std::wstring> units;
    const int count = std::uniform_int_distribution<int>(8, 40)(rng_);
    for (int i = 0; i < count; ++i) units.push_back(L"w" + std::to_wstring(zipf_(rng_)));
    return units;
  }

 private:
  std::mt19937 rng_;
  std::discrete_distribution<int> zipf_;
};

void AddGeneratedPair(SentLib& lib, SentenceGenerator& generator) {
  memory::SentenceUnitList = generator.Units();
  memory::SentenceValueList = memory::SentenceUnitList;
  lib.AddPairRecord(0.0f, L"这是一个用于测试的译文句子，长度与真实的专利译文相近。");
}

// Writes the library files once; every benchmark starts from them.
const std::wstring& GeneratedLibrary() {
  static const bool made = [] {
    SentLib lib;
    lib.OpenLibrary(Space().indexPath);
    SentenceGenerator generator;
    for (int i = 0; i < kRecords; ++i) AddGeneratedPair(lib, generator);
    return lib.SaveLibrary();
  }();
  (void)made;
  return Space().indexPath;
}

void BM_OpenLibrary100k(benchmark::State& state) {
  const std::wstring& path = GeneratedLibrary();
  for (auto _ : state) {
    SentLib lib;
    lib.OpenLibrary(path);
    benchmark::DoNotOptimize(lib.GetPairCount());
    state.PauseTiming();
    lib.LibraryPath.clear();  // closing without a save
    lib.CloseLibrary();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenLibrary100k)->Unit(benchmark::kMillisecond);

void BM_SaveLibrary100k(benchmark::State& state) {
  SentLib lib;
  lib.OpenLibrary(GeneratedLibrary());
  for (auto _ : state) benchmark::DoNotOptimize(lib.SaveLibrary());
  lib.LibraryPath.clear();
}
BENCHMARK(BM_SaveLibrary100k)->Unit(benchmark::kMillisecond);

// The confirm step: one pair added and indexed, then the library written.
void BM_ConfirmStep(benchmark::State& state) {
  SentLib lib;
  lib.OpenLibrary(GeneratedLibrary());
  lib.Records.resize(kRecords - 1000);  // room for the confirms below the save limit
  SentenceGenerator generator;
  for (auto _ : state) {
    AddGeneratedPair(lib, generator);
    benchmark::DoNotOptimize(lib.SaveAfterConfirm());
  }
  lib.LibraryPath.clear();
}
BENCHMARK(BM_ConfirmStep)->Unit(benchmark::kMillisecond)->Iterations(50);

// Adding and indexing alone, on a library whose frequent words have long lists.
void BM_AddPairRecord(benchmark::State& state) {
  SentLib lib;
  lib.OpenLibrary(GeneratedLibrary());
  SentenceGenerator generator;
  for (auto _ : state) AddGeneratedPair(lib, generator);
  lib.LibraryPath.clear();
}
BENCHMARK(BM_AddPairRecord)->Unit(benchmark::kMicrosecond);

void BM_WordIndexLookup(benchmark::State& state) {
  SentLib lib;
  lib.OpenLibrary(GeneratedLibrary());
  SentenceGenerator generator;
  const std::vector<std::wstring> units = generator.Units();
  for (auto _ : state) {
    for (const std::wstring& unit : units) benchmark::DoNotOptimize(lib.LibraryIndex->Find(unit));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(units.size()));
  lib.LibraryPath.clear();
}
BENCHMARK(BM_WordIndexLookup);

}  // namespace
