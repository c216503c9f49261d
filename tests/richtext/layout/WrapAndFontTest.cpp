// Line breaking of English and ideographs, and the fonts that document faces resolve to.
#include <pango/pangocairo.h>

#include <future>
#include <thread>

#include "LayoutTestSupport.h"

namespace {

using layouttest::Format;
using layouttest::LayoutTest;

// The text of each display line of a one-paragraph document.
std::vector<std::wstring> Lines(rt::Layout& layout) {
  std::vector<std::wstring> lines;
  for (int k = 0; k < layout.LineCount(); ++k) {
    // LineRange takes a text position, not a line number, so LineIndex first turns k into the
    // position where line k begins. The ranges leave out a line break, so the joined lines give
    // back the whole text just when the text has no break in it.
    const rt::Pos a = layout.LineIndex(k);
    const rt::Range r = layout.LineRange(a);
    lines.push_back(layout.Doc().TextRange(r.start, r.end));
  }
  return lines;
}

struct WrapCase {
  const char* name;
  const wchar_t* face;
  std::wstring text;
  int width;
  int minLines;
  // An empty string here forbids nothing, since a search in it finds no character whatever the
  // line begins with.
  std::wstring neverStartsLine;  // characters no line may begin with
  bool breaksAtSpaces;           // every line but the last ends in a space
};

class WrapTest : public LayoutTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, BreaksWhereTheScriptAllows) {
  const WrapCase& c = GetParam();
  rt::Document doc;
  doc.AppendText(c.text, Format(c.face, 240));
  rt::Layout layout(doc, rt::LayoutOptions{c.width});
  const auto lines = Lines(layout);
  ASSERT_GE(static_cast<int>(lines.size()), c.minLines);
  std::wstring joined;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    joined += lines[k];
    // Ends the test on an empty line, because the checks below read the line's first and last
    // character.
    ASSERT_FALSE(lines[k].empty()) << "line " << k;
    EXPECT_EQ(c.neverStartsLine.find(lines[k][0]), std::wstring::npos) << "line " << k;
    // The last line ends where the text ends, not at a wrap, so it is left out; a text that fits
    // on one line skips this check.
    if (c.breaksAtSpaces && k + 1 < lines.size()) {
      EXPECT_EQ(lines[k].back(), L' ') << "line " << k;
    }
  }
  EXPECT_EQ(joined, c.text);  // the lines cover the text exactly
}

// 。 and ， must stay with the ideograph before them, whatever the width.
std::vector<WrapCase> WrapCases() {
  // At a wrap in English the blank stays at the end of the line before it, hence the blank as
  // forbidden first character together with breaksAtSpaces. The unpunctuated ideographs hold no
  // blank at all, so reaching three lines shows that a break may fall between two of them.
  std::vector<WrapCase> cases = {
      {"english", L"Times New Roman",
       L"A method of forming a layer on a substrate, wherein the layer comprises a first region "
       L"and a second region arranged between the electrodes.",
       220, 4, L" ", true},
      {"english_no_wrap_needed", L"Arial", L"Short claim.", 600, 1, L"", true},
      {"ideographs", L"宋体", L"本发明涉及一种在基板上形成层的方法其中所述层包括第一区域和第二区域", 150, 3, L"", false},
  };
  const std::wstring punctuated = L"一种装置包括第一部分和第二部分。所述第一部分连接到所述第二部分，并且所述装置还包括电源。";
  // Each step of 16 moves the point where a line runs full, so that the comma and the full stop
  // meet the edge differently. Even the widest, 192, has to wrap, as minLines is 2.
  for (int width : {96, 112, 128, 144, 160, 176, 192}) {
    static std::vector<std::string> names;
    names.push_back("no_break_before_full_stop_" + std::to_string(width));
    cases.push_back({names.back().c_str(), L"宋体", punctuated, width, 2, L"。，", false});
  }
  return cases;
}

// GoogleTest wants each of these names once and made of letters, digits and underscores; the width
// at the end tells the punctuation cases apart, as in no_break_before_full_stop_96.
INSTANTIATE_TEST_SUITE_P(Scripts, WrapTest, ::testing::ValuesIn(WrapCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, WrapOffKeepsOneLinePerBreak) {
  rt::Document doc;
  doc.AppendText(L"a very long line that would wrap at this width\vsecond", Format());
  rt::LayoutOptions options{100};
  options.wrap = false;
  rt::Layout layout(doc, options);
  EXPECT_EQ(layout.LineCount(), 2);
  EXPECT_EQ(layout.LineRange(0), (rt::Range{0, 46}));  // without the line break
  EXPECT_EQ(layout.LineIndex(1), 47);
}

// The family of the font that renders the first character of a one-run document.
std::string FamilyUsed(const wchar_t* face, const std::wstring& text) {
  rt::Document doc;
  doc.AppendText(text, Format(face));
  rt::ParagraphLayout pl(doc, 0, rt::ParagraphGeometry{800, true}, nullptr);
  PangoLayoutLine* line = pango_layout_get_line_readonly(pl.Pango(), 0);
  // A line without text has no runs; the empty family returned then equals none of the expected
  // names.
  if (!line || !line->runs) return {};
  const auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
  // The item's font is the one Pango settled on after fallback, not the face the document asked
  // for. The description belongs to the caller and the family name points into it, so the name is
  // copied into a std::string before the description is freed.
  PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
  std::string family = pango_font_description_get_family(d);
  pango_font_description_free(d);
  return family;
}

struct FontCase {
  const wchar_t* face;
  std::wstring text;
  const char* family;
};

class FontAliasTest : public LayoutTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontAliasTest, DocumentFacesResolveToInstalledFonts) {
  EXPECT_EQ(FamilyUsed(GetParam().face, GetParam().text), GetParam().family);
}

// The cases cover an alias by its Chinese and its English name, a face name in capitals, and
// fallback where the face's own substitute lacks the script: Times New Roman goes to a serif CJK
// font, Courier New to a monospaced one, and Arabic or Georgian text to DejaVu Sans.
INSTANTIATE_TEST_SUITE_P(
    Faces, FontAliasTest,
    ::testing::Values(FontCase{L"宋体", L"中文", "Noto Serif CJK SC"},
                      FontCase{L"SimSun", L"中文", "Noto Serif CJK SC"},
                      FontCase{L"Times New Roman", L"Claim", "Liberation Serif"},
                      FontCase{L"TIMES NEW ROMAN", L"Claim", "Liberation Serif"},
                      FontCase{L"Arial", L"Claim", "Liberation Sans"},
                      FontCase{L"Courier New", L"Claim", "Liberation Mono"},
                      FontCase{L"Times New Roman", L"中文", "Noto Serif CJK SC"},
                      FontCase{L"宋体", L"مرحبا", "DejaVu Sans"},
                      FontCase{L"Arial", L"ქართული", "DejaVu Sans"},
                      FontCase{L"Courier New", L"中文", "Noto Sans Mono CJK SC"}));

TEST(FontSetupTest, MissingAliasFileIsReported) {
  rt::FontSetupOptions o;
  o.aliasFile = "/nonexistent/aliases.conf";
  o.fontDirs = {"/usr/share/fonts/truetype/dejavu"};
  std::string error;
  EXPECT_FALSE(rt::UseFonts(o, &error));
  EXPECT_EQ(error, "The font alias file /nonexistent/aliases.conf cannot be read.");
}

// A thread with a context of its own lays text out in the fonts of the shared context, to the
// same heights, and follows a later change of the fonts.
TEST_F(LayoutTest, AThreadsOwnContextFollowsTheSharedFonts) {
  rt::Document doc;
  doc.AppendText(L"A fastening element 紧固件 wherein the first layer is disposed between",
                 Format(L"Times New Roman", 200));
  // Narrow enough to wrap the text many times, so that a difference in glyph widths between the
  // two contexts is likely to show in the height.
  const rt::LayoutOptions narrow{90};
  const int height = rt::Layout::HeightForWidth(doc, narrow);
  PangoContext* shared = rt::LayoutContext();

  std::promise<void> measured, fontsChanged;
  std::shared_future<void> changed = fontsChanged.get_future().share();
  struct Seen {
    PangoContext* context = nullptr;
    int height = 0;
    std::string family;
  } before, after;
  std::thread helper([&] {
    // One context serves both looks, so the second look shows that an existing context takes up
    // the new fonts, not just that a new one starts with them.
    rt::ThreadLayoutContext own;
    auto look = [&](Seen& seen) {
      seen.context = rt::LayoutContext();
      seen.height = rt::Layout::HeightForWidth(doc, narrow);
      seen.family = FamilyUsed(L"Times New Roman", L"Claim");
    };
    look(before);
    measured.set_value();
    // The two promises make the threads take turns: the helper measures, waits here while the main
    // thread changes the fonts, then measures again. No layout of the helper runs during UseFonts.
    changed.wait();
    look(after);
  });
  measured.get_future().wait();
  // Only DejaVu from now on.
  rt::FontSetupOptions dejavu = layouttest::TestFontOptions();
  dejavu.fontDirs = {"/usr/share/fonts/truetype/dejavu"};
  ASSERT_TRUE(rt::UseFonts(dejavu));
  const std::string familyNow = FamilyUsed(L"Times New Roman", L"Claim");
  fontsChanged.set_value();
  helper.join();
  // The results are compared only after the join and after the fonts are back, so a failed
  // comparison below cannot leave later tests with DejaVu alone.
  ASSERT_TRUE(rt::UseFonts(layouttest::TestFontOptions()));  // as the other tests expect

  EXPECT_NE(before.context, shared);
  EXPECT_EQ(before.height, height);
  EXPECT_EQ(before.family, "Liberation Serif");
  // rfind with start 0 tests for a prefix, so any DejaVu family will do; the helper must then name
  // exactly the same one.
  EXPECT_EQ(familyNow.rfind("DejaVu", 0), 0u) << familyNow;
  EXPECT_EQ(after.family, familyNow);
}

}  // namespace
