// The program's own knowledge bases made from the real data (goal: both under 60 s), the
// English-Chinese one opened (goal: under 1.5 s) and a 30-word claim sentence normalised and
// translated with it open (goal: under 2 ms), the first time and again. Without the data
// every benchmark is skipped.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "dict/CDict.h"
#include "dict/tools/KnowledgeBaseMaker.h"
#include "EcdictRows.h"
#include "platform/File.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

namespace fs = std::filesystem;

const std::wstring kSentence =
    L"The battery module according to claim 1, wherein the housing comprises a base plate and a "
    L"cover plate, and the heat sink is connected to the circuit board by a bolt.";

bool ReadInput(const char* path, std::string& bytes) {
  return platform::ReadFileBytes(platform::Utf8ToWide(path), bytes);
}

// A program folder holding the made dictionaries and the shipped side lists; empty when the
// data is missing.
class MadeFolder {
 public:
  MadeFolder() {
    std::string pattern = (fs::temp_directory_path() / "velumir-bench-kb-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    if (!Make()) return;
    fs::copy(fs::path(VELUMIR_SOURCE_DIR) / "resources" / "home", root_, fs::copy_options::recursive);
    made_ = true;
  }
  ~MadeFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  bool Make() const {
    std::string cedict, rime, phrases, senses;
    if (!ReadInput(VELUMIR_CEDICT_FILE, cedict) || !ReadInput(VELUMIR_RIME_FILE, rime) ||
        !ReadInput(VELUMIR_PHRASE_FILE, phrases) || !ReadInput(VELUMIR_SENSES_FILE, senses))
      return false;
    std::vector<dict::tools::CedictEntry> rows;
    std::vector<dict::tools::Phrase> list, more;
    std::wstring error;
    if (!dict::tools::ParseCedictModule(cedict, rows, error) ||
        !dict::tools::ParsePhraseList(phrases, list, error) ||
        !dict::tools::ParsePhraseList(senses, more, error))
      return false;
    list.insert(list.end(), more.begin(), more.end());
    const dict::tools::KnowledgeData data =
        dict::tools::BuildKnowledgeData(rows, dict::tools::ParseRimeWeights(rime), list, bench_dict::EcdictRows());
    return dict::tools::WriteProgramData(platform::Utf8ToWide(root_.string()), data, error);
  }
  bool Made() const { return made_; }
  std::wstring Index() const {
    return platform::Utf8ToWide((root_ / "KnowledgeLibs/英中专利智能知识库/英中专利智能知识库.idx").string());
  }
  std::wstring Root() const { return platform::Utf8ToWide(root_.string()); }

 private:
  fs::path root_;
  bool made_ = false;
};

MadeFolder& Folder() {
  static MadeFolder folder;
  return folder;
}

bool Ready(benchmark::State& state) {
  if (Folder().Made()) {
    common::SetProgramFolder(Folder().Root());
    return true;
  }
  state.SkipWithError("no CC-CEDICT data (scripts/install-deps fetches it)");
  return false;
}

void BM_MakeBothKnowledgeBases(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(Folder().Make());
}
BENCHMARK(BM_MakeBothKnowledgeBases)->Unit(benchmark::kSecond)->Iterations(2);

void BM_OpenEnglishChinese(benchmark::State& state) {
  if (!Ready(state)) return;
  platform::ScopedRecordingUi ui;
  for (auto _ : state) {
    dict::CDict holder;
    benchmark::DoNotOptimize(holder.Open(Folder().Index(), common::Direction::FromCode(L"12")));
    holder.member->userFilePath.clear();  // the made files stay as they are
  }
}
BENCHMARK(BM_OpenEnglishChinese)->Unit(benchmark::kMillisecond)->Iterations(3);

void Translate(dict::CDict& holder) {
  benchmark::DoNotOptimize(holder.TranslateSentence(holder.member->NormalizeText(kSentence)).entries.size());
}

// A fresh dictionary for every run: no miss of the sentence is remembered yet.
void BM_TranslateClaimSentenceFirstTime(benchmark::State& state) {
  if (!Ready(state)) return;
  platform::ScopedRecordingUi ui;
  for (auto _ : state) {
    state.PauseTiming();
    auto holder = std::make_unique<dict::CDict>();
    holder->Open(Folder().Index(), common::Direction::FromCode(L"12"));
    holder->member->userFilePath.clear();
    state.ResumeTiming();
    Translate(*holder);
    state.PauseTiming();
    holder.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TranslateClaimSentenceFirstTime)->Unit(benchmark::kMicrosecond)->Iterations(3);

void BM_TranslateClaimSentenceAgain(benchmark::State& state) {
  if (!Ready(state)) return;
  platform::ScopedRecordingUi ui;
  dict::CDict holder;
  holder.Open(Folder().Index(), common::Direction::FromCode(L"12"));
  holder.member->userFilePath.clear();
  for (auto _ : state) Translate(holder);
}
BENCHMARK(BM_TranslateClaimSentenceAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
