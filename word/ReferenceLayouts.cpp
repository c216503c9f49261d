// The reference layouts of the bilingual document in Word: the document is saved as it is,
// rewritten in place into one of four reading layouts and saved beside the bilingual file as
// "<base>_Ref<ext>" in its own format. A rewrite that cannot be saved under that name, or that
// met broken markup, is dropped and the bilingual file opened again as it was saved, so that
// no later save writes the layout over it.
#include <string>
#include <string_view>

#include "document/BilingualFormat.h"
#include "document/ViewCommands.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/Protection.h"
#include "richtext/segments/SegmentMarks.h"
#include "word/MarkFinder.h"
#include "word/WordFormView.h"

namespace word {

namespace {

constexpr wchar_t kBackFromSourceRefusal[] = L"请先返回到双语对照状态下再再进行此操作！";

bool LayoutHolds(std::wstring_view text, std::wstring_view marker) {
  return text.find(marker) != std::wstring_view::npos;
}

// A paragraph mark or a line feed between two segments ends the paragraph; blanks, tabs,
// line breaks and untranslated text do not.
bool EndsParagraph(std::wstring_view between) {
  return between.find_first_of(L"\r\n") != std::wstring_view::npos;
}

}  // namespace

std::wstring ReferencePathOf(std::wstring_view path) {
  std::wstring reference = doc::ReplaceNameMarker(path, L"_Bil.", L"_Ref.");
  if (!reference.empty()) return reference;
  if (!LayoutHolds(platform::FileNameOf(path), L".")) return {};
  return doc::InsertNameMarker(path, L"_Ref");
}

// ---------------------------------------------------------------- the builders

bool WordFormView::BuildSentenceLayout(std::wstring_view middle, std::wstring_view end) {
  IWordSelection* selection = Selection();
  if (!selection) return true;
  platform::BusyCursor busy;
  rt::ProtectMarkupOff unguarded;
  MarkFinder find(*selection);
  // Each pass deletes one opening mark, so none is left before the place of the last.
  for (long from = 0;;) {
    MarkHit open, source, value, close;
    if (find.Next(kOpenMark, from, open) != Found::Yes) break;
    find.Delete(open.start, open.end);
    from = open.start;
    const long limit = find.NextOpening(from);
    if (!find.Within(kSourceMark, from, limit, source) ||
        !find.Within(kValueMark, source.end, limit, value)) {
      continue;
    }
    // From the back, so that the places found stay where they are.
    if (find.Within(kCloseMark, value.end, limit, close)) find.Replace(close.start, close.end, end);
    find.Replace(source.start, value.end, middle);
  }
  find.Select(0, 0);
  return true;
}

bool WordFormView::BuildParagraphLayout(bool twoParagraphs) {
  IWordSelection* selection = Selection();
  if (!selection) return true;
  platform::BusyCursor busy;
  rt::ProtectMarkupOff unguarded;
  MarkFinder find(*selection);
  // The targets of the segments the paragraph has taken in so far.
  std::wstring taken;
  bool joining = false;
  for (long from = 0;;) {
    MarkHit open, source, value, close;
    if (find.Next(kOpenMark, from, open) != Found::Yes) break;
    long openEnd = open.end;
    if (twoParagraphs || joining) {
      find.Delete(open.start, open.end);
      openEnd = open.start;
    }
    const long next = find.NextOpening(openEnd);
    if (!find.Within(kSourceMark, openEnd, next, source) ||
        !find.Within(kValueMark, source.end, next, value) ||
        !find.Within(kCloseMark, value.end, next, close)) {
      platform::ShowMessage(rt::seg::msg::kLayoutBroken);
      return false;
    }
    const bool last = next == kToEnd;
    const std::wstring target = find.Read(value.end, close.start);
    if (!last && !EndsParagraph(find.Read(close.end, next))) {
      taken += target;
      joining = true;
      find.Delete(source.start, close.end);
      from = source.start;
      continue;
    }
    // The paragraph ends here; from the back of the segment to its front.
    if (twoParagraphs) {
      find.Replace(close.start, close.end, L"\r\n\r\n");
      if (joining) find.Rewrite(value.end, close.start, taken + target);
      find.Replace(source.start, value.end, L"\r\n");
      from = source.start;
    } else if (joining) {
      find.Rewrite(value.end, close.start, taken + target);
      find.Replace(source.end, value.start, L"00");
      from = source.end;
    } else {
      from = close.end;
    }
    taken.clear();
    joining = false;
    if (last) break;
  }
  find.Select(0, 0);
  return true;
}

bool WordFormView::BuildSingleLineLayout() { return BuildSentenceLayout(L"|^|", L"\r\n"); }
bool WordFormView::BuildTwoLineLayout() { return BuildSentenceLayout(L"\r\n", L"\r\n\r\n"); }
bool WordFormView::BuildParagraphSegmentLayout() { return BuildParagraphLayout(false); }
bool WordFormView::BuildTwoParagraphLayout() { return BuildParagraphLayout(true); }

// ---------------------------------------------------------------- the conversions

void WordFormView::ConvertToSingleLineLayout(int& fileKind) {
  ConvertToReference(&WordFormView::BuildSingleLineLayout, fileKind);
}
void WordFormView::ConvertToTwoLineLayout(int& fileKind) {
  ConvertToReference(&WordFormView::BuildTwoLineLayout, fileKind);
}
void WordFormView::ConvertToParagraphSegmentLayout(int& fileKind) {
  ConvertToReference(&WordFormView::BuildParagraphSegmentLayout, fileKind);
}
void WordFormView::ConvertToTwoParagraphLayout(int& fileKind) {
  ConvertToReference(&WordFormView::BuildTwoParagraphLayout, fileKind);
}

void WordFormView::ConvertToReference(bool (WordFormView::*build)(), int& fileKind) {
  if (!app_) return;
  TakeFocus();
  IWordDocument* document = app_->GetActiveDocument();
  if (!document) return;
  try {
    // Never saved: Word asks for a name first.
    if (document->GetPath().empty()) document->Save();
  } catch (const WordError&) {
    return;
  }
  if (document->GetPath().empty()) return;
  const std::wstring name = document->GetName();
  if (LayoutHolds(name, L"_Tar.")) {
    platform::ShowMessage(doc::kBackToBilingualRefusal);
    return;
  }
  if (LayoutHolds(name, L"_Ori.")) {
    platform::ShowMessage(kBackFromSourceRefusal);
    return;
  }
  const std::wstring bilingual = platform::JoinPath(document->GetPath(), name);
  // A name without a dot gives no reference name: nothing is rewritten.
  const std::wstring reference = ReferencePathOf(bilingual);
  if (reference.empty()) return;
  if (shaded_ == 1) {
    RunWordMacro(L"DefaultCharShading");
    shaded_ = 0;
  }
  try {
    document->Save();
  } catch (const WordError& e) {
    platform::ShowMessage(platform::Utf8ToWide(e.what()));
    return;
  }
  if (!(this->*build)()) {
    ReopenUnchanged(*document, bilingual);
    return;
  }
  try {
    document->SaveAs(reference, document->GetSaveFormat());
  } catch (const WordError& e) {
    platform::ShowMessage(platform::Utf8ToWide(e.what()));
    ReopenUnchanged(*document, bilingual);
    return;
  }
  fileKind = 0;
  // Word's own save as, on the reference document: the user may put it elsewhere too.
  RunFileSaveAs();
  if (IWordDocument* shown = app_->GetActiveDocument()) {
    shown->Activate();
    Select(0, 0);
  }
  Redraw();
}

void WordFormView::ReopenUnchanged(IWordDocument& rewritten, const std::wstring& path) {
  rewritten.Close(SaveChanges::DoNotSave);
  try {
    app_->GetDocuments().Open(path);
    Select(0, 0);
  } catch (const WordError& e) {
    platform::ShowMessage(platform::Utf8ToWide(e.what()));
  }
  Redraw();
}

}  // namespace word
