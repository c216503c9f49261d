#include "table/WordTableDocument.h"

#include <climits>

#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/Editor.h"
#include "richtext/Fragment.h"
#include "richtext/PlainText.h"
#include "richtext/Protection.h"
#include "richtext/RtfTextFunctions.h"
#include "richtext/segments/SegmentMarks.h"
#include "word/WordAutomation.h"
#include "word/WordFormView.h"

namespace table {

using rt::Pos;

namespace {

void Tell(const word::WordError& error) { platform::ShowMessage(platform::Utf8ToWide(error.what())); }

bool WordTableHasDigit(std::wstring_view fields, wchar_t digit) {
  return fields.find(digit) != std::wstring_view::npos;
}

// A cell's RTF in display form; an empty range is an empty text.
std::wstring CellText(const rt::Document& doc, Pos a, Pos b) {
  if (b <= a) return {};
  return rt::ConvertRevisionWords(rt::RangeToString(doc, a, b, true), 1);
}

}  // namespace

// The marks of one well-formed segment: where "{0>", "<}", "{>" and "<0}" begin, and the next
// "{0>" (-1 for none).
struct WordTableDocument::Segment {
  long open = -1, sourceEnd = -1, valueEnd = -1, close = -1, next = -1;
  long SourceStart() const { return open + 3; }
  long ValueStart() const { return sourceEnd + 2; }
  long TargetStart() const { return valueEnd + 2; }
  long End() const { return close + 3; }
};

// The mark searches, each with the document's Find from a collapsed selection.
class WordTableDocument::Finder {
 public:
  explicit Finder(word::IWordSelection& selection)
      : selection_(selection), find_(selection.GetFind()) {
    find_.ClearFormatting();
    find_.SetWrap(1);
    find_.SetMatchCase(true);
  }

  // Where the first mark at or after from begins; -1 for none. Find goes on at the top of the
  // document: what it finds there lies before from and is no hit.
  long Find(long from, std::wstring_view mark) {
    selection_.SetStart(from);
    selection_.SetEnd(from);
    find_.SetText(std::wstring(mark));
    if (!find_.Execute()) return -1;
    const long hit = selection_.GetStart();
    return hit >= from ? hit : -1;
  }

  // The segment whose "{0>" begins at open, its marks in order before the next "{0>".
  bool Parse(long open, long next, Segment& out) {
    const long limit = next < 0 ? LONG_MAX : next;
    out = {};
    out.open = open;
    out.next = next;
    out.sourceEnd = Find(open + 3, rt::seg::kSourceEnd);
    if (out.sourceEnd < 0 || out.sourceEnd >= limit) return false;
    out.valueEnd = Find(out.sourceEnd + 2, rt::seg::kValueEnd);
    if (out.valueEnd < 0 || out.valueEnd >= limit) return false;
    out.close = Find(out.valueEnd + 2, rt::seg::kSegmentClose);
    return out.close >= 0 && out.close + 3 <= limit;
  }

  // The first well-formed segment whose "{0>" begins at or after from.
  bool Next(long from, Segment& out) {
    for (long open = Find(from, rt::seg::kSegmentOpen); open >= 0;) {
      const long next = Find(open + 3, rt::seg::kSegmentOpen);
      if (Parse(open, next, out)) return true;
      open = next;
    }
    return false;
  }

  // Row's segment (1 the first), counted from the top.
  bool Row(int row, Segment& out) {
    if (row < 1) return false;
    long from = 0;
    for (int at = 1; Next(from, out); ++at) {
      if (at == row) return true;
      from = out.End();
    }
    return false;
  }

 private:
  word::IWordSelection& selection_;
  word::IWordFind& find_;
};

namespace {

// [a, b) replaced by a fragment without protection in the way; false when refused.
bool Put(rt::Editor& editor, Pos a, Pos b, const rt::Document& fragment) {
  rt::ProtectMarkupOff unprotected;
  return editor.ReplaceRangeAt(a, b, fragment).has_value();
}

bool PutText(rt::Editor& editor, Pos a, Pos b, const std::wstring& text,
             const rt::CharFormat& format) {
  return Put(editor, a, b, rt::PlainTextToDocument(text, format));
}

// The look of a segment's text: its target's, else its source's, else the document's default;
// never the look of the marks, which a plain text typed behind "{>" would take.
rt::CharFormat TextFormat(const rt::Document& doc, long sourceStart, long sourceEnd,
                          long targetStart, long targetEnd) {
  if (targetEnd > targetStart) return doc.FormatAt(targetStart);
  if (sourceEnd > sourceStart) return doc.FormatAt(sourceStart);
  return doc.DefaultFormat();
}

// b appended to a.
rt::Document Joined(rt::Document a, const rt::Document& b) {
  a.Replace(a.Length(), a.Length(), b);
  return a;
}

}  // namespace

WordTableDocument::WordTableDocument(std::wstring path) : path_(std::move(path)) {}

WordTableDocument::~WordTableDocument() { EndWord(); }

int WordTableDocument::StartWord() {
  if (app_) return 1;
  try {
    app_ = word::NewWordApplication();
  } catch (const word::WordError&) {
    app_.reset();
  }
  if (!app_) {
    platform::ShowMessage(kWordStartFailed);
    return -1;
  }
  app_->SetVisible(false);
  return 1;
}

void WordTableDocument::EndWord() {
  if (!app_) return;
  document_ = nullptr;
  try {
    app_->Quit(word::SaveChanges::DoNotSave);
  } catch (const word::WordError&) {
    // Ending anyway: nothing is left unsaved.
  }
  app_.reset();
}

bool WordTableDocument::OpenDocument() {
  if (StartWord() < 0) return false;
  try {
    if (!document_) document_ = &app_->GetDocuments().Open(path_);
    document_->Activate();
  } catch (const word::WordError& error) {
    document_ = nullptr;
    Tell(error);
    return false;
  }
  return app_->GetSelection() != nullptr;
}

bool WordTableDocument::FindRow(int row, Segment& at) {
  if (!OpenDocument()) return false;
  Finder finder(*app_->GetSelection());
  return finder.Row(row, at);
}

bool WordTableDocument::Save() {
  if (!document_) return false;
  if (!document_->Editor().IsModified()) return true;
  try {
    document_->Save();
  } catch (const word::WordError& error) {
    Tell(error);
    return false;
  }
  written_ = true;
  return true;
}

SegmentUpdate WordTableDocument::Saved(bool changed) {
  if (!changed) return SegmentUpdate::Unchanged;
  return Save() ? SegmentUpdate::Written : SegmentUpdate::Failed;
}

std::optional<std::vector<SegmentRow>> WordTableDocument::FillRowsFromWord() {
  if (!OpenDocument()) return std::nullopt;
  Finder finder(*app_->GetSelection());
  const rt::Document& doc = document_->Editor().Doc();
  std::vector<SegmentRow> rows;
  Segment at;
  for (long from = 0; finder.Next(from, at); from = at.End()) {
    SegmentRow row;
    row.source = CellText(doc, at.SourceStart(), at.sourceEnd);
    row.value = doc.TextRange(at.ValueStart(), at.valueEnd);
    row.target = CellText(doc, at.TargetStart(), at.close);
    if (at.next >= 0) {
      row.endsParagraph =
          doc.TextRange(at.End(), at.next).find_first_of(L"\r\n") != std::wstring::npos;
    }
    rows.push_back(std::move(row));
  }
  document_->Editor().SetSel(0, 0);
  return rows;
}

bool WordTableDocument::WriteParts(const Segment& at, const std::wstring& value,
                                   const std::wstring& target, std::wstring_view fields,
                                   bool& refused) {
  rt::Editor& editor = document_->Editor();
  const rt::Document& doc = editor.Doc();
  bool changed = false;
  // The target first: the value's positions before it stay good.
  if (WordTableHasDigit(fields, L'3')) {
    const std::wstring plain = rt::RtfToPlainText(target);
    if (plain != doc.TextRange(at.TargetStart(), at.close)) {
      const rt::CharFormat look =
          TextFormat(doc, at.SourceStart(), at.sourceEnd, at.TargetStart(), at.close);
      const bool done = PutText(editor, at.TargetStart(), at.close, plain, look);
      refused = refused || !done;
      changed = changed || done;
    }
  }
  if (WordTableHasDigit(fields, L'2')) {
    const std::wstring stored = doc.TextRange(at.ValueStart(), at.valueEnd);
    const std::wstring written = ConfirmedValue(value, stored);
    if (!written.empty() && written != stored) {
      // In the look of the marks around it.
      const bool done =
          PutText(editor, at.ValueStart(), at.valueEnd, written, doc.FormatAt(at.sourceEnd));
      refused = refused || !done;
      changed = changed || done;
    }
  }
  return changed;
}

SegmentUpdate WordTableDocument::UpdateSegmentWord(const std::wstring& value,
                                                   const std::wstring& target, int row,
                                                   std::wstring_view fields) {
  Segment at;
  if (!FindRow(row, at)) return SegmentUpdate::Failed;
  bool refused = false;
  const bool changed = WriteParts(at, value, target, fields, refused);
  const SegmentUpdate saved = Saved(changed);
  return refused ? SegmentUpdate::Failed : saved;
}

SegmentWriter::RowsWritten WordTableDocument::WriteRows(const std::vector<SegmentRow>& rows) {
  SegmentWriter::RowsWritten out;
  if (!OpenDocument()) {
    out.saved = false;
    out.firstFailed = rows.empty() ? -1 : 1;
    return out;
  }
  Finder finder(*app_->GetSelection());
  std::vector<Segment> segments;
  Segment at;
  for (long from = 0; segments.size() < rows.size() && finder.Next(from, at); from = at.End()) {
    segments.push_back(at);
  }
  if (segments.size() < rows.size()) out.firstFailed = static_cast<int>(segments.size()) + 1;
  // Bottom to top, so the positions found above stay good.
  for (std::size_t i = segments.size(); i-- > 0;) {
    bool refused = false;
    out.changed = WriteParts(segments[i], rows[i].value, rows[i].target, L"23", refused) ||
                  out.changed;
    if (refused) out.firstFailed = static_cast<int>(i) + 1;
  }
  if (out.changed) out.saved = Save();
  return out;
}

SegmentUpdate WordTableDocument::SplitSegmentWord(const std::wstring& after,
                                                  const std::wstring& value, int row) {
  Segment at;
  if (!FindRow(row, at)) return SegmentUpdate::Failed;
  rt::Editor& editor = document_->Editor();
  const rt::Document& doc = editor.Doc();
  // The split point: where the source ends in the text after it, else where that text is
  // found in the source.
  const std::wstring tail = rt::RtfToPlainText(after);
  const std::wstring source = doc.TextRange(at.SourceStart(), at.sourceEnd);
  long split = -1;
  if (source.size() >= tail.size() && source.compare(source.size() - tail.size(), tail.size(), tail) == 0) {
    split = at.sourceEnd - static_cast<long>(tail.size());
  } else if (const std::size_t p = source.find(tail); !tail.empty() && p != std::wstring::npos) {
    split = at.SourceStart() + static_cast<long>(p);
  }
  if (split < 0) return SegmentUpdate::Failed;
  // The first part ends with this segment's own "<}" value "{>" target "<0}"; the second
  // begins with a copy of its "{0>".
  const rt::Document insert =
      Joined(doc.Copy(at.sourceEnd, at.End()), doc.Copy(at.open, at.SourceStart()));
  const std::wstring stored = doc.TextRange(at.ValueStart(), at.valueEnd);
  bool done = PutText(editor, at.TargetStart(), at.close, L"", doc.FormatAt(at.TargetStart()));
  if (done && !value.empty() && value != stored) {
    done = PutText(editor, at.ValueStart(), at.valueEnd, value, doc.FormatAt(at.sourceEnd));
  }
  done = done && Put(editor, split, split, insert);
  const SegmentUpdate saved = Saved(true);
  return done ? saved : SegmentUpdate::Failed;
}

SegmentUpdate WordTableDocument::InsertBlankSegmentWord(const std::wstring& value, int row) {
  Segment at;
  if (!FindRow(row, at)) return SegmentUpdate::Failed;
  rt::Editor& editor = document_->Editor();
  const rt::Document& doc = editor.Doc();
  const rt::CharFormat marks = doc.FormatAt(at.open);
  const rt::CharFormat text =
      TextFormat(doc, at.SourceStart(), at.sourceEnd, at.TargetStart(), at.close);
  rt::Document blank = rt::PlainTextToDocument(std::wstring(rt::seg::kSegmentOpen), marks);
  for (const auto& [chunk, look] :
       {std::pair{std::wstring(L" "), text},
        std::pair{std::wstring(rt::seg::kSourceEnd) + value + std::wstring(rt::seg::kValueEnd), marks},
        std::pair{std::wstring(L" "), text}, std::pair{std::wstring(rt::seg::kSegmentClose), marks}}) {
    blank = Joined(std::move(blank), rt::PlainTextToDocument(chunk, look));
  }
  if (!Put(editor, at.open, at.open, blank)) return SegmentUpdate::Failed;
  return Saved(true);
}

SegmentUpdate WordTableDocument::MergeWithNextSegmentWord(int row) {
  Segment at;
  if (!FindRow(row, at)) return SegmentUpdate::Failed;
  Finder finder(*app_->GetSelection());
  Segment next;
  if (at.next < 0 || !finder.Parse(at.next, finder.Find(at.next + 3, rt::seg::kSegmentOpen), next)) {
    platform::ShowMessage(kMergeMarksBroken);
    return SegmentUpdate::Failed;
  }
  rt::Editor& editor = document_->Editor();
  const rt::Document& doc = editor.Doc();
  // "<}" value "{>" target of this segment, in its own look, takes the place of the next
  // segment's "<}" value "{>"; the next "{0>" and this segment's tail go.
  const rt::Document tail = doc.Copy(at.sourceEnd, at.close);
  const bool done = Put(editor, next.sourceEnd, next.TargetStart(), tail) &&
                    Put(editor, next.open, next.SourceStart(), rt::Document()) &&
                    Put(editor, at.sourceEnd, at.End(), rt::Document());
  const SegmentUpdate saved = Saved(true);
  return done ? saved : SegmentUpdate::Failed;
}

}  // namespace table
