/*
 * Carries RTF or plain text strings into and out of the editor and applies single character
 * attributes. Incoming text is parsed into a fragment or whole document first, then goes through
 * the editor's own editing calls, which handle protection, undo and notifications. Format setters
 * fill in one attribute and name it in the mask, so the others keep their values.
 */
#include "richtext/OleRichEditCtrl.h"

#include "richtext/Fragment.h"
#include "richtext/RtfFile.h"

namespace rt {

Document COleRichEditCtrl::FragmentOf(std::wstring_view text) const {
  return ReadFragment(text, TypingFormat(), Doc().DefaultFormat());
}

void COleRichEditCtrl::StreamInAtSelection(std::wstring_view text) {
  if (text.empty()) return;
  InsertFragment(FragmentOf(text), true);
}

void COleRichEditCtrl::AppendRtf(std::wstring_view text) {
  // The caret moves to the end even when the text is empty and nothing is inserted.
  SetSel(-1, -1);
  StreamInAtSelection(text);
}

void COleRichEditCtrl::InsertRtf(std::wstring_view text) {
  // The link bit is added to the mask and stays set after the insertion.
  SetEventMask(GetEventMask() | ev::Link);
  InsertRtfKeepEvents(text);
}

void COleRichEditCtrl::InsertRtfKeepEvents(std::wstring_view text) {
  const Pos end = GetSel().end;
  // Collapsing to the end first keeps the selected text from being replaced.
  SetSel(end, end);
  StreamInAtSelection(text);
}

std::optional<Range> COleRichEditCtrl::InsertRtfAt(Pos p, std::wstring_view text, bool canUndo) {
  // Plain text takes the format at p, not at the caret, because the selection stays where it is.
  const Document fragment = ReadFragment(text, TypingFormatAt(p), Doc().DefaultFormat());
  return ReplaceRangeAt(p, p, fragment, canUndo);
}

void COleRichEditCtrl::ReplaceContent(std::wstring_view text) {
  RtfReadOptions options;
  options.defaultFormat = Doc().DefaultFormat();
  SetContent(ReadRtfOrText(text, RtfReader::Mode::Document, options));
}

void COleRichEditCtrl::SetRtf(std::wstring_view text) {
  SetEventMask(GetEventMask() | ev::Link);
  ReplaceContent(text);
}

bool COleRichEditCtrl::LoadFile(std::wstring_view path) {
  RtfReadOptions options;
  options.defaultFormat = Doc().DefaultFormat();
  const auto doc = LoadDocumentFile(path, options);
  // A failed load returns before SetContent, so the current content survives.
  return doc && SetContent(*doc);
}

void COleRichEditCtrl::GetSelectedRtf(std::wstring& out, bool asRtf) const {
  out = GetRangeRtf(GetSel().start, GetSel().end, asRtf);
}

void COleRichEditCtrl::GetRtf(std::wstring& out, bool asRtf) const {
  out = DocumentToString(Doc(), asRtf);
}

std::wstring COleRichEditCtrl::GetRangeRtf(Pos start, Pos end, bool asRtf) const {
  // StoryLength counts the final mark, so a negative end includes it.
  if (end < 0) end = Doc().StoryLength();
  return RangeToString(Doc(), start, end, asRtf);
}

bool COleRichEditCtrl::SaveFile(std::wstring_view path, bool asRtf) const {
  return SaveDocumentFile(path, Doc(), asRtf);
}

FormatScope COleRichEditCtrl::SelectionOrWord() const {
  return GetSel().Empty() ? FormatScope::Word : FormatScope::Selection;
}

void COleRichEditCtrl::SetFontSize(int points) {
  CharFormat f;
  f.mask = cf::Size;
  // Height is in twentieths of a point: 12 points give 240.
  f.height = points * 20;
  SetCharFormat(f, SelectionOrWord());
}

void COleRichEditCtrl::SetFontName(std::wstring_view face) {
  CharFormat f;
  f.mask = cf::Face;
  f.face = std::wstring(face.substr(0, kMaxFaceName));
  SetCharFormat(f, SelectionOrWord());
}

void COleRichEditCtrl::SetTextColor(ColorRef color) {
  CharFormat f = GetCharFormat();
  f.color = color;
  f.effects &= ~cf::AutoColor;
  // Narrowing the mask to colour keeps the other attributes copied from the current format from
  // being applied. Without a selection this sets the typing format, not the word.
  f.mask = cf::Color;
  SetCharFormat(f);
}

bool COleRichEditCtrl::SetBackColor(ColorRef color, bool automatic) {
  CharFormat f;
  f.mask = cf::BackColor;
  f.backColor = automatic ? 0 : color;
  if (automatic) f.effects |= cf::AutoBackColor;
  return SetCharFormat(f, SelectionOrWord());
}

void COleRichEditCtrl::SwitchEffect(std::uint32_t effect, bool on) {
  const CharFormat current = GetCharFormat();
  // A mixed selection does not count as having the effect, so switching it on still formats the
  // whole selection.
  const bool everywhere = current.Is(effect) && current.Has(effect);
  if (everywhere == on) return;
  CharFormat f;
  f.mask = effect;
  f.effects = on ? effect : 0;
  SetCharFormat(f);
}

std::wstring COleRichEditCtrl::StorageName(ObjectId id) {
  return L"REOLEStorage" + std::to_wstring(id);
}

}  // namespace rt
