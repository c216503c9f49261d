#include "dict/BaseListFormat.h"

#include "common/Cipher.h"
#include "common/Convert.h"
#include "platform/CodePage.h"

namespace dict {
namespace {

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
    std::size_t cut = (end > start && text[end - 1] == L'\r') ? end - 1 : end;
    lines.push_back(text.substr(start, cut - start));
    if (lf == std::wstring::npos) break;
    start = lf + 1;
  }
  return lines;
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
    if (problem.empty() && bytes.size() > kBlockSize)
      problem = L"is longer than one block of " + std::to_wstring(kBlockSize) + L" bytes";
    if (!problem.empty()) {
      if (error) *error = L"line " + std::to_wstring(i + 1) + L" " + problem;
      return false;
    }
    if (block.size() + bytes.size() > kBlockSize) CloseBlock(block, result, true);
    block += bytes;
  }
  if (!block.empty()) CloseBlock(block, result, false);
  out.swap(result);
  return true;
}

}  // namespace dict
