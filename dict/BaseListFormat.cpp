/*
 * Converts base lists between editable text, lines in memory and scrambled blocks. DecodeTextList
 * yields lines that PackBaseList can take, and ReadBaseListLines hands packed lines back one at a
 * time. Packing and reading must agree on the block size, and both rely on ScrambleBuffer undoing
 * itself when run again over the same block.
 */
#include "dict/BaseListFormat.h"

#include <algorithm>
#include <fstream>

#include "common/Cipher.h"
#include "common/Convert.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace dict {
namespace {

// Zeros go in before scrambling, so the reader meets the first one after unscrambling and ends the
// text there.
void CloseBlock(std::string& block, std::string& out, bool pad) {
  if (pad) block.resize(kBlockSize, '\0');
  common::ScrambleBuffer(block.data(), block.size());
  out += block;
  block.clear();
}

}  // namespace

std::vector<std::wstring> DecodeTextList(std::string_view bytes) {
  std::wstring text = platform::DecodeMarkedText(bytes);
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find(L'\n', start);
    std::size_t end = lf == std::wstring::npos ? text.size() : lf;
    // The text "a\r\n\nb\r" gives "a", "" and "b"; end > start keeps an empty line from looking
    // behind its own start.
    std::size_t cut = (end > start && text[end - 1] == L'\r') ? end - 1 : end;
    lines.push_back(text.substr(start, cut - start));
    if (lf == std::wstring::npos) break;
    start = lf + 1;
  }
  return lines;
}

bool ReadBaseListLines(const std::wstring& path, const std::function<void(std::wstring_view)>& line) {
  std::ifstream in(platform::NativePath(path), std::ios::binary);
  if (!in) return false;
  std::vector<char> block(kBlockSize);
  while (true) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    std::size_t count = static_cast<std::size_t>(in.gcount());
    if (count == 0) break;
    common::ScrambleBuffer(block.data(), count);
    std::size_t textEnd = std::find(block.begin(), block.begin() + count, '\0') - block.begin();
    std::wstring text = common::Utf8ToCString(std::string_view(block.data(), textEnd));
    // Text after the block's last line feed belongs to no whole line and is dropped.
    std::size_t start = 0;
    for (std::size_t lf = text.find(L'\n'); lf != std::wstring::npos; lf = text.find(L'\n', start)) {
      line(std::wstring_view(text).substr(start, lf - start));
      start = lf + 1;
    }
    // A short read means the last block; a file that ends exactly on a block boundary stops at
    // count 0 instead.
    if (count < block.size()) break;
  }
  return true;
}

bool PackBaseList(const std::vector<std::wstring>& lines, std::string& out, std::wstring* error) {
  out.clear();
  std::string result;
  std::string block;
  block.reserve(kBlockSize);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::wstring& line = lines[i];
    std::wstring problem;
    if (line.find_first_of(std::wstring_view(L"\0\n", 2)) != std::wstring::npos)
      problem = L"holds a zero character or a line feed";
    std::string bytes = common::CStringToUtf8(line) + "\n";
    // The line feed counts, so a line may take at most 39999 UTF-8 bytes.
    if (problem.empty() && bytes.size() > kBlockSize)
      problem = L"is longer than one block of " + std::to_wstring(kBlockSize) + L" bytes";
    if (!problem.empty()) {
      if (error) *error = L"line " + std::to_wstring(i + 1) + L" " + problem;
      return false;
    }
    // With 39990 bytes held, a 10-byte line still fits, while an 11-byte one closes the block with
    // 10 zeros and starts the next.
    if (block.size() + bytes.size() > kBlockSize) CloseBlock(block, result, true);
    block += bytes;
  }
  if (!block.empty()) CloseBlock(block, result, false);
  out.swap(result);
  return true;
}

}  // namespace dict
