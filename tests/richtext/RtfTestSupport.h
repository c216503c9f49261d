// Helpers for the RTF tests: fixture files and a complete text dump of a document model, so
// that two models compare equal exactly when their dumps do (ids aside).
#pragma once
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Utf.h"
#include "richtext/Document.h"

namespace rtftest {

inline std::filesystem::path FixtureDir() { return std::filesystem::path(VELUMIR_FIXTURES) / "rtf"; }

inline std::string Fixture(const std::string& name) {
  std::string bytes;
  platform::ReadFileBytes(platform::Utf8ToWide((FixtureDir() / name).string()), bytes);
  return bytes;
}

inline std::vector<std::filesystem::path> FixtureFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(FixtureDir()))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // A directory iterator gives its entries in no set order; sorting makes test runs go through the
  // fixtures in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

// Makes control characters visible, so that a story stays on one line of the dump. Those without a
// short form are written as \x and their decimal number: 0x07 becomes \x7 and 0x1F becomes \x31.
inline std::string Escaped(std::wstring_view text) {
  std::string out;
  for (const wchar_t c : text) {
    if (c == L'\r') out += "\\r";
    else if (c == L'\t') out += "\\t";
    else if (c == L'\v') out += "\\v";
    else if (c < 0x20 || c == 0x7F) out += "\\x" + std::to_string(static_cast<int>(c));
    else out += platform::WideToUtf8(std::wstring_view(&c, 1));
  }
  return out;
}

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (const char ch : bytes) {
    // char may be signed, and a byte such as 0x89 would then give a negative index. As unsigned it
    // splits into 8 and 9 and comes out as "89".
    const auto b = static_cast<unsigned char>(ch);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// The number base sticks to a stream, so std::dec has to follow the hexadecimal effects. The int()
// casts print numbers even where a field is byte-sized. mask is not printed: formats that differ
// only there dump alike.
inline std::string Describe(const rt::CharFormat& f) {
  std::ostringstream s;
  s << std::hex << "fx=" << f.effects << std::dec << " h=" << f.height << " off=" << f.offset
    << " c=" << f.color << " bc=" << f.backColor << " face=" << platform::WideToUtf8(f.face)
    << " cs=" << int(f.charset) << " pf=" << int(f.pitchFamily) << " w=" << f.weight
    << " rev=" << f.revAuthor << "/" << f.revTime;
  return s.str();
}

// A comparison of dumps sees only what is printed here, so a new member of ParaFormat needs its
// place in this list. The brackets keep an empty string visible and show where free text ends.
inline std::string Describe(const rt::ParaFormat& p) {
  std::ostringstream s;
  s << "al=" << int(p.alignment) << " li=" << p.startIndent << " ri=" << p.rightIndent
    << " fi=" << p.firstLineIndent << " sb=" << p.spaceBefore << " sa=" << p.spaceAfter
    << " sl=" << p.lineSpacing << "/" << p.lineSpacingMultiple << " tabs=";
  for (const rt::TabStop& t : p.tabs)
    s << t.position << ":" << int(t.kind) << ":" << int(t.leader) << ",";
  s << " tbl=" << p.inTable << "[" << p.tableRow << "] x=[" << p.extraWords << "]";
  if (!p.sectionBreak.empty()) s << " sect=[" << p.sectionBreak << "]";
  return s.str();
}

// Everything the model holds: story, runs with their formats, fields and objects, paragraphs.
inline std::string Describe(const rt::Document& d) {
  std::ostringstream s;
  s << "story: " << Escaped(d.Story()) << "\n";
  s << "default: " << Describe(d.DefaultFormat()) << "\n";
  if (!d.KeptHead().empty()) s << "head: " << d.KeptHead() << "\n";
  // The bounds of the runs are part of the dump, so two models with the same text and formats
  // still differ if one of them splits a run that the other keeps whole.
  for (std::size_t i = 0; i < d.RunCount(); ++i) {
    const rt::RunInfo r = d.Run(i);
    s << "run " << r.start << "-" << r.end << " " << Describe(*r.format);
    // An id that tests false is not looked up, and a lookup that gives null prints nothing, so
    // plain text runs end after their format.
    if (const rt::Field* f = r.field ? d.FindField(r.field) : nullptr)
      s << " field{" << platform::WideToUtf8(f->instruction) << "|" << f->rawInstruction << "|"
        << f->modifiers << "}";
    if (const rt::Object* o = r.object ? d.FindObject(r.object) : nullptr)
      s << " object{" << int(o->kind) << " " << int(o->pictureType) << " " << o->widthTwips
        << "x" << o->heightTwips << " " << platform::WideToUtf8(o->className) << " data="
        << Hex(o->data) << " raw=" << o->raw << "}";
    s << "\n";
  }
  for (std::size_t i = 0; i < d.ParagraphCount(); ++i) {
    const rt::ParagraphInfo p = d.Paragraph(i);
    s << "para " << p.start << "-" << p.mark << " " << Describe(*p.format) << "\n";
  }
  return s.str();
}

}  // namespace rtftest
