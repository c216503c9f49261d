// The sentence cycle's writing side in mode "Doc": a confirmed sentence becomes the segment
// "{0>" source "<}" value "{>" target "<0}" in the document, its marks small violet Courier
// subscript (hidden with the source when the source is to be hidden); the working marks "{*]"
// and "[*}" around the sentence under work are checked and taken away; the proof mode is the
// document's revision tracking.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "common/TextHelpers.h"
#include "document/DocGlobals.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/Editor.h"
#include "richtext/Fragment.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfTextFunctions.h"
#include "richtext/segments/SegmentView.h"
#include "word/WordFormView.h"

namespace word {

namespace {

constexpr auto kWriterNpos = std::wstring::npos;
// Word's colour value of violet (BGR).
constexpr int kViolet = 0x800080;
constexpr int kOn = 3;

constexpr std::wstring_view kNoOpenMark = L"翻译格式符{*]未找到。";
constexpr std::wstring_view kNoCloseMark = L"翻译格式符[*}未找到。";

void SetMarkFormat(IWordFont& font) {
  font.SetSize(10);
  font.SetName(L"Courier New");
  font.SetSubscript(kOn);
  font.SetColor(kViolet);
}

// The document hands its target as RTF; the text goes in plain and takes the source's format.
// The editor's translation units go in as their targets: their markup and boundary marks are
// the editor's own, never the document's text.
std::wstring PlainTarget(const std::wstring& target) {
  std::wstring plain = common::StripUnitHeads(rt::RtfToPlainText(target));
  std::erase(plain, common::kUnitBoundaryMark);
  return plain;
}

}  // namespace

// The text goes in plain, with an object character where the target holds an object (the
// source's footnote with its mark, a bookmark, a picture, which the confirm put back in place
// of its placeholder); each object then goes in as the one position it is, with its own RTF.
struct TargetText {
  std::wstring text;
  std::vector<rt::Document> objects;  // one per object character; empty where it has none
};

namespace {

TargetText ReadTarget(const std::wstring& targetRtf) {
  TargetText target{PlainTarget(targetRtf), {}};
  if (target.text.find(rt::kObjectChar) == kWriterNpos || !rt::IsRtfText(targetRtf)) return target;
  const rt::Document fragment = rt::ReadFragment(targetRtf, rt::DefaultCharFormat());
  const std::wstring_view text = fragment.Text();
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (text[p] != rt::kObjectChar) continue;
    const auto at = static_cast<rt::Pos>(p);
    target.objects.push_back(fragment.ObjectAt(at) ? fragment.Copy(at, at + 1) : rt::Document());
  }
  return target;
}

bool HideSource() { return common::TheSettings().hideSourceInWord.On(); }

// An existing segment, hidden or not, and the mark that closes it.
bool IsSegment(std::wstring_view t) { return t.find(L"{*>") != kWriterNpos || t.find(L"{0>") != kWriterNpos; }
std::wstring_view CloseOf(std::wstring_view t) {
  return t.find(L"{*>") != kWriterNpos ? L"<*}" : L"<0}";
}

// The marks are the program's own: written and taken away without revision marks even in
// the proof mode, where a tracked deletion would leave them in the text.
class UntrackedEdits {
 public:
  explicit UntrackedEdits(IWordDocument* document)
      : document_(document), was_(document && document->GetTrackRevisions()) {
    if (was_) document_->SetTrackRevisions(false);
  }
  ~UntrackedEdits() {
    if (was_) document_->SetTrackRevisions(true);
  }
  UntrackedEdits(const UntrackedEdits&) = delete;
  UntrackedEdits& operator=(const UntrackedEdits&) = delete;

 private:
  IWordDocument* document_;
  bool was_;
};

}  // namespace

void WordFormView::TakeLook(long a, long b, rt::CharFormat look) {
  rt::Editor* editor = ActiveEditor();
  if (!editor || a >= b) return;
  constexpr std::uint32_t kTracked = rt::cf::Revised | rt::cf::Deleted | rt::cf::RevisionInfo;
  look.mask = rt::cf::All & ~kTracked & ~rt::cf::Protected & ~rt::cf::Link & ~rt::cf::Hidden;
  const rt::Range kept = editor->GetSel();
  editor->SetSel(a, b);
  editor->SetCharFormat(look);
  editor->SetSel(kept.start, kept.end);
}

void WordFormView::PutTargetObjects(long start, const TargetText& target) {
  rt::Editor* editor = ActiveEditor();
  if (!editor || target.objects.empty()) return;
  std::size_t k = 0;
  for (std::size_t i = 0; i < target.text.size() && k < target.objects.size(); ++i) {
    if (target.text[i] != rt::kObjectChar) continue;
    const rt::Document& object = target.objects[k++];
    if (object.Length() == 0) continue;
    const long at = start + static_cast<long>(i);
    editor->ReplaceRangeAt(at, at + 1, object);
  }
}

std::wstring WordFormView::GetRangeRtf(rt::Pos start, rt::Pos end) {
  const rt::Editor* editor = ActiveEditor();
  if (!editor || start >= end) return {};
  return rt::RangeToString(editor->Doc(), start, end, true);
}

bool WordFormView::UpdateSegmentTarget(long s, long e, const TargetText& target,
                                       std::wstring_view close) {
  Select(s, s);
  rt::Pos openStart = 0, openEnd = 0, closeStart = 0, closeEnd = 0;
  // The search goes on at the document's start: a mark found outside the segment is not its.
  if (!FindText(L"{>", openStart, openEnd) || openStart < s || openEnd > e) return false;
  if (!FindText(std::wstring(close), closeStart, closeEnd) || closeStart < openEnd ||
      closeEnd > e) {
    return false;
  }
  // The new target looks as the old one did (as the source where it was empty), not as the
  // mark before it, which the text put in would take.
  const long oldStart = openStart + 2, oldEnd = closeEnd - 3;
  const rt::CharFormat look = ActiveEditor()->TypingFormatAt(oldStart < oldEnd ? oldStart + 1 : s + 4);
  Select(oldStart, oldEnd);
  IWordSelection* selection = Selection();
  selection->SetText(target.text);
  const long end = selection->GetEnd();
  TakeLook(selection->GetStart(), end, look);
  PutTargetObjects(selection->GetStart(), target);
  Select(end + 3, end + 3);
  return true;
}

void WordFormView::FormatNewSegment(long s, long ts, long te, long n) {
  IWordSelection* selection = Selection();
  Select(ts, ts + n + 4);  // "<}" value "{>"
  std::unique_ptr<IWordFont> font = selection->GetFont();
  SetMarkFormat(*font);
  selection->SetFont(*font);
  if (HideSource()) {
    Select(s, ts + n + 4);
    std::unique_ptr<IWordFont> hidden = selection->GetFont();
    hidden->SetHidden(kOn);
    selection->SetFont(*hidden);
  }
  Select(te - 3, te);  // "<0}"
  font = selection->GetFont();
  SetMarkFormat(*font);
  if (HideSource()) font->SetHidden(kOn);
  selection->SetFont(*font);
}

bool WordFormView::ConfirmSentence(const std::wstring& targetRtf, std::wstring_view matchField,
                                   bool caretOnPair, bool protect) {
  (void)protect;  // the document's marks carry no protection here
  IWordSelection* selection = Selection();
  if (!selection) return false;
  TakeFocus();
  const TargetText target = ReadTarget(targetRtf);
  const std::wstring value(matchField);
  bool written = false;
  try {
    long s = selection->GetStart();
    long e = selection->GetEnd();
    const std::wstring t = selection->GetText();
    if (caretOnPair && IsSegment(t)) {
      written = UpdateSegmentTarget(s, e, target, CloseOf(t));
    } else {
      // The working marks stand right outside the sentence unless it was selected with them.
      if (t.find(L"{*]") == kWriterNpos && t.find(L"[*}") == kWriterNpos) {
        s -= 3;
        e += 3;
      }
      // Both marks are checked before anything changes: writing over characters that are not
      // the marks would take the translator's text.
      if (s < 0 || Read(s, s + 3) != L"{*]") {
        platform::ShowMessage(kNoOpenMark);
        return false;
      }
      if (e - 3 < s + 3 || Read(e - 3, e) != L"[*}") {
        platform::ShowMessage(kNoCloseMark);
        return false;
      }
      UntrackedEdits untracked(app_->GetActiveDocument());
      // The shading was the sentence's, between the marks.
      Select(s + 3, e - 3);
      ToggleShading();
      Select(s, s + 3);
      selection->SetText(L"");
      selection->SetText(L"{0>");
      std::unique_ptr<IWordFont> font = selection->GetFont();
      SetMarkFormat(*font);
      selection->SetFont(*font);
      Select(e - 3, e);
      selection->SetText(L"");
      selection->SetText(L"<}" + value + L"{>" + target.text + L"<0}");
      // Only the spacing of the inserted tail changes; its target keeps the source's look.
      font = selection->GetFont();
      font->SetSpacing(0);
      selection->SetFont(*font);
      const long ts = selection->GetStart();
      const long te = selection->GetEnd();
      FormatNewSegment(s, ts, te, static_cast<long>(value.size()));
      PutTargetObjects(ts + 4 + static_cast<long>(value.size()), target);
      Select(s, te);
      written = true;
    }
  } catch (const WordError& error) {
    platform::ShowMessage(platform::Utf8ToWide(error.what()));
    written = false;
  }
  Redraw();
  return written;
}

void WordFormView::WriteSegmentTranslation(const std::wstring& target,
                                           std::wstring_view matchField, bool caretOnPair,
                                           bool protect) {
  (void)protect;
  IWordSelection* selection = Selection();
  if (!selection) return;
  TakeFocus();
  const TargetText plain = ReadTarget(target);
  const std::wstring value(matchField);
  try {
    const long s = selection->GetStart();
    long e = selection->GetEnd();
    const std::wstring t = selection->GetText();
    if (caretOnPair && IsSegment(t)) {
      UpdateSegmentTarget(s, e, plain, CloseOf(t));
    } else {
      UntrackedEdits untracked(app_->GetActiveDocument());
      Select(s, s);
      selection->SetText(L"{0>");
      std::unique_ptr<IWordFont> font = selection->GetFont();
      SetMarkFormat(*font);
      selection->SetFont(*font);
      e += 3;
      Select(e, e);
      selection->SetText(L"<}" + value + L"{>" + plain.text + L"<0}");
      const long ts = selection->GetStart();
      const long te = selection->GetEnd();
      FormatNewSegment(s, ts, te, static_cast<long>(value.size()));
      PutTargetObjects(ts + 4 + static_cast<long>(value.size()), plain);
      Select(te, te);
    }
  } catch (const WordError& error) {
    platform::ShowMessage(platform::Utf8ToWide(error.what()));
  }
  Redraw();
}

int WordFormView::CheckTranslationFormatMarks(const std::wstring& pair) {
  (void)pair;
  if (!Selection()) return 0;
  TakeFocus();
  rt::Pos openStart = 0, openEnd = 0, closeStart = 0, closeEnd = 0;
  if (!FindText(L"{*]", openStart, openEnd)) {
    platform::ShowMessage(L"翻译格式已破坏/校对内容有变化，请重新翻译此句。");
    return 0;
  }
  // A "[*}" only before the "{*]" (found by going on at the start) closes nothing.
  if (!FindText(L"[*}", closeStart, closeEnd) || closeStart < openEnd) {
    platform::ShowMessage(L"翻译格式已破坏，请重新翻译此句。\n\n请将光标放在{*]前，以恢复翻译格式。");
    return 0;
  }
  Select(openEnd, closeStart);
  return 1;
}

void WordFormView::LeaveCurrentSegment() {
  IWordSelection* selection = Selection();
  if (!selection) return;
  TakeFocus();
  try {
    long s0 = selection->GetStart();
    long e0 = selection->GetEnd();
    std::wstring t = selection->GetText();
    const auto confirmedSegment = [](const std::wstring& text) {
      return text.starts_with(L"{0>") && text.size() >= 6 && text.find(L"<0}") == text.size() - 3;
    };
    if (doc::CaretOnPairCopy()) {
      if (confirmedSegment(t)) {
        RunWordMacro(L"DefaultCharShading");
      } else {
        t = SelectAndRead(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
        if (confirmedSegment(t)) RunWordMacro(L"DefaultCharShading");
      }
      Select(s0, e0);
    }
    if (t.find(L"{*]") != kWriterNpos) e0 = s0;
    UntrackedEdits untracked(app_->GetActiveDocument());
    rt::Pos a = 0, b = 0, c = 0, d = 0;
    // A cursor between the marks goes to the sentence's start.
    if (FindText(L"{*]", a, b) && t.empty() && s0 > a && FindText(L"[*}", c, d) && s0 < d) {
      Select(b, b);
      s0 = e0 = b;
    }
    rt::Pos x = 0, xEnd = 0;
    if (FindText(L"{*]", x, xEnd)) {
      selection->SetText(L"");
      const long shift = s0 >= x + 3 ? 3 : s0 == x + 2 ? 2 : s0 == x + 1 ? 1 : 0;
      s0 -= shift;
      e0 -= shift;
      if (FindText(L"[*}", c, d)) {
        selection->SetText(L"");
        const long back = s0 >= d ? 3 : s0 == d - 1 ? 2 : s0 == d - 2 ? 1 : 0;
        s0 -= back;
        e0 -= back;
        if (c >= x) {
          Select(x, c);
          ToggleShading();
        }
      }
    }
    Select(s0, e0);
  } catch (const WordError& error) {
    platform::ShowMessage(platform::Utf8ToWide(error.what()));
  }
  Redraw();
}

void WordFormView::FollowProofMode() {
  IWordDocument* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (document) document->SetTrackRevisions(common::TheSettings().proofMark.On());
}

void WordFormView::ToggleProofMode() {
  TakeFocus();
  IWordDocument* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return;
  common::Switch& proofMark = common::TheSettings().proofMark;
  document->SetTrackRevisions(!proofMark.On());
  document->Activate();
  proofMark.Toggle();
}

}  // namespace word
