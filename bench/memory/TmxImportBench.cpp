// A TMX corpus of 100,000 translation units (patent-length sentences, English to Chinese, some
// with inline codes and entities): reading it into its pair file, and importing it into an
// empty knowledge-base library with indexing and the save at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/Direction.h"
#include "common/Globals.h"
#include "memory/MemoryState.h"
#include "memory/PairImport.h"
#include "memory/ParseFile.h"
#include "memory/SentLib.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

constexpr int kUnits = 100000;

struct Workspace {
  Workspace() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velumir-tmxbench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    common::SetProgramFolder(platform::Utf8ToWide(folder.string()));
    common::SetDirection(common::Direction::FromCode(L"12"));
    tmxPath = platform::Utf8ToWide((folder / "corpus.tmx").string());
    platform::WriteFileAtomic(tmxPath, GenerateTmx());
  }
  ~Workspace() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // A fresh empty knowledge base as its creation leaves it; the index file's path.
  std::wstring EmptyKnowledgeBase() {
    const std::wstring base = platform::Utf8ToWide((folder / "kb").string());
    platform::WriteFileAtomic(base + L".idx", "\xFF\xFE");
    platform::WriteFileAtomic(base + L".pec", "");
    platform::WriteFileAtomic(base + L".pws", "\xFF\xFE");
    return base + L".idx";
  }

  static std::string GenerateTmx() {
    std::mt19937 rng(20240115);
    std::vector<std::string> vocabulary;
    std::uniform_int_distribution<int> letter('a', 'z'), length(2, 11);
    for (int i = 0; i < 30000; ++i) {
      std::string word;
      for (int n = length(rng); n > 0; --n) word += static_cast<char>(letter(rng));
      vocabulary.push_back(word);
    }
    std::vector<double> weights;
    for (int i = 1; i <= 30000; ++i) weights.push_back(1.0 / std::pow(i, 1.07));
    std::discrete_distribution<int> zipf(weights.begin(), weights.end());
    std::uniform_int_distribution<int> words(18, 42), hanzi(0x4E00, 0x4E00 + 3000), chance(0, 99);

    std::string tmx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n"
        "<header creationtool=\"gen\" srclang=\"en-US\" segtype=\"sentence\" o-tmf=\"x\" "
        "datatype=\"plaintext\" adminlang=\"en-US\" creationtoolversion=\"1\"/>\n<body>\n";
    for (int unit = 0; unit < kUnits; ++unit) {
      std::string english;
      const int count = words(rng);
      for (int i = 0; i < count; ++i) {
        if (i > 0) english += ' ';
        const int roll = chance(rng);
        const std::string& word = vocabulary[zipf(rng)];
        if (roll < 3)
          english += "<bpt i=\"1\">&lt;b&gt;</bpt>" + word + "<ept i=\"1\">&lt;/b&gt;</ept>";
        else if (roll < 5)
          english += "&amp; " + word;
        else if (roll < 6)
          english += word + "<ph x=\"1\"/>";
        else
          english += word;
      }
      english += '.';
      std::wstring chinese;
      for (int i = count * 2 + 4; i > 0; --i) chinese += static_cast<wchar_t>(hanzi(rng));
      chinese += L'。';
      tmx += "<tu tuid=\"" + std::to_string(unit) +
             "\">\n  <tuv xml:lang=\"en-US\"><seg>" + english +
             "</seg></tuv>\n  <tuv xml:lang=\"zh-CN\"><seg>" + platform::WideToUtf8(chinese) +
             "</seg></tuv>\n</tu>\n";
    }
    return tmx + "</body>\n</tmx>\n";
  }

  std::filesystem::path folder;
  std::wstring tmxPath;
};

Workspace& Space() {
  static Workspace space;
  return space;
}

void BM_ReadTmx100k(benchmark::State& state) {
  const std::wstring pairs = Space().tmxPath + L"_Kx.txt";
  for (auto _ : state) {
    memory::CParseFile reader;
    int count = 0;
    benchmark::DoNotOptimize(reader.ImportTmx(Space().tmxPath, pairs, count));
    if (count != kUnits) state.SkipWithError("wrong unit count");
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
  state.counters["MB"] = static_cast<double>(*platform::FileSize(Space().tmxPath)) / 1e6;
}
BENCHMARK(BM_ReadTmx100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import's options as the benchmark's argument sets them: 1 for dedupe on.
class OptionsHost : public memory::PairImportHost {
 public:
  explicit OptionsHost(int dedupe) : dedupe_(dedupe) {}
  bool AskImportOptions(memory::ImportSettings& settings) override {
    settings.dedupe = dedupe_;
    return true;
  }

 private:
  int dedupe_;
};

// Pairs into an empty library (no dictionary member: the words are their own keys), with the
// index and the save; the pair file is read as the TMX import leaves it. With dedupe on every
// pair is compared with every record before it, through their hashes.
void BM_ImportPairFile100k(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::Ui* previous = platform::SetUi(&ui);
  OptionsHost host(static_cast<int>(state.range(0)));
  memory::PairImportHost* previousHost = memory::SetPairImportHost(&host);
  const std::wstring pairs = Space().tmxPath + L"_Kx.txt";
  int count = 0;
  memory::CParseFile().ImportTmx(Space().tmxPath, pairs, count);
  for (auto _ : state) {
    state.PauseTiming();
    auto lib = std::make_unique<memory::SentLib>();
    lib->OpenLibrary(Space().EmptyKnowledgeBase());
    state.ResumeTiming();
    const memory::ImportOutcome outcome = lib->ImportPairFile(pairs, count);
    if (outcome.imported != kUnits || !outcome.saved) state.SkipWithError("import failed");
    state.PauseTiming();
    lib->LibraryPath.clear();  // closing without a second save
    lib.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
  memory::SetPairImportHost(previousHost);
  platform::SetUi(previous);
}
BENCHMARK(BM_ImportPairFile100k)
    ->ArgName("dedupe")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The whole run of the import dialog over the TMX file.
void BM_ImportTmx100k(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::Ui* previous = platform::SetUi(&ui);
  for (auto _ : state) {
    state.PauseTiming();
    auto lib = std::make_unique<memory::SentLib>();
    lib->OpenLibrary(Space().EmptyKnowledgeBase());
    state.ResumeTiming();
    const memory::ImportOutcome outcome =
        memory::ImportSentencePairs(*lib, Space().tmxPath, memory::ImportSettings{});
    if (outcome.imported != kUnits || !outcome.saved) state.SkipWithError("import failed");
    state.PauseTiming();
    lib->LibraryPath.clear();
    lib.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
  platform::SetUi(previous);
}
BENCHMARK(BM_ImportTmx100k)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
