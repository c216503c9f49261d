// Opening, saving and the confirm step on a generated knowledge-base library of 100,000
// patent-sized records, the size at which the confirm step still rewrites the library files.
// Opening also reports the resident memory of the library against the size of its files.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/memory/PatentText.h"
#include "common/Direction.h"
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
    common::SetDirection(common::Direction::FromCode(L"12"));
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

// Resident memory of the process in bytes, after returning freed memory to the system.
double ResidentBytes() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  if (FILE* f = fopen("/proc/self/statm", "r")) {
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double FileBytes(const std::wstring& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(platform::WideToUtf8(path), ec);
  return ec ? 0.0 : static_cast<double>(size);
}

using SentenceGenerator = bench_memory::PatentText;

void AddGeneratedPair(SentLib& lib, SentenceGenerator& generator) {
  memory::SetSentenceUnitList(generator.Units());
  memory::SetSentenceValueList(memory::SentenceUnitList());
  lib.AddPairRecord(0.0f, generator.Target(memory::SentenceUnitList()));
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
  const std::wstring base = path.substr(0, path.size() - 4);
  const double files = FileBytes(base + L".pec") + FileBytes(base + L".pws");
  double resident = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const double before = ResidentBytes();
    state.ResumeTiming();
    SentLib lib;
    lib.OpenLibrary(path);
    benchmark::DoNotOptimize(lib.GetPairCount());
    state.PauseTiming();
    resident = ResidentBytes() - before;
    lib.LibraryPath.clear();  // closing without a save
    lib.CloseLibrary();
    state.ResumeTiming();
  }
  state.counters["files_MB"] = files / 1e6;
  state.counters["resident_MB"] = resident / 1e6;
  state.counters["resident_per_file_byte"] = resident / files;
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
