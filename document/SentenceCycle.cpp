// The translator's cycle on the current sentence: translate it (existing pair, single word,
// memory, cloud), confirm the edited target (checks, memory, pair markup, save) and move on,
// and the two writers of the whole-file runs.
#include <algorithm>
#include <optional>
#include <utility>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/ICloudServices.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/Convert.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "document/DocGlobals.h"
#include "document/PairWriter.h"
#include "document/VelumirDoc.h"
#include "services/document/MatchFieldCode.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "memory/MatchPopup.h"
#include "memory/TransLocal.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/Placeholders.h"
#include "richtext/Protection.h"
#include "richtext/RichEditWnd.h"
#include "richtext/RtfTextFunctions.h"
#include "richtext/segments/SegmentMarks.h"
#include "richtext/segments/SegmentView.h"
#include "services/editor/ITargets.h"
#include "services/editor/IVelumirView.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"
#include "services/terms/IQualityControl.h"
#include "services/terms/ISentenceTerms.h"
#include "services/word/IWordFormView.h"

namespace cmd = common::cmd;

namespace doc {
namespace {

constexpr std::size_t kCycleNpos = std::wstring::npos;
constexpr wchar_t kJoin = L'\x07';

bool CycleContains(std::wstring_view text, std::wstring_view part) { return text.find(part) != kCycleNpos; }

void CycleSetStatus(std::wstring_view text) { Client().Frame().SetStatusText(0, text); }

// A target without one of its source's placeholders would leave that object (a footnote mark,
// a picture, an equation, a field) out of the written text: the translator decides first.
bool ConfirmWithoutObjects(std::wstring_view source, std::wstring_view target) {
  const std::vector<std::wstring> missing = rt::MissingPlaceholders(source, target);
  if (missing.empty()) return true;
  std::wstring list;
  for (const std::wstring& placeholder : missing) list += (list.empty() ? L"" : L"、") + placeholder;
  return platform::ShowMessage(L"译文中没有原文的" + list +
                                   L"：确认后，它代表的脚注、图片、公式或域不会写入译文。\n仍然确认吗？",
                               L"VELUMIR", platform::Buttons::YesNo, platform::Icon::Warning) ==
         platform::Answer::Yes;
}

// The current row's own target as the table confirms it: the text of the grid's target editor
// where the translator typed one, else the cell's.
std::wstring RowTargetToConfirm(table::IMyGridView& view, table::IGridCtrl& grid) {
  std::wstring cell;
  grid.GetCurrentRowText(cell, 3);
  cell = common::TrimmedWhiteSpace(rt::RtfToPlainText(cell));
  editor::IInPlaceRichEdit* editor = view.InPlaceEditor();
  const rt::COleRichEditCtrl* control = editor ? editor->Control() : nullptr;
  if (!control) return cell;
  const std::wstring typed =
      common::TrimmedWhiteSpace(control->TextRange(0, control->TextLength()));
  return typed.empty() ? cell : typed;
}

void RemoveChar(std::wstring& text, wchar_t c) { std::erase(text, c); }

// Replaces every placeholder "{<prefix>n}" (n up to 100) by a blank, kind by kind.
std::wstring BlankPlaceholders(std::wstring text) {
  for (std::wstring_view prefix : {L"{Object#", L"{Picture#", L"{Link#", L"{Field#"}) {
    for (int n = 1; n <= 100 && CycleContains(text, prefix); ++n) {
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

// ---------------------------------------------------------------- commands

void CVelumirDoc::AddSentenceCycleCommands() {
  const auto confirmable = [this](app::CommandState& state) {
    state.enabled = sentence_.analysedForConfirm;
  };
  const auto continuable = [this](app::CommandState& state) {
    state.enabled = sentence_.analysedForContinue;
  };
  commands_.Add(cmd::ID_TRANS_ASENT, [this] { OnTranslateCurrentSentence(); });
  commands_.Add(cmd::ID_TRANS_ASENT_COMP, [this] { OnTranslateCurrentSentence(); });
  commands_.Add(cmd::ID_TRANS_OK, [this] { OnConfirmSentence(); }, confirmable);
  commands_.Add(cmd::ID_TRANS_GONEXT, [this] { OnTranslateNextSentence(); });
  commands_.Add(cmd::ID_TRANS_OKGONEXT, [this] { OnConfirmAndContinue(); }, continuable);
  commands_.Add(cmd::ID_TRANS_ASENT_PLUS, [this] { OnAddContent(); });
  commands_.Add(cmd::ID_TMPP_DIFFSHOW, [this] { OnShowExampleMatch(); });
  commands_.Add(cmd::ID_TMPP_MATCH, [this] { OnTmMatchTranslate(); });
}

// ---------------------------------------------------------------- confirm

bool CVelumirDoc::ConfirmInTable() {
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
  // The row's placeholders go back to their objects only where the target holds them.
  if (!ConfirmWithoutObjects(rt::RtfToPlainText(source),
                             target.empty() ? RowTargetToConfirm(*links_.gridView, *grid) : plain))
    return false;
  grid->GetCurrentRowText(middle, 2);
  middle = rt::RtfToPlainText(middle);
  // A confirm the QC prompt stopped stores nothing.
  const std::optional<table::SegmentTexts> confirmed =
      grid->ConfirmCurrentSentence({source, middle, target});
  if (!confirmed) return false;
  sentence_.takenRow = -1;  // the row's next take starts from what was confirmed
  SavePairToTM(rt::RtfToPlainText(confirmed->source), rt::RtfToPlainText(confirmed->target));
  CycleSetStatus(L"SavedIntoTM");
  return true;
}

// The sentence or pair at the remembered range is still the one translated; sel gets its text.
bool CVelumirDoc::CheckSentenceUnchanged(std::wstring& sel) {
  rt::Pos start = 0, end = 0;
  sel = GetSelectionAndText(start, end);
  const std::wstring& expected = CaretOnPairCopy() ? sentence_.curPair : sentence_.curSource;
  if (sel == expected) return true;
  word::IWordFormView* word = InDocMode() ? WordView() : nullptr;
  if (word) {
    word->SetSelectionRange(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  } else {
    RestoreSelection(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  }
  sel = GetSelectionAndText(start, end);
  const bool editedBefore = links_.view && links_.view->EditedBeforeSentence();
  if (!CaretOnPairCopy()) {
    if (word) {
      if (sel == sentence_.curSource) return true;
      if (word->CheckTranslationFormatMarks(sentence_.curPair) != 1) return false;
      // The text between the working marks is the sentence now.
      sel = GetSelectionAndText(start, end);
      rt::seg::SetLastSelStart(start);
      rt::seg::SetLastSelEnd(end);
      return true;
    }
    if (sel == sentence_.curSource) return true;
    if (editedBefore) {
      platform::ShowMessage(
          L"当前翻译句子之前内容有变化影响了当前翻译/校对句子的位置，请重新翻译/校对当前句！");
    } else if (sel == sentence_.curPair) {
      platform::ShowMessage(L"不能重复确认操作，请重新翻译当前句！");
    } else {
      platform::ShowMessage(L"当前翻译句子内容有变化，请重新翻译当前句！");
    }
    return false;
  }
  if (sel == sentence_.curPair) return true;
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
    return ask(L"文章区所选翻译/校对内容已变化，继续保存吗？");
  }
  if (editedBefore && text_.TextRange(rt::seg::LastSelStart(), rt::seg::LastSelStart() + 3) != L"{0>") {
    platform::ShowMessage(
        L"当前翻译/校对句子之前内容有变化影响了当前翻译/校对句子的位置，请重新翻译/校对当前句！");
    return false;
  }
  if (!ask(L"当前翻译/校对句子内容已变化，继续保存吗？")) return false;
  TakeEditedPair(sel);
  return true;
}

// The pair at the remembered start as it now stands, the translator's edits in the view and
// all, is selected whole; a target edited there is the one confirmed.
void CVelumirDoc::TakeEditedPair(std::wstring& sel) {
  if (text_.TextRange(rt::seg::LastSelStart(), rt::seg::LastSelStart() + 3) != L"{0>") return;
  rt::Range open, close;
  const auto find = [this](std::wstring_view what, rt::Pos from, rt::Range* found) {
    return text_.FindText(from, -1, what, rt::find::Down | rt::find::MatchCase, found) >= 0;
  };
  if (!find(L"<}", rt::seg::LastSelStart(), &open) || !find(L"{>", open.end, &open) ||
      !find(L"<0}", open.end, &close)) {
    return;
  }
  const std::wstring pair = text_.TextRange(rt::seg::LastSelStart(), close.end);
  if (GetPairField(pair, 1) != GetPairField(sentence_.curPair, 1))
    return;  // another pair: changed text
  rt::seg::SetLastSelEnd(close.end);
  RestoreSelection(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
  rt::Pos start = 0, end = 0;
  sel = GetSelectionAndText(start, end);
  if (!links_.curSent || GetPairField(sel, 3) == GetPairField(sentence_.curPair, 3)) return;
  links_.curSent->SetTranslation(text_.GetRangeRtf(open.end, close.start, true), editor::kRtfContent);
}

// The editor's target, plain and without unit markup; false (after the message) when empty.
bool CVelumirDoc::ConfirmedTarget(std::wstring& plain, std::wstring& target) {
  if (links_.curSent) links_.curSent->GetTranslation(plain, false);
  RemoveChar(plain, kJoin);
  target = common::StripUnitHeads(plain);
  const std::size_t first = target.find_first_not_of(kJoin);
  target = first == kCycleNpos ? std::wstring() : target.substr(first, target.find_last_not_of(kJoin) - first + 1);
  common::ReplaceAllWide(target, L"\x07\x07", L"\x07");
  RemoveChar(target, kJoin);
  if (!target.empty()) return true;
  platform::ShowMessage(L"翻译结果为空，请在译文区输入译文");
  return false;
}

bool CVelumirDoc::PassQc(const std::wstring& plain, const std::wstring& target) {
  (void)plain;
  if (links_.targets) links_.targets->SetQaText(L"");
  return !links_.qc || links_.qc->ConfirmWithQc(transLocal_->Entries, target);
}

bool CVelumirDoc::OnConfirmSentence() {
  if (common::TableMode()) return ConfirmInTable();
  if (!CheckTranslatableDocument()) return false;
  std::wstring sel;
  if (!CheckSentenceUnchanged(sel)) return false;
  std::wstring plain, target;
  if (!ConfirmedTarget(plain, target)) return false;
  if (!ConfirmWithoutObjects(sentence_.curSourceMasked, target)) return false;
  if (!PassQc(plain, target)) return false;
  if (CaretOnPairCopy()) {
    const std::size_t middle = sel.find(L"<}");
    const std::size_t open = middle == kCycleNpos ? kCycleNpos : sel.find(L"{>", middle);
    if (open != kCycleNpos) {
      const std::wstring written = sel.substr(middle + 2, open - middle - 2);
      if (written.size() <= 3 && written != sentence_.matchField) sentence_.matchField = written;
    }
  }
  const std::wstring source = CaretOnPairCopy() ? GetPairField(sel, 1) : sel;
  if (InDocMode()) {
    // Word checks the working marks as it writes the pair: a pair it refused to write goes
    // into the memory no more than into the file.
    const std::wstring field = sentence_.matchField;
    sentence_.matchField = GetRateCode(sentence_.matchField, 10);
    if (!WritePairIntoText(ConfirmedRtf(target))) {
      sentence_.matchField = field;
      return false;
    }
    SavePairToTM(source, plain);
    CycleSetStatus(L"SavedIntoTM");
  } else {
    SavePairToTM(source, plain);
    CycleSetStatus(L"SavedIntoTM");
    sentence_.matchField = GetRateCode(sentence_.matchField, 10);
    WritePairIntoText(ConfirmedRtf(target));
  }
  sentence_.SetAnalysed(false);
  return SaveAfterConfirm();
}

// The editor's content as RTF with the source's embedded objects back in their places.
std::wstring CVelumirDoc::ConfirmedRtf(const std::wstring& target) {
  std::wstring rtfText;
  if (links_.curSent) links_.curSent->GetTranslation(rtfText, true);
  if (rt::HasPlaceholders(target) || CycleContains(target, L"{Field")) {
    std::wstring restored;
    rt::RestoreRtfObjects(rtfText, restored, sentence_.curSourceRtf);
    rtfText = restored;
  }
  return rtfText;
}

std::wstring CVelumirDoc::WithoutUnitMarkup(std::wstring rtf) {
  const std::wstring given = rtf;
  if (common::TheSettings().tmPlusPlus.On()) StripHiddenUnitMarkup(rtf);
  // A target without unit heads is written as the editor gave it.
  if (!CycleContains(rt::RtfToPlainText(rtf), L"{\\")) return given;
  rt::ProtectMarkupOff off;
  rt::COleRichEditCtrl scratch;
  scratch.SetRtf(rtf);
  rt::Pos from = 0, to = scratch.TextLength();
  rt::seg::SegmentView(scratch, *this).StripUnitMarkupInRange(from, to);
  scratch.GetRtf(rtf, true);
  return rtf;
}

bool CVelumirDoc::WritePairIntoText(std::wstring rtf) {
  if (InDocMode()) {
    word::IWordFormView* word = WordView();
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
    RestoreSelection(rt::seg::LastSelStart(), rt::seg::LastSelEnd());
    rt::seg::SegmentView(text_, *this).ConfirmSegment(rtf, sentence_.matchField, CaretOnPairCopy());
  }
  rt::SetProtectMarkup(true);
  SetCaretOnPairCopy(false);
  return true;
}

bool CVelumirDoc::SaveAfterConfirm() {
  if (InDocMode()) {
    word::IWordFormView* word = WordView();
    if (!word) return false;
    word->RunFileSave();
    std::wstring folder, name;
    const std::wstring path = word->GetDocumentPath(folder, name);
    if (!folder.empty() || !name.empty()) SetPathName(path, true);
    return true;
  }
  rt::SetProtectMarkup(false);
  const bool saved = SaveCurrentDocument();
  rt::SetProtectMarkup(true);
  return saved;
}

void CVelumirDoc::SavePairToTM(const std::wstring& source, const std::wstring& target) {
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
    std::replace(stored.begin(), stored.end(), kJoin, L' ');
    common::ReplaceAllWide(stored, L"  ", L" ");
  } else {
    RemoveChar(stored, kJoin);
  }
  memory::SentLib* library = transLocal_->Library.get();
  if (!library) return;
  library->AddPairRecord(static_cast<float>(sentence_.tmScore), stored);
  library->AddProjectPair(sentence_.curUnits, GetRateCode(sentence_.matchField, 10), stored);
  // Large libraries are written on close and after imports; the bilingual file saved after
  // the confirm keeps the translation meanwhile.
  library->SaveAfterConfirm();
}

// ---------------------------------------------------------------- moving on

void CVelumirDoc::OnTranslateNextSentence() {
  if (!CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    if (table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr) {
      grid->GoToNextSentence();
    }
    return;
  }
  if (InDocMode()) {
    if (word::IWordFormView* word = WordView()) {
      word->LeaveCurrentSegment();
      SetCaretOnPairCopy(false);
      word->CollapseSelectionToEnd();
    }
  } else {
    const rt::Pos end = text_.GetSel().end;
    const rt::Pos caret = text_.TextRange(end, end + 3) == L"[*}" ? end + 3 : end;
    text_.SetSel(caret, caret);
  }
  OnTranslateCurrentSentence();
}

// A refused confirm stays on its sentence, so the translator can mend it; the grid's rows move
// on after a confirm the QC prompt stopped as well, as its own command does.
void CVelumirDoc::OnConfirmAndContinue() {
  if (!CheckTranslatableDocument()) return;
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

void CVelumirDoc::OnAddContent() {
  if (links_.curSent && !links_.curSent->IsEditorEmpty() &&
      platform::ShowMessage(L"译文区中的内容将被清除，是否继续？", L"温馨提示",
                            platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes) {
    return;
  }
  if (!CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    if (table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr) {
      grid->OnMergeNextSentence();
    }
    return;
  }
  LeaveSegmentMarks();
  std::wstring selected = GetSelectedText();
  if (selected.empty()) return OnTranslateCurrentSentence();
  if (!CheckSelectedPairMarkup(selected)) return;
  if ((CycleContains(selected, L"{*>") && CycleContains(selected, L"<*}")) ||
      (CycleContains(selected, L"{0>") && CycleContains(selected, L"<0}"))) {
    TrimSelectionText(selected);
  }
  if (InDocMode()) {
    if (word::IWordFormView* word = WordView()) {
      word->RunWordMacro(L"DefaultCharShading");
      word->ExtendSentence(selected, SentenceDelimiters(), dict::NspList(), 2000);
      word->RunWordMacro(L"DefaultCharShading");
    }
  } else if (links_.view) {
    links_.view->MergeWithNextSentence();
  } else {
    rt::seg::SegmentView(text_, *this).AppendNextSentence();
  }
  OnTranslateCurrentSentence();
}

// ---------------------------------------------------------------- writers of the runs

void CVelumirDoc::WritePairTarget(const std::wstring& target) {
  WritePairWithMatch(sentence_.matchField, target);
}

void CVelumirDoc::WritePairWithMatch(const std::wstring& match, const std::wstring& target) {
  const bool inDocMode = InDocMode();
  PairWriter(text_, inDocMode, inDocMode ? WordView() : nullptr).Write(match, target);
}

}  // namespace doc
