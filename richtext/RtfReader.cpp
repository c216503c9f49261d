#include "richtext/RtfReader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "richtext/RtfSyntax.h"

namespace rt {
namespace {

constexpr int kDefaultFont = -2;        // the \deff font
constexpr int kNoFont = INT_MIN;
constexpr int kBaseColor = -1;          // the colour of the default format
constexpr std::int64_t kMaxTwips = 1 << 24;
constexpr std::size_t kMaxTabs = 32;
constexpr std::size_t kMaxNameLength = 256;

// ---------------------------------------------------------------- control words

enum class W : std::uint8_t {
  // header
  Ansi, Ansicpg, Deff,
  // destinations
  Fonttbl, Colortbl, Pict, Shppict, Nonshppict, Object, Objclass, Result, Field, Fldinst,
  Fldrslt, Shape, Shprslt, Fallback, Upr, Ud, Kept, Skip,
  // text
  Par, Sect, Cell, Row, Char, U, Uc, Bin, KeptWord,
  // character properties
  Plain, Effect, UlNone, Sub, Super, NoSuperSub, Up, Dn, Fs, Afs, RevAuth, RevDttm, Index, F,
  Mode,
  // paragraph properties
  Pard, Align, Length, Sl, SlMult, Tx, Tb, TabKind, TabLeader, Keep, ParaWord, Intbl, Itap,
  Trowd,
  // font table, colour table
  Fcharset, Fprq, Family, Cpg, Red, Green, Blue,
  // pictures and objects
  Blip, PictSize, ObjSize,
  // field group
  FieldMod,
};

// The size words of a picture or object: an axis (kX, kY) plus a measure.
constexpr std::uint32_t kNatural = 0, kGoal = 1, kScale = 2, kCropStart = 3, kCropEnd = 4;
constexpr std::uint32_t kMeasures = 5;
constexpr std::uint32_t kX = 0, kY = kMeasures;

// One axis of a picture's or object's size: the natural size (pixels, or hundredths of a
// millimetre for metafiles), the goal size in twips, the scale in percent, the cropping.
struct Extent {
  std::int64_t measure[kMeasures] = {0, 0, 100, 0, 0};
};

// Words that set a table index of the character state, and the character classes of
// \loch, \hich and \dbch, and of \rtlch (right-to-left text; \ltrch goes back to \loch).
// The associated words \af and \afs after \dbch are the font and size of double-byte text,
// which LibreOffice writes for Chinese, Japanese and Korean runs in place of \f and \fs.
constexpr std::uint32_t kColorIndex = 0, kBackIndex = 1, kAssocFontIndex = 2;
constexpr std::uint32_t kLoch = 0, kHich = 1, kDbch = 2, kRtlch = 3;

struct WordInfo {
  W id;
  std::uint32_t value = 0;  // effect bit, character, alignment, family, picture type...
};

bool IsDestination(W id) { return id >= W::Fonttbl && id <= W::Skip; }

// Control words are short: a plain FNV-1a hash finds them faster than the library's.
struct WordHash {
  std::size_t operator()(std::string_view name) const noexcept {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};
using WordTable = std::unordered_map<std::string_view, WordInfo, WordHash>;

// The control words the reader knows, with what each one does (each name once).
using PT = Object::PictureType;
constexpr std::uint32_t pt(PT t) { return static_cast<std::uint32_t>(t); }
constexpr std::uint32_t al(Align a) { return static_cast<std::uint32_t>(a); }

struct WordRow {
  std::string_view name;
  WordInfo info;
};

constexpr WordRow kWordRows[] = {
    {"ansi", {W::Ansi, 1252}}, {"mac", {W::Ansi, 10000}}, {"ansicpg", {W::Ansicpg}},
    {"deff", {W::Deff}},
    {"fonttbl", {W::Fonttbl}}, {"colortbl", {W::Colortbl}}, {"pict", {W::Pict}},
    {"shppict", {W::Shppict}}, {"nonshppict", {W::Nonshppict}}, {"object", {W::Object}},
    {"objclass", {W::Objclass}}, {"result", {W::Result}}, {"field", {W::Field}},
    {"fldinst", {W::Fldinst}}, {"fldrslt", {W::Fldrslt}}, {"shp", {W::Shape}},
    {"shpgrp", {W::Shape}}, {"shprslt", {W::Shprslt}}, {"listtext", {W::Fallback}},
    {"pntext", {W::Fallback}}, {"upr", {W::Upr}}, {"ud", {W::Ud}},
    // destinations kept as read: in the document's head, a section's definition or the text
    {"stylesheet", {W::Kept}}, {"info", {W::Kept}}, {"header", {W::Kept}},
    {"headerl", {W::Kept}}, {"headerr", {W::Kept}}, {"headerf", {W::Kept}},
    {"footer", {W::Kept}}, {"footerl", {W::Kept}}, {"footerr", {W::Kept}},
    {"footerf", {W::Kept}}, {"footnote", {W::Kept}}, {"annotation", {W::Kept}},
    {"atnid", {W::Kept}}, {"atnauthor", {W::Kept}}, {"atndate", {W::Kept}},
    {"atnref", {W::Kept}}, {"atrfstart", {W::Kept}}, {"atrfend", {W::Kept}},
    {"listtable", {W::Kept}}, {"listoverridetable", {W::Kept}}, {"revtbl", {W::Kept}},
    {"rsidtbl", {W::Kept}}, {"filetbl", {W::Kept}}, {"pnseclvl", {W::Kept}},
    {"bkmkstart", {W::Kept}}, {"bkmkend", {W::Kept}}, {"xe", {W::Kept}}, {"tc", {W::Kept}},
    {"txe", {W::Kept}}, {"do", {W::Kept}},
    {"ftnsep", {W::Kept}}, {"ftnsepc", {W::Kept}}, {"aftnsep", {W::Kept}},
    {"aftnsepc", {W::Kept}}, {"ftncn", {W::Kept}}, {"aftncn", {W::Kept}},
    {"template", {W::Kept}}, {"userprops", {W::Kept}}, {"xmlnstbl", {W::Kept}},
    {"themedata", {W::Kept}}, {"colorschememapping", {W::Kept}}, {"datastore", {W::Kept}},
    {"latentstyles", {W::Kept}}, {"pgdsctbl", {W::Kept}}, {"mmathPr", {W::Kept}},
    {"defchp", {W::Kept}}, {"defpap", {W::Kept}}, {"docvar", {W::Kept}},
    {"fchars", {W::Kept}}, {"lchars", {W::Kept}}, {"wgrffmtfilter", {W::Kept}},
    // destinations whose content is left out: another program's name, numbering and
    // nested-table fallbacks that are read elsewhere, a shape's own data outside its shape
    {"generator", {W::Skip}}, {"pn", {W::Skip}}, {"nonesttables", {W::Skip}},
    {"shpinst", {W::Skip}}, {"objdata", {W::Skip}},
    // characters whose text the reading program makes: kept as they stand
    {"chftn", {W::KeptWord}}, {"chatn", {W::KeptWord}}, {"chpgn", {W::KeptWord}},
    {"chdate", {W::KeptWord}}, {"chdpl", {W::KeptWord}}, {"chdpa", {W::KeptWord}},
    {"chtime", {W::KeptWord}}, {"chftnsep", {W::KeptWord}}, {"chftnsepc", {W::KeptWord}},
    // text
    {"par", {W::Par}}, {"sect", {W::Sect}}, {"cell", {W::Cell}}, {"row", {W::Row}},
    {"u", {W::U}}, {"uc", {W::Uc}},
    // nested tables are read flat: a nested cell ends in TAB, a nested row in a line break
    {"line", {W::Char, kLineBreak}}, {"nestrow", {W::Char, kLineBreak}},
    {"tab", {W::Char, L'\t'}}, {"nestcell", {W::Char, L'\t'}}, {"page", {W::Char, kPageBreak}},
    {"bin", {W::Bin}},
    {"emdash", {W::Char, 0x2014}}, {"endash", {W::Char, 0x2013}},
    {"bullet", {W::Char, 0x2022}}, {"lquote", {W::Char, 0x2018}},
    {"rquote", {W::Char, 0x2019}}, {"ldblquote", {W::Char, 0x201C}},
    {"rdblquote", {W::Char, 0x201D}}, {"enspace", {W::Char, 0x2002}},
    {"emspace", {W::Char, 0x2003}}, {"qmspace", {W::Char, 0x2005}},
    {"zwj", {W::Char, 0x200D}}, {"zwnj", {W::Char, 0x200C}}, {"zwbo", {W::Char, 0x200B}},
    {"zwnbo", {W::Char, 0xFEFF}}, {"ltrmark", {W::Char, 0x200E}},
    {"rtlmark", {W::Char, 0x200F}},
    // character properties
    {"plain", {W::Plain}}, {"b", {W::Effect, cf::Bold}}, {"i", {W::Effect, cf::Italic}},
    {"ul", {W::Effect, cf::Underline}}, {"uld", {W::Effect, cf::Underline}},
    {"uldash", {W::Effect, cf::Underline}}, {"uldashd", {W::Effect, cf::Underline}},
    {"uldashdd", {W::Effect, cf::Underline}}, {"uldb", {W::Effect, cf::Underline}},
    {"ulhwave", {W::Effect, cf::Underline}}, {"ulldash", {W::Effect, cf::Underline}},
    {"ulth", {W::Effect, cf::Underline}}, {"ulthd", {W::Effect, cf::Underline}},
    {"ulthdash", {W::Effect, cf::Underline}}, {"ulthdashd", {W::Effect, cf::Underline}},
    {"ulthdashdd", {W::Effect, cf::Underline}}, {"ulthldash", {W::Effect, cf::Underline}},
    {"ululdbwave", {W::Effect, cf::Underline}}, {"ulw", {W::Effect, cf::Underline}},
    {"ulwave", {W::Effect, cf::Underline}}, {"ulnone", {W::UlNone}},
    {"strike", {W::Effect, cf::Strikeout}}, {"striked", {W::Effect, cf::Strikeout}},
    {"sub", {W::Sub}}, {"super", {W::Super}}, {"nosupersub", {W::NoSuperSub}},
    {"up", {W::Up}}, {"dn", {W::Dn}}, {"fs", {W::Fs}}, {"afs", {W::Afs}}, {"caps", {W::Effect, cf::AllCaps}},
    {"scaps", {W::Effect, cf::SmallCaps}}, {"v", {W::Effect, cf::Hidden}},
    {"protect", {W::Effect, cf::Protected}}, {"revised", {W::Effect, cf::Revised}},
    {"deleted", {W::Effect, cf::Deleted}}, {"revauth", {W::RevAuth}},
    {"revauthdel", {W::RevAuth}}, {"revdttm", {W::RevDttm}}, {"revdttmdel", {W::RevDttm}},
    {"cf", {W::Index, kColorIndex}}, {"highlight", {W::Index, kBackIndex}},
    {"cb", {W::Index, kBackIndex}}, {"chcbpat", {W::Index, kBackIndex}}, {"f", {W::F}},
    {"af", {W::Index, kAssocFontIndex}}, {"loch", {W::Mode, kLoch}}, {"hich", {W::Mode, kHich}},
    {"dbch", {W::Mode, kDbch}}, {"rtlch", {W::Mode, kRtlch}}, {"ltrch", {W::Mode, kLoch}},
    // paragraph properties
    {"pard", {W::Pard}}, {"ql", {W::Align, al(Align::Left)}},
    {"qr", {W::Align, al(Align::Right)}}, {"qc", {W::Align, al(Align::Center)}},
    {"qj", {W::Align, al(Align::Justify)}}, {"qd", {W::Align, al(Align::Justify)}},
    {"sl", {W::Sl}}, {"slmult", {W::SlMult}}, {"tx", {W::Tx}}, {"tb", {W::Tb}},
    {"tqc", {W::TabKind, 1}}, {"tqr", {W::TabKind, 2}}, {"tqdec", {W::TabKind, 3}},
    {"tldot", {W::TabLeader, 1}}, {"tlmdot", {W::TabLeader, 1}},
    {"tlhyph", {W::TabLeader, 2}}, {"tlul", {W::TabLeader, 3}}, {"tlth", {W::TabLeader, 4}},
    {"tleq", {W::TabLeader, 5}}, {"keep", {W::Keep}}, {"keepn", {W::Keep}},
    {"pagebb", {W::Keep}}, {"rtlpar", {W::Keep}},
    {"widctlpar", {W::Keep}}, {"nowidctlpar", {W::Keep}}, {"s", {W::ParaWord}}, {"ls", {W::ParaWord}}, {"ilvl", {W::ParaWord}},
    {"outlinelevel", {W::ParaWord}}, {"intbl", {W::Intbl}},
    {"itap", {W::Itap}}, {"trowd", {W::Trowd}},
    // font and colour tables
    {"fcharset", {W::Fcharset}}, {"fprq", {W::Fprq}}, {"cpg", {W::Cpg}},
    {"fnil", {W::Family, 0x00}}, {"froman", {W::Family, 0x10}},
    {"fswiss", {W::Family, 0x20}}, {"fmodern", {W::Family, 0x30}},
    {"fscript", {W::Family, 0x40}}, {"fdecor", {W::Family, 0x50}},
    {"ftech", {W::Family, 0x50}}, {"fbidi", {W::Family, 0x00}},
    {"red", {W::Red}}, {"green", {W::Green}}, {"blue", {W::Blue}},
    // pictures and objects
    {"pngblip", {W::Blip, pt(PT::Png)}}, {"jpegblip", {W::Blip, pt(PT::Jpeg)}},
    {"emfblip", {W::Blip, pt(PT::Emf)}}, {"wmetafile", {W::Blip, pt(PT::Wmf)}},
    {"dibitmap", {W::Blip, pt(PT::Dib)}}, {"wbitmap", {W::Blip, pt(PT::Bitmap)}},
    {"macpict", {W::Blip, pt(PT::Unknown)}},
    {"picw", {W::PictSize, kX + kNatural}}, {"pich", {W::PictSize, kY + kNatural}},
    {"picwgoal", {W::PictSize, kX + kGoal}}, {"pichgoal", {W::PictSize, kY + kGoal}},
    {"picscalex", {W::PictSize, kX + kScale}}, {"picscaley", {W::PictSize, kY + kScale}},
    {"piccropl", {W::PictSize, kX + kCropStart}}, {"piccropr", {W::PictSize, kX + kCropEnd}},
    {"piccropt", {W::PictSize, kY + kCropStart}}, {"piccropb", {W::PictSize, kY + kCropEnd}},
    {"objw", {W::ObjSize, kX + kGoal}}, {"objh", {W::ObjSize, kY + kGoal}},
    {"objscalex", {W::ObjSize, kX + kScale}}, {"objscaley", {W::ObjSize, kY + kScale}},
    // field modifiers
    {"flddirty", {W::FieldMod}}, {"fldedit", {W::FieldMod}}, {"fldlock", {W::FieldMod}},
    {"fldpriv", {W::FieldMod}},
};

// The rows above and the paragraph lengths of RtfSyntax.h, hashed once.
const WordTable& Words() {
  static const WordTable words = [] {
    WordTable table;
    for (const WordRow& row : kWordRows) table.emplace(row.name, row.info);
    for (std::uint32_t i = 0; i < std::size(rtf::kParaLengths); ++i)
      table.emplace(rtf::kParaLengths[i].word, WordInfo{W::Length, i});
    return table;
  }();
  return words;
}

// Words of a table row definition (between \trowd and the row's first paragraph).
bool IsRowWord(std::string_view name) {
  static constexpr std::string_view kPrefixes[] = {"tr", "cl", "brdr", "cellx", "irow",
                                                   "lastrow", "tbl", "ltrrow", "rtlrow", "ts"};
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                     [&](std::string_view p) { return name.substr(0, p.size()) == p; });
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of each byte as a hex digit, -1 for other bytes.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
  return t;
}();

int HexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

bool IsDbcs(int codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         codePage == 1361;
}

std::int32_t Clamp32(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

template <typename S>
S Trimmed(const S& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == S::npos) return S();
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

bool IsHyperlink(std::wstring_view instruction) {
  static constexpr std::wstring_view kWord = L"HYPERLINK";
  const auto first = instruction.find_first_not_of(L' ');
  if (first == std::wstring_view::npos || instruction.size() - first < kWord.size()) return false;
  for (std::size_t i = 0; i < kWord.size(); ++i) {
    wchar_t c = instruction[first + i];
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (c != kWord[i]) return false;
  }
  const std::size_t after = first + kWord.size();
  return after == instruction.size() || !IsLetter(static_cast<char>(instruction[after] & 0x7F));
}

// Display size in twips: the goal size, else the natural one, less the cropping, scaled.
std::int32_t DisplayTwips(const Extent& e, Object::PictureType type) {
  const std::int64_t goal = e.measure[kGoal], natural = e.measure[kNatural];
  const std::int64_t scale = e.measure[kScale];
  const bool metafile = type == Object::PictureType::Wmf || type == Object::PictureType::Emf;
  std::int64_t v = goal > 0 ? goal : (metafile ? natural * 1440 / 2540 : natural * 15);
  v = std::clamp<std::int64_t>(v - e.measure[kCropStart] - e.measure[kCropEnd], 0, kMaxTwips);
  return Clamp32(v * std::clamp<std::int64_t>(scale > 0 ? scale : 100, 1, 100000) / 100, 0,
                 kMaxTwips);
}

// The display of a kept shape: its first picture, at the shape's size where it gives one.
Object ShapeDisplay(std::string_view group);

// Takes the word `name` (with its backslash) and its parameter out of `words`.
void EraseWord(std::string& words, std::string_view name) {
  for (std::size_t at = words.find(name); at != std::string::npos; at = words.find(name, at + 1)) {
    std::size_t end = at + name.size();
    if (end < words.size() && IsLetter(words[end])) continue;
    while (end < words.size() && (IsDigit(words[end]) || words[end] == '-')) ++end;
    words.erase(at, end - at);
    return;
  }
}

// Words of a file's first line that the writer writes itself: never kept in the head.
bool IsWrittenHeaderWord(std::string_view w) {
  return w == "rtf" || w == "deflang" || w == "deflangfe" || w == "viewkind" || w == "uc" ||
         w == "ansi" || w == "ansicpg" || w == "deff";
}

// The size of the mark that stands for a footnote or an annotation in the editor.
constexpr std::int32_t kNoteMarkTwips = 120;

// ---------------------------------------------------------------- parser state

enum class Dest : std::uint8_t {
  Text,        // story text
  FontTable,
  ColorTable,
  Field,       // the \field group: modifiers and its two parts
  FieldInst,   // instruction text
  Picture,
  Object,
  ObjClass,
  ObjResult,   // an object's result: its picture shows the object, text is dropped
  Drop,        // text dropped, subgroups read (shapes around their results)
  Upr,         // the ANSI half of \upr, dropped in favour of its \ud half
};


struct State {
  Dest dest = Dest::Text;
  bool star = false;        // "\*" just read: an unknown destination word leaves the group out
  bool clean = true;        // nothing but "\*" read in the group so far: a destination may follow
  bool nestedField = false;
  std::uint32_t mode = kLoch;
  std::size_t start = 0;    // offset of the group's "{"
  std::uint32_t effects = 0;
  std::int32_t height = 0;
  std::int32_t offset = 0;
  int color = kBaseColor;
  int back = kBaseColor;
  int font = kDefaultFont;
  int assocFont = kNoFont;
  int asianFont = kNoFont;  // \af after \dbch: the font of double-byte text
  std::uint16_t revAuthor = 0;
  std::uint32_t revTime = 0;
  int uc = 1;
  FieldId field = 0;
  bool link = false;
  ParaFormat para;
  TabStop tab;  // kind and leader of the next tab stop
};

struct FontEntry {
  std::wstring face;
  int charset = -1;
  int cpg = 0;
  int codePage = 0;
  std::uint8_t pitchFamily = 0;
};

struct ColorEntry {
  bool set = false;
  unsigned r = 0, g = 0, b = 0;
};

// A picture or object is one position with the format and field where its group began.
struct Placement {
  CharFormat format;
  FieldId field = 0;
};

struct PictureBuild {
  std::size_t depth = 0;
  std::size_t rawFrom = 0;  // its "{"
  Placement place;
  bool forObject = false;
  bool truncated = false;
  Object::PictureType type = Object::PictureType::Unknown;
  std::string data;
  int nibble = -1;
  Extent extent[2];
};

struct ObjectBuild {
  std::size_t depth = 0;
  std::size_t rawFrom = 0;
  Placement place;
  std::wstring className;
  Extent extent[2];
  std::optional<Object> display;  // the result picture
};

struct FieldBuild {
  std::size_t depth = 0;
  FieldId id = 0;
  std::vector<FieldId> before;  // the parts of its result before a row end (rows end fields)
  std::string modifiers;
  std::wstring instruction;
  std::string rawInstruction;
  bool instSeen = false;
  std::size_t instDepth = 0;
  std::size_t instFrom = 0;
  std::size_t rawFrom = 0;      // its "{"
  std::size_t storyAt = 0;      // what was read into the story where it began
  Placement place;              // where it stands
};

struct ParsedWord {
  std::string_view name;
  bool hasParam = false;
  std::int64_t param = 0;
};

class Parser {
 public:
  Parser(std::string_view in, const RtfReadOptions& options, bool fragment, bool rawUtf8,
         Document& doc)
      : in_(in), fragment_(fragment), rawUtf8_(rawUtf8), doc_(doc), base_(options.defaultFormat) {
    base_.mask = 0;
    autoColor_ = base_.Is(cf::AutoColor) ? base_.color : 0;
    autoBack_ = base_.Is(cf::AutoBackColor) ? base_.backColor : Rgb(255, 255, 255);
    ansiCodePage_ = platform::AnsiCodePage();
    endFormat_ = base_;
  }

  bool Run();
  std::uint32_t Dropped() const { return dropped_; }

 private:
  // ---- tokens
  ParsedWord ParseWord();
  void ReadControl();
  void Symbol(char c);
  void Word(const ParsedWord& word);
  // The steps of a control word once its group's "\*" is known: a word the table does not
  // know; the words of the document's head (true when the word was one); a known word, read
  // by its destination.
  void UnknownWord(const ParsedWord& word, bool star);
  bool DocumentWord(const WordInfo& w, const ParsedWord& word);
  void WordInDestination(const WordInfo& w, const ParsedWord& word);
  void ReadText();
  void ReadHex();
  bool SkipGroupBody();
  void SkipRest();
  std::string_view TakeBinary(std::int64_t count, bool* truncated = nullptr);

  // ---- groups
  void OpenGroup();
  void CloseGroup(bool closed);
  void PopGroup();
  State RootState() const;
  State& Top() { return stack_.back(); }
  std::string_view TakeRaw(std::size_t from) const { return in_.substr(from, pos_ - from); }
  Placement Place() { return Placement{Current(), Top().field}; }

  // ---- words by destination
  void Destination(W id, std::string_view name);
  void TextWord(const WordInfo& w, const ParsedWord& word);
  bool ParagraphWord(const WordInfo& w, const ParsedWord& word);
  void FontWord(const WordInfo& w, const ParsedWord& word);
  void ColorWord(const WordInfo& w, const ParsedWord& word);
  void PictureWord(const WordInfo& w, const ParsedWord& word);
  void ObjectWord(const WordInfo& w, const ParsedWord& word);

  // ---- text
  int TextCodePage();
  void AddBytes(std::string_view bytes, bool escaped);
  void AppendBytes(std::string_view bytes, int codePage, bool high);
  void FlushBytes();
  void EmitText(std::wstring_view text);
  void FlushSurrogate();
  void EmitChar(wchar_t c) { EmitText(std::wstring_view(&c, 1)); }
  void Unicode(std::int64_t n);
  void UnicodeRun();
  void AppendStory(std::wstring_view text);
  void Room(std::size_t more);
  void FlushPending();
  void ParagraphMark();
  void CellMark();
  void RowMark();
  void MarkDirty() {
    formatDirty_ = true;
    codePageValid_ = false;
    pendingSame_ = false;
  }
  const CharFormat& Current();
  CharFormat MarkFormat();
  // The format of s into f, whose face keeps its buffer.
  void Resolve(const State& s, CharFormat& f) const;
  void ResolveColor(int index, ColorRef& value, std::uint32_t& effects, std::uint32_t autoBit,
                    ColorRef autoValue) const;
  const FontEntry* FontFor(int number) const;
  int FontNumber(const State& s) const { return s.font == kDefaultFont ? deff_ : s.font; }

  // ---- tables, pictures, objects, fields
  void FinishFontEntry();
  int EntryCodePage(const FontEntry& e) const;
  void FinishColorEntry();
  void StartPicture();
  void FinishPicture(bool closed);
  void StartObject();
  void FinishObject(bool closed);
  void AppendObject(Object object, const Placement& place);
  // ---- kept RTF
  long long KeptFontFor(std::int64_t number) const;
  long long KeptColorFor(std::int64_t number) const;
  std::string KeepRtf(std::string_view rtf) const;
  void KeepWord(const ParsedWord& word);
  void KeepGroup(std::string_view word);
  bool KeepShape();
  void KeptWordInText(const ParsedWord& word);
  void FlushFootnoteMark();
  void ResumeBody();
  void SectionMark();
  void StartField();
  void StartFieldInst();
  void StartFieldResult();
  void FinishFieldInst(bool closed);
  void FinishField(bool closed);
  // The story's length with what waits to go into it.
  std::size_t StoryReadSoFar() const {
    return static_cast<std::size_t>(doc_.StoryLength()) + pending_.size() + (footnoteMark_ ? 1 : 0) +
           (sectionPending_ ? 1 : 0);
  }
  FieldId EnsureField();
  void SplitFieldAtRowEnd();
  // The open field's parts, each as the field group gives them (modifiers, instruction).
  template <class Change>
  void ForEachFieldPart(Change change);

  void Finish();

  std::string_view in_;
  std::size_t pos_ = 0;
  bool fragment_;
  bool rawUtf8_;
  Document& doc_;
  CharFormat base_;
  ColorRef autoColor_ = 0;
  ColorRef autoBack_ = 0;
  std::vector<State> stack_;
  bool done_ = false;
  bool complete_ = true;

  int ansiCodePage_ = 0;
  bool ansicpgSeen_ = false;
  int deff_ = kNoFont;
  std::unordered_map<int, FontEntry> fonts_;
  bool fontOpen_ = false;
  int fontNumber_ = 0;
  std::size_t fontDepth_ = 0;
  FontEntry fontBuild_;
  std::vector<ColorEntry> colors_;
  ColorEntry colorBuild_;

  std::string bytes_;
  int bytesCodePage_ = 0;
  bool bytesHigh_ = false;
  int codePage_ = 0;
  bool codePageValid_ = false;
  int ucSkip_ = 0;
  wchar_t highSurrogate_ = 0;
  std::wstring scratch_;
  std::wstring unicodeRun_;

  std::wstring pending_;
  CharFormat pendingFormat_;
  FieldId pendingField_ = 0;
  bool pendingSame_ = false;
  CharFormat resolved_;
  bool formatDirty_ = true;
  bool lastWasPar_ = false;
  CharFormat endFormat_;
  ParaFormat endPara_;

  std::string rowDef_;
  bool inRowDef_ = false;

  std::optional<PictureBuild> pict_;
  std::optional<ObjectBuild> obj_;
  std::optional<FieldBuild> field_;

  // Kept RTF: the head before the text, the definition of a section whose \sect was read (its
  // mark waits for the next text), and a footnote's mark waiting for its footnote.
  std::string head_;
  bool bodyStarted_ = false;
  bool sectionPending_ = false;
  std::string sectionRaw_;
  ParaFormat sectionPara_;
  CharFormat sectionMark_;
  std::optional<Placement> footnoteMark_;
  std::uint32_t dropped_ = 0;
  std::size_t footnoteMarkDepth_ = 0;
};

// ---------------------------------------------------------------- main loop

bool Parser::Run() {
  if (in_.substr(0, 5) != "{\\rtf") return false;
  while (pos_ < in_.size() && !done_) {
    switch (in_[pos_]) {
      case '{':
        OpenGroup();
        break;
      case '}':
        ++pos_;
        CloseGroup(true);
        break;
      case '\\':
        ReadControl();
        break;
      case '\r':
      case '\n':
        ++pos_;
        break;
      default:
        ReadText();
        break;
    }
  }
  // Whatever follows the last brace is not part of the document.
  if (!stack_.empty()) complete_ = false;
  while (!stack_.empty()) CloseGroup(false);
  Finish();
  return complete_;
}

ParsedWord Parser::ParseWord() {
  ParsedWord w;
  const char* const begin = in_.data();
  const char* const end = begin + in_.size();
  const char* p = begin + pos_;
  const char* const nameStart = p;
  while (p < end && IsLetter(*p)) ++p;
  w.name = std::string_view(nameStart, static_cast<std::size_t>(p - nameStart));
  bool negative = false;
  if (p + 1 < end && *p == '-' && IsDigit(p[1])) {
    negative = true;
    ++p;
  }
  std::int64_t param = 0;
  for (; p < end && IsDigit(*p); ++p) {
    w.hasParam = true;
    if (param < (std::int64_t{1} << 40)) param = param * 10 + (*p - '0');
  }
  if (negative) param = -param;
  w.param = std::clamp<std::int64_t>(param, INT32_MIN, UINT32_MAX);
  if (p < end && *p == ' ') ++p;
  pos_ = static_cast<std::size_t>(p - begin);
  return w;
}

void Parser::ReadControl() {
  if (++pos_ >= in_.size()) return;
  const char c = in_[pos_];
  if (!IsLetter(c)) {
    ++pos_;
    Symbol(c);
    return;
  }
  Word(ParseWord());
}

std::string_view Parser::TakeBinary(std::int64_t count, bool* truncated) {
  const std::size_t left = in_.size() - pos_;
  const std::size_t n = count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), left);
  if (truncated && count > 0 && static_cast<std::size_t>(count) > left) *truncated = true;
  const std::string_view data = in_.substr(pos_, n);
  pos_ += n;
  return data;
}

// Jumps over the rest of a group whose "{" was read; false when the input ends first.
bool Parser::SkipGroupBody() {
  std::size_t depth = 1;
  while (pos_ < in_.size()) {
    const char c = in_[pos_++];
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return true;
    } else if (c == '\\' && pos_ < in_.size()) {
      if (!IsLetter(in_[pos_])) {
        ++pos_;
        continue;
      }
      const ParsedWord w = ParseWord();
      if (w.name == "bin") TakeBinary(w.param);
    }
  }
  return false;
}

// Leaves out the rest of the current group and closes it. Callers return at once: the group
// is gone.
void Parser::SkipRest() {
  if (stack_.size() == 1) return;  // never the document itself
  const bool closed = SkipGroupBody();
  if (!closed) complete_ = false;
  CloseGroup(closed);
}

void Parser::Symbol(char c) {
  if (c == '\'') {
    int value = 0, digits = 0;
    while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
      value = value * 16 + HexValue(in_[pos_++]);
      ++digits;
    }
    if (ucSkip_ > 0) {
      --ucSkip_;
      return;
    }
    // A cut-off escape ("\'4" at a brace or the end) is dropped.
    if (digits == 2 && !stack_.empty()) {
      Top().clean = false;
      Top().star = false;
      // Escapes come in long runs (text of another code page): taken together.
      char run[64];
      std::size_t n = 0;
      run[n++] = static_cast<char>(value);
      while (n < sizeof run && pos_ + 3 < in_.size() && in_[pos_] == '\\' && in_[pos_ + 1] == '\'' &&
             HexValue(in_[pos_ + 2]) >= 0 && HexValue(in_[pos_ + 3]) >= 0) {
        run[n++] = static_cast<char>(HexValue(in_[pos_ + 2]) * 16 + HexValue(in_[pos_ + 3]));
        pos_ += 4;
      }
      AddBytes(std::string_view(run, n), true);
    }
    return;
  }
  if (ucSkip_ > 0) {
    --ucSkip_;
    return;
  }
  if (stack_.empty()) return;
  if (c == '*') {
    Top().star = true;
    return;
  }
  Top().clean = false;
  Top().star = false;
  switch (c) {
    case '{':
    case '}':
    case '\\':
      AddBytes(std::string_view(&c, 1), true);
      break;
    case '~':
      FlushBytes();
      EmitChar(L'\u00A0');
      break;
    case '-':
      FlushBytes();
      EmitChar(L'\u00AD');
      break;
    case '_':
      FlushBytes();
      EmitChar(L'\u2011');
      break;
    case '\r':
    case '\n':
      FlushBytes();
      ParagraphMark();
      break;
    default:
      break;  // \| \: and unknown symbols
  }
}

// The table's row for a control word, nullptr for a word it does not know.
const WordInfo* FindWord(std::string_view name) {
  const auto& words = Words();
  // "\u" stands before every character of a text written in Unicode: found without the table.
  static const WordInfo* const unicodeWord = &words.at("u");
  if (name == "u") return unicodeWord;
  const auto it = words.find(name);
  return it == words.end() ? nullptr : &it->second;
}

void Parser::Word(const ParsedWord& word) {
  if (stack_.empty()) return;
  const WordInfo* w = FindWord(word.name);
  if (ucSkip_ > 0) {
    --ucSkip_;
    if (w && w->id == W::Bin) TakeBinary(word.param);
    return;
  }
  FlushBytes();
  State& s = Top();
  // "\*" marks a destination at the start of a group only; elsewhere (as other office
  // programs write it before character styles) it is ignored.
  const bool clean = s.clean;
  const bool star = s.star && clean;
  s.star = false;
  s.clean = false;
  if (!w) {
    UnknownWord(word, star);
    return;
  }
  if (IsDestination(w->id)) {
    // A destination word counts only at the start of its group.
    if (clean) Destination(w->id, word.name);
    return;
  }
  if (star) {
    SkipRest();  // a known word used as a destination: nothing we read
    return;
  }
  if (DocumentWord(*w, word)) return;
  WordInDestination(*w, word);
}

void Parser::UnknownWord(const ParsedWord& word, bool star) {
  const State& s = Top();
  if (star) {
    // An unknown destination of the document itself is kept with the head or section.
    if (s.dest == Dest::Text && stack_.size() == 2 && (!bodyStarted_ || sectionPending_))
      KeepGroup(word.name);
    else
      SkipRest();
  } else if (inRowDef_ && s.dest == Dest::Text && IsRowWord(word.name)) {
    rowDef_ += '\\';
    rowDef_ += word.name;
    if (word.hasParam)
      rowDef_ += std::to_string(rtf::IsColorWord(word.name) ? KeptColorFor(word.param) : word.param);
  } else if (s.dest == Dest::Text && stack_.size() == 1) {
    KeepWord(word);
  }
}

bool Parser::DocumentWord(const WordInfo& w, const ParsedWord& word) {
  // Header words count in the document's own group only.
  const bool header = stack_.size() == 1;
  switch (w.id) {
    case W::Ansi:
      // The character set's own code page, unless \ansicpg names one.
      if (!header || ansicpgSeen_) return true;
      if (platform::IsCodePageSupported(static_cast<int>(w.value))) {
        ansiCodePage_ = static_cast<int>(w.value);
        MarkDirty();
      }
      return true;
    case W::Ansicpg:
      if (!header) return true;
      if (platform::IsCodePageSupported(static_cast<int>(word.param))) {
        ansiCodePage_ = static_cast<int>(word.param);
        ansicpgSeen_ = true;
        MarkDirty();
      }
      return true;
    case W::Deff:
      if (!header) return true;
      deff_ = static_cast<int>(word.param);
      MarkDirty();
      return true;
    case W::Bin:
      // Binary data is read by pictures; everywhere else it is passed over.
      if (Top().dest == Dest::Picture) return false;
      TakeBinary(word.param);
      return true;
    default:
      return false;
  }
}

void Parser::WordInDestination(const WordInfo& w, const ParsedWord& word) {
  const State& s = Top();
  switch (s.dest) {
    case Dest::Picture:
      PictureWord(w, word);
      break;
    case Dest::Object:
      ObjectWord(w, word);
      break;
    case Dest::FontTable:
      FontWord(w, word);
      break;
    case Dest::ColorTable:
      ColorWord(w, word);
      break;
    case Dest::Field:
      if (w.id == W::FieldMod && !s.nestedField && field_) {
        field_->modifiers += '\\';
        field_->modifiers += word.name;
      }
      break;
    default:
      TextWord(w, word);
      break;
  }
}

void Parser::ReadText() {
  if (stack_.empty()) {
    ++pos_;
    return;
  }
  State& s = Top();
  if (s.dest == Dest::Picture) {
    ReadHex();
    return;
  }
  std::size_t end = pos_;
  while (end < in_.size()) {
    const char c = in_[end];
    if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n') break;
    ++end;
  }
  std::string_view chunk = in_.substr(pos_, end - pos_);
  pos_ = end;
  s.clean = false;
  s.star = false;
  if (ucSkip_ > 0) {
    const std::size_t skip = std::min<std::size_t>(static_cast<std::size_t>(ucSkip_), chunk.size());
    ucSkip_ -= static_cast<int>(skip);
    chunk.remove_prefix(skip);
  }
  if (s.dest == Dest::FontTable || s.dest == Dest::ColorTable) {
    // ";" ends a table entry.
    while (!chunk.empty()) {
      const std::size_t semi = chunk.find(';');
      if (s.dest == Dest::FontTable) AddBytes(chunk.substr(0, semi), false);
      if (semi == std::string_view::npos) break;
      if (s.dest == Dest::FontTable) {
        FlushBytes();
        FinishFontEntry();
      } else {
        FinishColorEntry();
      }
      chunk.remove_prefix(semi + 1);
    }
    return;
  }
  AddBytes(chunk, false);
}

// Picture data is most of a file with drawings: decoded in one pass, two digits at a time
// where they stand together, line ends and other bytes between the digits passed over.
void Parser::ReadHex() {
  PictureBuild& p = *pict_;
  const char* c = in_.data() + pos_;
  const char* const stop = in_.data() + in_.size();
  char block[4096];
  std::size_t n = 0;
  int nibble = p.nibble;
  while (c < stop) {
    if (n + 1 >= sizeof block) {
      p.data.append(block, n);
      n = 0;
    }
    const int hi = HexValue(*c);
    if (hi >= 0 && nibble < 0 && c + 1 < stop) {
      const int lo = HexValue(c[1]);
      if (lo >= 0) {
        block[n++] = static_cast<char>((hi << 4) | lo);
        c += 2;
        continue;
      }
    }
    if (hi < 0) {
      if (*c == '{' || *c == '}' || *c == '\\') break;
      ++c;
      continue;
    }
    ++c;
    if (nibble < 0) {
      nibble = hi;
    } else {
      block[n++] = static_cast<char>((nibble << 4) | hi);
      nibble = -1;
    }
  }
  p.data.append(block, n);
  p.nibble = nibble;
  pos_ = static_cast<std::size_t>(c - in_.data());
}

// ---------------------------------------------------------------- groups

State Parser::RootState() const {
  State s;
  s.effects = base_.effects & cf::Effects & ~cf::Link;
  s.height = base_.height;
  s.offset = base_.offset;
  return s;
}

void Parser::OpenGroup() {
  const std::size_t at = pos_++;
  if (!stack_.empty()) {
    FlushBytes();
    FlushSurrogate();
  }
  ucSkip_ = 0;
  if (stack_.size() >= RtfReader::kMaxGroupDepth ||
      (!stack_.empty() && Top().dest == Dest::Picture)) {
    // Too deep to read, or a picture's inner group (kept in the picture's own bytes).
    if (stack_.size() >= RtfReader::kMaxGroupDepth) complete_ = false;
    if (!SkipGroupBody()) complete_ = false;
    return;
  }
  State s = stack_.empty() ? RootState() : Top();
  if (!stack_.empty()) Top().clean = Top().star = false;
  s.star = false;
  s.clean = true;
  s.start = at;
  stack_.push_back(std::move(s));
  MarkDirty();
}

void Parser::CloseGroup(bool closed) {
  FlushBytes();
  FlushSurrogate();
  ucSkip_ = 0;
  const std::size_t depth = stack_.size();
  const State& s = Top();
  if (s.dest == Dest::FontTable && fontOpen_ && depth <= fontDepth_) FinishFontEntry();
  if (s.dest == Dest::ColorTable && (depth == 1 || stack_[depth - 2].dest != Dest::ColorTable))
    FinishColorEntry();
  if (pict_ && pict_->depth == depth) FinishPicture(closed);
  if (obj_ && obj_->depth == depth) FinishObject(closed);
  if (field_ && field_->instDepth == depth) FinishFieldInst(closed);
  if (field_ && field_->depth == depth) FinishField(closed);
  if (footnoteMark_ && footnoteMarkDepth_ == depth) FlushFootnoteMark();
  PopGroup();
}

void Parser::PopGroup() {
  if (stack_.size() == 1) {
    endFormat_ = MarkFormat();
    endPara_ = Top().para;
    endPara_.inTable = false;
  }
  stack_.pop_back();
  MarkDirty();
  if (stack_.empty()) done_ = true;
}


// ---------------------------------------------------------------- words

void Parser::Destination(W id, std::string_view name) {
  // The document's own group is never a destination.
  if (stack_.size() == 1) return;
  State& s = Top();
  const Dest d = s.dest;
  switch (id) {
    case W::Fonttbl:
      if (d != Dest::Text) break;
      s.dest = Dest::FontTable;
      return;
    case W::Colortbl:
      if (d != Dest::Text) break;
      colors_.clear();
      colorBuild_ = {};
      s.dest = Dest::ColorTable;
      return;
    case W::Pict:
      StartPicture();
      return;
    case W::Fallback:
      // A list's own label is made by the reading program from the paragraph's list: the
      // label written for other readers stays with it as read.
      if (d == Dest::Text && name == "listtext") {
        KeepGroup(name);
        return;
      }
      [[fallthrough]];
    case W::Shppict:
      if (d == Dest::Text || d == Dest::ObjResult || d == Dest::Object) return;
      break;
    case W::Object:
      StartObject();
      return;
    case W::Objclass:
      if (d != Dest::Object) break;
      s.dest = Dest::ObjClass;
      return;
    case W::Result:
      if (d != Dest::Object) break;
      s.dest = Dest::ObjResult;
      return;
    case W::Field:
      StartField();
      return;
    case W::Fldinst:
      StartFieldInst();
      return;
    case W::Fldrslt:
      StartFieldResult();
      return;
    case W::Kept:
      if (d != Dest::Text) break;
      KeepGroup(name);
      return;
    case W::Shape:
      if (d == Dest::Text && KeepShape()) return;
      if (d == Dest::Text) s.dest = Dest::Drop;
      if (d == Dest::Text || d == Dest::Drop) return;
      break;
    case W::Shprslt:
      if (d == Dest::Drop) s.dest = Dest::Text;
      if (d == Dest::Text || d == Dest::Drop) return;
      break;
    case W::Upr:
      if (d == Dest::Text) {
        s.dest = Dest::Upr;
        return;
      }
      break;
    case W::Ud:
      if (d == Dest::Upr) {
        s.dest = Dest::Text;
        return;
      }
      break;
    default:
      break;
  }
  SkipRest();
}

void Parser::TextWord(const WordInfo& w, const ParsedWord& word) {
  State& s = Top();
  const bool on = !word.hasParam || word.param != 0;
  switch (w.id) {
    case W::Par:
      ParagraphMark();
      return;
    case W::Sect:
      SectionMark();
      return;
    case W::KeptWord:
      KeptWordInText(word);
      return;
    case W::Cell:
      CellMark();
      return;
    case W::Row:
      RowMark();
      return;
    case W::Char:
      if (word.name == "nestcell") dropped_ |= dropped::NestedTables;
      EmitChar(static_cast<wchar_t>(w.value));
      return;
    case W::U:
      Unicode(word.param);
      UnicodeRun();
      return;
    case W::Uc:
      s.uc = Clamp32(word.param, 0, 64);
      return;
    default:
      break;
  }
  if (ParagraphWord(w, word)) return;
  MarkDirty();
  switch (w.id) {
    case W::Plain: {
      const State root = RootState();
      s.effects = root.effects;
      s.height = root.height;
      s.offset = root.offset;
      s.color = s.back = kBaseColor;
      s.font = kDefaultFont;
      s.assocFont = kNoFont;
      s.asianFont = kNoFont;
      s.mode = kLoch;
      s.revAuthor = 0;
      s.revTime = 0;
      break;
    }
    case W::Effect:
      s.effects = on ? (s.effects | w.value) : (s.effects & ~w.value);
      break;
    case W::UlNone:
      s.effects &= ~cf::Underline;
      break;
    case W::Sub:
      s.effects = on ? ((s.effects | cf::Subscript) & ~cf::Superscript) : (s.effects & ~cf::Subscript);
      break;
    case W::Super:
      s.effects = on ? ((s.effects | cf::Superscript) & ~cf::Subscript) : (s.effects & ~cf::Superscript);
      break;
    case W::NoSuperSub:
      s.effects &= ~(cf::Subscript | cf::Superscript);
      break;
    case W::Up:
      s.offset = Clamp32((word.hasParam ? word.param : 6) * 10, -kMaxTwips, kMaxTwips);
      break;
    case W::Dn:
      s.offset = Clamp32(-(word.hasParam ? word.param : 6) * 10, -kMaxTwips, kMaxTwips);
      break;
    case W::Fs:
    case W::Afs:  // after \dbch the run's size; the model keeps no right-to-left size apart
      if ((w.id == W::Fs || s.mode == kDbch) && word.hasParam && word.param > 0)
        s.height = Clamp32(word.param * 10, 10, 32760);
      break;
    case W::RevAuth:
      s.revAuthor = static_cast<std::uint16_t>(Clamp32(word.param, 0, 0xFFFF));
      break;
    case W::RevDttm:
      s.revTime = static_cast<std::uint32_t>(word.param & 0xFFFFFFFF);
      break;
    case W::Index: {
      static constexpr int State::*kIndices[] = {&State::color, &State::back, &State::assocFont};
      s.*kIndices[w.value] = Clamp32(word.param, 0, INT32_MAX);
      if (w.value == kAssocFontIndex && s.mode == kDbch) s.asianFont = s.assocFont;
      break;
    }
    case W::F:
      s.font = Clamp32(word.param, 0, INT32_MAX);
      break;
    case W::Mode:
      s.mode = w.value;
      break;
    default:
      break;
  }
}

bool Parser::ParagraphWord(const WordInfo& w, const ParsedWord& word) {
  ParaFormat& p = Top().para;
  TabStop& tab = Top().tab;
  // Rows are defined in the story only, not inside an instruction or a shape.
  const bool story = Top().dest == Dest::Text;
  const auto twips = [&] { return Clamp32(word.param, -kMaxTwips, kMaxTwips); };
  switch (w.id) {
    case W::Pard:
      p = ParaFormat{};
      tab = TabStop{};
      if (story) {
        inRowDef_ = false;
        ResumeBody();
      }
      return true;
    case W::Align:
      p.alignment = static_cast<Align>(w.value);
      return true;
    case W::Length:
      p.*rtf::kParaLengths[w.value].member = twips();
      return true;
    case W::Sl:
      p.lineSpacing = twips();
      return true;
    case W::SlMult:
      p.lineSpacingMultiple = word.param != 0;
      return true;
    case W::TabKind:
      tab.kind = static_cast<std::uint8_t>(w.value);
      return true;
    case W::TabLeader:
      tab.leader = static_cast<std::uint8_t>(w.value);
      return true;
    case W::Tx:
    case W::Tb:
      if (w.id == W::Tb) tab.kind = 4;
      tab.position = twips();
      if (p.tabs.size() < kMaxTabs) p.tabs.push_back(tab);
      tab = TabStop{};
      return true;
    case W::Keep: {
      // Widow control is on or off: the word read last holds.
      if (word.name == "widctlpar" || word.name == "nowidctlpar")
        EraseWord(p.extraWords, word.name == "widctlpar" ? "\\nowidctlpar" : "\\widctlpar");
      const std::string keep = "\\" + std::string(word.name);
      const std::size_t found = p.extraWords.find(keep);
      const std::size_t after = found + keep.size();
      if (found == std::string::npos ||
          (after < p.extraWords.size() && IsLetter(p.extraWords[after])))
        p.extraWords += keep;
      return true;
    }
    case W::ParaWord: {
      // The paragraph's style, list and outline level: one of each, the last one read.
      const std::string name = "\\" + std::string(word.name);
      EraseWord(p.extraWords, name);
      p.extraWords += name + std::to_string(word.hasParam ? word.param : 0);
      return true;
    }
    case W::Intbl:
      p.inTable = true;
      if (story) {
        inRowDef_ = false;
        ResumeBody();
      }
      return true;
    case W::Itap:
      p.inTable = word.param > 0;
      return true;
    case W::Trowd:
      if (story) {
        ResumeBody();
        rowDef_ = "\\trowd";
        inRowDef_ = true;
      }
      return true;
    default:
      return false;
  }
}

void Parser::FontWord(const WordInfo& w, const ParsedWord& word) {
  codePageValid_ = false;
  switch (w.id) {
    case W::F:
      FinishFontEntry();
      fontOpen_ = true;
      fontNumber_ = Clamp32(word.param, 0, INT32_MAX);
      fontDepth_ = stack_.size();
      fontBuild_ = FontEntry{};
      break;
    case W::Fcharset:
      fontBuild_.charset = Clamp32(word.param, 0, 255);
      break;
    case W::Fprq:
      fontBuild_.pitchFamily =
          static_cast<std::uint8_t>((fontBuild_.pitchFamily & 0xF0) | (word.param & 0x03));
      break;
    case W::Family:
      fontBuild_.pitchFamily = static_cast<std::uint8_t>((fontBuild_.pitchFamily & 0x0F) | w.value);
      break;
    case W::Cpg:
      fontBuild_.cpg = Clamp32(word.param, 0, 65535);
      break;
    case W::U:
      Unicode(word.param);
      break;
    case W::Uc:
      Top().uc = Clamp32(word.param, 0, 64);
      break;
    default:
      break;
  }
}

void Parser::ColorWord(const WordInfo& w, const ParsedWord& word) {
  const unsigned v = static_cast<unsigned>(Clamp32(word.param, 0, 255));
  switch (w.id) {
    case W::Red:
      colorBuild_.r = v;
      break;
    case W::Green:
      colorBuild_.g = v;
      break;
    case W::Blue:
      colorBuild_.b = v;
      break;
    default:
      return;
  }
  colorBuild_.set = true;
}

void Parser::PictureWord(const WordInfo& w, const ParsedWord& word) {
  PictureBuild& p = *pict_;
  if (w.id == W::Blip) {
    p.type = static_cast<Object::PictureType>(w.value);
  } else if (w.id == W::PictSize) {
    p.extent[w.value / kMeasures].measure[w.value % kMeasures] =
        std::clamp<std::int64_t>(word.param, -kMaxTwips, INT32_MAX);
  } else if (w.id == W::Bin) {
    p.data += TakeBinary(word.param, &p.truncated);
  }
}

void Parser::ObjectWord(const WordInfo& w, const ParsedWord& word) {
  if (w.id == W::ObjSize)
    obj_->extent[w.value / kMeasures].measure[w.value % kMeasures] =
        std::clamp<std::int64_t>(word.param, 0, INT32_MAX);
}

// ---------------------------------------------------------------- text

int Parser::EntryCodePage(const FontEntry& e) const {
  if (e.cpg > 0 && platform::IsCodePageSupported(e.cpg)) return e.cpg;
  return rtf::CodePageForCharset(e.charset, ansiCodePage_);
}

int Parser::TextCodePage() {
  if (codePageValid_) return codePage_;
  const State& s = Top();
  int cp = ansiCodePage_;
  if (s.dest == Dest::FontTable) {
    if (fontOpen_) cp = EntryCodePage(fontBuild_);
  } else {
    if (const FontEntry* f = FontFor(FontNumber(s))) cp = f->codePage;
    if (!IsDbcs(cp) && s.mode == kDbch) {
      const FontEntry* a = FontFor(s.assocFont);
      if (a && IsDbcs(a->codePage)) cp = a->codePage;
    }
  }
  codePage_ = cp;
  codePageValid_ = true;
  return cp;
}

void Parser::AddBytes(std::string_view bytes, bool escaped) {
  switch (Top().dest) {
    case Dest::Text:
    case Dest::FieldInst:
    case Dest::FontTable:
    case Dest::ObjClass:
      break;
    default:
      return;
  }
  if (bytes.empty()) return;
  const int cp = TextCodePage();
  if (escaped || !rawUtf8_) {
    const bool high = std::any_of(bytes.begin(), bytes.end(),
                                  [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
    AppendBytes(bytes, cp, high);
    return;
  }
  // Raw bytes of RTF held as text are UTF-8.
  std::size_t i = 0;
  while (i < bytes.size()) {
    const bool high = (static_cast<unsigned char>(bytes[i]) & 0x80) != 0;
    std::size_t j = i;
    while (j < bytes.size() && ((static_cast<unsigned char>(bytes[j]) & 0x80) != 0) == high) ++j;
    AppendBytes(bytes.substr(i, j - i), high ? platform::kCodePageUtf8 : cp, high);
    i = j;
  }
}

void Parser::AppendBytes(std::string_view bytes, int codePage, bool high) {
  if (high && bytesHigh_ && codePage != bytesCodePage_) FlushBytes();
  bytes_ += bytes;
  if (high) {
    bytesHigh_ = true;
    bytesCodePage_ = codePage;
  }
}

void Parser::FlushBytes() {
  if (bytes_.empty()) return;
  if (bytesHigh_) {
    scratch_ = platform::CodePageToWide(bytes_, bytesCodePage_);
  } else {
    scratch_.assign(bytes_.begin(), bytes_.end());
  }
  bytes_.clear();
  bytesHigh_ = false;
  EmitText(scratch_);
}

// A high surrogate not followed by its low half is no character.
void Parser::FlushSurrogate() {
  if (!highSurrogate_) return;
  highSurrogate_ = 0;
  EmitChar(L'\uFFFD');
}

void Parser::EmitText(std::wstring_view text) {
  FlushSurrogate();
  switch (Top().dest) {
    case Dest::Text:
      AppendStory(text);
      break;
    case Dest::FieldInst:
      if (field_) field_->instruction += text;
      break;
    case Dest::FontTable:
      if (fontOpen_ && fontBuild_.face.size() < kMaxNameLength) fontBuild_.face += text;
      break;
    case Dest::ObjClass:
      if (obj_ && obj_->className.size() < kMaxNameLength) obj_->className += text;
      break;
    default:
      break;
  }
}

void Parser::Unicode(std::int64_t n) {
  ucSkip_ = Top().uc;
  std::uint32_t u = n < 0 ? static_cast<std::uint32_t>(n + 65536) : static_cast<std::uint32_t>(n);
  if (n < -32768 || u > 0xFFFF) u = 0xFFFD;
  if (u >= 0xD800 && u <= 0xDBFF) {
    FlushSurrogate();
    highSurrogate_ = static_cast<wchar_t>(u);
    return;
  }
  if (u >= 0xDC00 && u <= 0xDFFF) {
    const wchar_t high = highSurrogate_;
    highSurrogate_ = 0;
    EmitChar(high ? static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00))
                  : L'\uFFFD');
    return;
  }
  EmitChar(static_cast<wchar_t>(u));
}

// Text in Unicode is a long run of "\\uN?" (one fallback character each): the characters
// that follow the first are taken here in one go, as the word-by-word road would take them.
// Anything else (other fallbacks, surrogates, another word) is left to that road.
void Parser::UnicodeRun() {
  if (Top().uc != 1 || Top().dest != Dest::Text || highSurrogate_) return;
  const std::size_t n = in_.size();
  const auto plain = [](char c) {
    return c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n';
  };
  unicodeRun_.clear();
  while (ucSkip_ == 1 && pos_ < n && plain(in_[pos_])) {
    std::size_t q = pos_ + 1;
    if (q + 2 >= n || in_[q] != '\\' || in_[q + 1] != 'u') break;
    q += 2;
    const bool negative = in_[q] == '-';
    if (negative) ++q;
    std::int64_t v = 0;
    int digits = 0;
    while (q < n && IsDigit(in_[q]) && digits < 6) {
      v = v * 10 + (in_[q++] - '0');
      ++digits;
    }
    if (digits == 0 || (q < n && IsDigit(in_[q]))) break;
    if (negative) v = -v;
    if (v < -32768 || v > 0xFFFF) break;
    const auto u = static_cast<std::uint32_t>(v < 0 ? v + 65536 : v);
    if (u >= 0xD800 && u <= 0xDFFF) break;
    if (q < n && in_[q] == ' ') ++q;
    pos_ = q;  // the fallback, the word and its delimiter
    unicodeRun_ += static_cast<wchar_t>(u);
  }
  if (!unicodeRun_.empty()) EmitText(unicodeRun_);
}

void Parser::AppendStory(std::wstring_view text) {
  if (footnoteMark_) FlushFootnoteMark();
  if (!bodyStarted_ || sectionPending_) ResumeBody();
  lastWasPar_ = false;
  if (!pendingSame_) {
    const CharFormat& f = Current();
    const FieldId field = Top().field;
    if (!pending_.empty() && (field != pendingField_ || f != pendingFormat_)) FlushPending();
    if (pending_.empty()) {
      pendingFormat_ = f;
      pendingField_ = field;
    }
    pendingSame_ = true;
  }
  // Line ends are never text in RTF, and NUL is no character of a story.
  const auto notText = [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\0'; };
  if (std::none_of(text.begin(), text.end(), notText)) {
    pending_ += text;
    return;
  }
  for (const wchar_t c : text)
    if (!notText(c)) pending_ += c;
}

// Room in the story for `more` characters, and then for what the rest of the input is likely
// to give, projected from the share read so far: a long file's story grows a few times instead
// of at every doubling, and holds about what it needs. Every append to the story comes after
// a call, with what it adds.
void Parser::Room(std::size_t more) {
  const std::size_t have = static_cast<std::size_t>(doc_.StoryLength());
  const std::size_t need = have + more;
  if (need <= doc_.StoryCapacity()) return;
  const std::size_t read = std::clamp<std::size_t>(pos_, 1, in_.size());
  // An input byte gives at most one character.
  const std::size_t bound = need + (in_.size() - read);
  const double projected = static_cast<double>(need) * static_cast<double>(in_.size()) /
                           static_cast<double>(read) * 1.0625;
  // Where the projection falls short, the room still grows by a share of what it holds.
  const std::size_t want = std::min(
      std::max(static_cast<std::size_t>(std::min(projected, static_cast<double>(bound))), need + need / 4),
      bound);
  // The runs and paragraphs grow in step with the story.
  const double scale = static_cast<double>(want) / static_cast<double>(need);
  const auto scaled = [&](std::size_t n) { return static_cast<std::size_t>(static_cast<double>(n) * scale) + 1; };
  doc_.Reserve(want, scaled(doc_.RunCount()), scaled(doc_.ParagraphCount()));
}

void Parser::FlushPending() {
  // A paragraph mark, cell end or object may follow at once.
  Room(pending_.size() + 1);
  if (pending_.empty()) return;
  doc_.AppendText(pending_, pendingFormat_, pendingField_);
  pending_.clear();
}

void Parser::ParagraphMark() {
  State& s = Top();
  if (s.dest != Dest::Text) return;
  FlushFootnoteMark();
  ResumeBody();
  // A paragraph inside a table cell stays in its row.
  if (s.para.inTable) {
    EmitChar(kLineBreak);
    return;
  }
  FlushPending();
  ParaFormat p = s.para;
  p.tableRow.clear();
  doc_.AppendParagraphMark(MarkFormat(), p);
  lastWasPar_ = true;
}

// A cell end is a TAB of the story marked as such; elsewhere (an instruction) it is a TAB.
void Parser::CellMark() {
  State& s = Top();
  if (s.dest != Dest::Text) {
    EmitChar(L'\t');
    return;
  }
  inRowDef_ = false;
  FlushSurrogate();
  FlushFootnoteMark();
  ResumeBody();
  const CharFormat format = Current();
  FlushPending();
  pendingSame_ = false;
  lastWasPar_ = false;
  doc_.AppendCellEnd(format, s.field);
}

void Parser::RowMark() {
  State& s = Top();
  if (s.dest != Dest::Text) return;
  FlushFootnoteMark();
  ResumeBody();
  FlushPending();
  ParaFormat p = s.para;
  p.inTable = true;
  if (rowDef_.empty()) {
    const ParagraphInfo last = doc_.Paragraph(doc_.ParagraphCount() - 1);
    const Pos cells = doc_.CountCellEnds(last.start, doc_.Length());
    p.tableRow = rtf::DefaultRowDefinition(static_cast<int>(cells));
  } else {
    p.tableRow = rowDef_;
  }
  doc_.AppendParagraphMark(MarkFormat(), p);
  lastWasPar_ = false;
  inRowDef_ = false;
  s.para.inTable = false;
  SplitFieldAtRowEnd();
}

// Rows stand outside fields: the result of a field that goes on after a row end goes on as a
// field of its own with the same instruction, as it is written and read back.
void Parser::SplitFieldAtRowEnd() {
  if (!field_ || !field_->id || Top().field != field_->id) return;
  const Field* part = doc_.FindField(field_->id);
  if (!part) return;
  const FieldId old = field_->id;
  const FieldId next = doc_.AddField(Field(*part));
  for (State& state : stack_)
    if (state.field == old) state.field = next;
  field_->before.push_back(old);
  field_->id = next;
  MarkDirty();
}

template <class Change>
void Parser::ForEachFieldPart(Change change) {
  for (const FieldId id : field_->before)
    if (Field* f = doc_.FindField(id)) change(*f);
  if (Field* f = field_->id ? doc_.FindField(field_->id) : nullptr) change(*f);
}

const CharFormat& Parser::Current() {
  if (formatDirty_) {
    Resolve(Top(), resolved_);
    formatDirty_ = false;
  }
  return resolved_;
}

// Paragraph marks take the text's format without the link of a field result.
CharFormat Parser::MarkFormat() {
  CharFormat f = Current();
  f.effects &= ~cf::Link;
  return f;
}

const FontEntry* Parser::FontFor(int number) const {
  if (number == kNoFont) return nullptr;
  const auto it = fonts_.find(number);
  return it == fonts_.end() ? nullptr : &it->second;
}

void Parser::ResolveColor(int index, ColorRef& value, std::uint32_t& effects,
                          std::uint32_t autoBit, ColorRef autoValue) const {
  if (index == kBaseColor) return;
  const auto i = static_cast<std::size_t>(index);
  if (i < colors_.size() && colors_[i].set) {
    value = Rgb(colors_[i].r, colors_[i].g, colors_[i].b);
    effects &= ~autoBit;
  } else {
    value = autoValue;
    effects |= autoBit;
  }
}

void Parser::Resolve(const State& s, CharFormat& f) const {
  f = base_;
  f.effects = (base_.effects & (cf::AutoColor | cf::AutoBackColor)) | (s.effects & cf::Effects);
  if (s.link) f.effects |= cf::Link;
  ResolveColor(s.color, f.color, f.effects, cf::AutoColor, autoColor_);
  ResolveColor(s.back, f.backColor, f.effects, cf::AutoBackColor, autoBack_);
  f.height = s.height;
  f.offset = s.offset;
  const FontEntry* asian = s.mode == kDbch ? FontFor(s.asianFont) : nullptr;
  if (const FontEntry* e = asian ? asian : FontFor(FontNumber(s))) {
    if (!e->face.empty()) f.face = e->face;
    f.charset = static_cast<std::uint8_t>(e->charset);
    f.pitchFamily = e->pitchFamily;
  }
  f.revAuthor = s.revAuthor;
  f.revTime = s.revTime;
}

// ---------------------------------------------------------------- tables

void Parser::FinishFontEntry() {
  if (!fontOpen_) return;
  fontOpen_ = false;
  FontEntry e = std::move(fontBuild_);
  fontBuild_ = FontEntry{};
  // The model keeps 31 characters of a face; trimming after the cut keeps it stable.
  e.face = Trimmed(e.face.substr(0, cf::kMaxFaceLength));
  if (e.charset < 0) e.charset = 1;  // DEFAULT_CHARSET: the document's code page
  e.codePage = EntryCodePage(e);
  fonts_[fontNumber_] = std::move(e);
  MarkDirty();
}

void Parser::FinishColorEntry() {
  colors_.push_back(colorBuild_);
  colorBuild_ = ColorEntry{};
  MarkDirty();
}

// ---------------------------------------------------------------- pictures and objects

void Parser::StartPicture() {
  State& s = Top();
  const bool forObject = s.dest == Dest::ObjResult || s.dest == Dest::Object;
  if (pict_ || !(s.dest == Dest::Text || (forObject && obj_ && !obj_->display))) {
    SkipRest();
    return;
  }
  pict_.emplace();
  pict_->depth = stack_.size();
  pict_->rawFrom = s.start;
  pict_->place = Place();
  pict_->forObject = forObject;
  s.dest = Dest::Picture;
}

void Parser::FinishPicture(bool closed) {
  PictureBuild p = std::move(*pict_);
  pict_.reset();
  Object o;
  o.kind = Object::Kind::Picture;
  o.pictureType = p.type;
  o.data = std::move(p.data);
  o.widthTwips = DisplayTwips(p.extent[0], p.type);
  o.heightTwips = DisplayTwips(p.extent[1], p.type);
  // A picture cut short is written back from what was read of it.
  o.raw = closed && !p.truncated ? std::string(TakeRaw(p.rawFrom)) : rtf::PictureGroup(o);
  if (!p.forObject) {
    AppendObject(std::move(o), p.place);
  } else if (obj_ && !obj_->display) {
    obj_->display = std::move(o);
  }
}

void Parser::StartObject() {
  State& s = Top();
  if (obj_ || s.dest != Dest::Text) {
    SkipRest();
    return;
  }
  obj_.emplace();
  obj_->depth = stack_.size();
  obj_->rawFrom = s.start;
  obj_->place = Place();
  s.dest = Dest::Object;
}

void Parser::FinishObject(bool closed) {
  ObjectBuild b = std::move(*obj_);
  obj_.reset();
  // An object cut short has no data to give back: what is left of it is its picture.
  if (!closed) {
    if (b.display) AppendObject(std::move(*b.display), b.place);
    return;
  }
  Object o = b.display ? std::move(*b.display) : Object{};
  o.kind = Object::Kind::Ole;
  o.className = Trimmed(b.className);
  // \objw and \objh, else the size of the result picture.
  if (b.extent[0].measure[kGoal] > 0) o.widthTwips = DisplayTwips(b.extent[0], o.pictureType);
  if (b.extent[1].measure[kGoal] > 0) o.heightTwips = DisplayTwips(b.extent[1], o.pictureType);
  o.raw = TakeRaw(b.rawFrom);
  AppendObject(std::move(o), b.place);
}

void Parser::AppendObject(Object object, const Placement& place) {
  FlushFootnoteMark();
  ResumeBody();
  FlushPending();
  lastWasPar_ = false;
  doc_.AppendObject(std::move(object), place.format, place.field);
}

// ---------------------------------------------------------------- kept RTF

long long Parser::KeptFontFor(std::int64_t number) const {
  const auto it = fonts_.find(static_cast<int>(std::clamp<std::int64_t>(number, INT_MIN, INT_MAX)));
  // A font the table lacks is shown in the default format's font, and written as it.
  if (it == fonts_.end()) return rtf::KeptFontNumber(rtf::KeptFont{base_.face, base_.charset, base_.pitchFamily});
  const FontEntry& e = it->second;
  return rtf::KeptFontNumber(rtf::KeptFont{e.face, static_cast<std::uint8_t>(e.charset), e.pitchFamily});
}

long long Parser::KeptColorFor(std::int64_t number) const {
  if (number < 0 || static_cast<std::uint64_t>(number) >= colors_.size()) return 0;
  const ColorEntry& c = colors_[static_cast<std::size_t>(number)];
  return c.set ? rtf::KeptColorNumber(Rgb(c.r, c.g, c.b)) : 0;
}

// RTF as read, its font and colour numbers those of the kept tables.
std::string Parser::KeepRtf(std::string_view rtf) const {
  return rtf::Renumber(
      rtf, [this](long long n) { return KeptFontFor(n); },
      [this](long long n) { return KeptColorFor(n); });
}

// A word of the document's own group that the model does not read: before the text it belongs
// to the head (page setup, document formats), after a \sect to the next section's definition.
void Parser::KeepWord(const ParsedWord& word) {
  std::string* sink = !bodyStarted_ ? &head_ : sectionPending_ ? &sectionRaw_ : nullptr;
  if (!sink || IsWrittenHeaderWord(word.name)) return;
  *sink += '\\';
  *sink += word.name;
  if (!word.hasParam) return;
  std::int64_t v = word.param;
  if (rtf::IsFontWord(word.name)) v = KeptFontFor(v);
  else if (rtf::IsColorWord(word.name)) v = KeptColorFor(v);
  *sink += std::to_string(v);
}

// A destination the model does not read, kept whole: with the head or the section definition
// when it stands in the document's own group there, else as an object where it stands.
void Parser::KeepGroup(std::string_view word) {
  const std::size_t from = Top().start;
  const bool top = stack_.size() == 2;
  const Placement place = Place();
  const std::string name(word);
  const bool closed = SkipGroupBody();
  if (!closed) {
    // Cut short: nothing whole to give back.
    complete_ = false;
    CloseGroup(false);
    return;
  }
  std::string raw = rtf::WithoutLineEnds(KeepRtf(TakeRaw(from)));
  CloseGroup(true);
  if (top && !bodyStarted_) {
    head_ += raw;
    return;
  }
  if (top && sectionPending_) {
    sectionRaw_ += raw;
    return;
  }
  Object o;
  o.kind = Object::Kind::Kept;
  o.keptWord = name;
  Placement at = place;
  if (name == "footnote" && footnoteMark_) {
    // The mark and its footnote are one object: they stay together through every edit.
    at = *footnoteMark_;
    footnoteMark_.reset();
    raw.insert(0, "\\chftn ");
  }
  o.raw = std::move(raw);
  if (name == "footnote" || name == "annotation") {
    o.widthTwips = kNoteMarkTwips;
    o.heightTwips = kNoteMarkTwips * 2;
  }
  AppendObject(std::move(o), at);
}

// A shape is kept whole with its picture for display, unless it holds text of its own (a text
// box) and a result: the result's text is read as the text of the story. A text box without a
// result is kept whole, its text with it.
bool Parser::KeepShape() {
  const std::size_t from = Top().start;
  const std::size_t resume = pos_;
  const Placement place = Place();
  if (!SkipGroupBody()) {
    pos_ = resume;
    return false;
  }
  const std::string_view group = TakeRaw(from);
  if (group.find("\\shptxt") != std::string_view::npos &&
      group.find("\\shprslt") != std::string_view::npos) {
    dropped_ |= dropped::TextBoxFrames;
    pos_ = resume;
    return false;
  }
  Object o = ShapeDisplay(group);
  o.kind = Object::Kind::Kept;
  o.keptWord = "shp";
  o.raw = rtf::WithoutLineEnds(KeepRtf(group));
  CloseGroup(true);
  AppendObject(std::move(o), place);
  return true;
}

// \chftn waits for its footnote, which follows it in the same group; the other words of this
// kind are objects of their own.
void Parser::KeptWordInText(const ParsedWord& word) {
  if (Top().dest != Dest::Text) return;
  FlushFootnoteMark();
  if (word.name == "chftn") {
    footnoteMark_ = Place();
    footnoteMarkDepth_ = stack_.size();
    return;
  }
  Object o;
  o.kind = Object::Kind::Kept;
  o.keptWord = std::string(word.name);
  o.raw = "\\" + o.keptWord + " ";
  AppendObject(std::move(o), Place());
}

void Parser::FlushFootnoteMark() {
  if (!footnoteMark_) return;
  const Placement place = std::move(*footnoteMark_);
  footnoteMark_.reset();
  Object o;
  o.kind = Object::Kind::Kept;
  o.keptWord = "chftn";
  o.raw = "\\chftn ";
  AppendObject(std::move(o), place);
}

// The text goes on: a section whose \sect was read ends here with its definition.
void Parser::ResumeBody() {
  bodyStarted_ = true;
  if (!sectionPending_) return;
  sectionPending_ = false;
  ParaFormat p = sectionPara_;
  p.sectionBreak = "\\sect" + std::move(sectionRaw_);
  sectionRaw_.clear();
  Room(1);
  doc_.AppendParagraphMark(sectionMark_, p);
  lastWasPar_ = true;
}

void Parser::SectionMark() {
  State& s = Top();
  if (s.dest != Dest::Text || s.para.inTable) {
    ParagraphMark();
    return;
  }
  FlushFootnoteMark();
  ResumeBody();
  FlushPending();
  sectionPending_ = true;
  sectionRaw_.clear();
  sectionPara_ = s.para;
  sectionPara_.tableRow.clear();
  sectionMark_ = MarkFormat();
  lastWasPar_ = false;
}

// ---------------------------------------------------------------- fields

void Parser::StartField() {
  State& s = Top();
  if (s.dest == Dest::FieldInst) return;  // a field in an instruction is instruction text
  if (s.dest != Dest::Text) {
    SkipRest();
    return;
  }
  s.dest = Dest::Field;
  // A field inside a result adds its own result to the outer field's.
  s.nestedField = field_.has_value();
  if (s.nestedField) return;
  field_.emplace();
  field_->depth = stack_.size();
  field_->rawFrom = s.start;
  field_->storyAt = StoryReadSoFar();
  field_->place = Place();
}

void Parser::StartFieldInst() {
  State& s = Top();
  if (s.dest == Dest::FieldInst) return;
  if (s.dest != Dest::Field || s.nestedField || !field_ || field_->instSeen) {
    SkipRest();
    return;
  }
  field_->instSeen = true;
  field_->instDepth = stack_.size();
  field_->instFrom = s.start;
  s.dest = Dest::FieldInst;
}

void Parser::StartFieldResult() {
  State& s = Top();
  if (s.dest == Dest::FieldInst || s.dest == Dest::Text) return;
  if (s.dest != Dest::Field) {
    SkipRest();
    return;
  }
  if (!s.nestedField && field_) {
    s.field = EnsureField();
    s.link = IsHyperlink(field_->instruction);
  }
  s.dest = Dest::Text;
  MarkDirty();
}

FieldId Parser::EnsureField() {
  if (!field_->id) {
    Field f;
    f.instruction = Trimmed(field_->instruction);
    f.rawInstruction = field_->rawInstruction;
    f.modifiers = field_->modifiers;
    field_->id = doc_.AddField(std::move(f));
  }
  return field_->id;
}

void Parser::FinishFieldInst(bool closed) {
  field_->instDepth = 0;
  // Kept without the line ends that RTF ignores, as the writer gives it back.
  if (closed) field_->rawInstruction = rtf::WithoutLineEnds(KeepRtf(TakeRaw(field_->instFrom)));
  ForEachFieldPart([this](Field& f) {
    f.instruction = Trimmed(field_->instruction);
    f.rawInstruction = field_->rawInstruction;
  });
}

// A field whose result shows nothing (a page number not yet worked out, a shape's field) has
// no text to stand on: it is kept whole where it stands, as the other groups the model does not
// edit.
void Parser::FinishField(bool closed) {
  if (closed && field_->before.empty() && StoryReadSoFar() == field_->storyAt) {
    Object o;
    o.kind = Object::Kind::Kept;
    o.keptWord = "field";
    o.raw = rtf::WithoutLineEnds(KeepRtf(TakeRaw(field_->rawFrom)));
    const Placement place = std::move(field_->place);
    field_.reset();
    AppendObject(std::move(o), place);
    return;
  }
  ForEachFieldPart([this](Field& f) {
    f.modifiers = field_->modifiers;
    // Without an instruction group of its own, the field keeps the one it is written with.
    if (f.rawInstruction.empty()) f.rawInstruction = rtf::InstructionGroup(f.instruction);
  });
  field_.reset();
}

// ---------------------------------------------------------------- the end

void Parser::Finish() {
  FlushFootnoteMark();
  FlushPending();
  // A section that nothing follows defines nothing: its \sect ends the last paragraph.
  if (sectionPending_) {
    sectionPending_ = false;
    doc_.AppendParagraphMark(sectionMark_, sectionPara_);
    lastWasPar_ = true;
  }
  doc_.SetKeptHead(std::move(head_));
  if (!fragment_ && lastWasPar_ && doc_.FoldTrailingParagraphMark()) return;
  doc_.SetFinalMark(endFormat_, endPara_);
}

// RTF held as text to the bytes the parser reads: characters outside ASCII as UTF-8, except
// the data of \binN, whose N characters are N bytes. The scan follows the parser's own
// tokens, so that "\\bin" is text and a \bin count is found wherever the parser finds it.
std::string WideRtfToBytes(std::wstring_view rtf) {
  std::string out;
  out.reserve(rtf.size() + rtf.size() / 4);
  const auto ascii = [](wchar_t c) { return c >= 0 && c < 0x80; };
  const auto letter = [&](std::size_t i) { return i < rtf.size() && ascii(rtf[i]) && IsLetter(static_cast<char>(rtf[i])); };
  const auto digit = [&](std::size_t i) { return i < rtf.size() && ascii(rtf[i]) && IsDigit(static_cast<char>(rtf[i])); };
  std::size_t i = 0;
  while (i < rtf.size()) {
    if (rtf[i] != L'\\' || !letter(i + 1)) {
      const std::size_t from = i;
      // A backslash with its symbol, or a run of text up to the next backslash.
      i += rtf[i] == L'\\' ? std::min<std::size_t>(2, rtf.size() - i) : 1;
      while (i < rtf.size() && rtf[i] != L'\\') ++i;
      out += platform::WideToUtf8(rtf.substr(from, i - from));
      continue;
    }
    const std::size_t from = i++;
    while (letter(i)) ++i;
    const bool bin = rtf.substr(from + 1, i - from - 1) == L"bin";
    if (i < rtf.size() && rtf[i] == L'-' && digit(i + 1)) ++i;
    std::int64_t count = 0;
    const bool negative = i > 0 && rtf[i - 1] == L'-';
    while (digit(i)) {
      if (count < (std::int64_t{1} << 40)) count = count * 10 + (rtf[i] - L'0');
      ++i;
    }
    if (i < rtf.size() && rtf[i] == L' ') ++i;
    for (std::size_t k = from; k < i; ++k) out += static_cast<char>(rtf[k]);
    if (!bin || negative || count <= 0) continue;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), rtf.size() - i);
    for (std::size_t k = 0; k < n; ++k, ++i)
      out += static_cast<char>(rtf[i] <= 0xFF ? rtf[i] : L'?');
  }
  return out;
}

// The end of the group that opens at rtf[from], or npos when it does not close.
std::size_t GroupEnd(std::string_view rtf, std::size_t from) {
  std::size_t depth = 0;
  for (std::size_t i = from; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

std::int64_t WordValue(std::string_view rtf, std::string_view word) {
  std::size_t at = 0;
  while ((at = rtf.find(word, at)) != std::string_view::npos) {
    at += word.size();
    if (at < rtf.size() && IsLetter(rtf[at])) continue;
    bool negative = at < rtf.size() && rtf[at] == '-';
    std::size_t p = at + (negative ? 1 : 0);
    std::int64_t v = 0;
    bool digits = false;
    while (p < rtf.size() && IsDigit(rtf[p]) && v < kMaxTwips) {
      v = v * 10 + (rtf[p++] - '0');
      digits = true;
    }
    if (digits) return negative ? -v : v;
  }
  return 0;
}

Object ShapeDisplay(std::string_view group) {
  Object display;
  const std::size_t at = group.find("{\\pict");
  if (at != std::string_view::npos) {
    const std::size_t end = GroupEnd(group, at);
    if (end != std::string_view::npos) {
      std::string one = "{\\rtf1 ";
      one += group.substr(at, end - at);
      one += "}";
      Document d = ReadRtfFragment(one);
      if (d.ObjectCount() == 1)
        if (const Object* o = d.FindObject(d.ObjectAt(0))) display = *o;
    }
  }
  display.raw.clear();
  const std::int64_t w = WordValue(group, "\\shpright") - WordValue(group, "\\shpleft");
  const std::int64_t h = WordValue(group, "\\shpbottom") - WordValue(group, "\\shptop");
  if (w > 0 && h > 0) {
    display.widthTwips = Clamp32(w, 0, kMaxTwips);
    display.heightTwips = Clamp32(h, 0, kMaxTwips);
  }
  return display;
}

RtfReadResult ReadInto(std::string_view rtf, const RtfReadOptions& options, bool fragment,
                       bool rawUtf8, Document& out) {
  out = Document(options.defaultFormat);
  RtfReadResult result;
  if (rtf.substr(0, 5) != "{\\rtf") {
    result.error = "not RTF: the text does not begin with \"{\\rtf\"";
    return result;
  }
  Parser parser(rtf, options, fragment, rawUtf8, out);
  result.ok = true;
  result.complete = parser.Run();
  result.dropped = parser.Dropped();
  return result;
}

}  // namespace

RtfReadResult RtfReader::Read(std::string_view rtf, Document& out, Mode mode) const {
  return ReadInto(rtf, options_, mode == Mode::Fragment, false, out);
}

RtfReadResult RtfReader::Read(std::wstring_view rtf, Document& out, Mode mode) const {
  return ReadInto(WideRtfToBytes(rtf), options_, mode == Mode::Fragment, true, out);
}

std::wstring DroppedContentNotice(std::uint32_t dropped, std::wstring_view path) {
  std::wstring kinds;
  const auto add = [&](std::uint32_t bit, std::wstring_view name) {
    if (!(dropped & bit)) return;
    if (!kinds.empty()) kinds += L"、";
    kinds += name;
  };
  add(dropped::TextBoxFrames, L"文本框的边框和位置（其中的文字保留）");
  add(dropped::NestedTables, L"表格中嵌套的表格（其中的文字保留在外层单元格中）");
  if (kinds.empty()) return {};
  return L"文件" + std::wstring(path) + L"中的以下内容无法保留，保存后将不再存在：" + kinds + L"。";
}

Document ReadRtfDocument(std::string_view rtf, const RtfReadOptions& options,
                         RtfReadResult* result) {
  Document doc;
  const RtfReadResult r = RtfReader(options).Read(rtf, doc, RtfReader::Mode::Document);
  if (result) *result = r;
  return doc;
}

Document ReadRtfFragment(std::string_view rtf, const RtfReadOptions& options,
                         RtfReadResult* result) {
  Document doc;
  const RtfReadResult r = RtfReader(options).Read(rtf, doc, RtfReader::Mode::Fragment);
  if (result) *result = r;
  return doc;
}

}  // namespace rt
