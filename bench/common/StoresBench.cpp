// The stores at library size: reading base lists and user files line by line, listing a large
// user dictionary, and profile files with many keys.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "common/StdioFileEx.h"
#include "common/UserEntries.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Profile.h"
#include "platform/Utf.h"

namespace {

// A scratch folder for the run, removed at exit.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velumir-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern itself, so path is copied only after
    // it succeeds; on failure path stays empty.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// The folder is made on the first call and shared by later ones, so each benchmark uses a file
// name of its own.
std::wstring ScratchPath(const char* name) {
  static const ScratchFolder folder;
  return platform::Utf8ToWide(folder.path + "/" + name);
}

std::wstring Lines(int count) {
  std::wstring text;
  for (int i = 0; i < count; ++i)
    text += L"翻译方法" + std::to_wstring(i) + L"^translation method|way^assoc^n^240101\r\n";
  return text;
}

// Opens the file anew in each iteration, so opening is timed along with reading. The caller must
// have written state.range(0) lines to path, because the item count comes from that argument and
// not from n.
void ReadAllLines(benchmark::State& state, const std::wstring& path) {
  for (auto _ : state) {
    common::CStdioFileEx file;
    file.Open(path, common::CStdioFileEx::modeRead);
    std::wstring line;
    std::size_t n = 0;
    while (file.ReadString(line)) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadGbkBaseList(benchmark::State& state) {
  std::wstring path = ScratchPath("base.txt");
  platform::WriteFileAtomic(path, platform::WideToCodePage(Lines(state.range(0)), 936));
  ReadAllLines(state, path);
}

void BM_ReadUtf16UserFile(benchmark::State& state) {
  std::wstring path = ScratchPath("user.usr");
  // FF FE is the little-endian byte order mark, put in front by hand.
  platform::WriteFileAtomic(path, "\xFF\xFE" + platform::WideToUtf16LE(Lines(state.range(0))));
  ReadAllLines(state, path);
}

void BM_ListUserEntries(benchmark::State& state) {
  std::unordered_map<std::wstring, std::wstring> flags, base;
  for (int i = 0; i < state.range(0); ++i) {
    // 7919 shares no factor with 100000, so each number below it comes up once, out of order: i =
    // 1 gives w7919, i = 13 gives w2947. A count above about 271,000 would overflow int.
    std::wstring word = L"w" + std::to_wstring((i * 7919) % state.range(0));
    flags[word] = L"n";
    base[word] = L"value";
  }
  for (auto _ : state) {
    std::vector<std::wstring> lines;
    common::ListUserEntries(
        flags,
        [&](const std::wstring& w) -> const std::wstring* {
          // The pointer leads into base, which does not change while the loop runs.
          auto it = base.find(w);
          return it == base.end() ? nullptr : &it->second;
        },
        lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ProfileManyKeysOneRewrite(benchmark::State& state) {
  std::wstring path = ScratchPath("mining.ini");
  for (auto _ : state) {
    // The file stays between iterations, so later ones set the same keys to the same values again.
    platform::UpdateProfile(path, [&](platform::ProfileFile& f) {
      for (int i = 0; i < state.range(0); ++i)
        f.Set(L"WORDS", L"phrase " + std::to_wstring(i), std::to_wstring(i));
      return true;
    });
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadOneConfigKey(benchmark::State& state) {
  std::wstring path = ScratchPath("config.ini");
  // Written before the timing starts. 67 % 17 is 16, so K67 lies in S16 and the read looks for a
  // key that was written.
  for (int i = 0; i < 70; ++i)
    platform::WriteProfileInt(L"S" + std::to_wstring(i % 17), L"K" + std::to_wstring(i), i, path);
  for (auto _ : state) benchmark::DoNotOptimize(platform::ReadProfileInt(L"S16", L"K67", 0, path));
}

}  // namespace

BENCHMARK(BM_ReadGbkBaseList)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUtf16UserFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListUserEntries)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileManyKeysOneRewrite)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneConfigKey)->Unit(benchmark::kMicrosecond);
