// Reading and writing a 5 MB RTF: a bilingual working file written by our writer (segment
// markup, Chinese as \uN, a picture now and then) and a file in another word processor's
// style (a group per run, GBK text as \'hh, a table).
#include <benchmark/benchmark.h>

#include <string>

#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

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

const std::string& Own() {
  static const std::string rtf = OwnRtf();
  return rtf;
}

const std::string& Foreign() {
  static const std::string rtf = ForeignRtf();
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

}  // namespace
