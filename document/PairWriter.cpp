// The writer of the whole-file runs, in the bilingual text or through the Doc-mode view.
#include "document/PairWriter.h"

#include "document/DocGlobals.h"
#include "platform/ui.h"
#include "richtext/Fragment.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/Placeholders.h"
#include "richtext/Protection.h"
#include "richtext/segments/SegmentMarks.h"
#include "services/word/IWordFormView.h"

namespace doc {

void PairWriter::WriteInWord(std::wstring_view match, const std::wstring& target) {
  word::IWordFormView* word = word_;
  if (!word) return;
  rt::Pos start = 0, end = 0;
  word->GetSelectedTextAndRange(start, end);
  if (CaretOnPairCopy()) {
    // The caret goes to the start of the selection first, so that the searches for the marks begin
    // at the pair and not behind it.
    word->SetSelectionRange(start, start);
    rt::Pos openStart = 0, openEnd = 0, closeStart = 0, closeEnd = 0;
    if (word->FindText(L"{>", openStart, openEnd) && word->FindText(L"<0}", closeStart, closeEnd)) {
      // The target lies between the two marks: + 2 steps over "{>" and - 3 steps back over "<0}".
      // With "{>" at 20 and "<0}" at 30 to 33, the characters 22 to 30 are replaced and both marks
      // stay.
      word->SetSelectionRange(openStart + 2, closeEnd - 3);
      word->ReplaceSelection(target);
    }
    word->GetSelectedTextAndRange(start, end);
    word->SetSelectionRange(end + 3, end + 3);
  } else {
    word->WriteSegmentTranslation(target, match, CaretOnPairCopy(), rt::ProtectMarkup());
    word->GetSelectedTextAndRange(start, end);
    word->SetSelectionRange(end, end);
  }
}

void PairWriter::Write(std::wstring_view match, const std::wstring& target) {
  if (inDocMode_) {
    WriteInWord(match, target);
    rt::SetProtectMarkup(true);
    SetCaretOnPairCopy(false);
    return;
  }
  WriteInText(match, target);
}

void PairWriter::WriteInText(std::wstring_view match, const std::wstring& target) {
  // The marks themselves are written and coloured below, so the protection is lifted for the whole
  // edit and set again at the end.
  rt::SetProtectMarkup(false);
  const rt::CharFormat markup = rt::seg::MarkupFormat();
  const rt::Range sel = text_.GetSel();
  const rt::Pos s = sel.start, e = sel.end;
  const auto find = [this](std::wstring_view what, rt::Pos from, rt::Range* found) {
    return text_.FindText(from, -1, what, rt::find::Down | rt::find::MatchCase, found);
  };
  rt::Range a, b;
  if (CaretOnPairCopy()) {
    if (find(L"<}", s, &a) >= 0 && find(L"{>", s, &b) >= 0 &&
        text_.TextRange(a.end, b.start) != match) {
      // The match field is replaced before the target is looked up: a field of another length
      // moves everything behind it, so the positions of "{>" and "<0}" are searched afresh for the
      // second replacement.
      text_.ReplaceRangeAt(a.end, b.start, match);
    }
    if (find(L"{>", s, &a) >= 0 && find(L"<0}", s, &b) >= 0) {
      text_.ReplaceRangeAt(a.end, b.start, target);
    }
  } else {
    text_.SetSel(s, s);
    text_.ReplaceSel(L"{0>");
    // The opening mark has pushed the sentence three characters on. A sentence at 10 to 25 now
    // stands at 13 to 28, so the rest of the pair goes in at e + 3 = 28.
    text_.SetSel(e + 3, e + 3);
    text_.ReplaceSel(L"<}" + std::wstring(match) + L"{>" + (target.empty() ? L" " : target) +
                     L"<0}");
  }
  text_.SetSel(s, s + 3);
  text_.SetCharFormat(markup);
  if (find(L"<}", s, &a) < 0) {
    text_.SetSel(e, e);
  } else if (find(L"{>", a.end, &b) < 0) {
    platform::ShowMessage(L"此句定义保护字时格式出错");
  } else {
    // From the start of "<}" to the end of "{>", so the match field between them gets the markup
    // format too.
    text_.SetSel(a.start, b.end);
    text_.SetCharFormat(markup);
    rt::Range close;
    if (find(L"<0}", a.end, &close) >= 0) {
      text_.SetSel(close.start, close.end);
      text_.SetCharFormat(markup);
      KeepSourceObjects(s);
      // Restoring objects can change the length of the target, so the closing mark is searched
      // again before the whole pair is selected.
      if (find(L"<0}", a.end, &close) >= 0) text_.SetSel(s, close.end);
    }
  }
  rt::SetProtectMarkup(true);
  SetCaretOnPairCopy(false);
}

// A run's target is the memory's or an engine's text: its placeholders become copies of the
// source's objects, and an object of the source it does not name (an engine drops them) is
// kept at its end, so that no footnote mark or picture is lost before a translator saw the
// pair. A blank target (nothing found) stays blank: the pair is still untranslated.
void PairWriter::KeepSourceObjects(rt::Pos from) {
  const auto find = [this](std::wstring_view what, rt::Pos at, rt::Range* found) {
    return text_.FindText(at, -1, what, rt::find::Down | rt::find::MatchCase, found) >= 0;
  };
  rt::Range open, middle, target, close;
  if (!find(L"{0>", from, &open) || !find(L"<}", open.end, &middle) ||
      !find(L"{>", middle.end, &target) || !find(L"<0}", target.end, &close))
    return;
  const std::wstring written = text_.TextRange(target.end, close.start);
  const rt::Document source = text_.Doc().Copy(open.end, middle.start);
  // The placeholders are put into a second copy, because source must keep the real objects for
  // RestoreObjects below.
  rt::Document masked = source;
  if (rt::MaskObjects(masked) == 0) return;
  // The part behind the written text is what was appended for objects the target does not name;
  // cutting at written.size() leaves just that part, or nothing.
  const std::wstring kept =
      rt::WithMissingPlaceholders(rt::DocumentToString(masked, false), written).substr(written.size());
  if (kept.empty() && !rt::HasPlaceholders(written)) return;
  if (!kept.empty()) {
    // The missing placeholders go in directly before "<0}", which moves that mark, so it is
    // searched again before the target is copied.
    text_.ReplaceRangeAt(close.start, close.start, std::wstring_view(kept));
    if (!find(L"<0}", target.end, &close)) return;
  }
  rt::Document translated = text_.Doc().Copy(target.end, close.start);
  if (rt::RestoreObjects(translated, source) > 0)
    text_.ReplaceRangeAt(target.end, close.start, translated);
}

}  // namespace doc
