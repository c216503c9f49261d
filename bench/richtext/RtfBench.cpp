// Reading and writing a 5 MB RTF: a bilingual working file written by our writer (segment
// markup, Chinese as \uN, a picture now and then), a file in another word processor's
// style (a group per run, GBK text as \'hh, a table), and one as LibreOffice writes a patent
// with what the model keeps as read (style sheet, headers and footers, a footnote and a
// bookmark in every paragraph, shaded rows, a section break now and then), at 1 MB and 5 MB:
// reading stays linear. Reading bilingual patent text of 10 and 100 MB: goal at least
// 100 MB/s at both sizes (so linear), and the heap at its peak while reading under 4 times the
// file's size (counter peak_x; kept_x: what the document keeps).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "bench/memory/PatentText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

// The heap this program holds, counted at every allocation, and its peak.
namespace {
std::atomic<std::size_t> heapNow{0}, heapPeak{0};
void* Counted(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t now = heapNow += malloc_usable_size(p);
  std::size_t peak = heapPeak.load(std::memory_order_relaxed);
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return p;
}
void Uncounted(void* p) {
  if (!p) return;
  heapNow -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace
void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

// The allocator raises its threshold for mapping blocks of their own as they are freed (up to
// 32 MB) and keeps what it freed for reuse, so a 10 MB document read again and again would
// find its memory mapped already while a 100 MB one never does. A fixed threshold, set before
// anything is allocated, gives every large block fresh memory, as a file opened once in the
// program gets. The heap that other benches leave still serves some of it: compare the patent
// reads run alone (--benchmark_filter=ReadPatent).
const bool freshMemory = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;

constexpr std::size_t kBytes = 5 << 20;

rt::CharFormat Markup() {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.face = L"Courier New";
  f.charset = 0;
  f.height = 130;
  f.color = rt::Rgb(188, 60, 188);
  f.effects = (f.effects & ~rt::cf::AutoColor) | rt::cf::Protected;
  return f;
}

// Segments "{0>source<}95{>target<0}" until the RTF reaches kBytes.
std::string OwnRtf() {
  const rt::CharFormat plain = rt::DefaultCharFormat();
  const rt::CharFormat markup = Markup();
  rt::Object picture;
  picture.pictureType = rt::Object::PictureType::Png;
  picture.data.assign(2000, '\x5a');
  picture.widthTwips = picture.heightTwips = 1440;
  rt::Document d;
  std::size_t estimate = 0;
  for (int i = 0; estimate < kBytes; ++i) {
    d.AppendText(L"{0>", markup);
    d.AppendText(L"The device comprises an arm that moves along the rail. ", plain);
    d.AppendText(L"<}95{>", markup);
    d.AppendText(L"该装置包括沿导轨移动的臂。", plain);
    d.AppendText(L"<0}", markup);
    estimate += 260;
    if (i % 50 == 49) {
      d.AppendObject(picture, plain);
      estimate += 4100;
    }
    if (i % 4 == 3) d.AppendText(L"\r", plain);
  }
  return rt::WriteRtf(d);
}

std::string ForeignRtf() {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
      "{\\f13\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}{\\colortbl;\\red0\\green0\\blue0;}"
      "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\fs24 Normal;}}\r\n";
  const std::string para =
      "\\pard\\plain \\ltrpar\\qj \\li0\\ri0\\widctlpar\\wrapdefault\\faauto\\rin0\\lin0\\itap0 "
      "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\fs24\\insrsid1 The method of claim 1, wherein }"
      "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\b\\fs24\\insrsid1 the arm}"
      "{\\rtlch\\fcs1 \\af13 \\ltrch\\fcs0 \\f13\\fs24\\insrsid1 "
      "\\'b8\\'c3\\'d7\\'b0\\'d6\\'c3\\'b0\\'fc\\'c0\\'a8\\'d1\\'d8\\'b5\\'bc\\'b9\\'ec\\'d2\\'c6"
      "\\'b6\\'af\\'b5\\'c4\\'b1\\'db\\'a1\\'a3}{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\fs24 \\par }\r\n";
  const std::string row =
      "\\trowd \\irow0\\irowband0\\trgaph108\\trleft-108\\cellx4261\\cellx8522\\pard\\plain "
      "\\intbl {\\fs24 A1\\cell B1\\cell }\\pard\\plain \\intbl {\\trowd \\cellx4261\\cellx8522\\row }\r\n";
  for (int i = 0; rtf.size() < kBytes; ++i) rtf += i % 20 == 19 ? row : para;
  return rtf + "}";
}

std::string KeptRtf(std::size_t bytes) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Liberation Serif;}"
      "{\\f1\\fnil\\fcharset134 SimSun;}}{\\colortbl;\\red0\\green0\\blue0;\\red173\\green216\\blue230;}"
      "{\\stylesheet{\\s0\\snext0\\f0\\fs24 Normal;}{\\s1\\sbasedon0\\fs32\\b Heading 1;}}"
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0{\\leveltext \\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}{\\listoverridetable{\\listoverride\\listid1\\ls1}}"
      "{\\info{\\title Patent}}\\paperh16838\\paperw11906\\margl1800\\sectd\\pgwsxn11906"
      "{\\header\\pard\\plain \\s0{\\loch Application CN2023}\\par}"
      "{\\footer\\pard\\plain \\s0{\\loch Page {\\field{\\*\\fldinst  PAGE }{\\fldrslt 1}}}\\par}\r\n";
  const std::string para =
      "\\pard\\plain \\s0\\f0\\fs24{\\listtext\\pard\\plain 1.\\tab}\\ls1 \\li720\\fi-360{\\loch "
      "{\\*\\bkmkstart claim}The method of claim 1{\\*\\bkmkend claim}, wherein the arm}"
      "{{\\super \\loch \\chftn{\\*\\footnote \\chftn\\pard\\plain \\s0{\\loch See claim 2.}}}}"
      "{\\loch\\f1 \\u35813\\'3f\\u35013\\'3f\\u32622\\'3f\\u21253\\'3f}\r\n\\par ";
  const std::string row =
      "\\trowd\\trgaph108\\clcbpat2\\clbrdrt\\brdrs\\brdrcf1\\cellx4261\\cellx8522\\pard\\plain "
      "\\intbl{\\loch A1}\\cell{\\loch B1}\\cell\\row\r\n";
  const std::string section =
      "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906{\\header\\pard\\plain{\\loch Landscape}\\par}\r\n";
  for (int i = 0; rtf.size() < bytes; ++i)
    rtf += i % 200 == 199 ? section : i % 20 == 19 ? row : para;
  return rtf + "}";
}

const std::string& Own() {
  static const std::string rtf = OwnRtf();
  return rtf;
}

const std::string& Foreign() {
  static const std::string rtf = ForeignRtf();
  return rtf;
}

const std::string& Kept1MB() {
  static const std::string rtf = KeptRtf(1 << 20);
  return rtf;
}

const std::string& Kept5MB() {
  static const std::string rtf = KeptRtf(kBytes);
  return rtf;
}

void Read(benchmark::State& state, const std::string& (*source)()) {
  const std::string& rtf = source();
  for (auto _ : state) {
    rt::Document d;
    rt::RtfReader().Read(rtf, d);
    benchmark::DoNotOptimize(d.Length());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rtf.size()));
}
BENCHMARK_CAPTURE(Read, own_5MB, Own)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, foreign_5MB, Foreign)->Unit(benchmark::kMillisecond);
// Goal: kept_5MB takes about five times kept_1MB (linear), and kept_1MB well under 150 ms.
BENCHMARK_CAPTURE(Read, kept_1MB, Kept1MB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, kept_5MB, Kept5MB)->Unit(benchmark::kMillisecond);

// Bilingual patent text as our writer saves it: paragraphs of three segments, English sources
// and Chinese targets of the memory benchmarks' patent text. About 1 MB is written once; its
// paragraphs repeat up to the size asked.
std::string PatentRtf(std::size_t bytes) {
  static const std::string once = [] {
    const rt::CharFormat markup = Markup();
    rt::CharFormat latin = rt::DefaultCharFormat(), cjk = rt::DefaultCharFormat();
    latin.face = L"Times New Roman";
    cjk.face = L"宋体";
    bench_memory::PatentText text(5);
    rt::Document d;
    for (int i = 0; i < 1600; ++i) {
      for (int s = 0; s < 3; ++s) {
        std::wstring source, target;
        for (const auto& u : text.Units()) {
          source += u + L' ';
          target += bench_memory::PatentText::Translation(u);
        }
        source.back() = L'.';
        d.AppendText(L"{0>", markup);
        d.AppendText(source, latin);
        d.AppendText(L"<}99{>", markup);
        d.AppendText(target + L"。", cjk);
        d.AppendText(L"<0}", markup);
      }
      d.AppendText(L"\r", latin);
    }
    return rt::WriteRtf(d);
  }();
  // The header up to the first paragraph, the paragraphs, and the final mark with the brace.
  const std::size_t bodyAt = once.find("\\pard");
  const std::size_t tailAt = once.rfind("\\par\r\n", once.size() - 10) + 6;
  const std::string body = once.substr(bodyAt, tailAt - bodyAt);
  std::string rtf;
  rtf.reserve(bytes + once.size());
  rtf.assign(once, 0, bodyAt);
  while (rtf.size() + body.size() < bytes) rtf += body;
  rtf += once.substr(tailAt);
  return rtf;
}

// Each size is built once, before its first timed read.
const std::string& PatentRtfOnce(std::size_t bytes) {
  static std::map<std::size_t, std::string> built;
  auto it = built.find(bytes);
  if (it == built.end()) it = built.emplace(bytes, PatentRtf(bytes)).first;
  return it->second;
}

// Argument: the file's size in MB.
void ReadPatent(benchmark::State& state) {
  const std::string& rtf = PatentRtfOnce(static_cast<std::size_t>(state.range(0)) << 20);
  const double file = static_cast<double>(rtf.size());
  double peak = 0, kept = 0;
  for (auto _ : state) {
    const std::size_t before = heapNow;
    heapPeak = before;
    rt::Document d;
    rt::RtfReader().Read(rtf, d);
    benchmark::DoNotOptimize(d.Length());
    peak = static_cast<double>(heapPeak - before) / file;
    kept = static_cast<double>(heapNow - before) / file;
    state.PauseTiming();
    d = rt::Document();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rtf.size()));
  state.counters["peak_x"] = peak;
  state.counters["kept_x"] = kept;
  state.SetLabel("goal: >= 100 MB/s, peak_x < 4");
}
// The rate is taken over the CPU time, as for the benches above: reading runs on one thread and
// waits for nothing, so on a shared machine the time between its turns on a core is not its own.
BENCHMARK(ReadPatent)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state, const std::string& (*source)()) {
  const rt::Document d = rt::ReadRtfDocument(source());
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string rtf = rt::WriteRtf(d);
    size = rtf.size();
    benchmark::DoNotOptimize(rtf.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK_CAPTURE(Write, own_5MB, Own)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, foreign_5MB, Foreign)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, kept_5MB, Kept5MB)->Unit(benchmark::kMillisecond);

}  // namespace
