// The confirm half of the sentence cycle: the table's row and the bilingual pair confirmed,
// the pair stored in the memory and written into the text, the file saved; moving on; and the
// writers of the whole-file runs.
#include "document/SentenceConfirmation.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "document/CurrentSentence.h"
#include "document/DocGlobals.h"
#include "document/IConfirmDocument.h"
#include "document/ObjectsQuestion.h"
#include "document/PairWriter.h"
#include "memory/TransLocal.h"
#include "platform/ui.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/Placeholders.h"
#include "richtext/Protection.h"
#include "richtext/RtfTextFunctions.h"
#include "richtext/segments/SegmentMarks.h"
#include "richtext/segments/SegmentView.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/document/IDocServices.h"
#include "services/document/MatchFieldCode.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/ITargets.h"
#include "services/editor/IVelumirView.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"
#include "services/terms/IQualityControl.h"
#include "services/word/IWordFormView.h"

namespace doc {
namespace {

constexpr wchar_t kConfirmJoin = L'\x07';
constexpr std::size_t kConfirmNpos = std::wstring::npos;

bool ConfirmContains(std::wstring_view text, std::wstring_view part) {
  return text.find(part) != std::wstring_view::npos;
}

void ConfirmStatus(std::wstring_view text) { Client().Frame().SetStatusText(0, text); }

// Replaces every placeholder "{<prefix>n}" (n up to 100) by a blank, kind by kind.
std::wstring BlankPlaceholders(std::wstring text) {
  for (std::wstring_view prefix : {L"{Object#", L"{Picture#", L"{Link#", L"{Field#"}) {
    for (int n = 1; n <= 100 && ConfirmContains(text, prefix); ++n) {
      common::ReplaceAllWide(text, std::wstring(prefix) + std::to_wstring(n) + L"}", L" ");
    }
  }
  return text;
}

// Whether rtf holds, right before at, a control word that ends there without its delimiter
// ("\cf2" of "\cf2\v0 0.5" once "\v0 " is gone).
bool ControlWordEndsAt(std::wstring_view rtf, std::size_t at) {
  const auto isDigit = [](wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'-'; };
  const auto isLetter = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); };
  std::size_t i = at;
  while (i > 0 && isDigit(rtf[i - 1])) --i;
  const std::size_t letters = i;
  while (i > 0 && isLetter(rtf[i - 1])) --i;
  if (i == letters || i == 0 || rtf[i - 1] != L'\\') return false;
  std::size_t slashes = 0;
  for (std::size_t k = i; k > 0 && rtf[k - 1] == L'\\'; --k) ++slashes;
  return slashes % 2 == 1;  // "\\cf" is a backslash and letters of the text
}

// The hidden-text format of VU++ unit markup taken out of a target's RTF. Where a control
// word taken out leaves the one before it against text, that one gets its delimiter back:
// "\cf2\v0 0.5" must become "\cf2 0.5", not "\cf20.5" (colour 20 and ".5").
void StripHiddenUnitMarkup(std::wstring& rtf) {
  static const std::pair<const wchar_t*, const wchar_t*> kSteps[] = {
      {L"\\'07\\v\\{", L"\\v\\{"}, {L"\\v0\\'07", L"\\v0"}, {L"\\'07\\", L"\\"},
      {L"\\'07 \\", L"\\"},      {L"\\v\\{", L"\\{"},       {L"\\v\\", L"\\"},
      {L"\\v ", L""},             {L"\\v0 ", L""},          {L"\\v0", L""}};
  const auto joinsText = [](wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
           c == L' ' || c == L'-';
  };
  for (const auto& [from, to] : kSteps) {
    const std::wstring what(from), with(to);
    for (std::size_t at = rtf.find(what); at != std::wstring::npos; at = rtf.find(what, at)) {
      rtf.replace(at, what.size(), with);
      at += with.size();
      if (at < rtf.size() && joinsText(rtf[at]) && ControlWordEndsAt(rtf, at)) rtf.insert(at, 1, L' ');
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- the table's confirm

bool SentenceConfirmation::ConfirmInTable() {
  table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
  if (!grid) return false;
  std::wstring source, middle;
  grid->GetCurrentRowText(source, 1);
  std::wstring target;
  if (links_.curSent) {
    links_.curSent->GetTranslation(target, true);
    target = WithoutUnitMarkup(std::move(target));
    common::ReplaceAllWide(target, L"\\par\r\n}", L"}");
    while (!target.empty() && (target.back() == L'\r' || target.back() == L'\n')) target.pop_back();
  }
  common::TrimLeftChar(target, L' ');
  common::TrimRightChar(target, L' ');
  // An empty sentence editor gives RTF without text: the row's own target stays. So does a
  // sentence editor that still holds the target of the row as it was first taken: the text to
  // confirm is then the grid's target editor's, where the translator types. A memory hit the
  // translate put into the editor and the cell is the editor's text to confirm.
  std::wstring plain = rt::RtfToPlainText(target);
  if (common::TrimWhiteSpace(plain).empty() ||
      plain == common::TrimmedWhiteSpace(sentence_.takenRowTarget))
    target.clear();
  grid->GetCurrentRowText(middle, 2);
  middle = rt::RtfToPlainText(middle);
  // A confirm the QC prompt stopped stores nothing.
  const std::optional<table::SegmentTexts> confirmed =
      grid->ConfirmCurrentSentence({source, middle, target});
  if (!confirmed) return false;
  sentence_.takenRow = -1;  // the row's next take starts from what was confirmed
  SavePairToTM(rt::RtfToPlainText(confirmed->source), rt::RtfToPlainText(confirmed->target));
  ConfirmStatus(L"SavedIntoTM");
  return true;
}

// ---------------------------------------------------------------- the bilingual confirm

// The sentence or pair at the remembered range is still the one translated: its text, nothing
// (after the message) when it changed and the translator did not keep it.
std::optional<std::wstring> SentenceConfirmation::CheckSentenceUnchanged() {
  rt::Pos start = 0, end = 0;
  std::wstring sel = doc_.GetSelectionAndText(start, end);
  const std::wstring& expected = CaretOnPairCopy() ? sentence_.curPair : sentence_.curSource;
  if (sel == expected) return sel;
  word::IWordFormView* word = doc_.InDocMode() ? doc_.WordView() : nullptr;
  if (word) {
    word->SetSelectionRange(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  } else {
    doc_.RestoreSelection(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  }
  sel = doc_.GetSelectionAndText(start, end);
  const bool editedBefore = links_.view && links_.view->EditedBeforeSentence();
  if (!CaretOnPairCopy()) {
    if (word) {
      if (sel == sentence_.curSource) return sel;
      if (word->CheckTranslationFormatMarks(sentence_.curPair) != 1) return std::nullopt;
      // The text between the working marks is the sentence now.
      sel = doc_.GetSelectionAndText(start, end);
      rt::seg::SetLastSelStart(start);
      rt::seg::SetLastSelEnd(end);
      return sel;
    }
    if (sel == sentence_.curSource) return sel;
    if (editedBefore) {
      platform::ShowMessage(
          L"当前翻译句子之前内容有变化影响了当前翻译/校对句子的位置，请重新翻译/校对当前句！");
    } else if (sel == sentence_.curPair) {
      platform::ShowMessage(L"不能重复确认操作，请重新翻译当前句！");
    } else {
      platform::ShowMessage(L"当前翻译句子内容有变化，请重新翻译当前句！");
    }
    return std::nullopt;
  }
  if (sel == sentence_.curPair) return sel;
  const auto ask = [&](std::wstring_view question) {
    if (platform::ShowMessage(question, L"VELUMIR", platform::Buttons::YesNo,
                              platform::Icon::Question) == platform::Answer::Yes) {
      return true;
    }
    if (word) {
      word->SetSelectionRange(rt::seg::LastSelStart(), rt::seg::LastSelStart());
    } else {
      text_.SetSel(rt::seg::LastSelStart(), rt::seg::LastSelStart());
    }
    return false;
  };
  if (word) {
    platform::ShowMessage(L"文章区所选校对内容已变化，请检查或重新翻译/校对。");
    if (!ask(L"文章区所选翻译/校对内容已变化，继续保存吗？")) return std::nullopt;
    return sel;
  }
  if (editedBefore && text_.TextRange(rt::seg::LastSelStart(), rt::seg::LastSelStart() + 3) != L"{0>") {
    platform::ShowMessage(
        L"当前翻译/校对句子之前内容有变化影响了当前翻译/校对句子的位置，请重新翻译/校对当前句！");
    return std::nullopt;
  }
  if (!ask(L"当前翻译/校对句子内容已变化，继续保存吗？")) return std::nullopt;
  return TakeEditedPair().value_or(sel);
}

// The pair at the remembered start as it now stands, the translator's edits in the view and
// all, is selected whole and its text given; a target edited there is the one confirmed.
// Nothing where no pair with the current source starts there.
std::optional<std::wstring> SentenceConfirmation::TakeEditedPair() {
  if (text_.TextRange(rt::seg::LastSelStart(), rt::seg::LastSelStart() + 3) != L"{0>")
    return std::nullopt;
  rt::Range open, close;
  const auto find = [this](std::wstring_view what, rt::Pos from, rt::Range* found) {
    return text_.FindText(from, -1, what, rt::find::Down | rt::find::MatchCase, found) >= 0;
  };
  if (!find(L"<}", rt::seg::LastSelStart(), &open) || !find(L"{>", open.end, &open) ||
      !find(L"<0}", open.end, &close)) {
    return std::nullopt;
  }
  const std::wstring pair = text_.TextRange(rt::seg::LastSelStart(), close.end);
  if (doc_.PairField(pair, 1) != doc_.PairField(sentence_.curPair, 1))
    return std::nullopt;  // another pair: changed text
  rt::seg::SetLastSelEnd(close.end);
  doc_.RestoreSelection(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  rt::Pos start = 0, end = 0;
  std::wstring sel = doc_.GetSelectionAndText(start, end);
  if (links_.curSent && doc_.PairField(sel, 3) != doc_.PairField(sentence_.curPair, 3)) {
    links_.curSent->SetTranslation(text_.GetRangeRtf(open.end, close.start, true),
                                   editor::kRtfContent);
  }
  return sel;
}

// The editor's target, plain and without unit markup; nothing (after the message) when empty.
std::optional<SentenceConfirmation::EditedTarget> SentenceConfirmation::ConfirmedTarget() {
  std::wstring plain;
  if (links_.curSent) links_.curSent->GetTranslation(plain, false);
  std::erase(plain, kConfirmJoin);
  std::wstring target = common::StripUnitHeads(plain);
  const std::size_t first = target.find_first_not_of(kConfirmJoin);
  target = first == kConfirmNpos
               ? std::wstring()
               : target.substr(first, target.find_last_not_of(kConfirmJoin) - first + 1);
  common::ReplaceAllWide(target, L"\x07\x07", L"\x07");
  std::erase(target, kConfirmJoin);
  if (!target.empty()) return EditedTarget{std::move(plain), std::move(target)};
  platform::ShowMessage(L"翻译结果为空，请在译文区输入译文");
  return std::nullopt;
}

bool SentenceConfirmation::PassQc(const std::wstring& plain, const std::wstring& target) {
  (void)plain;
  if (links_.targets) links_.targets->SetQaText(L"");
  return !links_.qc || links_.qc->ConfirmWithQc(doc_.Knowledge().Entries, target);
}

bool SentenceConfirmation::OnConfirmSentence() {
  if (common::TableMode()) return ConfirmInTable();
  if (!doc_.CheckTranslatableDocument()) return false;
  const std::optional<std::wstring> unchanged = CheckSentenceUnchanged();
  if (!unchanged) return false;
  const std::wstring& sel = *unchanged;
  const std::optional<EditedTarget> edited = ConfirmedTarget();
  if (!edited) return false;
  const std::wstring& plain = edited->plain;
  const std::wstring& target = edited->target;
  if (!ConfirmWithoutObjects(sentence_.curSourceMasked, target)) return false;
  if (!PassQc(plain, target)) return false;
  if (CaretOnPairCopy()) {
    const std::size_t middle = sel.find(L"<}");
    const std::size_t open = middle == kConfirmNpos ? kConfirmNpos : sel.find(L"{>", middle);
    if (open != kConfirmNpos) {
      const std::wstring written = sel.substr(middle + 2, open - middle - 2);
      if (written.size() <= 3 && written != sentence_.matchField) sentence_.matchField = written;
    }
  }
  const std::wstring source = CaretOnPairCopy() ? doc_.PairField(sel, 1) : sel;
  if (doc_.InDocMode()) {
    // Word checks the working marks as it writes the pair: a pair it refused to write goes
    // into the memory no more than into the file.
    const std::wstring field = sentence_.matchField;
    sentence_.matchField = MatchFieldCode(sentence_.matchField, 10);
    if (!WritePairIntoText(ConfirmedRtf(target))) {
      sentence_.matchField = field;
      return false;
    }
    SavePairToTM(source, plain);
    ConfirmStatus(L"SavedIntoTM");
  } else {
    SavePairToTM(source, plain);
    ConfirmStatus(L"SavedIntoTM");
    sentence_.matchField = MatchFieldCode(sentence_.matchField, 10);
    WritePairIntoText(ConfirmedRtf(target));
  }
  sentence_.SetAnalysed(false);
  return SaveAfterConfirm();
}

// The editor's content as RTF with the source's embedded objects back in their places.
std::wstring SentenceConfirmation::ConfirmedRtf(const std::wstring& target) {
  std::wstring rtfText;
  if (links_.curSent) links_.curSent->GetTranslation(rtfText, true);
  if (rt::HasPlaceholders(target) || ConfirmContains(target, L"{Field")) {
    std::wstring restored;
    rt::RestoreRtfObjects(rtfText, restored, sentence_.curSourceRtf);
    rtfText = restored;
  }
  return rtfText;
}

std::wstring SentenceConfirmation::WithoutUnitMarkup(std::wstring rtf) {
  const std::wstring given = rtf;
  if (common::TheSettings().tmPlusPlus.On()) StripHiddenUnitMarkup(rtf);
  // A target without unit heads is written as the editor gave it.
  if (!ConfirmContains(rt::RtfToPlainText(rtf), L"{\\")) return given;
  rt::ProtectMarkupOff off;
  rt::COleRichEditCtrl scratch;
  scratch.SetRtf(rtf);
  rt::Pos from = 0, to = scratch.TextLength();
  rt::seg::SegmentView(scratch, doc_.SentenceRules()).StripUnitMarkupInRange(from, to);
  scratch.GetRtf(rtf, true);
  return rtf;
}

bool SentenceConfirmation::WritePairIntoText(std::wstring rtf) {
  if (doc_.InDocMode()) {
    word::IWordFormView* word = doc_.WordView();
    if (!word) return false;
    word->SetSelectionRange(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
    return word->ConfirmSentence(rtf, sentence_.matchField, CaretOnPairCopy(), rt::ProtectMarkup());
  }
  rt::SetProtectMarkup(false);
  if (common::TheSettings().tmPlusPlus.On()) StripHiddenUnitMarkup(rtf);
  if (links_.view) {
    links_.view->ConfirmSegment(rtf, sentence_.matchField, CaretOnPairCopy(), false);
  } else {
    // Without a bilingual view the segment rules write on the text itself.
    doc_.RestoreSelection(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
    rt::seg::SegmentView(text_, doc_.SentenceRules())
        .ConfirmSegment(rtf, sentence_.matchField, CaretOnPairCopy());
  }
  rt::SetProtectMarkup(true);
  SetCaretOnPairCopy(false);
  return true;
}

bool SentenceConfirmation::SaveAfterConfirm() {
  if (doc_.InDocMode()) {
    word::IWordFormView* word = doc_.WordView();
    if (!word) return false;
    word->RunFileSave();
    std::wstring folder, name;
    const std::wstring path = word->GetDocumentPath(folder, name);
    if (!folder.empty() || !name.empty()) doc_.SetPathName(path, true);
    return true;
  }
  rt::SetProtectMarkup(false);
  const bool saved = doc_.SaveCurrentDocument();
  rt::SetProtectMarkup(true);
  return saved;
}

void SentenceConfirmation::SavePairToTM(const std::wstring& source, const std::wstring& target) {
  if (!common::TableMode() && source != sentence_.curSource && source != sentence_.curWorkSource &&
      source != sentence_.curPair) {
    const std::wstring s = BlankPlaceholders(sentence_.curSource);
    const std::wstring p = BlankPlaceholders(sentence_.curPair);
    if (source != s && source != p &&
        platform::ShowMessage(L"原文已改变，是否继续保存句库？", {}, platform::Buttons::YesNo,
                              platform::Icon::Question) != platform::Answer::Yes) {
      return;
    }
  }
  std::wstring stored = target;
  if (common::TheDirection().TargetSpaced()) {
    std::replace(stored.begin(), stored.end(), kConfirmJoin, L' ');
    common::ReplaceAllWide(stored, L"  ", L" ");
  } else {
    std::erase(stored, kConfirmJoin);
  }
  memory::SentLib* library = doc_.Knowledge().Library.get();
  if (!library) return;
  library->AddPairRecord(static_cast<float>(sentence_.tmScore), stored);
  library->AddProjectPair(sentence_.curUnits, MatchFieldCode(sentence_.matchField, 10), stored);
  // Large libraries are written on close and after imports; the bilingual file saved after
  // the confirm keeps the translation meanwhile.
  library->SaveAfterConfirm();
}

// ---------------------------------------------------------------- moving on

void SentenceConfirmation::OnTranslateNextSentence() {
  if (!doc_.CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    if (table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr) {
      grid->GoToNextSentence();
    }
    return;
  }
  if (doc_.InDocMode()) {
    if (word::IWordFormView* word = doc_.WordView()) {
      word->LeaveCurrentSegment();
      SetCaretOnPairCopy(false);
      word->CollapseSelectionToEnd();
    }
  } else {
    const rt::Pos end = text_.GetSel().end;
    const rt::Pos caret = text_.TextRange(end, end + 3) == L"[*}" ? end + 3 : end;
    text_.SetSel(caret, caret);
  }
  doc_.OnTranslateCurrentSentence();
}

// A refused confirm stays on its sentence, so the translator can mend it; the grid's rows move
// on after a confirm the QC prompt stopped as well, as its own command does.
void SentenceConfirmation::OnConfirmAndContinue() {
  if (!doc_.CheckTranslatableDocument()) return;
  const bool confirmed = OnConfirmSentence();
  if (!confirmed && !common::TableMode()) return;
  if (common::TableMode()) {
    if (table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr) {
      grid->GoToNextSentence();
    }
    return;
  }
  OnTranslateNextSentence();
}

void SentenceConfirmation::OnAddContent() {
  if (links_.curSent && !links_.curSent->IsEditorEmpty() &&
      platform::ShowMessage(L"译文区中的内容将被清除，是否继续？", L"温馨提示",
                            platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes) {
    return;
  }
  if (!doc_.CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    if (table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr) {
      grid->OnMergeNextSentence();
    }
    return;
  }
  doc_.LeaveSegmentMarks();
  std::wstring selected = doc_.GetSelectedText();
  if (selected.empty()) return doc_.OnTranslateCurrentSentence();
  if (!doc_.CheckSelectedPairMarkup(selected)) return;
  if ((ConfirmContains(selected, L"{*>") && ConfirmContains(selected, L"<*}")) ||
      (ConfirmContains(selected, L"{0>") && ConfirmContains(selected, L"<0}"))) {
    doc_.TrimSelectionText(selected);
  }
  if (doc_.InDocMode()) {
    if (word::IWordFormView* word = doc_.WordView()) {
      word->RunWordMacro(L"DefaultCharShading");
      word->ExtendSentence(selected, SentenceDelimiters(), dict::NspList(), 2000);
      word->RunWordMacro(L"DefaultCharShading");
    }
  } else if (links_.view) {
    links_.view->MergeWithNextSentence();
  } else {
    rt::seg::SegmentView(text_, doc_.SentenceRules()).AppendNextSentence();
  }
  doc_.OnTranslateCurrentSentence();
}

// ---------------------------------------------------------------- writers of the runs

void SentenceConfirmation::WritePairTarget(const std::wstring& target) {
  WritePairWithMatch(sentence_.matchField, target);
}

void SentenceConfirmation::WritePairWithMatch(const std::wstring& match,
                                              const std::wstring& target) {
  const bool inDocMode = doc_.InDocMode();
  PairWriter(text_, inDocMode, inDocMode ? doc_.WordView() : nullptr).Write(match, target);
}

}  // namespace doc
