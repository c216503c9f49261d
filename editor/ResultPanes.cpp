/*
 * Builds the font of the result panes and fills a pane's editor, setting text and colour with
 * Origin::Program; to colour a text it sets it first, then changes the colour of the whole
 * selection and puts the caret back at 0.
 */
#include "editor/ResultPanes.h"

#include <cmath>

namespace editor {

namespace {

constexpr int kTwipsPerPixel = 15;  // at 96 pixels per inch
constexpr std::uint8_t kGb2312Charset = 134;
constexpr std::uint8_t kSwissFamily = 0x20;

}  // namespace

int PaneFontHeight(int screenHeight) {
  const float height = static_cast<float>(screenHeight) * 12.0f / 800.0f;
  // A height of 900 gives 13.5 and so 14 pixels, 1080 gives 16.2 and so 16.
  return static_cast<int>(std::lround(height));
}

rt::CharFormat PaneFont(int pixelHeight) {
  rt::CharFormat f;
  f.mask = rt::cf::Face | rt::cf::Charset | rt::cf::Size | rt::cf::Weight | rt::cf::Bold |
           rt::cf::Italic | rt::cf::Underline | rt::cf::Strikeout;
  f.face = L"宋体";
  f.charset = kGb2312Charset;
  f.pitchFamily = kSwissFamily;
  f.height = pixelHeight * kTwipsPerPixel;
  f.weight = 400;
  return f;
}

void SetPaneText(rt::Editor& pane, std::wstring_view text) {
  pane.SetText(text, rt::Origin::Program);
}

void SetColoredText(rt::Editor& pane, std::wstring_view text, int kind) {
  SetPaneText(pane, text);
  rt::CharFormat format = pane.GetCharFormat();
  // The mask is cut to the colour, so face, size and the other fetched attributes are not applied
  // again.
  format.mask = rt::cf::Color;
  format.effects &= ~rt::cf::AutoColor;
  if (kind == kQaProblem) {
    format.color = rt::Rgb(255, 0, 0);
  } else if (kind == kQaNoProblem) {
    format.color = rt::Rgb(0, 128, 0);
  }
  pane.SelectAll();
  pane.SetCharFormat(format, rt::FormatScope::Selection, false, rt::Origin::Program);
  pane.SetSel(0, 0);
}

}  // namespace editor
