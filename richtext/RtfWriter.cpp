/*
 * Turns a range of a document into one RTF string. A first pass over the range numbers the fonts
 * and colours, those named inside kept RTF included, because the header with its tables is written
 * before the body and a number given out later would have no entry. The body pass then walks the
 * runs in story order, splits them at paragraph marks, and writes only what differs from the state
 * the reader holds at that point. That state is mirrored in members: the current character format,
 * the last paragraph properties and the open field, with copies saved to put back when the field's
 * group closes. The output class decides where a control word needs a space.
 */
#include "richtext/RtfWriter.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <vector>

#include "platform/CodePage.h"
#include "richtext/RtfSyntax.h"

namespace rt {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The off word is complete as it stands, digit included, so SyncFormat passes either word to Word
// without a number.
struct EffectWord {
  std::uint32_t bit;
  const char* on;
  const char* off;
};

constexpr EffectWord kEffectWords[] = {
    {cf::Bold, "b", "b0"},
    {cf::Italic, "i", "i0"},
    {cf::Underline, "ul", "ulnone"},
    {cf::Strikeout, "strike", "strike0"},
    {cf::AllCaps, "caps", "caps0"},
    {cf::SmallCaps, "scaps", "scaps0"},
    {cf::Hidden, "v", "v0"},
    {cf::Protected, "protect", "protect0"},
    {cf::Revised, "revised", "revised0"},
    {cf::Deleted, "deleted", "deleted0"},
};

// Keep this in step with kEffectWords: a bit listed only here is compared but has no word, and one
// listed only there is masked off in Want and never seen to change.
constexpr std::uint32_t kWrittenEffects = cf::Bold | cf::Italic | cf::Underline | cf::Strikeout |
                                          cf::AllCaps | cf::SmallCaps | cf::Hidden |
                                          cf::Protected | cf::Revised | cf::Deleted;

// A format as the reader sees it once its words are read.
struct Written {
  // Index into fonts_, which is also the N of the \fN entry in the font table.
  int font = 0;
  int halfPoints = 0;
  int color = 0;  // colour table index; 0 automatic
  int back = 0;
  std::uint32_t effects = 0;
  int script = 0;  // 0 none, 1 subscript, 2 superscript
  int up = 0;      // half-points above the base line
  std::uint16_t revAuthor = 0;
  std::uint32_t revTime = 0;
};

// All three parts count for equality, so one face used with two charsets takes two entries in the
// font table.
struct FontKey {
  std::wstring face;
  std::uint8_t charset = 0;
  std::uint8_t pitchFamily = 0;
  bool operator==(const FontKey&) const = default;
};

// Twips to half-points, ten to one, with halves rounded away from zero: 244 gives 24, 245 gives 25
// and -245 gives -25.
int RoundTenths(std::int32_t twips) { return twips >= 0 ? (twips + 5) / 10 : -((-twips + 5) / 10); }

// The output with the delimiter rule: a control word gets a space when text or a paragraph
// mark follows it.
class Out {
 public:
  std::string s;

  void Word(std::string_view name) {
    s += '\\';
    s += name;
    // The space is only noted here. If another word, a brace or an escape comes next, that
    // character ends this word and no space is written.
    space_ = true;
  }
  void Word(std::string_view name, long long value) {
    Word(name);
    // The digits follow the name directly, and the pending space now stands for the end of the
    // number.
    Number(value);
  }
  // Control words held as a string (row definitions, kept paragraph words).
  void Words(std::string_view words) {
    // An empty string must leave the pending space alone, since the word before it may still need
    // one.
    if (words.empty()) return;
    s += words;
    space_ = true;
  }
  // Drops a pending space, so the text passed must begin with something that ends a control word,
  // such as a brace, a backslash or the space itself. A letter or digit would be read as part of
  // the word before.
  void Raw(std::string_view text) {
    s += text;
    space_ = false;
  }
  void Text(char c) {
    Delimit();
    s += c;
  }
  void Mark(std::string_view word) {
    Delimit();
    s += '\\';
    s += word;
    s += "\r\n";
  }
  // A paragraph mark given as RTF (a section break with its definition).
  void MarkRtf(std::string_view rtf) {
    Delimit();
    s += rtf;
    s += "\r\n";
    space_ = false;
  }
  void Delimit() {
    if (space_) s += ' ';
    space_ = false;
  }
  void Number(long long value) {
    // A 64-bit number takes at most 20 characters with its sign. to_chars writes no terminator, so
    // the end comes from r.ptr.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    s.append(buf, r.ptr);
  }
  // The backslash ends any word before it, and the two fixed digits end the escape, so no space is
  // needed on either side: byte 0xE9 becomes \'e9.
  void HexByte(unsigned char b) {
    s += "\\'";
    s += kHexDigits[b >> 4];
    s += kHexDigits[b & 15];
    space_ = false;
  }
  // One character of text, instruction or name.
  void Char(wchar_t c, bool inFontName = false) {
    if (rtf::IsPlainRtfChar(c, inFontName)) {
      Text(static_cast<char>(c));
      return;
    }
    rtf::AppendEscaped(s, c, inFontName);
    space_ = false;
  }

 private:
  // True while the output ends in a control word that nothing has delimited yet.
  bool space_ = false;
};

const char* FamilyWord(std::uint8_t pitchFamily) {
  // The high four bits hold the family and the low two the pitch: 0x22 gives fswiss here and
  // \fprq2 in WriteHeader.
  switch (pitchFamily & 0xF0) {
    case 0x10:
      return "froman";
    case 0x20:
      return "fswiss";
    case 0x30:
      return "fmodern";
    case 0x40:
      return "fscript";
    case 0x50:
      return "fdecor";
    default:
      return "fnil";
  }
}

class Writer {
 public:
  // A write that leaves out the final mark ends before StoryLength and so does not count as whole.
  Writer(const Document& doc, Pos start, Pos end)
      : doc_(doc), a_(start), e_(end), whole_(start == 0 && end >= doc.StoryLength()) {}

  std::string Run() {
    out_.s.reserve(static_cast<std::size_t>(e_ - a_) + 512);
    // This must be the first call that asks for a font: the default font then gets index 0, the
    // one \deff0 in the header names.
    initial_ = Want(doc_.DefaultFormat());
    CollectTables();
    WriteHeader();
    cur_ = initial_;
    WriteBody();
    out_.Raw("}");
    return std::move(out_.s);
  }

 private:
  // ---- tables
  void CollectTables() {
    for (std::size_t i = doc_.RunIndexAt(a_); i < doc_.RunCount(); ++i) {
      const RunInfo r = doc_.Run(i);
      if (r.start >= e_) break;
      // Keyed by the format's address, so runs that share a format are worked out once. The
      // document must not change while the writer runs.
      if (!wanted_.count(r.format)) wanted_.emplace(r.format, Want(*r.format));
    }
    // Kept RTF names fonts and colours too: they join the tables before these are written.
    if (whole_) Renumbered(doc_.KeptHead());
    // An empty range has no last character, and e_ - 1 would fall before its start.
    if (a_ < e_) {
      const auto [first, last] = doc_.ParagraphSpan(a_, e_ - 1);
      for (std::size_t i = first; i <= last && i < doc_.ParagraphCount(); ++i) {
        const ParaFormat& f = *doc_.Paragraph(i).format;
        Renumbered(f.tableRow);
        Renumbered(f.sectionBreak);
      }
    }
    for (const ObjectId id : doc_.ObjectsIn(a_, e_))
      if (const Object* o = doc_.FindObject(id); o && o->kind == Object::Kind::Kept) Renumbered(o->raw);
    for (const FieldId id : doc_.FieldsIn(a_, e_))
      if (const Field* f = doc_.FindField(id)) Renumbered(f->rawInstruction);
  }

  // Kept RTF with its kept font and colour numbers turned into those of the written tables.
  const std::string& Renumbered(const std::string& raw) {
    if (raw.empty()) return raw;
    // The cache is keyed by the string's address, not its text. Callers must pass strings the
    // document owns; a local copy could share an address with an earlier one and get the wrong
    // result.
    const auto it = renumbered_.find(&raw);
    if (it != renumbered_.end()) return it->second;
    // Numbers that do not stand for a kept font or colour pass through unchanged. The others are
    // looked up in the tables and added if new, which is why CollectTables runs this over the kept
    // RTF before the header is written.
    std::string out = rtf::Renumber(
        raw,
        [this](long long n) -> long long {
          rtf::KeptFont f;
          return rtf::KeptFontOf(n, f) ? FontIndex(FontKey{f.face, f.charset, f.pitchFamily}) : n;
        },
        [this](long long n) -> long long {
          ColorRef c = 0;
          return rtf::KeptColorOf(n, c) ? ColorIndex(c) : n;
        });
    // References into an unordered_map stay valid when it grows, so earlier results can still be
    // in use.
    return renumbered_.emplace(&raw, std::move(out)).first->second;
  }

  Written Want(const CharFormat& f) {
    Written w;
    w.font = FontIndex(f);
    // A height that rounds to zero is still written as one half-point.
    w.halfPoints = std::max(1, RoundTenths(f.height));
    w.color = f.Is(cf::AutoColor) ? 0 : ColorIndex(f.color);
    w.back = f.Is(cf::AutoBackColor) ? 0 : ColorIndex(f.backColor);
    w.effects = f.effects & kWrittenEffects;
    // Superscript wins when both bits are set.
    w.script = f.Is(cf::Superscript) ? 2 : f.Is(cf::Subscript) ? 1 : 0;
    w.up = RoundTenths(f.offset);
    w.revAuthor = f.revAuthor;
    w.revTime = f.revTime;
    return w;
  }

  int FontIndex(const CharFormat& f) { return FontIndex(FontKey{f.face, f.charset, f.pitchFamily}); }

  // Entries are numbered in order of first use, and an equal key gets its earlier number back.
  int FontIndex(const FontKey& key) {
    const auto it = std::find(fonts_.begin(), fonts_.end(), key);
    if (it != fonts_.end()) return static_cast<int>(it - fonts_.begin());
    fonts_.push_back(key);
    return static_cast<int>(fonts_.size()) - 1;
  }

  int ColorIndex(ColorRef c) {
    const auto it = std::find(colors_.begin(), colors_.end(), c);
    // One more than the position, because the written table opens with an empty entry that takes
    // number 0, the automatic colour.
    if (it != colors_.end()) return static_cast<int>(it - colors_.begin()) + 1;
    colors_.push_back(c);
    return static_cast<int>(colors_.size());
  }

  void WriteHeader() {
    out_.Raw("{\\rtf1\\ansi\\ansicpg");
    out_.Number(platform::AnsiCodePage());
    out_.Raw("\\deff0\\deflang1033\\deflangfe2052{\\fonttbl");
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      const FontKey& f = fonts_[i];
      out_.Raw("{");
      out_.Word("f", static_cast<long long>(i));
      out_.Word(FamilyWord(f.pitchFamily));
      if (f.pitchFamily & 0x03) out_.Word("fprq", f.pitchFamily & 0x03);
      out_.Word("fcharset", f.charset);
      // The space that ends \fcharsetN is written out here. Raw clears the pending one, so the
      // name does not get a second.
      out_.Raw(" ");
      WriteFontName(f.face, f.charset);
      out_.Raw(";}");
    }
    out_.Raw("}\r\n");
    if (!colors_.empty()) {
      out_.Raw("{\\colortbl ;");
      for (const ColorRef c : colors_) {
        out_.Word("red", RedOf(c));
        out_.Word("green", GreenOf(c));
        out_.Word("blue", BlueOf(c));
        out_.Raw(";");
      }
      out_.Raw("}\r\n");
    }
    if (whole_) out_.Raw(Renumbered(doc_.KeptHead()));
    out_.Raw("\\viewkind4");
    out_.Word("uc", 1);
  }

  // In the font's own code page where it holds the name, else as Unicode.
  void WriteFontName(const std::wstring& name, int charset) {
    const int cp = rtf::CodePageForCharset(charset, platform::AnsiCodePage());
    const std::string bytes = platform::WideToCodePage(name, cp);
    // A code page may replace characters it lacks, so the bytes are used only if they convert back
    // to the same name.
    if (bytes.empty() || platform::CodePageToWide(bytes, cp) != name) {
      for (const wchar_t c : name) out_.Char(c, true);
      return;
    }
    for (const char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      // A semicolon would end the font table entry, and braces and backslashes are RTF syntax, so
      // inside a name they go out as hex.
      if (b < 0x20 || b >= 0x7F || ch == '\\' || ch == '{' || ch == '}' || ch == ';')
        out_.HexByte(b);
      else
        out_.Text(ch);
    }
  }

  // ---- body
  void WriteBody() {
    // From here WriteMark alone moves para_ on, one step a mark, so the runs have to be walked in
    // order without skipping marks.
    para_ = doc_.ParagraphIndexAt(a_);
    for (std::size_t i = doc_.RunIndexAt(a_); i < doc_.RunCount(); ++i) {
      const RunInfo r = doc_.Run(i);
      if (r.start >= e_) break;
      if (r.object) {
        BeginContent(r);
        if (const Object* o = doc_.FindObject(r.object)) WriteObject(*o);
        continue;
      }
      // The first and last runs may reach beyond the range, so they are cut to it.
      WriteTextRun(r, std::max(r.start, a_), std::min(r.end, e_));
    }
    CloseField();
  }

  void WriteTextRun(const RunInfo& r, Pos p, Pos t) {
    const std::wstring& story = doc_.Story();
    while (p < t) {
      const Pos stop = static_cast<Pos>(
          std::find(story.begin() + p, story.begin() + t, kParagraphMark) - story.begin());
      // Two marks in a row have nothing between them, and then no field is opened and no format
      // set for content. For "ab" and two marks the stops are 2 and 3, and only the first has text
      // before it.
      if (stop > p) {
        BeginContent(r);
        for (Pos q = p; q < stop; ++q) WriteChar(story[static_cast<std::size_t>(q)], r.cellEnd);
      }
      if (stop < t) {
        WriteMark(r, stop);
        p = stop + 1;
      } else {
        p = stop;
      }
    }
  }

  void WriteChar(wchar_t c, bool cellEnd) {
    switch (c) {
      case L'\t':
        // A tab is a cell end only in a run marked so and inside a paragraph written as a row;
        // when the range cuts a row short it stays a plain tab.
        out_.Word(row_ && cellEnd ? "cell" : "tab");
        break;
      case kLineBreak:
        out_.Word("line");
        break;
      case kPageBreak:
        out_.Word("page");
        break;
      default:
        out_.Char(c);
        break;
    }
  }

  void BeginContent(const RunInfo& r) {
    // The order matters: starting a paragraph may close a field, and the format must be set after
    // the field opens so that it lies inside the result group.
    if (needPara_) StartParagraph();
    SyncField(r.field);
    SyncFormat(*r.format);
  }

  // A paragraph mark stays inside a field whose result goes on after it (one field, not one
  // per paragraph); otherwise the field ends before the mark. A row end always stands outside,
  // and so does the mark before a row, which the field cannot go on into.
  void WriteMark(const RunInfo& r, Pos at) {
    if (needPara_) StartParagraph();
    const bool fieldGoesOn = field_ && at + 1 < e_ && doc_.FieldAt(at + 1) == field_ &&
                             !WrittenAsRow(para_ + 1);
    if (row_ || !fieldGoesOn) CloseField();
    SyncFormat(*r.format);
    const std::string& section = doc_.Paragraph(para_).format->sectionBreak;
    // The story's final mark is written as \par even if its paragraph carries a section break.
    if (!row_ && !section.empty() && at + 1 < doc_.StoryLength())
      out_.MarkRtf(Renumbered(section));
    else
      out_.Mark(row_ ? "row" : "par");
    ++para_;
    // The next paragraph's properties wait until it has content or a mark to write, so nothing
    // follows the last \par but the closing brace.
    needPara_ = true;
  }

  // A table row is written as a row when its mark is written and is not the final mark.
  bool WrittenAsRow(std::size_t para) const {
    if (para + 1 >= doc_.ParagraphCount()) return false;
    const ParagraphInfo info = doc_.Paragraph(para);
    return info.format->inTable && info.mark < e_;
  }

  void StartParagraph() {
    needPara_ = false;
    const ParagraphInfo info = doc_.Paragraph(para_);
    const bool row = WrittenAsRow(para_);
    ParaFormat f = *info.format;
    // The mask and, outside written rows, the table members are cleared in the copy so that they
    // cannot make equal paragraphs compare as different.
    f.mask = 0;
    if (!row) {
      f.inTable = false;
      f.tableRow.clear();
    }
    // The reader carries paragraph properties over to the next paragraph, so equal ones are not
    // repeated. Rows, and the paragraph after one, are always set anew.
    if (first_ || row || lastRow_ || f != lastPara_) {
      // Rows stand outside fields; other paragraph properties may be set inside a field's
      // result, and are set again when the field closes.
      if (row || lastRow_) CloseField();
      if (row) {
        const Pos cells = doc_.CountCellEnds(info.start, info.mark);
        // Renumbered gets the document's own string, not the one in the local copy f, because its
        // cache goes by address.
        out_.Words(f.tableRow.empty() ? rtf::DefaultRowDefinition(static_cast<int>(cells))
                                      : Renumbered(info.format->tableRow));
      }
      out_.Word("pard");
      if (row) out_.Word("intbl");
      WriteParaProps(f);
      lastPara_ = std::move(f);
      first_ = false;
    }
    lastRow_ = row;
    row_ = row;
  }

  // After a field whose result set paragraph properties, the reader is back at those from
  // before the field: the open paragraph's own are written again.
  void RestoreParagraphAfterField() {
    // After the swap lastPara_ holds what the reader fell back to and fieldPara_ what the open
    // paragraph had. If no paragraph is open, StartParagraph will compare with lastPara_ later.
    std::swap(lastPara_, fieldPara_);
    if (needPara_ || fieldPara_ == lastPara_) return;
    ParaFormat current = std::move(fieldPara_);
    out_.Word("pard");
    WriteParaProps(current);
    lastPara_ = std::move(current);
  }

  void WriteParaProps(const ParaFormat& f) {
    // \pard has just reset the reader, so left alignment and zero lengths need no word.
    switch (f.alignment) {
      case Align::Right:
        out_.Word("qr");
        break;
      case Align::Center:
        out_.Word("qc");
        break;
      case Align::Justify:
        out_.Word("qj");
        break;
      default:
        break;
    }
    for (const rtf::ParaLength& length : rtf::kParaLengths)
      if (f.*length.member != 0) out_.Word(length.word, f.*length.member);
    if (f.lineSpacing != 0 || f.lineSpacingMultiple) {
      out_.Word("sl", f.lineSpacing);
      out_.Word("slmult", f.lineSpacingMultiple ? 1 : 0);
    }
    static const char* const kKinds[] = {nullptr, "tqc", "tqr", "tqdec"};
    static const char* const kLeaders[] = {nullptr, "tldot", "tlhyph", "tlul", "tlth", "tleq"};
    for (const TabStop& t : f.tabs) {
      // Kind and leader words apply to the next tab position, so they come before it. The range
      // checks also keep the array indexes in bounds.
      if (t.kind >= 1 && t.kind <= 3) out_.Word(kKinds[t.kind]);
      if (t.leader >= 1 && t.leader <= 5) out_.Word(kLeaders[t.leader]);
      out_.Word(t.kind == 4 ? "tb" : "tx", t.position);
    }
    out_.Words(f.extraWords);
  }

  void SyncFormat(const CharFormat& f) {
    const auto it = wanted_.find(&f);
    const Written w = it != wanted_.end() ? it->second : Want(f);
    if (forceFont_ || w.font != cur_.font) {
      // The font serves double-byte text too: readers that keep Chinese, Japanese and Korean
      // text in a font of its own take that font from \af after \dbch.
      out_.Word("dbch");
      out_.Word("af", w.font);
      out_.Word("loch");
      out_.Word("f", w.font);
    }
    if (forceFont_ || w.halfPoints != cur_.halfPoints) out_.Word("fs", w.halfPoints);
    forceFont_ = false;
    if (w.color != cur_.color) out_.Word("cf", w.color);
    if (w.back != cur_.back) out_.Word("highlight", w.back);
    // The exclusive or picks the bits that changed: going from bold italic to bold writes only
    // \i0.
    for (const EffectWord& e : kEffectWords)
      if ((w.effects ^ cur_.effects) & e.bit) out_.Word((w.effects & e.bit) ? e.on : e.off);
    if (w.script != cur_.script)
      out_.Word(w.script == 2 ? "super" : w.script == 1 ? "sub" : "nosupersub");
    if (w.up != cur_.up) {
      if (w.up >= 0)
        out_.Word("up", w.up);
      else
        out_.Word("dn", -w.up);
    }
    if (w.revAuthor != cur_.revAuthor || w.revTime != cur_.revTime) {
      out_.Word("revauth", w.revAuthor);
      // RTF numbers are signed, so a time with its top bit set is written as a negative number.
      out_.Word("revdttm", static_cast<std::int32_t>(w.revTime));
    }
    cur_ = w;
  }

  void SyncField(FieldId id) {
    if (id == field_) return;
    CloseField();
    const Field* f = id ? doc_.FindField(id) : nullptr;
    // An id without a field leaves field_ at 0, and its text is written as ordinary content.
    if (!f) return;
    out_.Raw("{\\field");
    out_.Words(f->modifiers);
    if (!f->rawInstruction.empty()) {
      out_.Raw(rtf::WithoutLineEnds(Renumbered(f->rawInstruction)));
    } else {
      out_.Raw(rtf::InstructionGroup(f->instruction));
    }
    out_.Raw("{\\fldrslt{");
    // The reader goes back to this state when the field's group closes, so it is saved before the
    // result sets any format.
    saved_ = cur_;
    fieldPara_ = lastPara_;
    field_ = id;
  }

  void CloseField() {
    if (!field_) return;
    // Closes the inner result group, \fldrslt and \field, the three groups SyncField left open.
    out_.Raw("}}}");
    cur_ = saved_;
    field_ = 0;
    RestoreParagraphAfterField();
  }

  // Objects made in code have no RTF of their own: they are written as their picture.
  void WriteObject(const Object& o) {
    if (o.kind == Object::Kind::Kept)
      out_.Raw(Renumbered(o.raw));
    else
      out_.Raw(o.raw.empty() ? rtf::PictureGroup(o) : o.raw);
  }

  const Document& doc_;
  Pos a_;
  Pos e_;
  bool whole_;  // the whole content: the kept head is written too
  Out out_;
  std::unordered_map<const std::string*, std::string> renumbered_;
  std::vector<FontKey> fonts_;
  std::vector<ColorRef> colors_;
  std::unordered_map<const CharFormat*, Written> wanted_;
  Written initial_;
  Written cur_;
  Written saved_;
  // Makes the first SyncFormat write font and size even where they equal the default format's.
  bool forceFont_ = true;
  FieldId field_ = 0;
  std::size_t para_ = 0;
  bool needPara_ = true;
  bool first_ = true;
  bool row_ = false;
  bool lastRow_ = false;
  // The paragraph properties the reader holds now, as last written or restored.
  ParaFormat lastPara_;
  ParaFormat fieldPara_;  // lastPara_ where the open field began
};

}  // namespace

std::string RtfWriter::Write(const Document& doc) const {
  return Write(doc, 0, doc.StoryLength());
}

std::string RtfWriter::Write(const Document& doc, Pos start, Pos end) const {
  // A negative end stands for the end of the story. The end is then clamped from start upwards, so
  // a reversed range becomes an empty one.
  if (end < 0) end = doc.StoryLength();
  start = std::clamp<Pos>(start, 0, doc.StoryLength());
  end = std::clamp<Pos>(end, start, doc.StoryLength());
  if (!options_.withFinalMark && end > start && doc.CharAt(end - 1) == kParagraphMark) --end;
  return Writer(doc, start, end).Run();
}

std::string WriteRtf(const Document& doc, const RtfWriteOptions& options) {
  return RtfWriter(options).Write(doc);
}

std::string WriteRtf(const Document& doc, Pos start, Pos end, const RtfWriteOptions& options) {
  return RtfWriter(options).Write(doc, start, end);
}

}  // namespace rt
