/*
 * Checks CParseFile in both directions: reading TMX into a UTF-16 pair file whose lines look like
 * "left|^|right", and building TMX text or files from sentence pairs. Reading tests hand bytes to
 * Import, which stores them in a scratch file, runs ImportTmx and cuts the pair file into lines;
 * Lines adds the demand that the call succeeds and that the reported count matches. Writing tests
 * parse the built text with pugixml or send the exported file back through Lines. Which language
 * lands on which side follows the direction set through common::SetDirection. Messages to the user
 * gather in ui, so tests that run several cases clear it in between.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "memory/MemoryTestSupport.h"
#include "common/Direction.h"
#include "memory/ParseFile.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"

namespace {

using memory::CParseFile;
using Version = CParseFile::Version;

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

class Tmx : public memory_test::MemoryTest {
 protected:
  // Writes the TMX text (UTF-8 unless bytes are given) and reads it; the pair file's lines.
  bool Import(const std::string& bytes, std::vector<std::wstring>& lines, int& count) {
    // The two names are the same on every call, so a second import within a test replaces the
    // files of the first. VersionAndBody reads in_Kx.txt by this name after its import.
    const std::wstring tmx = scratch.Wide(L"in.tmx"), pairs = scratch.Wide(L"in_Kx.txt");
    platform::WriteFileAtomic(tmx, bytes);
    CParseFile reader;
    const bool read = reader.ImportTmx(tmx, pairs, count);
    // Emptied before the early return, so a refused import cannot leave the lines of a previous
    // one in the caller's vector.
    lines.clear();
    if (!read) return false;
    const std::string file = Bytes(pairs);
    // The pair file starts with the UTF-16 little-endian mark FF FE. Those two bytes are cut off
    // before decoding; otherwise the first line would begin with U+FEFF and match no expected
    // text.
    EXPECT_TRUE(file.starts_with("\xFF\xFE"));
    std::wstring text = platform::Utf16LEToWide(file.substr(2));
    // Each step takes the text up to the next LF and goes on behind it. For "a\nb\n" start runs 0,
    // 2, 4 and the loop stops at the size 4, which gives "a" and "b" and no empty line after the
    // last LF.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t lf = text.find(L'\n', start);
      EXPECT_NE(lf, std::wstring::npos) << "every line ends with LF";
      lines.push_back(text.substr(start, lf - start));
      start = lf + 1;
    }
    EXPECT_EQ(text.find(L'\r'), std::wstring::npos);
    // The reader's own counter has to agree with the number handed out through the reference
    // parameter.
    EXPECT_EQ(reader.UnitCount(), count);
    return true;
  }
  std::vector<std::wstring> Lines(const std::string& bytes) {
    std::vector<std::wstring> lines;
    // No vector size equals -1, so an import that succeeds without setting the count fails the
    // comparison below.
    int count = -1;
    EXPECT_TRUE(Import(bytes, lines, count));
    EXPECT_EQ(count, static_cast<int>(lines.size()));
    return lines;
  }
};

// A TMX 1.4 file as translation tools write it: a DOCTYPE naming the DTD, a header with its
// attributes in another order, "prop" and "note" elements, upper- and lower-case language codes.
const std::string kToolTmx14 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tmx SYSTEM "tmx14.dtd">
<tmx version="1.4">
  <header srclang="EN-US" segtype="sentence" adminlang="EN-US" o-tmf="unknown"
          datatype="PlainText" creationtoolversion="9.1" creationtool="Other Tool">
    <prop type="x-Domain">patents</prop>
    <note>exported for review</note>
  </header>
  <body>
    <tu tuid="1" creationdate="20240115T101500Z">
      <prop type="x-Client">A</prop>
      <note>checked</note>
      <tuv xml:lang="zh-CN"><seg>电源单元已连接。</seg></tuv>
      <tuv xml:lang="EN-US"><seg>The power supply unit is connected.</seg></tuv>
    </tu>
    <tu tuid="2">
      <tuv xml:lang="en-us">
        <prop type="x-Note">first</prop>
        <seg>Press <bpt i="1" type="bold">&lt;b&gt;</bpt>Start<ept i="1">&lt;/b&gt;</ept> &amp; wait.</seg>
      </tuv>
      <tuv xml:lang="zh-cn"><seg>按<bpt i="1">&lt;b&gt;</bpt>开始<ept i="1">&lt;/b&gt;</ept>并等待。</seg></tuv>
    </tu>
    <tu>
      <tuv xml:lang="en-GB"><seg>The colour is grey.</seg></tuv>
      <tuv xml:lang="zh-CN"><seg>颜色为灰色。</seg></tuv>
    </tu>
    <tu>
      <tuv xml:lang="en-GB"><seg>A British variant.</seg></tuv>
      <tuv xml:lang="en-US"><seg>The US variant.</seg></tuv>
      <tuv xml:lang="en-AU"><seg>An Australian variant.</seg></tuv>
      <tuv xml:lang="ZH"><seg>美国的说法。</seg></tuv>
    </tu>
    <tu>
      <tuv xml:lang="en-US"><seg>Only English here.</seg></tuv>
      <tuv xml:lang="de-DE"><seg>Nur Deutsch.</seg></tuv>
    </tu>
  </body>
</tmx>
)";

// Direction "12" puts English left and Chinese right; "21" swaps them. Language codes match in any
// letter case. The fourth unit has en-GB, en-US and en-AU, and en-US wins although it comes
// second; the third has en-GB alone, which is then accepted. The last unit has no Chinese text and
// still yields a line, with an empty right side and the German ignored.
TEST_F(Tmx, ToolFileGivesEachSideByTheKnowledgeBaseDirection) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  EXPECT_EQ(Lines(kToolTmx14), (std::vector<std::wstring>{
                                   L"The power supply unit is connected.|^|电源单元已连接。",
                                   L"Press Start & wait.|^|按开始并等待。",
                                   L"The colour is grey.|^|颜色为灰色。",
                                   L"The US variant.|^|美国的说法。",
                                   L"Only English here.|^|",
                               }));
  common::SetDirection(common::Direction::FromCode(L"21"));
  EXPECT_EQ(Lines(kToolTmx14).front(), L"电源单元已连接。|^|The power supply unit is connected.");
  // The DOCTYPE names tmx14.dtd, which this test does not create, and the import still goes
  // through without a message.
  EXPECT_TRUE(ui.shown.empty());
}

// The first digit of the code chooses the left side and the second the right, so "32" gives
// Japanese and then Chinese. The English variant of the same unit is dropped, and the order of the
// variants in the file does not matter.
TEST_F(Tmx, OtherDirectionsTakeTheirOwnLanguages) {
  common::SetDirection(common::Direction::FromCode(L"32"));
  EXPECT_EQ(Lines(R"(<tmx version="1.4b"><body><tu>
      <tuv xml:lang="ZH-CN"><seg>电源</seg></tuv><tuv xml:lang="JA-JP"><seg>電源</seg></tuv>
      <tuv xml:lang="EN-US"><seg>power</seg></tuv></tu></body></tmx>)"),
            std::vector<std::wstring>{L"電源|^|电源"});
}

// One row of the segment table. The markup is pasted into the file unescaped, so it has to be
// well-formed XML by itself; the expected text is the left side of the resulting line only.
struct SegmentCase {
  const char* name;
  const char* version;
  const char* seg;  // the markup of the English "seg" as a file holds it
  std::wstring text;
};

// GoogleTest finds this overload through the argument's type and prints the case name for a
// parameter instead of a dump of its bytes.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class TmxSegments : public Tmx, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(TmxSegments, SegmentMarkupBecomesPlainText) {
  const SegmentCase& c = GetParam();
  // TMX 1.1 keeps the language in "lang", the later versions in "xml:lang".
  const std::string attribute = std::string(c.version) == "1.1" ? "lang" : "xml:lang";
  const std::string file = std::string("<tmx version=\"") + c.version + "\"><body><tu><tuv " +
                           attribute + "=\"EN-US\"><seg>" + c.seg + "</seg></tuv><tuv " +
                           attribute + "=\"ZH-CN\"><seg>中</seg></tuv></tu></body></tmx>";
  // No direction is set in this test, so the expected order, English on the left, rests on the
  // direction in force when the test starts.
  const std::vector<std::wstring> lines = Lines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], c.text + L"|^|中");
}

// Version decides how much is cleaned: "a<ut>code</ut>b" gives "acodeb" in 1.1, while 1.4 drops
// the content of "ut". RTF groups are unwrapped in the 1.1 rows, so "{\cs6\f1 Hello} world"
// becomes "Hello world". Entities are resolved once: "&amp;amp;" ends as "&amp;" and not as "&".
// References to control characters turn into blanks before the ends are trimmed: "a&#5;b&#x1F;c
// &#1;" gives "a b c". A reference that names no character, such as "&#0;", stays as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, TmxSegments,
    ::testing::Values(
        SegmentCase{"paired", "1.4",
                    "Press <bpt i='1'>&lt;b&gt;</bpt>bold<ept i='1'>&lt;/b&gt;</ept> now",
                    L"Press bold now"},
        SegmentCase{"placeholder", "1.4", "A<ph x='1'/> B", L"A B"},
        // A blank alone between placeholders keeps the words apart; blanks on both sides of
        // a placeholder stay one.
        SegmentCase{"blank between placeholders", "1.4", "Select File<ph x=\"1\"/> <ph x=\"2\"/>Open",
                    L"Select File Open"},
        SegmentCase{"blanks around a placeholder", "1.4", "Cliquez <ph/> Enregistrer",
                    L"Cliquez Enregistrer"},
        SegmentCase{"placeholders without blanks", "1.4", "a<ph x='1'/><ph x='2'/>b", L"ab"},
        SegmentCase{"blanks around an isolated code", "1.4",
                    "x <it pos='begin'>&lt;i&gt;</it> y", L"x y"},
        SegmentCase{"placeholder with content keeps what follows", "1.4",
                    "<ph x='1'>&lt;br/&gt;</ph>keep this<ph x='2'/> too", L"keep this too"},
        SegmentCase{"isolated code", "1.4", "x <it pos='begin'>&lt;i&gt;</it>y", L"x y"},
        SegmentCase{"highlight keeps its text", "1.4", "<hi type='b'>bold</hi> text",
                    L"bold text"},
        SegmentCase{"empty paired codes", "1.4b", "<bpt i='1'/>self<ept i='1'/>", L"self"},
        SegmentCase{"nested codes", "1.4",
                    "a<bpt i='1'>&lt;a href=\"<sub>x</sub>\"&gt;</bpt>b<ept i='1'>&lt;/a&gt;</ept>c",
                    L"abc"},
        SegmentCase{"unknown code", "1.4", "<ut>{\\b}</ut>done", L"done"},
        SegmentCase{"apostrophe", "1.4", "it&apos;s", L"it's"},
        SegmentCase{"entities", "1.4",
                    "a &amp; b &lt;c&gt; &quot;d&quot; &#65;&#x4E2D;&#X6587;",
                    L"a & b <c> \"d\" A中文"},
        SegmentCase{"references that are no characters stay", "1.4",
                    "&amp;amp; &#0; &#xD800; &#12a;", L"&amp; &#0; &#xD800; &#12a;"},
        // what a TMX file cannot hold reads as the writer writes it
        SegmentCase{"references to controls", "1.4", "a&#5;b&#x1F;c &#1;", L"a b c"},
        SegmentCase{"non-characters", "1.4", "x&#xFFFE;y", L"x y"},
        SegmentCase{"character data", "1.4", "<![CDATA[a <b> & c]]>", L"a <b> & c"},
        SegmentCase{"line break inside", "1.4", "two\n      lines\r\nand &#10;more",
                    L"two lines and more"},
        SegmentCase{"trimmed", "1.4", "  \n  padded  \n ", L"padded"},
        SegmentCase{"comment", "1.4", "a<!-- note -->b", L"ab"},
        SegmentCase{"ut content stays in 1.1", "1.1", "a<ut>code</ut>b", L"acodeb"},
        SegmentCase{"rtf group", "1.1", "{\\cs6\\f1 Hello} world", L"Hello world"},
        SegmentCase{"group of another control word", "1.1", "{\\i slanted} and {\\v}x",
                    L"slanted and x"},
        SegmentCase{"escaped braces", "1.1", "\\{abc\\}", L"{abc}"},
        SegmentCase{"codes in 1.1", "1.1", "<bpt i='1'>{\\b </bpt>bold<ept i='1'>}</ept>!",
                    L"bold!"},
        SegmentCase{"entities in 1.1", "1.1", "R&amp;D &lt;1&gt;", L"R&D <1>"}));

// Inline markup nested far deeper than any tool writes reads as other markup does: the text
// stays, the codes go, the units around it are read too.
TEST_F(Tmx, DeeplyNestedInlineMarkupIsRead) {
  // A reader that called itself once per level would need 40000 nested calls here, so the depth
  // shows that reading does not depend on the call stack.
  constexpr int kDepth = 40000;
  // Builds the opening tags, each followed by the text for its level, then the innermost content,
  // then the closing tags. With a depth of 2 and the arguments "<hi>", "</hi>", "a", "z" the
  // result would be "<hi>a<hi>az</hi></hi>", whose plain text is "aaz".
  const auto nested = [](const std::string& open, const std::string& close, const std::string& each,
                         const std::string& inner) {
    std::string seg;
    for (int i = 0; i < kDepth; ++i) seg += open + each;
    seg += inner;
    for (int i = 0; i < kDepth; ++i) seg += close;
    return seg;
  };
  struct Case {
    const char* what;
    const char* version;
    std::string seg;
    std::wstring text;
  };
  // Where the nesting sits inside "bpt", the innermost "c" belongs to the code and vanishes with
  // it, as does the "e" in "ept"; only x, y and z remain. Under "hi", or "sub" outside a code, the
  // inner text is kept.
  const Case cases[] = {
      {"highlights", "1.4", nested("<hi>", "</hi>", "", "deep"), L"deep"},
      {"highlights with text at each level", "1.4", nested("<hi>", "</hi>", "a", "z"),
       std::wstring(kDepth, L'a') + L"z"},
      {"subflows", "1.4b", nested("<sub>", "</sub>", "", "deep"), L"deep"},
      {"under a paired code", "1.4", "x<bpt i='1'>" + nested("<sub>", "</sub>", "", "c") +
                                         "</bpt>y<ept i='1'>e</ept>z",
       L"xyz"},
      {"empty elements at the bottom", "1.4", nested("<hi>", "</hi>", "", "<ph/>end"), L"end"},
      {"in 1.1", "1.1", nested("<hi>", "</hi>", "", "deep"), L"deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string attribute = std::string(c.version) == "1.1" ? "lang" : "xml:lang";
    // Opens a unit up to its English segment. The units "before" and "after" close without a
    // Chinese variant, hence their empty right sides; they show that the deep unit neither
    // disturbs what was read ahead of it nor stops the reading.
    const std::string unit = "<tu><tuv " + attribute + "=\"EN-US\"><seg>";
    const std::string file = std::string("<tmx version=\"") + c.version + "\"><body>" + unit +
                             "before</seg></tuv></tu>" + unit + c.seg + "</seg></tuv><tuv " +
                             attribute + "=\"ZH-CN\"><seg>中</seg></tuv></tu>" + unit +
                             "after</seg></tuv></tu></body></tmx>";
    const std::vector<std::wstring> lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"before|^|");
    EXPECT_EQ(lines[1], c.text + L"|^|中");
    EXPECT_EQ(lines[2], L"after|^|");
    EXPECT_TRUE(ui.shown.empty());
  }
}

// The helpers are static and run here without a file or a reader. They differ in what survives:
// StripUtTags and UnwrapSpanTags keep the enclosed text, UnwrapStrongTags also turns \{ and \}
// into plain braces, and RemoveCsCodes drops the entire group with its content.
// RtfGroupControlWord returns the word with its backslash and number, without the text behind it.
TEST_F(Tmx, CleanersOnTheirOwn) {
  EXPECT_EQ(CParseFile::StripUtTags(L"a<ut>code</ut>b"), L"acodeb");
  EXPECT_EQ(CParseFile::UnwrapStrongTags(L"x<strong>\\{y\\}</strong>z"), L"x{y}z");
  EXPECT_EQ(CParseFile::UnwrapSpanTags(L"a<span class=\"c\">b<strong>c</strong></span>d"),
            L"abcd");
  EXPECT_EQ(CParseFile::RemoveCsCodes(L"a{\\cs12 <x>}b"), L"ab");
  EXPECT_EQ(CParseFile::RtfGroupControlWord(L"{\\highlight7 text}"), L"\\highlight7");
  EXPECT_TRUE(CParseFile::IsBlankText(L" \r\n"));
  EXPECT_FALSE(CParseFile::IsBlankText(L" x"));
}

TEST_F(Tmx, ReadsUtf16AndMarkedFiles) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  const std::wstring text =
      L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<tmx version=\"1.4\"><body><tu>"
      L"<tuv xml:lang=\"en-US\"><seg>wide text</seg></tuv>"
      L"<tuv xml:lang=\"zh-CN\"><seg>宽字符𠀀</seg></tuv></tu></body></tmx>";
  // The last Chinese character lies outside the basic plane and takes two UTF-16 units, so a
  // reader that mishandled surrogate pairs in any of the three encodings would fail here.
  const std::vector<std::wstring> expected{L"wide text|^|宽字符𠀀"};
  EXPECT_EQ(Lines("\xFF\xFE" + platform::WideToUtf16LE(text)), expected);
  std::string bigEndian;
  const std::string little = platform::WideToUtf16LE(text);
  // Swaps the two bytes of every UTF-16 unit: "w" is 77 00 in little-endian order and becomes 00
  // 77.
  for (std::size_t i = 0; i + 1 < little.size(); i += 2) bigEndian += {little[i + 1], little[i]};
  EXPECT_EQ(Lines("\xFE\xFF" + bigEndian), expected);
  std::wstring plain = text;
  // The bytes are about to be UTF-8, so the declaration is changed to agree with them; 6 is the
  // length of "UTF-16".
  plain.replace(plain.find(L"UTF-16"), 6, L"UTF-8");
  EXPECT_EQ(Lines("\xEF\xBB\xBF" + Utf8(plain)), expected);
}

TEST_F(Tmx, VersionAndBody) {
  std::vector<std::wstring> lines;
  int count = -1;
  // The version is compared with regard to case: "1.4B" is refused, while "1.4b" is read in other
  // tests. An empty version gets the same message as an unknown one.
  for (const char* version : {"1.4B", "2.0", ""}) {
    ui.Clear();
    EXPECT_FALSE(Import(std::string("<tmx version=\"") + version + "\"><body/></tmx>", lines,
                        count))
        << version;
    EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"获取TMX 版本错误！"}) << version;
  }
  ui.Clear();
  // A valid version number does not help under another root element; the message is the one for a
  // wrong version.
  EXPECT_FALSE(Import("<other version=\"1.4\"/>", lines, count));
  EXPECT_EQ(ui.LastText(), L"获取TMX 版本错误！");

  ui.Clear();
  // A missing body is no error. The import succeeds with zero units and leaves a pair file that
  // holds nothing but its two-byte mark.
  EXPECT_TRUE(Import("<tmx version=\"1.4\"><header/></tmx>", lines, count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Bytes(scratch.Wide(L"in_Kx.txt")), "\xFF\xFE");
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(Tmx, FailuresWithTheirMessages) {
  std::vector<std::wstring> lines;
  int count = -1;
  // The "tu" is never closed, so the XML does not parse and the load message appears.
  EXPECT_FALSE(Import("<tmx version=\"1.4\"><body><tu></body></tmx>", lines, count));
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"load文件失败！"});

  ui.Clear();
  CParseFile reader;
  // An input file that does not exist gives false without any message, unlike one that fails to
  // parse.
  EXPECT_FALSE(reader.ImportTmx(scratch.Wide(L"missing.tmx"), scratch.Wide(L"p.txt"), count));
  EXPECT_TRUE(ui.shown.empty());

  platform::WriteFileAtomic(scratch.Wide(L"ok.tmx"), "<tmx version=\"1.1\"><body/></tmx>");
  // The input is readable this time. The folder for the pair file does not exist, so the failure
  // comes from creating the output and has its own message.
  EXPECT_FALSE(reader.ImportTmx(scratch.Wide(L"ok.tmx"), scratch.Wide(L"no/such/p.txt"), count));
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"无法创建文件，请检查是否为只读介质或磁盘已满。"});
}

TEST_F(Tmx, DeclaredEntitiesAreNeitherLoadedNorExpanded) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  // The file really exists, so an entity that was loaded would show up as "SECRET" in the line
  // below. Expanding "b" would likewise show, as 8 times 10 letters "a". Both references must come
  // through as the literal text "&file;" and "&b;".
  platform::WriteFileAtomic(scratch.Wide(L"secret.txt"), "SECRET");
  const std::string file = "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [\n<!ENTITY file SYSTEM \"" +
                           scratch.Path().string() +
                           "/secret.txt\">\n<!ENTITY a \"aaaaaaaaaa\">\n<!ENTITY b "
                           "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n<tmx version=\"1.4\"><body><tu>"
                           "<tuv xml:lang=\"en-US\"><seg>x&file;&b;</seg></tuv>"
                           "<tuv xml:lang=\"zh-CN\"><seg>中</seg></tuv></tu></body></tmx>";
  EXPECT_EQ(Lines(file), std::vector<std::wstring>{L"x&file;&b;|^|中"});
}

// --- Writing ---

struct ExportCase {
  Version version;
  const char* versionText;
  const char* prologue;
  const char* langAttribute;
  const char* english;
  const char* chinese;
  // These lists hold names in file order and are compared as whole vectors, so the order of
  // attributes and props is part of the expected layout.
  std::vector<std::string> headerAttributes;
  std::vector<std::string> tuAttributes;
  std::vector<std::string> tuProps;
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.versionText; }

class TmxExport : public Tmx, public ::testing::WithParamInterface<ExportCase> {};

// Returns names without values, in document order, which lets attributes such as creationdate be
// checked although their values change from run to run.
std::vector<std::string> AttributeNames(pugi::xml_node node) {
  std::vector<std::string> names;
  for (pugi::xml_attribute a : node.attributes()) names.push_back(a.name());
  return names;
}

TEST_P(TmxExport, WritesTheLayoutOfItsVersion) {
  const ExportCase& c = GetParam();
  common::SetDirection(common::Direction::FromCode(L"12"));
  std::vector<memory::TmxPair> pairs;
  // Three forms of input: a plain "^", a doubled "|^||^" that must leave no bars behind, and no
  // separator, where the text goes to the second side and the first stays empty. The control
  // character 07 becomes a blank and the leading blanks go, which gives "Power supply".
  for (const wchar_t* pair : {L"a & b^甲<乙", L"  Power\x07supply|^||^电源", L"no separator"})
    pairs.push_back(CParseFile::SplitPairString(pair));
  const std::string text = CParseFile::BuildTmx(c.version, pairs);
  ASSERT_TRUE(text.starts_with(std::string(c.prologue) + "\r\n")) << text.substr(0, 60);
  EXPECT_EQ(text.find("\xEF\xBB\xBF"), std::string::npos);
  // Escaping is checked on the raw text because the parser below would undo it.
  EXPECT_NE(text.find("<seg>a &amp; b</seg>"), std::string::npos);
  EXPECT_NE(text.find("<seg>甲&lt;乙</seg>"), std::string::npos);

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str()));
  const pugi::xml_node tmx = document.child("tmx");
  EXPECT_STREQ(tmx.attribute("version").value(), c.versionText);
  const pugi::xml_node header = tmx.child("header");
  EXPECT_EQ(AttributeNames(header), c.headerAttributes);
  EXPECT_STREQ(header.attribute("srclang").value(), c.english);
  EXPECT_STREQ(header.attribute("adminlang").value(), c.english);
  EXPECT_STREQ(header.attribute("creationtool").value(), "Velumir-JUX");
  EXPECT_STREQ(header.attribute("o-tmf").value(), "SDL TM8 Format");
  // Props are flattened to "type=text", so one with no content ends in "=". Version 1.1 writes
  // none in its header.
  std::vector<std::string> headerProps;
  for (pugi::xml_node prop : header.children("prop"))
    headerProps.push_back(std::string(prop.attribute("type").value()) + "=" + prop.text().get());
  if (c.version == Version::Tmx11)
    EXPECT_TRUE(headerProps.empty());
  else
    EXPECT_EQ(headerProps, (std::vector<std::string>{"x-StructureContext:MultipleString=",
                                                     "x-Recognizers=RecognizeAll",
                                                     "x-TMName=Velumir"}));

  // One entry per unit, each variant as "language:text". This checks the order of the variants as
  // well: English first, as direction "12" asks.
  std::vector<std::vector<std::string>> units;
  for (pugi::xml_node tu : tmx.child("body").children("tu")) {
    EXPECT_EQ(AttributeNames(tu), c.tuAttributes);
    std::vector<std::string> props;
    for (pugi::xml_node prop : tu.children("prop"))
      props.push_back(std::string(prop.attribute("type").value()) + "=" + prop.text().get());
    EXPECT_EQ(props, c.tuProps);
    std::vector<std::string> unit;
    for (pugi::xml_node tuv : tu.children("tuv"))
      unit.push_back(std::string(tuv.attribute(c.langAttribute).value()) + ":" +
                     tuv.child("seg").text().get());
    units.push_back(unit);
  }
  const std::string en = c.english, zh = c.chinese;
  EXPECT_EQ(units, (std::vector<std::vector<std::string>>{
                       {en + ":a & b", zh + ":甲<乙"},
                       {en + ":Power supply", zh + ":电源"},
                       {en + ":", zh + ":no separator"},
                   }));
}

// Both parameterized tests, layout and round trip, run once for each row. 1.4 stands apart with
// lower-case language prefixes, an encoding in its declaration, three more unit attributes and two
// more props; 1.1 stands apart with "lang" and with segtype ahead of o-tmf.
INSTANTIATE_TEST_SUITE_P(
    Versions, TmxExport,
    ::testing::Values(
        ExportCase{Version::Tmx11, "1.1", "<?xml version=\"1.0\" ?>", "lang", "EN-US", "ZH-CN",
                   {"creationtool", "creationtoolversion", "segtype", "o-tmf", "adminlang",
                    "srclang", "datatype", "creationdate", "creationid"},
                   {"creationdate", "creationid"},
                   {"x-ConfirmationLevel=Translated"}},
        ExportCase{Version::Tmx14, "1.4", "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                   "xml:lang", "en-US", "zh-CN",
                   {"creationtool", "creationtoolversion", "o-tmf", "datatype", "segtype",
                    "adminlang", "srclang", "creationdate", "creationid"},
                   {"creationdate", "creationid", "changedate", "changeid", "lastusagedate"},
                   {"x-Origin=TM", "x-OriginalFormat=TradosTranslatorsWorkbench",
                    "x-ConfirmationLevel=Translated"}},
        ExportCase{Version::Tmx14b, "1.4b", "<?xml version=\"1.0\" ?>", "xml:lang", "EN-US",
                   "ZH-CN",
                   {"creationtool", "creationtoolversion", "o-tmf", "datatype", "segtype",
                    "adminlang", "srclang", "creationdate", "creationid"},
                   {"creationdate", "creationid"},
                   {"x-ConfirmationLevel=Translated"}}));

TEST_P(TmxExport, ExportThenImportGivesTheSamePairs) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  // Not every pair returns letter for letter. Either separator comes back as "|^|", and LF as well
  // as CR LF becomes one blank. The control characters 07 and 0B become blanks too, so "and \x0B
  // tab" returns with three blanks, while a tab is kept. RTF and "strong" markup in the last two
  // pairs must survive even in 1.1, where the segment cases show such groups being stripped.
  const std::vector<std::wstring> pairs{
      L"The valve & the <seal> are \"closed\".^阀门和密封件已关闭。",
      L"It's 5 < 6 > 4.|^|5小于6大于4。",
      L"Line one\nline two^第一行\r\n第二行",
      L"Bell\x07mark and \x0B tab\tkept^控制字符",
      // what TMX 1.1 segments of other tools hold as RTF
      L"f(x) = \\{1, 2\\}|^|集合 {\\b 粗体}",
      L"{\\cs6\\f1 Hello} world \\par {x}^<strong>\\{</strong>",
  };
  const std::wstring path = scratch.Wide(L"out.tmx");
  CParseFile writer;
  const Version version = GetParam().version;
  // The parameter matches exactly one of these three lines, so a single export runs and a single
  // message is expected.
  if (version == Version::Tmx11) writer.ExportTmx11(path, pairs);
  if (version == Version::Tmx14) writer.ExportTmx14(path, pairs);
  if (version == Version::Tmx14b) writer.ExportTmx14b(path, pairs);
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"导出TMX格式文件成功，此次共导出句对：6"});
  // Lines copies the exported bytes into in.tmx and imports from there, so out.tmx itself is only
  // read.
  EXPECT_EQ(Lines(Bytes(path)), (std::vector<std::wstring>{
                      L"The valve & the <seal> are \"closed\".|^|阀门和密封件已关闭。",
                      L"It's 5 < 6 > 4.|^|5小于6大于4。",
                      L"Line one line two|^|第一行 第二行",
                      L"Bell mark and   tab\tkept|^|控制字符",
                      L"f(x) = \\{1, 2\\}|^|集合 {\\b 粗体}",
                      L"{\\cs6\\f1 Hello} world \\par {x}|^|<strong>\\{</strong>",
                  }));
}

// A pair nobody confirmed goes out as a draft; a confirmed one as translated, in every version.
TEST_F(Tmx, UnconfirmedPairsAreExportedAsDrafts) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  for (const Version version : {Version::Tmx11, Version::Tmx14, Version::Tmx14b}) {
    SCOPED_TRACE(static_cast<int>(version));
    // The third member of a pair says whether it is confirmed.
    const std::string tmx = CParseFile::BuildTmx(
        version, {{L"Confirmed.", L"已确认。", true}, {L"Pre-translated.", L"预翻译。", false}});
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(tmx.c_str()));
    std::vector<std::string> levels;
    // Collects one level per unit in file order, so the comparison also shows that each flag
    // reached its own unit.
    for (pugi::xml_node tu : document.child("tmx").child("body").children("tu"))
      for (pugi::xml_node prop : tu.children("prop"))
        if (std::string_view(prop.attribute("type").value()) == "x-ConfirmationLevel")
          levels.push_back(prop.text().get());
    EXPECT_EQ(levels, (std::vector<std::string>{"Translated", "Draft"}));
  }
}

TEST_F(Tmx, ExportOutcomes) {
  CParseFile writer;
  // An empty path gives no message at all, neither of success nor of failure.
  writer.ExportTmx14(L"", {L"a^b"});
  EXPECT_TRUE(ui.shown.empty());
  // A failed write names the file and the system's reason.
  struct Case {
    const char* name;
    std::wstring path;
    rlim_t limit;  // 0: none
    std::wstring reason;
  };
  // The expected reasons are the system's own texts for a missing folder and for a file beyond its
  // size limit. The limit of 64 bytes is smaller than the TMX text for even one pair, so that
  // write cannot finish.
  const Case cases[] = {
      {"no folder", scratch.Wide(L"no/such/folder/x.tmx"), 0, L"No such file or directory"},
      {"a full disk", scratch.Wide(L"full.tmx"), 64, L"File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    {
      // The limit is set up only for a case that has one, and the block ends it before the checks
      // run, so it affects nothing but the export.
      std::optional<platform_test::ScopedFileSizeLimit> full;
      if (c.limit) full.emplace(c.limit);
      writer.ExportTmx14b(c.path, {L"a^b"});
    }
    // Stops the test if there is no message or more than one, since the checks below look at the
    // last message only.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.LastText().starts_with(L"写入文件失败！\n" + c.path + L"：")) << Utf8(ui.LastText());
    EXPECT_TRUE(ui.LastText().ends_with(c.reason)) << Utf8(ui.LastText());
    // A failed export must not leave a partly written file under the requested name.
    EXPECT_FALSE(platform::FileExists(c.path));
  }
}

}  // namespace
