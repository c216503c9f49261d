// Writes a Document, or a range of it with its own font and colour tables, as canonical RTF:
// the same model always gives the same bytes. The shape is one that string edits of RTF rely
// on:
// - "{\rtf1\ansi\ansicpgN\deff0\deflang1033\deflangfe2052{\fonttbl...}" CR LF, then
//   "{\colortbl ;...;}" CR LF when colours are used, then "\viewkind4\uc1\pard";
// - "\par" CR LF after each paragraph mark ("\row" CR LF after a table row) and CR LF nowhere
//   else outside pictures and objects; a control word is followed by a space (never a line
//   break) when text or "\par" comes next;
// - 7-bit text: "\{", "\}", "\\", "\tab", "\line", "\page", "\'hh" for control characters
//   (U+0007 is "\'07"), "\uN?" for the rest;
// - runs of equal format are one run; fields as "{\field{\*\fldinst{...}}{\fldrslt{...}}}" (an
//   instruction group as read is written back unchanged); pictures and OLE objects from the
//   RTF group they were read from, byte for byte, else as "{\pict\<blip>...hex}".
// Whole-content output ends exactly "\par\r\n}".
#pragma once
#include <string>

#include "richtext/Document.h"

namespace rt {

struct RtfWriteOptions {
  // False leaves out a paragraph mark that ends the written range (the final mark of the
  // whole content), so that the RTF inserts into a paragraph without splitting it.
  bool withFinalMark = true;
};

class RtfWriter {
 public:
  explicit RtfWriter(RtfWriteOptions options = {}) : options_(options) {}

  // The whole content, the final mark included.
  std::string Write(const Document& doc) const;
  // [start, end), clamped to the story; end = Length() + 1 (or -1) takes the final mark.
  std::string Write(const Document& doc, Pos start, Pos end) const;

 private:
  RtfWriteOptions options_;
};

// Shorthands.
std::string WriteRtf(const Document& doc, const RtfWriteOptions& options = {});
std::string WriteRtf(const Document& doc, Pos start, Pos end, const RtfWriteOptions& options = {});

}  // namespace rt
