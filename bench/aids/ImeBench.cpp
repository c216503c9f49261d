// The input method on the tables the build makes from the rime data: loading them, a prefix
// look-up of a typed code, and setting the preferred words of a sentence.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "aids/ImeVelumir.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/RecordingUi.h"

namespace {

// The empty wide literal turns the adjoining macro text into a wide string. File names are
// appended directly, so the folder must end with a separator.
const std::wstring kFolder = L"" VELUMIR_IME_TABLES;

// Tests for one table file only. On false the benchmark is already marked as skipped, and the
// caller must return before its timing loop.
bool HaveTables(benchmark::State& state) {
  if (platform::FileExists(kFolder + L"pyhb.lxm")) return true;
  state.SkipWithError("no input-method tables: install rime-data-pinyin-simp and rime-data-wubi");
  return false;
}

void BM_LoadTables(benchmark::State& state) {
  if (!HaveTables(state)) return;
  // Receives whatever the loader says through platform::Ui. It is a local object, so the pointer
  // is cleared before the function returns.
  platform::RecordingUi ui;
  platform::SetUi(&ui);
  for (auto _ : state) benchmark::DoNotOptimize(aids::LoadImeTables(kFolder));
  platform::SetUi(nullptr);
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

// The tables are loaded before the loop, so only look-ups are timed. Ten codes take turns, the
// eleventh pass starting again at "a", which makes the result an average over short and long
// codes.
void BM_PrefixLookup(benchmark::State& state) {
  if (!HaveTables(state)) return;
  auto tables = aids::LoadImeTables(kFolder);
  const char* codes[] = {"a", "zh", "zhong", "zhongguo", "shi", "xian", "ji", "de", "chuan", "yu"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tables->pinyinPhrases->Lookup(codes[i++ % std::size(codes)], 10, true));
  }
  state.SetLabel(std::to_string(tables->pinyinPhrases->Index().size()) + " index entries");
}
BENCHMARK(BM_PrefixLookup)->Unit(benchmark::kMicrosecond);

// The same measurement on the wubi table, with eight codes in rotation.
void BM_PrefixLookupWubi(benchmark::State& state) {
  if (!HaveTables(state)) return;
  auto tables = aids::LoadImeTables(kFolder);
  const char* codes[] = {"a", "kh", "khlg", "g", "wq", "yy", "rmh", "tt"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tables->wubiPhrases->Lookup(codes[i++ % std::size(codes)], 10, true));
  }
}
BENCHMARK(BM_PrefixLookupWubi)->Unit(benchmark::kMicrosecond);

// The first word of every 50th line of the pinyin phrase table: 100 real words.
std::wstring HundredWords() {
  std::string table;
  platform::ReadFileBytes(kFolder + L"pyhb.lxm", table);
  std::wstring text;
  std::size_t at = 0;
  for (int line = 0, words = 0; words < 100 && at < table.size(); ++line) {
    std::size_t end = table.find('\n', at);
    if (line % 50 == 0) {
      std::size_t tab = table.find('\t', at);
      // The word lies between the first tab and the next '|' or carriage return: in "ab\tXY|Z" the
      // tab is at 2 and the bar at 5, so two bytes from 3 give "XY".
      std::size_t bar = table.find_first_of("|\r", tab);
      // The table's bytes are in code page 936 and are converted to wide text; the space separates
      // the words.
      text += platform::CodePageToWide(table.substr(tab + 1, bar - tab - 1), 936) + L" ";
      ++words;
    }
    at = end + 1;
  }
  return text;
}

// Reading the words and loading the tables stay outside the timing. Each pass sets the same text
// again, and the label shows how many preferred words there are after the last one.
void BM_SetPreferredWords100(benchmark::State& state) {
  if (!HaveTables(state)) return;
  const std::wstring text = HundredWords();
  aids::CImeVelumir ime(aids::LoadImeTables(kFolder));
  for (auto _ : state) ime.SetPreferredWords(text);
  state.SetLabel(std::to_string(ime.PreferredWords().size()) + " words");
}
BENCHMARK(BM_SetPreferredWords100)->Unit(benchmark::kMicrosecond);

// Each candidate operation of a typed key, as the editor asks for it: codes growing a key at a
// time, against 100 preferred words and the built tables. The goal is under 0.5 ms each.
using Operation = std::wstring (*)(aids::CImeVelumir&, std::wstring_view);
// Shared set-up for the benchmarks below. The operation is a plain function pointer, so the
// lambdas passed in must not capture; the input method reaches them as an argument.
void RunOperation(benchmark::State& state, Operation operation) {
  if (!HaveTables(state)) return;
  aids::CImeVelumir ime(aids::LoadImeTables(kFolder));
  ime.SetPreferredWords(HundredWords());
  // Sixteen codes in rotation, the first eight spelling out "zhongguo" a letter at a time, so the
  // reported time is an average over all these lengths.
  const wchar_t* codes[] = {L"z", L"zh", L"zho", L"zhon", L"zhong", L"zhongg", L"zhonggu",
                            L"zhongguo", L"s", L"sh", L"shi", L"x", L"xi", L"xian", L"k", L"kh"};
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(operation(ime, codes[i++ % std::size(codes)]));
}
void BM_PreferredQuanpin(benchmark::State& state) {
  RunOperation(state, [](aids::CImeVelumir& ime, std::wstring_view code) {
    return ime.GetPreferredQuanpinCandidates(code);
  });
}
void BM_PreferredJianpin(benchmark::State& state) {
  RunOperation(state, [](aids::CImeVelumir& ime, std::wstring_view code) {
    return ime.GetPreferredJianpinCandidates(code);
  });
}
void BM_PreferredWubi(benchmark::State& state) {
  RunOperation(state, [](aids::CImeVelumir& ime, std::wstring_view code) {
    return ime.GetPreferredWubiCandidates(code);
  });
}
void BM_KeyRows(benchmark::State& state) {
  RunOperation(state, [](aids::CImeVelumir& ime, std::wstring_view code) {
    // Both rows are fetched and joined, so the time covers the two look-ups together.
    return ime.GetPinyinKeyCandidates(code) + ime.GetWubiKeyCandidates(code);
  });
}
// Unlike BM_PrefixLookup, which calls the table directly with narrow codes, this goes through the
// input method with a wide code and gets wide text back.
void BM_PinyinPhrasesWide(benchmark::State& state) {
  RunOperation(state, [](aids::CImeVelumir& ime, std::wstring_view code) {
    return ime.LookupPinyinPhrases(code, 10);
  });
}
void BM_WubiPhrasesWide(benchmark::State& state) {
  RunOperation(state, [](aids::CImeVelumir& ime, std::wstring_view code) {
    return ime.LookupWubiPhrases(code, 10);
  });
}
// Reported in microseconds, so the goal of 0.5 ms reads as 500.
BENCHMARK(BM_PreferredQuanpin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreferredJianpin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreferredWubi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PinyinPhrasesWide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WubiPhrasesWide)->Unit(benchmark::kMicrosecond);

}  // namespace
