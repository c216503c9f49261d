// A knowledge base of one narrow technical field (FieldText.h), made at bench time as a TMX file
// and as a pair list in a scratch folder: importing either into an empty library (reading,
// records, index and the save at the end), the resident memory of the library, and matching
// 2,000 queries on the interactive and on the batch road, and opening the saved knowledge base
// with its first lookup, at 100,000 and at 1,000,000 pairs.
// Lookups report median, 99th percentile and worst time, on the clock and of processor time
// (the figures of a loaded machine), with the goals at 1,000,000 pairs; the queries that found a
// hit, those whose best hit scores 70 % or more, and the stored sentences among the queries
// found at 100 %. The hit lists can be written and compared between builds (MatchReport.h); the files
// carry ".field", the road and the number of pairs in their names.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/memory/FieldText.h"
#include "bench/memory/MatchReport.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "memory/MemoryState.h"
#include "memory/PairImport.h"
#include "memory/SentLib.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

using bench_memory::FieldText;
using memory::SentLib;

constexpr int kQueries = 2000;

std::string Escaped(const std::wstring& text) {
  std::string out;
  for (char c : platform::WideToUtf8(text)) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The generated files of one size and the queries on them.
struct FieldFiles {
  std::filesystem::path folder;
  std::wstring tmxPath, pairsPath;
  std::vector<FieldText::Query> queries;
  int pairs = 0;

  explicit FieldFiles(int count) : pairs(count) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velumir-fieldbench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    FieldText text;
    const std::vector<FieldText::Pair> generated = text.Pairs(static_cast<std::size_t>(count));
    queries = text.Queries(generated, kQueries);
    std::string tmx =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n"
        "<header creationtool=\"bench\" creationtoolversion=\"1\" segtype=\"sentence\" "
        "o-tmf=\"txt\" adminlang=\"en-US\" srclang=\"en-US\" datatype=\"plaintext\"/>\n<body>\n";
    std::string list;
    for (const FieldText::Pair& pair : generated) {
      tmx += "<tu><tuv xml:lang=\"en-US\"><seg>" + Escaped(pair.source) +
             "</seg></tuv><tuv xml:lang=\"zh-CN\"><seg>" + Escaped(pair.target) +
             "</seg></tuv></tu>\n";
      list += platform::WideToUtf8(pair.source + L"|^|" + pair.target) + "\n";
    }
    tmx += "</body>\n</tmx>\n";
    tmxPath = platform::Utf8ToWide((folder / "memory.tmx").string());
    pairsPath = platform::Utf8ToWide((folder / "memory.txt").string());
    platform::WriteFileAtomic(tmxPath, tmx);
    platform::WriteFileAtomic(pairsPath, list);
  }
  ~FieldFiles() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // A fresh empty knowledge base as its creation leaves it; the index file's path.
  std::wstring EmptyKnowledgeBase() const {
    const std::wstring base = platform::Utf8ToWide((folder / "kb").string());
    platform::WriteFileAtomic(base + L".idx", "\xFF\xFE");
    platform::WriteFileAtomic(base + L".pec", "");
    platform::WriteFileAtomic(base + L".pws", "\xFF\xFE");
    return base + L".idx";
  }
};

// One size at a time: its files, and the library the TMX import made of them.
struct Field {
  std::unique_ptr<FieldFiles> files;
  std::unique_ptr<SentLib> library;
  double importSeconds = 0, residentAfterImport = 0;
};

Field& Current(int pairs) {
  static Field field;
  if (!field.files || field.files->pairs != pairs) {
    if (field.library) field.library->LibraryPath.clear();  // closing without a save
    field.library.reset();
    field.files.reset();
    field.files = std::make_unique<FieldFiles>(pairs);
  }
  return field;
}

// Imports the file into a new library of the size's knowledge base; null when it failed.
std::unique_ptr<SentLib> Import(const FieldFiles& files, const std::wstring& path,
                                double& seconds) {
  platform::RecordingUi ui;
  platform::Ui* previous = platform::SetUi(&ui);
  common::SetProgramFolder(platform::Utf8ToWide(files.folder.string()));
  common::SetDirection(common::Direction::FromCode(L"12"));
  common::TheSettings().matchRate.SetThreshold(0.8f);
  auto lib = std::make_unique<SentLib>();
  lib->OpenLibrary(files.EmptyKnowledgeBase());
  const auto t0 = std::chrono::steady_clock::now();
  const memory::ImportOutcome outcome =
      memory::ImportSentencePairs(*lib, path, memory::ImportSettings{});
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  platform::SetUi(previous);
  if (outcome.imported != files.pairs || !outcome.saved) return nullptr;
  return lib;
}

void ImportTmx(Field& field) {
  if (field.library) field.library->LibraryPath.clear();
  field.library.reset();
  field.library = Import(*field.files, field.files->tmxPath, field.importSeconds);
  field.residentAfterImport = bench_memory::ResidentBytes();
}

void BM_FieldImportTmx(benchmark::State& state) {
  Field& field = Current(static_cast<int>(state.range(0)));
  for (auto _ : state) ImportTmx(field);
  if (!field.library) return state.SkipWithError("import failed");
  state.counters["import_s"] = field.importSeconds;
  state.counters["resident_MB"] = field.residentAfterImport / 1e6;
}

void BM_FieldImportPairs(benchmark::State& state) {
  Field& field = Current(static_cast<int>(state.range(0)));
  if (field.library) field.library->LibraryPath.clear();
  field.library.reset();
  double seconds = 0;
  for (auto _ : state) {
    std::unique_ptr<SentLib> lib = Import(*field.files, field.files->pairsPath, seconds);
    if (!lib) return state.SkipWithError("import failed");
    state.counters["resident_MB"] = bench_memory::ResidentBytes() / 1e6;
    lib->LibraryPath.clear();
  }
  state.counters["import_s"] = seconds;
}

std::vector<std::wstring> WordsOf(const std::wstring& text) {
  std::vector<std::wstring> words;
  std::wstring word;
  for (wchar_t c : text) {
    if (c != L' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The processor time of this thread, in milliseconds: on a loaded machine the lookups' own work.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Matches a query as the current sentence; whether it hit, and the milliseconds it took (on the
// clock and of processor time).
bool TimedLookup(SentLib& lib, const std::wstring& text, double& ms, double* cpuMs = nullptr) {
  memory::SetSentenceUnitList(WordsOf(text));
  int joins = 0;
  const std::wstring source = SentLib::JoinUnits(memory::SentenceUnitList(), joins);
  const double c0 = ThreadMs();
  const auto t0 = std::chrono::steady_clock::now();
  const bool hit = lib.MatchSentence(source).has_value();
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (cpuMs) *cpuMs = ThreadMs() - c0;
  return hit;
}

void MatchField(benchmark::State& state, bool batch) {
  const int pairs = static_cast<int>(state.range(0));
  Field& field = Current(pairs);
  if (!field.library) ImportTmx(field);
  if (!field.library) return state.SkipWithError("import failed");
  SentLib& lib = *field.library;
  common::SetDirection(common::Direction::FromCode(L"12"));
  common::TheSettings().matchRate.SetThreshold(0.8f);
  memory::SetBatchRun(batch);
  std::vector<double> times, cpuTimes;
  std::vector<std::string> lists;
  int found = 0, hit70 = 0, exact = 0, exactFound = 0;
  for (auto _ : state) {
    times.clear();
    cpuTimes.clear();
    lists.clear();
    found = hit70 = exact = exactFound = 0;
    for (const FieldText::Query& query : field.files->queries) {
      double ms = 0, cpuMs = 0;
      const bool hit = TimedLookup(lib, query.text, ms, &cpuMs);
      times.push_back(ms);
      cpuTimes.push_back(cpuMs);
      lists.push_back(bench_memory::HitList(hit));
      const memory::MatchHit& best = memory::LastMatchResult().hits[0];
      found += hit;
      hit70 += best.score >= 0.7f;
      if (query.kind == FieldText::Kind::Exact) {
        ++exact;
        exactFound += best.score == 1.0f && SentLib::GetRecordPart(best.record, 1) == query.text;
      }
    }
  }
  memory::SetBatchRun(false);
  int mismatches = 0;
  const std::string suffix =
      std::string(".field") + (batch ? ".batch" : "") + "." + std::to_string(pairs);
  if (bench_memory::KeepHitLists(lists, suffix, mismatches))
    state.counters["hit_mismatches"] = mismatches;
  state.counters["median_ms"] = bench_memory::Percentile(times, 0.5);
  state.counters["p99_ms"] = bench_memory::Percentile(times, 0.99);
  state.counters["max_ms"] = bench_memory::Percentile(times, 1.0);
  state.counters["cpu_median_ms"] = bench_memory::Percentile(cpuTimes, 0.5);
  state.counters["cpu_p99_ms"] = bench_memory::Percentile(cpuTimes, 0.99);
  state.counters["cpu_max_ms"] = bench_memory::Percentile(cpuTimes, 1.0);
  // What a lookup may take at 1,000,000 pairs.
  state.counters["goal_median_ms"] = 5;
  state.counters["goal_p99_ms"] = 25;
  state.counters["goal_max_ms"] = 100;
  state.counters["found"] = found;
  state.counters["hit70"] = hit70;
  state.counters["exact"] = exact;
  state.counters["exact_found"] = exactFound;
  state.counters["resident_MB"] = bench_memory::ResidentBytes() / 1e6;
}

// Opening the knowledge base that the TMX import saved, and the first lookup after it: what the
// translator waits for between opening a large memory and the first hit.
void BM_FieldOpen(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  Field& field = Current(pairs);
  if (!field.library) ImportTmx(field);
  if (!field.library) return state.SkipWithError("import failed");
  const std::wstring indexPath = field.library->LibraryPath;
  field.library->LibraryPath.clear();  // the files stay as the import saved them
  field.library.reset();
  common::SetDirection(common::Direction::FromCode(L"12"));
  common::TheSettings().matchRate.SetThreshold(0.8f);
  memory::SetBatchRun(false);
  double openSeconds = 0, firstMs = 0;
  for (auto _ : state) {
    field.library.reset();
    const auto t0 = std::chrono::steady_clock::now();
    auto lib = std::make_unique<SentLib>();
    if (!lib->OpenLibrary(indexPath)) return state.SkipWithError("open failed");
    openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    TimedLookup(*lib, field.files->queries.front().text, firstMs);
    field.library = std::move(lib);
  }
  state.counters["open_s"] = openSeconds;
  state.counters["first_lookup_ms"] = firstMs;
  state.counters["resident_MB"] = bench_memory::ResidentBytes() / 1e6;
}

void BM_FieldInteractive(benchmark::State& state) { MatchField(state, false); }
void BM_FieldBatch(benchmark::State& state) { MatchField(state, true); }

// Each size whole before the next, so that one library is held at a time.
BENCHMARK(BM_FieldImportPairs)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldImportTmx)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldInteractive)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldBatch)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldOpen)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldImportPairs)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldImportTmx)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldInteractive)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldBatch)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FieldOpen)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
