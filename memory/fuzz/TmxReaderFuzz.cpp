// Feeds arbitrary bytes to the TMX reader as a file. Besides crashes it stops when the pairs
// read, written as TMX 1.1, 1.4 or 1.4b and read again, are not the same pairs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"
#include "memory/ParseFile.h"
#include "platform/File.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "support/fuzz/FuzzScratch.h"

namespace {

// The pair file's lines after its byte-order mark.
std::vector<std::wstring> PairLines(const std::wstring& path) {
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes) || bytes.substr(0, 2) != "\xFF\xFE") std::abort();
  const std::wstring text = platform::Utf16LEToWide(bytes.substr(2));
  std::vector<std::wstring> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) std::abort();  // every line ends with its LF
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_support::FuzzScratch scratch("vlmr-fuzz-tmx");
  static platform::RecordingUi ui;
  static const bool quiet = (platform::SetUi(&ui), true);
  (void)quiet;
  ui.shown.clear();
  common::SetDirection(common::Direction::FromCode(L"21"));
  const std::wstring tmx = scratch.Wide("in.tmx"), pairs = scratch.Wide("in_Kx.txt");
  if (!platform::WriteFileAtomic(tmx, std::string_view(reinterpret_cast<const char*>(data), size)))
    std::abort();
  memory::CParseFile reader;
  int count = 0;
  if (!reader.ImportTmx(tmx, pairs, count)) return 0;
  const std::vector<std::wstring> lines = PairLines(pairs);
  if (static_cast<int>(lines.size()) != count) std::abort();

  // What was read, written and read again.
  std::vector<memory::TmxPair> read;
  for (const std::wstring& line : lines) {
    const std::size_t separator = line.find(L"|^|");
    if (separator == std::wstring::npos) std::abort();
    read.push_back({line.substr(0, separator), line.substr(separator + 3)});
  }
  const std::wstring again = scratch.Wide("again.tmx"), againPairs = scratch.Wide("again_Kx.txt");
  using Export = void (memory::CParseFile::*)(std::wstring_view, const std::vector<memory::TmxPair>&);
  for (const Export write : {static_cast<Export>(&memory::CParseFile::ExportTmx11),
                             static_cast<Export>(&memory::CParseFile::ExportTmx14),
                             static_cast<Export>(&memory::CParseFile::ExportTmx14b)}) {
    (reader.*write)(again, read);
    int againCount = 0;
    if (!reader.ImportTmx(again, againPairs, againCount)) std::abort();
    if (PairLines(againPairs) != lines) std::abort();
  }
  return 0;
}
