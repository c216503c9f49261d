// Code-page conversion of a library-sized text: legacy narrow files pass through these.
#include <benchmark/benchmark.h>

#include "platform/CodePage.h"

namespace {

// Each pair is one CRLF line of 35 wide characters, 11 of them Chinese, so the converters meet
// one-byte and two-byte GBK codes in turn; a line becomes 22 + 24 = 46 bytes.
std::wstring SampleText(size_t pairs) {
  std::wstring text;
  for (size_t i = 0; i < pairs; ++i) text += L"本发明涉及一种翻译方法 the method of claim 1\r\n";
  return text;
}

void BM_WideToGbk(benchmark::State& state) {
  const std::wstring text = SampleText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::WideToCodePage(text, 936));
  // Counts the wide input, while BM_GbkToWide counts GBK bytes, so the two rates measure different
  // units.
  state.SetBytesProcessed(state.iterations() * text.size() * sizeof(wchar_t));
}

void BM_GbkToWide(benchmark::State& state) {
  const std::string bytes = platform::WideToCodePage(SampleText(state.range(0)), 936);
  for (auto _ : state) benchmark::DoNotOptimize(platform::CodePageToWide(bytes, 936));
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Two characters per call, so the fixed cost of a conversion dominates.
void BM_ShortStrings(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::WideToCodePage(L"中文", 936));
}

}  // namespace

BENCHMARK(BM_WideToGbk)->Arg(100000);
BENCHMARK(BM_GbkToWide)->Arg(100000);
BENCHMARK(BM_ShortStrings);
