// Makes one of the program's own knowledge bases of the other languages into a program folder:
// velumir_makekb_dictd <direction> <dictd folder> <sense list> <program folder>
// The dictionary is freedict-<source>-<target>.index and .dict.dz of the dictd folder.
#include <chrono>
#include <cstdio>
#include <string>

#include "common/Direction.h"
#include "dict/tools/DictdKnowledgeBases.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace {

// The message names the path here, so a caller has nothing left to report and just ends with 1.
bool Read(const std::wstring& path, std::string& bytes) {
  if (platform::ReadFileBytes(path, bytes)) return true;
  std::fprintf(stderr, "velumir_makekb_dictd: cannot read %s\n", platform::WideToUtf8(path).c_str());
  return false;
}

// Returns the exit code 1, which lets main report a failed step and leave in one statement.
int Fail(const std::wstring& what, const std::wstring& error) {
  std::fprintf(stderr, "velumir_makekb_dictd: %s: %s\n", platform::WideToUtf8(what).c_str(),
               platform::WideToUtf8(error).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name and four arguments make 5. A wrong call ends with 2, a failure during the
  // work with 1.
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: velumir_makekb_dictd <direction> <dictd folder> <sense list> "
                 "<program folder>\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::wstring code = platform::Utf8ToWide(argv[1]);
  const common::Direction direction = common::Direction::FromCode(code);
  dict::tools::DictdSource source;
  // The length is tested before the lookup, so a code that is not two characters long is refused
  // whatever direction FromCode made of it. From here on source describes the dictionary that
  // serves the direction.
  if (code.size() != 2 || !dict::tools::DictdSourceOf(direction, source))
    return Fail(code, L"no dictionary serves this direction");
  // The stem carries no extension: a dictionary named eng-deu gives freedict-eng-deu, to which
  // .index and .dict.dz are added below.
  const std::wstring stem = platform::JoinPath(
      platform::Utf8ToWide(argv[2]), L"freedict-" + platform::Utf8ToWide(std::string(source.dictionary)));
  std::string indexBytes, compressed, senseBytes;
  // The first file that cannot be read ends the chain, so one message is printed and the later
  // files are not tried.
  if (!Read(stem + L".index", indexBytes) || !Read(stem + L".dict.dz", compressed) ||
      !Read(platform::Utf8ToWide(argv[3]), senseBytes))
    return 1;
  std::wstring error;
  std::vector<dict::tools::DictdIndexEntry> index;
  if (!dict::tools::ParseDictdIndex(indexBytes, index, error)) return Fail(stem + L".index", error);
  // Nothing below reads the raw bytes again; the work goes on from the parsed index, which must
  // stay until the knowledge base is written because DictdInfo needs it too.
  indexBytes.clear();
  std::string data;
  if (!dict::tools::InflateDictData(compressed, data, error)) return Fail(stem + L".dict.dz", error);
  compressed.clear();
  std::vector<dict::tools::Sense> senses;
  if (!dict::tools::ParseSenseList(senseBytes, senses, error)) return Fail(platform::Utf8ToWide(argv[3]), error);
  std::vector<dict::tools::DictdEntry> entries;
  if (!dict::tools::ReadDictdEntries(index, data, direction, entries, error)) return Fail(stem + L".index", error);
  const dict::tools::DirectionData made = dict::tools::BuildDirectionData(direction, entries, senses);
  // This is the one call that is given the program folder, and each earlier failure has returned
  // before it, so bad input ends the run before anything is written there.
  if (!dict::tools::WriteDirectionKnowledgeBase(platform::Utf8ToWide(argv[4]), made, source,
                                           dict::tools::DictdInfo(index, data), error))
    return Fail(platform::Utf8ToWide(argv[4]), error);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("velumir_makekb_dictd: %s %zu heads, %zu templates (%.1f s)\n",
              platform::WideToUtf8(dict::tools::OwnKnowledgeBaseName(direction)).c_str(), made.base.size(),
              made.updates.size(), seconds);
  return 0;
}
