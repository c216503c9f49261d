/*
 * Swaps the embedded objects and fields of a sentence for numbered text marks and later copies the
 * originals back over those marks. ContentsOf lists a document's objects, fields and links in
 * story order, and a mark's number is a place in one of those lists plus one, so masking and
 * restoring agree only while both count in the same source. MaskObjects writes the marks and
 * RestoreObjects finds them through PlaceholderAt; the functions on RTF strings run these two
 * inside EditRtfText. The check for missing placeholders works on plain text alone and compares
 * marks exactly as written.
 */
#include "richtext/Placeholders.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ui.h"
#include "richtext/Fragment.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfTextFunctions.h"

namespace rt {
namespace {

// What a sentence holds that placeholders stand for, in story order.
struct Contents {
  std::vector<Pos> objects;        // positions of the embedded objects
  std::vector<Range> fields;       // result ranges of the fields
  std::vector<Range> links;        // link runs outside fields
};

// Each run is clipped to doc.Length(), so the final mark is not counted. Runs that differ in
// formatting alone are joined again: touching runs [3,6) and [6,9) of one field give the single
// range [3,9), which keeps one field from taking two numbers.
Contents ContentsOf(const Document& doc) {
  Contents c;
  const Pos len = doc.Length();
  FieldId field = 0;
  for (std::size_t i = 0; i < doc.RunCount(); ++i) {
    const RunInfo run = doc.Run(i);
    const Pos end = std::min(run.end, len);
    if (run.start >= end) continue;
    if (run.object)
      for (Pos p = run.start; p < end; ++p) c.objects.push_back(p);
    if (run.field) {
      // Touching is not enough: the field id must match too, or two fields side by side would
      // become one range.
      if (run.field == field && !c.fields.empty() && c.fields.back().end == run.start)
        c.fields.back().end = end;
      else
        c.fields.push_back(Range{run.start, end});
    } else if (run.format->Is(cf::Link)) {
      if (!c.links.empty() && c.links.back().end == run.start)
        c.links.back().end = end;
      else
        c.links.push_back(Range{run.start, end});
    }
    field = run.field;
  }
  return c;
}

// The raw RTF decides when both objects have it; otherwise the objects are compared as a whole.
bool SameObject(const Object& a, const Object& b) {
  if (!a.raw.empty() && !b.raw.empty()) return a.raw == b.raw;
  return a == b;
}

// The same instruction and result text: another program may write the same field
// with other groups and spacing.
bool SameField(const Document& a, Range ra, const Document& b, Range rb) {
  const Field* fa = a.FindField(a.FieldAt(ra.start));
  const Field* fb = b.FindField(b.FieldAt(rb.start));
  return fa && fb && fa->instruction == fb->instruction &&
         a.TextRange(ra.start, ra.end) == b.TextRange(rb.start, rb.end);
}

// 1-based place of the object at p of doc among the objects of in; -1 when absent.
int ObjectNumber(const Document& doc, Pos p, const Document& in, const Contents& inContents) {
  const Object* o = doc.FindObject(doc.ObjectAt(p));
  // The first match wins: when places 1 and 3 of the source hold equal pictures, both are numbered
  // 1, and restoring from place 1 gives an equal copy. A null object ends the loop before its
  // first turn and yields -1.
  for (std::size_t k = 0; o && k < inContents.objects.size(); ++k) {
    const Object* other = in.FindObject(in.ObjectAt(inContents.objects[k]));
    if (other && SameObject(*o, *other)) return static_cast<int>(k) + 1;
  }
  return -1;
}

int FieldNumber(const Document& doc, Range r, const Document& in, const Contents& inContents) {
  for (std::size_t k = 0; k < inContents.fields.size(); ++k)
    if (SameField(doc, r, in, inContents.fields[k])) return static_cast<int>(k) + 1;
  return -1;
}

// An edit planned while the document is still unchanged: the range holds positions from before any
// replacement.
struct Replacement {
  Range range;
  std::wstring text;
};

std::wstring Placeholder(std::wstring_view head, int n) {
  return std::wstring(head) + std::to_wstring(n) + L"}";
}

// A placeholder at i: its head and number, and its length.
struct Found {
  std::wstring_view head;
  std::size_t number = 0;
  Pos length = 0;
};

std::optional<Found> PlaceholderAt(std::wstring_view text, std::size_t i) {
  // Nine digits keep the number below a billion, so n cannot overflow; a tenth digit stands where
  // the brace must be, and the text is refused.
  static constexpr std::size_t kMaxDigits = 9;
  for (const std::wstring_view head : {kObjectHead, kPictureHead, kFieldHead, kLinkHead}) {
    if (text.compare(i, head.size(), head) != 0) continue;
    std::size_t j = i + head.size();
    std::size_t n = 0;
    while (j < text.size() && j - i - head.size() < kMaxDigits && text[j] >= L'0' &&
           text[j] <= L'9')
      n = n * 10 + static_cast<std::size_t>(text[j++] - L'0');
    // For "{Picture#12}" the head takes nine characters, the digits stand at i + 9 and i + 10 and
    // the brace at i + 11, so the length is 12. "{Picture#}" and "{Picture#0}" are refused, and no
    // other head could match at the same place.
    if (j == i + head.size() || n == 0 || j >= text.size() || text[j] != L'}') return std::nullopt;
    return Found{head, n, static_cast<Pos>(j + 1 - i)};
  }
  return std::nullopt;
}

Document ReadRtf(std::wstring_view rtf) {
  return ReadFragment(rtf, DefaultCharFormat());
}

std::wstring TrimEnd(std::wstring text) {
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
  return text;
}

// The text an editor selects when it holds doc whole: its final mark included.
std::wstring SelectedWhole(const Document& doc) { return doc.Story(); }

}  // namespace

// Looks for the heads only, not for a number or a closing brace, so "{Link#" alone already gives
// true.
bool HasPlaceholders(std::wstring_view text) {
  for (const std::wstring_view head : {kObjectHead, kPictureHead, kFieldHead, kLinkHead})
    if (text.find(head) != std::wstring_view::npos) return true;
  return false;
}

std::vector<std::wstring> MissingPlaceholders(std::wstring_view source, std::wstring_view target) {
  std::vector<std::wstring> missing;
  for (std::size_t i = source.find(L'{'); i != std::wstring_view::npos; i = source.find(L'{', i + 1)) {
    const std::optional<Found> found = PlaceholderAt(source, i);
    if (!found) continue;
    const std::wstring_view placeholder = source.substr(i, static_cast<std::size_t>(found->length));
    // The closing brace is part of the search, so "{Field#1}" is not found inside "{Field#12}".
    // Spelling counts: "{Field#01}" does not match "{Field#1}".
    if (target.find(placeholder) == std::wstring_view::npos &&
        std::find(missing.begin(), missing.end(), placeholder) == missing.end()) {
      missing.emplace_back(placeholder);
    }
  }
  return missing;
}

std::wstring WithMissingPlaceholders(std::wstring_view source, std::wstring target) {
  if (target.find_first_not_of(L" \t\r\n\u3000") == std::wstring::npos) return target;
  // The list is complete before the first append, so the growing target does not affect what
  // counts as missing.
  for (const std::wstring& placeholder : MissingPlaceholders(source, target)) target += placeholder;
  return target;
}

int MaskObjects(Document& doc, const Document* numberedBy) {
  const Contents own = ContentsOf(doc);
  const Contents source = numberedBy ? ContentsOf(*numberedBy) : Contents{};
  std::vector<Replacement> edits;
  for (std::size_t k = 0; k < own.fields.size(); ++k) {
    const Range r = own.fields[k];
    const int n = numberedBy ? FieldNumber(doc, r, *numberedBy, source) : static_cast<int>(k) + 1;
    if (n > 0) edits.push_back(Replacement{r, Placeholder(kFieldHead, n)});
  }
  for (std::size_t k = 0; k < own.objects.size(); ++k) {
    const Pos p = own.objects[k];
    // An object inside a field goes with its field.
    if (doc.FieldAt(p)) continue;
    // k also counts the objects skipped above: with the first object inside a field, the next one
    // outside is still number 2. RestoreObjects counts the same way, so renumbering without the
    // skipped ones would bring back the wrong object.
    const int n = numberedBy ? ObjectNumber(doc, p, *numberedBy, source) : static_cast<int>(k) + 1;
    if (n < 0) continue;
    const Object* o = doc.FindObject(doc.ObjectAt(p));
    const bool picture = o && o->kind == Object::Kind::Picture;
    edits.push_back(Replacement{Range{p, p + 1}, Placeholder(picture ? kPictureHead : kObjectHead, n)});
  }
  // Edits run from the end of the text to its start, because a placeholder is longer than the
  // object it replaces: with objects at 2 and 10, replacing the one at 10 first leaves position 2
  // valid.
  std::sort(edits.begin(), edits.end(),
            [](const Replacement& a, const Replacement& b) { return a.range.start > b.range.start; });
  for (const Replacement& e : edits) {
    CharFormat format = doc.FormatAt(e.range.start);
    // Without the link effect the placeholder of a hyperlink is not taken for a link run by
    // ContentsOf.
    format.effects &= ~cf::Link;
    doc.ReplaceText(e.range.start, e.range.end, e.text, format);
  }
  return static_cast<int>(edits.size());
}

int RestoreObjects(Document& doc, const Document& source) {
  const Contents from = ContentsOf(source);
  // Turns a number counted from 1 into a list entry; a number past the end gives nullopt, and the
  // placeholder then stays as text.
  const auto pick = [](const std::vector<Range>& list, std::size_t n) -> std::optional<Range> {
    if (n == 0 || n > list.size()) return std::nullopt;
    return list[n - 1];
  };
  int restored = 0;
  for (Pos i = 0; i < doc.Length();) {
    // The text is fetched anew on each turn, since a replacement changes the document and its
    // length.
    const auto found = PlaceholderAt(doc.Text(), static_cast<std::size_t>(i));
    std::optional<Range> copy;
    if (found) {
      // Both heads index the one list of objects, so "{Picture#2}" and "{Object#2}" bring back the
      // same object.
      if (found->head == kObjectHead || found->head == kPictureHead) {
        if (found->number <= from.objects.size()) {
          const Pos p = from.objects[found->number - 1];
          copy = Range{p, p + 1};
        }
      } else {
        copy = pick(found->head == kFieldHead ? from.fields : from.links, found->number);
      }
    }
    if (!copy) {
      ++i;
      continue;
    }
    const Range in = doc.Replace(i, i + found->length, source.Copy(copy->start, copy->end));
    // Scanning goes on after the copy, so placeholder-like text inside a restored field result is
    // not expanded again.
    i = in.end;
    ++restored;
  }
  return restored;
}

std::wstring MaskRtfPictures(std::wstring_view rtf, std::wstring& masked) {
  masked = EditRtfText(rtf, [](Document& doc) { return MaskObjects(doc) > 0; });
  return TrimEnd(RtfToPlainText(masked));
}

std::wstring MaskRtfObjects(std::wstring_view sentence, std::wstring& masked,
                            std::wstring_view sourceRtf) {
  masked = std::wstring(sentence);
  if (!IsRtfText(sentence)) return masked;
  if (!IsRtfText(sourceRtf)) {
    platform::ShowMessage(kSourceNotRtf);
    return RtfToPlainText(masked);
  }
  const Document source = ReadRtf(sourceRtf);
  masked = EditRtfText(sentence, [&](Document& doc) { return MaskObjects(doc, &source) > 0; });
  return RtfToPlainText(masked);
}

std::wstring RestoreRtfObjects(std::wstring_view translated, std::wstring& restored,
                               std::wstring_view sourceRtf) {
  restored = std::wstring(translated);
  if (!IsRtfText(translated)) return restored;
  Document target = ReadRtf(translated);
  // Tested before the source is looked at, so a translation without placeholders shows no message
  // even when its source is not RTF.
  if (!HasPlaceholders(target.Text())) return SelectedWhole(target);
  if (!IsRtfText(sourceRtf)) {
    platform::ShowMessage(kSourceNotRtf);
    return SelectedWhole(target);
  }
  const Document source = ReadRtf(sourceRtf);
  restored = EditRtfText(translated, [&](Document& doc) {
    const bool any = RestoreObjects(doc, source) > 0;
    // Copied after the restore, so that the returned text comes from the same model as the edited
    // RTF.
    target = doc;
    return any;
  });
  return SelectedWhole(target);
}

std::wstring RestoreRtfObjectsInGrid(std::wstring_view rowText, std::wstring& restored,
                                     std::wstring_view sourceRtf) {
  return RestoreRtfObjects(rowText, restored, sourceRtf);
}

// The place of the first object (or field) of an RTF group among those of an RTF text.
int GroupNumber(std::wstring_view group, std::wstring_view rtf, bool field) {
  // The wrapper gives the bare group the "{\rtf" start that the reader requires.
  const Document g = ReadRtf(L"{\\rtf1 " + std::wstring(group) + L"}");
  const Contents gc = ContentsOf(g);
  if ((field ? gc.fields.empty() : gc.objects.empty()) || !IsRtfText(rtf)) return -1;
  const Document in = ReadRtf(rtf);
  return field ? FieldNumber(g, gc.fields.front(), in, ContentsOf(in))
               : ObjectNumber(g, gc.objects.front(), in, ContentsOf(in));
}

int FindPictureNumber(std::wstring_view pictureGroup, std::wstring_view rtf) {
  return GroupNumber(pictureGroup, rtf, false);
}

int FindFieldNumber(std::wstring_view fieldGroup, std::wstring_view rtf) {
  return GroupNumber(fieldGroup, rtf, true);
}

}  // namespace rt
