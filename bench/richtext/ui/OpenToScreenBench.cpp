// From the bytes of a bilingual working file to its first screen, as opening a file does it: a
// file of about 1,000,000 characters (segments with their protected marks, English sources,
// Chinese targets, a drawing now and then, a table near the top), as our writer saves it and as
// the old rich-edit control wrote it, read from RTF, put into the editor, laid out for the
// window and painted once (goal: under 150 ms). Each step is also timed alone.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/memory/PatentText.h"
#include "bench/richtext/ui/ViewCanvas.h"
#include "richtext/Editor.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/ui/EditView.h"

namespace {

rt::CharFormat Face(const wchar_t* face, int height = 240) {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.face = face;
  f.height = height;
  return f;
}

rt::CharFormat Markup() {
  rt::CharFormat f = Face(L"Courier New", 130);
  f.color = rt::Rgb(188, 60, 188);
  f.effects = (f.effects & ~rt::cf::AutoColor) | rt::cf::Protected;
  return f;
}

// A drawing of the patent: a real PNG of a few tens of kilobytes (shading that compresses as
// scanned drawings do), so that the file carries realistic picture data and the first screen
// decodes one.
rt::Object Drawing() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 240, 160);
  unsigned char* px = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned seed = 1;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x) {
      seed = seed * 1103515245 + 12345;
      const unsigned char v = static_cast<unsigned char>(200 + ((seed >> 16) & 0x3F));
      unsigned char* p = px + y * stride + x * 4;
      p[0] = p[1] = p[2] = (x % 40 == 0 || y % 40 == 0) ? 0 : v;
    }
  cairo_surface_mark_dirty(s);
  rt::Object picture;
  picture.pictureType = rt::Object::PictureType::Png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* out, const unsigned char* data, unsigned int n) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), n);
        return CAIRO_STATUS_SUCCESS;
      },
      &picture.data);
  cairo_surface_destroy(s);
  picture.widthTwips = 3600;
  picture.heightTwips = 2400;
  return picture;
}

// The content: paragraphs of three segments; a drawing after every 40th paragraph, the first
// one on the first screen; a table of reference signs after the fifth.
struct Segment {
  std::wstring source, target;
};
struct Paragraph {
  std::vector<Segment> segments;
  bool drawingAfter = false;
  bool tableAfter = false;
};
constexpr int kTableRows = 12;
const wchar_t* const kCells[] = {L"Reference sign ", L"附图标记", L"Part of the device "};

std::vector<Paragraph> MakeContent(std::size_t characters) {
  std::vector<Paragraph> paragraphs;
  bench_memory::PatentText text(5);
  std::size_t length = 0;
  for (int i = 0; length < characters; ++i) {
    Paragraph p;
    for (int s = 0; s < 3; ++s) {
      const auto units = text.Units();
      Segment seg;
      for (const auto& u : units) {
        seg.source += u + L' ';
        seg.target += bench_memory::PatentText::Translation(u);
      }
      seg.source.back() = L'.';
      seg.target += L"。";
      length += seg.source.size() + seg.target.size() + 12;
      p.segments.push_back(std::move(seg));
    }
    p.drawingAfter = i % 40 == 2;
    p.tableAfter = i == 4;
    paragraphs.push_back(std::move(p));
  }
  return paragraphs;
}

const std::vector<Paragraph>& Content() {
  static const std::vector<Paragraph> content = MakeContent(1'000'000);
  return content;
}

// The file as the program saves it: our writer.
std::string OwnFile() {
  rt::Document doc;
  const rt::CharFormat latin = Face(L"Times New Roman"), cjk = Face(L"宋体"), markup = Markup();
  const rt::Object drawing = Drawing();
  rt::ParaFormat row;
  row.inTable = true;
  row.tableRow = "\\trowd\\trgaph108\\trleft-108\\cellx3000\\cellx6000\\cellx9000";
  for (const Paragraph& p : Content()) {
    for (const Segment& s : p.segments) {
      doc.AppendText(L"{0>", markup);
      doc.AppendText(s.source, latin);
      doc.AppendText(L"<}99{>", markup);
      doc.AppendText(s.target, cjk);
      doc.AppendText(L"<0}", markup);
    }
    doc.AppendText(L"\r", latin);
    if (p.drawingAfter) {
      doc.AppendObject(drawing, latin);
      doc.AppendText(L"\r", latin);
    }
    if (!p.tableAfter) continue;
    for (int r = 0; r < kTableRows; ++r) {
      for (const wchar_t* cell : kCells) {
        doc.AppendText(cell + std::to_wstring(r), latin);
        doc.AppendCellEnd(latin);
      }
      doc.AppendParagraphMark(latin, row);
    }
  }
  return rt::WriteRtf(doc);
}

// GBK bytes of Chinese text as \'hh escapes, the way the old rich-edit control wrote them.
std::string Gbk(const std::wstring& text) {
  static iconv_t cd = iconv_open("GBK", "WCHAR_T");
  std::string out;
  for (wchar_t c : text) {
    char in[sizeof(wchar_t)];
    std::memcpy(in, &c, sizeof c);
    char bytes[4];
    char* src = in;
    char* dst = bytes;
    std::size_t inLeft = sizeof c, outLeft = sizeof bytes;
    iconv(cd, &src, &inLeft, &dst, &outLeft);
    for (char* b = bytes; b < dst; ++b) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(*b));
      out += hex;
    }
  }
  return out;
}

std::string Ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The same content in the old control's style: a group per mark run, the Chinese targets in
// GBK escapes under a font of charset 134, the drawings as hex lines, the table in \trowd rows.
std::string OldControlFile() {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\froman"
      "\\fcharset0 Times New Roman;}{\\f1\\fmodern\\fcharset0 Courier New;}{\\f2\\fnil\\fcharset134 "
      "\\'cb\\'ce\\'cc\\'e5;}}\r\n{\\colortbl ;\\red188\\green60\\blue188;}\r\n"
      "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs24 ";
  const std::string& png = Drawing().data;
  std::string hex;
  static const char digits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < png.size(); ++i) {
    hex += digits[static_cast<unsigned char>(png[i]) >> 4];
    hex += digits[static_cast<unsigned char>(png[i]) & 15];
    if (i % 64 == 63) hex += "\r\n";
  }
  const std::string picture =
      "{\\pict\\pngblip\\picw240\\pich160\\picwgoal3600\\pichgoal2400 \r\n" + hex + "}";
  for (const Paragraph& p : Content()) {
    for (const Segment& s : p.segments) {
      rtf += "{\\protect\\f1\\fs13\\cf1 \\{0>}" + Ascii(s.source) +
             "{\\protect\\f1\\fs13\\cf1 <\\}99\\{>}{\\f2 " + Gbk(s.target) +
             "}{\\protect\\f1\\fs13\\cf1 <0\\}}";
    }
    rtf += "\\par\r\n";
    if (p.drawingAfter) rtf += picture + "\\par\r\n";
    if (!p.tableAfter) continue;
    for (int r = 0; r < kTableRows; ++r) {
      rtf += "\\trowd\\trgaph108\\trleft-108\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl ";
      rtf += Ascii(kCells[0]) + std::to_string(r) + "\\cell {\\f2 " + Gbk(kCells[1]) +
             "}" + std::to_string(r) + "\\cell " + Ascii(kCells[2]) + std::to_string(r) +
             "\\cell\\row\r\n";
    }
    rtf += "\\pard ";
  }
  return rtf + "}";
}

const std::string& Own() {
  static const std::string rtf = OwnFile();
  return rtf;
}

const std::string& OldControl() {
  static const std::string rtf = OldControlFile();
  return rtf;
}

// Five runs; besides mean and median the fastest, which a busy machine disturbs least.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
  b->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}

using bench_ui::Canvas;
using bench_ui::kHeight;
using bench_ui::kWidth;

// What the window holds once the file is shown; freed outside the timing.
struct Opened {
  std::unique_ptr<rt::Editor> editor = std::make_unique<rt::Editor>();
  std::unique_ptr<rt::ui::EditView> view;
};

void Show(Opened& o, Canvas& canvas) {
  o.view = std::make_unique<rt::ui::EditView>(*o.editor, rt::LayoutOptions{kWidth});
  o.view->SetViewSize(kWidth, kHeight);
  canvas.PaintFrame(*o.view);
}

void OpenToFirstScreen(benchmark::State& state, const std::string& (*file)()) {
  const std::string& rtf = file();
  Canvas canvas;
  for (auto _ : state) {
    Opened o;
    o.editor->SetContent(rt::ReadRtfDocument(rtf));
    Show(o, canvas);
    benchmark::DoNotOptimize(o.editor->TextLength());
    state.PauseTiming();
    o = Opened();
    state.ResumeTiming();
  }
  const rt::Document doc = rt::ReadRtfDocument(rtf);
  state.counters["characters"] = static_cast<double>(doc.Length());
  state.counters["pictures"] = static_cast<double>(doc.ObjectCount());
  state.counters["MB"] = static_cast<double>(rtf.size()) / (1 << 20);
  state.SetLabel("goal: < 150 ms");
}
BENCHMARK_CAPTURE(OpenToFirstScreen, own_file, Own)
    ->Apply(Repeated);
BENCHMARK_CAPTURE(OpenToFirstScreen, old_control_file, OldControl)
    ->Apply(Repeated);

// The steps alone: reading each file, then on the old control's file the editor and the view.
void ReadRtf(benchmark::State& state, const std::string& (*file)()) {
  const std::string& rtf = file();
  for (auto _ : state) {
    rt::Document doc = rt::ReadRtfDocument(rtf);
    benchmark::DoNotOptimize(doc.Length());
    state.PauseTiming();
    doc = rt::Document();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(ReadRtf, own_file, Own)
    ->Apply(Repeated);
BENCHMARK_CAPTURE(ReadRtf, old_control_file, OldControl)
    ->Apply(Repeated);

void BM_OpenStep_SetContent(benchmark::State& state) {
  const rt::Document doc = rt::ReadRtfDocument(OldControl());
  for (auto _ : state) {
    state.PauseTiming();
    rt::Document copy = doc;
    Opened o;
    state.ResumeTiming();
    o.editor->SetContent(std::move(copy));
    state.PauseTiming();
    o = Opened();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenStep_SetContent)->Apply(Repeated);

void BM_OpenStep_LayoutAndPaint(benchmark::State& state) {
  Opened o;
  o.editor->SetContent(rt::ReadRtfDocument(OldControl()));
  Canvas canvas;
  for (auto _ : state) {
    Show(o, canvas);
    state.PauseTiming();
    o.view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenStep_LayoutAndPaint)->Apply(Repeated);

}  // namespace
