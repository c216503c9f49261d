// Small builders for rich-text test documents.
#pragma once
#include <initializer_list>
#include <string>

#include "richtext/Document.h"
#include "richtext/Editor.h"

namespace rttest {

// Adds the effects to those of the default format; nothing is cleared.
inline rt::CharFormat WithEffects(std::uint32_t effects) {
  rt::CharFormat f = rt::DefaultCharFormat();
  f.effects |= effects;
  return f;
}

struct Piece {
  std::wstring text;
  std::uint32_t effects = 0;
};

inline rt::Document Build(std::initializer_list<Piece> pieces) {
  rt::Document d;
  for (const Piece& p : pieces) d.AppendText(p.text, WithEffects(p.effects));
  return d;
}

// A failed ASSERT_TRUE leaves only this function, so the calling test runs on; the macro also
// requires the void return type.
inline void Load(rt::Editor& e, std::initializer_list<Piece> pieces) {
  ASSERT_TRUE(e.SetContent(Build(pieces)));
}

// A picture object with recognisable raw bytes.
inline rt::Object Picture(const std::string& tag) {
  rt::Object o;
  o.kind = rt::Object::Kind::Picture;
  o.pictureType = rt::Object::PictureType::Png;
  // The tag goes in as it is: "p" gives raw "{\pict\pngblip p}" and data "p", with no hex decoding
  // between them.
  o.raw = "{\\pict\\pngblip " + tag + "}";
  o.data = tag;
  return o;
}

}  // namespace rttest
