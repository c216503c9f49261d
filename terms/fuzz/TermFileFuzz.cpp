// Feeds arbitrary bytes to the term-file reader as a file. Besides crashes it stops when a
// row read does not give itself back through its line, or when a file that may be written back
// over does not read back the same once written in its own encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "support/fuzz/FuzzScratch.h"
#include "terms/TermFile.h"

namespace {

bool SameLines(const terms::TermFileContent& a, const terms::TermFileContent& b) {
  if (a.lines.size() != b.lines.size()) return false;
  for (std::size_t i = 0; i < a.lines.size(); ++i)
    if (a.lines[i].text != b.lines[i].text || a.lines[i].end != b.lines[i].end) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_support::FuzzScratch scratch("vlmr-fuzz-ter");
  common::SetDirection(common::Direction::FromCode(L"21"));
  const std::wstring path = scratch.Wide("in.ter");
  if (!platform::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size)))
    std::abort();
  terms::TermFileContent content;
  if (!terms::ReadTermFileContent(path, content)) std::abort();
  std::vector<std::wstring> fields, again;
  for (const terms::TermFileLine& line : content.lines) {
    // Lines end at LF; a CR stands in a line's text unless it ends the line.
    if (line.text.find(L'\n') != std::wstring::npos ||
        (!line.text.empty() && line.text.back() == L'\r'))
      std::abort();
    if (!terms::SplitTermLine(line.text, fields)) continue;
    const terms::TermRow row = terms::RowFromFields(fields);
    if (row[1].empty()) std::abort();  // a row the lists take has a target
    if (!terms::SplitTermLine(terms::JoinRow(row), again) || terms::RowFromFields(again) != row)
      std::abort();
  }
  if (!content.clean) return 0;
  std::wstring text;
  for (const terms::TermFileLine& line : content.lines) text += line.text + line.end;
  if (!terms::WriteTermFileBytes(path, platform::EncodeTextFile(text, content.encoding)))
    std::abort();
  terms::TermFileContent written;
  if (!terms::ReadTermFileContent(path, written) || !SameLines(written, content)) std::abort();
  return 0;
}
