// Packs a text base list ("head^value" lines) into the scrambled block form (.bnd) that the
// dictionary members read: velumir_packdict <input list> <output .bnd>
#include <cstdio>
#include <string>

#include "common/Convert.h"
#include "dict/BaseListFormat.h"
#include "platform/File.h"
#include "platform/Utf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velumir_packdict <input list> <output .bnd>\n");
    return 2;
  }
  const std::wstring input = platform::Utf8ToWide(argv[1]);
  const std::wstring output = platform::Utf8ToWide(argv[2]);
  std::string bytes;
  if (!platform::ReadFileBytes(input, bytes)) {
    std::fprintf(stderr, "velumir_packdict: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string packed;
  std::wstring problem;
  if (!dict::PackBaseList(dict::DecodeTextList(bytes), packed, &problem)) {
    std::fprintf(stderr, "velumir_packdict: %s: %s\n", argv[1], common::CStringToUtf8(problem).c_str());
    return 1;
  }
  std::string error;
  if (!platform::WriteFileAtomic(output, packed, &error)) {
    std::fprintf(stderr, "velumir_packdict: cannot write %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
