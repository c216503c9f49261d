// Makes the input method's tables from the rime data packages' pinyin and wubi dictionaries:
// velumir_imetables <folder of pinyin_simp.dict.yaml and wubi86.dict.yaml> <output folder>
#include <cstdio>
#include <string>

#include "aids/ImePhraseTable.h"
#include "aids/ImeTableBuilder.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace {

// Returns 1 for failed work, while wrong arguments return 2, so a calling script can tell them
// apart.
int Fail(const std::string& text) {
  std::fprintf(stderr, "velumir_imetables: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so both arguments exist when they are checked for being empty.
  if (argc != 3 || !*argv[1] || !*argv[2]) {
    std::fprintf(stderr, "usage: velumir_imetables <rime data folder> <output folder>\n");
    return 2;
  }
  const std::wstring source = platform::Utf8ToWide(argv[1]);
  const std::wstring output = platform::Utf8ToWide(argv[2]);
  std::string pinyin, wubi;
  // Each file name is paired with a pointer to its string, so the copied pair still fills pinyin
  // or wubi itself.
  for (auto [name, bytes] : {std::pair{L"pinyin_simp.dict.yaml", &pinyin},
                             std::pair{L"wubi86.dict.yaml", &wubi}}) {
    std::wstring path = platform::JoinPath(source, name);
    if (!platform::ReadFileBytes(path, *bytes)) return Fail("cannot read " + platform::NativePath(path));
  }
  // All tables are built in memory under their file names; nothing is written to the output folder
  // until both sources were read and the build succeeded.
  std::map<std::wstring, std::string> files;
  aids::ImeBuildReport report;
  std::wstring problem;
  if (!aids::BuildImeTables(pinyin, wubi, files, report, &problem)) {
    return Fail(platform::WideToUtf8(problem));
  }
  if (!platform::CreateFolders(output)) return Fail("cannot create " + platform::NativePath(output));
  std::string error;
  for (const auto& [name, bytes] : files) {
    if (!platform::WriteFileAtomic(platform::JoinPath(output, name), bytes, &error)) return Fail(error);
  }
  // Indexes come last because BuildIndex is given the path of each .lxm table, which must be on
  // disk by then.
  for (const wchar_t* stem : {L"pyhb", L"jphb", L"wbhb"}) {
    std::wstring base = platform::JoinPath(output, stem);
    if (!aids::CImePhraseTable::BuildIndex(base + L".lxm", base + L".idx", 100, &error)) {
      return Fail(error);
    }
  }
  // The %lld conversions require long long counters; change the report's types and this format
  // together.
  std::printf(
      "velumir_imetables: pinyin %lld entries (%lld not in GBK, %lld unusable), wubi %lld entries "
      "(%lld not in GBK, %lld unusable), %lld words left off long lines\n",
      report.pinyin.entries, report.pinyin.notInGbk, report.pinyin.unusable, report.wubi.entries,
      report.wubi.notInGbk, report.wubi.unusable, report.wordsCut);
  return 0;
}
