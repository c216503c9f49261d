// The TMX corpus command of the knowledge-base menu over 100,000 patent-length pairs (English
// to Chinese): the conversion into the pair file with its size notice, the library's import
// with indexing and its save, and the removal of the pair file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/memory/PatentText.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "document/Import.h"
#include "document/VelumirDoc.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace cmd = common::cmd;

namespace {

constexpr int kPairs = 100000;

// Works on the UTF-8 bytes: those of non-ASCII characters are all 0x80 or above, so none can be
// mistaken for & or <. The result suits element text, not attribute values, since quotes stay as
// they are. For example, a<b&c becomes a&lt;b&amp;c.
std::string XmlText(const std::wstring& text) {
  std::string out;
  for (char c : platform::WideToUtf8(text)) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

std::string GenerateTmx() {
  bench_memory::PatentText text;
  std::string tmx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n"
      "<header creationtool=\"gen\" srclang=\"en-US\" segtype=\"sentence\" o-tmf=\"x\" "
      "datatype=\"plaintext\" adminlang=\"en-US\" creationtoolversion=\"1\"/>\n<body>\n";
  // Each pass writes one translation unit. Both sides are built from the same units in the same
  // order, the English joined with spaces and the Chinese without.
  for (int i = 0; i < kPairs; ++i) {
    std::wstring english, chinese;
    for (const std::wstring& unit : text.Units()) {
      if (!english.empty()) english += L' ';
      english += unit;
      chinese += bench_memory::PatentText::Translation(unit);
    }
    english += L'.';
    chinese += L'。';
    tmx += "<tu><tuv xml:lang=\"en-US\"><seg>" + XmlText(english) +
           "</seg></tuv><tuv xml:lang=\"zh-CN\"><seg>" + XmlText(chinese) + "</seg></tuv></tu>\n";
  }
  return tmx + "</body>\n</tmx>\n";
}

struct Workspace {
  Workspace() {
    // mkdtemp overwrites the six X's in place with a unique suffix, so the pattern must be a
    // writable string.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velumir-importbench-XXXXXX").string();
    folder = platform::Utf8ToWide(mkdtemp(pattern.data()));
    common::SetProgramFolder(folder);
    common::SetDirection(common::Direction::FromCode(L"12"));
    tmxPath = platform::JoinPath(folder, L"corpus.tmx");
    platform::WriteFileAtomic(tmxPath, GenerateTmx());
  }
  ~Workspace() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(platform::NativePath(folder), ec);
  }
  // An empty knowledge base as its creation leaves it, opened in the document.
  void OpenEmptyKnowledgeBase(doc::CVelumirDoc& document) {
    const std::wstring base = platform::JoinPath(folder, L"kb");
    // The two bytes are the UTF-16 little-endian byte order mark, so this file holds a mark and no
    // text. Rewriting the files gives every iteration an empty base, whatever the previous import
    // saved there.
    platform::WriteFileAtomic(base + L".idx", "\xFF\xFE");
    platform::WriteFileAtomic(base + L".pec", "");
    platform::WriteFileAtomic(base + L".pws", "\xFF\xFE");
    document.Knowledge().Library = std::make_unique<memory::SentLib>();
    document.Knowledge().Library->OpenLibrary(base + L".idx");
  }

  std::wstring folder;
  std::wstring tmxPath;
};

// Built on the first call and kept until the program exits, so the corpus is generated once and
// shared by the iterations.
Workspace& Space() {
  static Workspace space;
  return space;
}

void BM_TmxCorpusCommand100k(benchmark::State& state) {
  platform::ScopedRecordingUi ui;  // answers Yes and OK
  Workspace& space = Space();
  for (auto _ : state) {
    state.PauseTiming();
    // Setup runs with the clock paused. The shared memory state is reset before the new document
    // exists, so nothing carries over from the previous iteration.
    memory::ResetMemoryState();
    auto document = std::make_unique<doc::CVelumirDoc>();
    space.OpenEmptyKnowledgeBase(*document);
    ui.Clear();
    // The command is given no path; the corpus path reaches it through the recording UI.
    ui.files = {space.tmxPath};
    state.ResumeTiming();
    document->OnCommand(cmd::ID_SENT_IMPORT_TMX);
    state.PauseTiming();
    if (document->Knowledge().Library->GetPairCount() != kPairs)
      state.SkipWithError("not every pair was imported");
    document->Knowledge().Library->LibraryPath.clear();  // no second save when closing
    document.reset();
    state.ResumeTiming();
  }
  // Two iterations of 100,000 pairs count as 200,000 items, from which the pairs per second
  // follow.
  state.SetItemsProcessed(state.iterations() * kPairs);
  state.counters["MB"] = static_cast<double>(*platform::FileSize(space.tmxPath)) / 1e6;
}
BENCHMARK(BM_TmxCorpusCommand100k)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
