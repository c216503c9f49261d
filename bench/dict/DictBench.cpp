// Opening a knowledge base with a large base list and user file, the save check after an edit,
// and the normalisation of a sentence.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "dict/BaseListFormat.h"
#include "dict/DictE.h"
#include "dict/DictFiles.h"
#include "platform/File.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

constexpr int kEntries = 100000;

// A program folder with an engkx.bnd of kEntries heads and a user file of kEntries / 2 lines.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velumir-bench-XXXXXX").string();
    root_ = platform::Utf8ToWide(mkdtemp(pattern.data()));
    common::SetProgramFolder(root_);
    std::vector<std::wstring> base, user;
    for (int i = 0; i < kEntries; ++i) {
      std::wstring n = std::to_wstring(i);
      base.push_back(L"word" + n + L" phrase" + n + L"^词" + n + L"^|^n^|");
      if (i % 2 == 0) user.push_back(L"n^user" + n + L"^用户" + n + L"^|^n^|");
    }
    std::string bnd;
    dict::PackBaseList(base, bnd, nullptr);
    platform::WriteFileAtomic(root_ + L"/engkx.bnd", bnd);
    platform::WriteFileAtomic(root_ + L"/kb.usr", dict::EncodeUtf16LeLines(user));
    for (const wchar_t* name : {L"/kb.Kxu", L"/KXtrans.APS", L"/KX-ChnAOI.sao"})
      platform::WriteFileAtomic(root_ + name, dict::EncodeUtf16LeLines({}));
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(platform::WideToUtf8(root_), ec);
  }
  std::wstring Index() const { return root_ + L"/kb.idx"; }

 private:
  std::wstring root_;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void BM_OpenLargeKnowledgeBase(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  for (auto _ : state) {
    dict::DictE dict;
    dict.Open(Folder().Index(), common::Direction::FromCode(L"12"));
    benchmark::DoNotOptimize(dict.baseTable->Count());
    dict.userFilePath.clear();  // the bench files stay as they are
  }
}
BENCHMARK(BM_OpenLargeKnowledgeBase)->Unit(benchmark::kMillisecond);

// The editors call SaveUserFile after every change; an unchanged set must stay cheap.
void BM_SaveUserFileUnchanged(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  dict::DictE dict;
  dict.Open(Folder().Index(), common::Direction::FromCode(L"12"));
  state.counters["entries"] = static_cast<double>(dict.userFlagTable->Count());
  for (auto _ : state) dict.SaveUserFile();
  dict.userFilePath.clear();
}
BENCHMARK(BM_SaveUserFileUnchanged)->Unit(benchmark::kMillisecond);

void BM_NormalizeSentence(benchmark::State& state) {
  dict::DictE dict;
  const std::wstring sentence =
      L"The device according to claim 5, e.g. {Object#1} in Fig. 3, isn't 3.5 mm wide; it's "
      L"connected to the U.S.A. power supply unit (PSU) at 5 p.m. etc.";
  for (auto _ : state) benchmark::DoNotOptimize(dict.NormalizeText(sentence));
}
BENCHMARK(BM_NormalizeSentence);

}  // namespace
