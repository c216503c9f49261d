/*
 * Turns what is typed in an in-place editor into choices: Chinese candidates for a typed code, or
 * dictionary meanings that continue a typed word. After a character an aid works out the code or
 * word from positions kept on the editor, gathers the matching texts, fills its pop-up, places it
 * near the caret and enters it in its slot; keys or a click then pick a row. Composing counts on
 * the code being selected, since a candidate replaces the selection. InstallTypingAids hands both
 * aids to the editors through a factory, with one shared set of sources.
 */
#include "editor/TypingAids.h"

#include <algorithm>
#include <array>

#include "common/AppSettings.h"
#include "services/IEditorClient.h"
#include "services/TargetInsertModes.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "services/document/IDocServices.h"
#include "editor/DocumentLink.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IImeEngine.h"
#include "services/editor/IPopupWindow.h"
#include "memory/TransLocal.h"
#include "platform/Profile.h"
#include "editor/UnitGuards.h"

namespace editor {

using rt::Pos;

namespace {

const common::InputMethodSettings& Ime() { return common::TheSettings().inputMethod; }

// Drops the characters of chars from the front (and from the back) of text.
void StripFront(std::wstring& text, std::wstring_view chars) {
  // A text made up of nothing but these characters becomes empty.
  const std::size_t at = text.find_first_not_of(chars);
  text.erase(0, at == std::wstring::npos ? text.size() : at);
}
void StripBack(std::wstring& text, std::wstring_view chars) {
  const std::size_t at = text.find_last_not_of(chars);
  text.erase(at == std::wstring::npos ? 0 : at + 1);
}

// An estimate without measuring: code units below 128 count half the font height, others all of
// it. At height 12, "ab" and one Chinese character give 6 + 6 + 12 = 24.
int TextWidth(std::wstring_view text, int fontHeight) {
  int width = 0;
  for (wchar_t c : text) width += c < 128 ? fontHeight / 2 : fontHeight;
  return width;
}

// A pop-up of an aid: a click on a row goes to the target editor (the candidates replace the
// code, a completion replaces the word) and closes the pop-up.
std::unique_ptr<IListPopup> AidPopup(const TypingAidSources& sources, PopupKind kind,
                                     CInPlaceRichEdit* parent, int fontHeight) {
  // A source may supply real windows; without one the pop-up is the windowless ListPopup, which
  // keeps the same state.
  std::unique_ptr<IListPopup> popup = sources.popups ? sources.popups(kind, parent, fontHeight)
                                                     : std::make_unique<ListPopup>(fontHeight);
  // The handler is stored in the pop-up itself, so it holds a plain pointer and not the owner.
  IListPopup* raw = popup.get();
  const int mode = kind == PopupKind::Candidates ? app::kReplaceSelection : app::kCommitCandidate;
  raw->onPick = [raw, mode](int row) {
    const std::wstring text = raw->RowText(row);
    EditorClient().InsertIntoTargetEditor(text, mode);
    raw->Hide();
    ForgetPopup(raw);
  };
  return popup;
}

// A count of zero or less in the settings falls back to 5, so paging never steps by nothing.
int RowsPerPage() { return Ime().candidateCount > 0 ? Ime().candidateCount : 5; }

}  // namespace

// ---------------------------------------------------------------- the pop-up without a window

void ListPopup::Clear() {
  rows_.clear();
  labels_.clear();
  selection_ = -1;
  top_ = 0;
}

// Text and label go in together: both lists must stay equally long, since LabelText checks its
// index against RowCount() alone.
void ListPopup::AddRow(std::wstring text, std::wstring label) {
  rows_.push_back(std::move(text));
  labels_.push_back(std::move(label));
}

// A row outside the list, such as the -1 of no selection, gives an empty text.
std::wstring ListPopup::RowText(int row) const {
  return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)] : std::wstring();
}

std::wstring ListPopup::LabelText(int row) const {
  return row >= 0 && row < RowCount() ? labels_[static_cast<std::size_t>(row)] : std::wstring();
}

// A row outside the list clears the selection to -1.
void ListPopup::Select(int row) { selection_ = row >= 0 && row < RowCount() ? row : -1; }

// With no rows the last index would be -1; the inner max keeps the upper bound at 0, because
// std::clamp needs bounds in order.
void ListPopup::SetTopRow(int row) { top_ = std::clamp(row, 0, std::max(0, RowCount() - 1)); }

// The width covers the row texts without their labels; the callers add room for margins. A line is
// the font height plus 4, so 16 at height 12.
ListExtent ListPopup::CalcListExtent() const {
  ListExtent extent{0, fontHeight_ + 4};
  for (const std::wstring& row : rows_) extent.widest = std::max(extent.widest, TextWidth(row, fontHeight_));
  return extent;
}

// ---------------------------------------------------------------- candidates

std::wstring CandidateLabel(int n) { return n == 10 ? L"0" : std::to_wstring(n); }

bool IsDigitCode(std::wstring_view code) { return code >= L"0" && code <= L"9"; }

bool IsBracketKey(wchar_t c) { return std::wstring_view(L"()[]{}").find(c) != std::wstring_view::npos; }

bool HoldsLetter(std::wstring_view code) {
  return std::any_of(code.begin(), code.end(),
                     [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); });
}

// The whole code must be the one mark, so "3," finds nothing. The views returned point at literals
// and stay valid; an empty one means no match.
std::wstring_view PunctuationAtOnce(std::wstring_view code) {
  static constexpr std::array<std::pair<std::wstring_view, std::wstring_view>, 7> kMarks = {{
      {L",", L"\uFF0C"}, {L".", L"\u3002"}, {L"?", L"\uFF1F"}, {L";", L"\uFF1B"},
      {L":", L"\uFF1A"}, {L"\\", L"\u3001"}, {L"!", L"\uFF01"},
  }};
  for (const auto& [mark, chinese] : kMarks) {
    if (code == mark) return chinese;
  }
  return {};
}

// Tells whether a full stop follows a digit, ASCII or full-width, and so stays as typed: after "3"
// it does, after a letter or at the start of the text it does not.
bool KeepsFullStop(std::wstring_view before, wchar_t key) {
  if (key != L'.' || before.empty()) return false;
  const wchar_t last = before.back();
  return (last >= L'0' && last <= L'9') || (last >= L'\uFF10' && last <= L'\uFF19');
}

// Finds the innermost bracket still open before the caret that this key can close, and returns the
// closing form of the same shape; 0 when there is none.
wchar_t ClosingBracketFor(std::wstring_view before, wchar_t key) {
  struct Pair {
    wchar_t key, open, close;
  };
  static constexpr Pair kPairs[] = {
      {L')', L'(', L')'},      {L')', L'\uFF08', L'\uFF09'}, {L']', L'[', L']'},
      {L']', L'\uFF3B', L'\uFF3D'}, {L']', L'\u3010', L'\u3011'}, {L'}', L'{', L'}'},
      {L'}', L'\uFF5B', L'\uFF5D'}, {L'}', L'\u300E', L'\u300F'},
  };
  // Walk back over brackets of the key's family that are closed already.
  int closed = 0;
  // Going backwards, a closing bracket raises the count and an opening one uses it up; an opening
  // one met at count 0 is still open. With a full-width opening bracket, then "(a)" and the key
  // ")", the ASCII pair cancels out and the full-width closing bracket is returned.
  for (std::size_t i = before.size(); i-- > 0;) {
    for (const Pair& pair : kPairs) {
      if (pair.key != key) continue;
      if (before[i] == pair.close) ++closed;
      if (before[i] == pair.open && closed-- == 0) return pair.close;
    }
  }
  return 0;
}

// Asks the engine for the schemes switched on and joins their parts, one to a line, in the order
// of preference. A scheme that is off leaves empty lines, which SplitCandidates skips. Order
// matters, because the first copy of a repeated candidate is the one kept.
std::wstring JoinCandidateSources(IImeEngine& engine, std::wstring_view code) {
  constexpr int kMaxPhrases = 10;
  struct Scheme {
    std::wstring keyRow, preferred, phrases;
  };
  Scheme full, initials, wubi;
  if (Ime().fullPinyin.On()) {
    full = {engine.GetPinyinKeyCandidates(code), engine.GetPreferredQuanpinCandidates(code),
            engine.LookupPinyinPhrases(code, kMaxPhrases)};
  }
  if (Ime().abbreviatedPinyin.On()) {
    initials = {engine.GetPinyinKeyCandidates(code), engine.GetPreferredJianpinCandidates(code), L""};
  }
  if (Ime().wubi.On()) {
    wubi = {engine.GetWubiKeyCandidates(code), engine.GetPreferredWubiCandidates(code),
            engine.LookupWubiPhrases(code, kMaxPhrases)};
  }
  std::wstring joined;
  const auto add = [&joined](const std::wstring& part) { joined += part + L"\n"; };
  const int option = Ime().scheme;
  // An option outside 1 to 6 has no row in kOrders and takes this fixed order, with the key rows
  // included whatever the length of the code.
  if (option < 1 || option > 6) {
    for (const std::wstring* part : {&initials.preferred, &initials.keyRow, &full.preferred,
                                     &full.keyRow, &full.phrases, &wubi.preferred, &wubi.keyRow,
                                     &wubi.phrases}) {
      add(*part);
    }
    return joined;
  }
  // The scheme order of each option: 0 abbreviated, 1 full, 2 wubi.
  static constexpr std::array<std::array<int, 3>, 6> kOrders = {{
      {0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1},
  }};
  // The array follows the numbering of kOrders. Option 3 reads kOrders[2], {1, 0, 2}: full, then
  // abbreviated, then wubi.
  const Scheme* schemes[3] = {&initials, &full, &wubi};
  // Under a chosen order the key rows join in for a code of one character; a longer code leaves
  // them out.
  const bool oneChar = code.size() == 1;
  for (int s : kOrders[static_cast<std::size_t>(option - 1)]) {
    const Scheme& scheme = *schemes[s];
    if (oneChar) add(scheme.keyRow);
    add(scheme.preferred);
    add(scheme.phrases);
  }
  return joined;
}

// Takes lines of candidates parted by "|", each with an optional prefix up to a tab, and returns
// them in order without repeats. "ni\t你|呢\n你|泥\n" gives 你, 呢, 泥: the prefix goes, and the second 你
// is already known.
std::vector<std::wstring> SplitCandidates(std::wstring_view joinedText, std::wstring_view code) {
  std::vector<std::wstring> out;
  // Holds the candidates taken so far between bars. Looking for "|x|" matches a whole candidate,
  // so a short one is not mistaken for part of a longer one.
  std::wstring seen = L"|";
  std::wstring joined(joinedText);
  StripFront(joined, L"\r\n|");
  const bool questionCode = code == L"?";
  while (!joined.empty()) {
    const std::size_t nl = joined.find(L'\n');
    std::wstring line = joined.substr(0, nl);
    joined.erase(0, nl == std::wstring::npos ? joined.size() : nl + 1);
    const std::size_t tab = line.find(L'\t');
    if (tab != std::wstring::npos) {
      // A run of tabs counts as one separator; a line with nothing behind its tabs becomes empty
      // and is skipped below.
      const std::size_t after = line.find_first_not_of(L'\t', tab);
      line.erase(0, after == std::wstring::npos ? line.size() : after);
    }
    StripFront(joined, L"\r\n|");
    StripBack(joined, L"|");
    if (line.empty()) continue;
    // A lone "?" is no candidate unless "?" is itself the code that was typed.
    if (line == L"?" && !questionCode) continue;
    // Each pass cuts the line behind its next bar or, when no bar is left, empties it, so the loop
    // ends even where a candidate is skipped.
    while (!line.empty()) {
      StripFront(line, L"\r\n|");
      StripBack(line, L"|\r\n");
      std::wstring candidate;
      bool last = false;
      const std::size_t bar = line.find(L'|');
      if (bar != std::wstring::npos) {
        candidate = line.substr(0, bar);
        line.erase(0, bar + 1);
      } else {
        candidate = line;
        line.clear();
        last = true;
      }
      const std::wstring barred = L"|" + candidate + L"|";
      const bool known = seen.find(barred) != std::wstring::npos;
      if (last && known) break;
      if (candidate.empty() || known || (candidate == L"?" && !questionCode)) continue;
      seen += candidate + L"|";
      out.push_back(std::move(candidate));
    }
  }
  return out;
}

// Collects the meanings, parted by "|" in the entries, that begin with the word, case included.
// For "con", the meanings "contract|treaty|con" give "contract" and "con". Repeats from different
// entries are kept, and an empty word gives nothing, since it would match every meaning.
std::vector<std::wstring> CompletionsOf(const std::vector<common::CDictEntry>& entries,
                                        std::wstring_view word) {
  std::vector<std::wstring> out;
  if (word.empty()) return out;
  for (const common::CDictEntry& entry : entries) {
    std::wstring_view meanings = entry.translations;
    while (!meanings.empty()) {
      const std::size_t bar = meanings.find(L'|');
      const std::wstring_view meaning = meanings.substr(0, bar);
      meanings.remove_prefix(bar == std::wstring_view::npos ? meanings.size() : bar + 1);
      if (meaning.size() >= word.size() && meaning.compare(0, word.size(), word) == 0) {
        out.emplace_back(meaning);
      }
    }
  }
  return out;
}

// The current sentence view decides the height; without one it comes from the settings file, with
// 12 as the default.
int CandidateFontHeight() {
  if (ICurSent* view = EditorClient().CurrentSentenceView()) return view->FontSize();
  return platform::ReadProfileInt(L"CURSNET", L"FontSize", 12, common::ConfigFilePath());
}

// ---------------------------------------------------------------- the input method

CChineseInput::CChineseInput(CInPlaceRichEdit& editor,
                             std::shared_ptr<const TypingAidSources> sources)
    : editor_(editor), sources_(std::move(sources)) {
  // The pop-up must exist before TakePartsOnClick, which wraps the handler that AidPopup has just
  // installed.
  engine_ = EditorClient().MakeImeEngine();
  popup_ = AidPopup(*sources_, PopupKind::Candidates, &editor_, CandidateFontHeight());
  TakePartsOnClick();
}

// A click on a candidate for the code's leading syllables takes those alone; any other goes
// to the target editor as before.
void CChineseInput::TakePartsOnClick() {
  IListPopup* raw = popup_.get();
  // The old handler is kept in whole and called for a candidate that covers all of the code. A
  // newly made pop-up needs this wrapping again, or a click on a partial candidate would replace
  // the entire code. The handler uses this object, which owns the pop-up.
  raw->onPick = [this, raw, whole = raw->onPick](int row) {
    const std::wstring text = raw->RowText(row);
    if (StandsForPart(text)) {
      editor_.Focus();
      TakeCandidate(text);
    } else if (whole) {
      whole(row);
    }
  };
}

// True when the selection starts where the code does and the engine gives the candidate fewer
// letters than are selected. With "nihao" selected, a candidate for "ni" has 2 letters of 5 and
// stands for a part; one for all 5 does not.
bool CChineseInput::StandsForPart(const std::wstring& text) const {
  if (!engine_ || editor_.candidateStart < 0) return false;
  const rt::Range sel = editor_.Editor().GetSel();
  const std::size_t letters = engine_->CodeLettersOf(text);
  return sel.start == editor_.candidateStart && letters != std::wstring::npos &&
         static_cast<Pos>(letters) < sel.end - sel.start;
}

// Puts the candidate in for the selected code. True means that a rest of the code is still being
// composed; false means that the whole selection was replaced, and the caller ends the
// composition.
bool CChineseInput::TakeCandidate(const std::wstring& text) {
  if (!StandsForPart(text)) {
    editor_.ReplaceSelection(text);
    return false;
  }
  rt::COleRichEditCtrl& ed = editor_.Editor();
  // The range is copied before the edit, since its old length is needed to find the rest. With
  // "nihao" at 10 to 15 and a one-character candidate for "ni", 10 to 12 is replaced, the rest
  // starts at 11, and 11 to 14 is selected, which is "hao".
  const rt::Range code = ed.GetSel();
  const Pos letters = static_cast<Pos>(engine_->CodeLettersOf(text));
  ed.SetSel(code.start, code.start + letters);
  editor_.ReplaceSelection(text);
  // The rest of the code is the code now, with its own candidates.
  const Pos rest = code.start + static_cast<Pos>(text.size());
  editor_.candidateStart = rest;
  ed.SetSel(rest, rest + (code.end - code.start - letters));
  // Composing comes last because it reads candidateStart and may replace the selection, so both
  // must already stand for the rest.
  ComposeCandidates(ed.GetSelText());
  return true;
}

CChineseInput::~CChineseInput() {
  // A pop-up slot may still hold the plain pointer that ComposeCandidates stored, so the pop-up is
  // forgotten before popup_ frees it.
  if (popup_) ForgetPopup(popup_.get());
}

// A candidateStart of -1 means that no code is being composed; the next character starts a new
// one.
void CChineseInput::EndComposition() { editor_.candidateStart = -1; }

// Returns 0 when the words went to the engine, and 1 when there was nothing to pass on, the input
// method is off or there is no engine.
int CChineseInput::SetPreferredWords(std::wstring_view words) {
  if (words.empty() || words == L" ") return 1;
  if (!Ime().enabled.On() || !engine_) return 1;
  engine_->SetPreferredWords(words);
  return 0;
}

// The code typed since the candidate start, read by selecting it; the selection stays.
void CChineseInput::AfterChar(wchar_t c) {
  rt::COleRichEditCtrl& ed = editor_.Editor();
  // The character is already in the text, so it stands just before the caret, at caret - 1.
  const Pos caret = ed.GetSel().start;
  if (editor_.candidateStart < 0) {
    // A backspace starts no code, and at position 0 there is no character before the caret to
    // start one with.
    if (c == L'\b' || caret == 0) return;
    editor_.candidateStart = caret - 1;
  }
  // The caret has gone back past the start of the code, so nothing of it is left to compose.
  if (caret < editor_.candidateStart) {
    HidePopupWindows(PopupSlot::Candidates);
    EndComposition();
    return;
  }
  ed.SetSel(editor_.candidateStart, caret);
  const std::wstring code = ed.GetSelText();
  // Leaves the text as typed: the caret goes behind it, the candidates close and the composition
  // ends.
  const auto endAtSelectionEnd = [&] {
    ed.SetSel(ed.GetSel().end, ed.GetSel().end);
    HidePopupWindows(PopupSlot::Candidates);
    EndComposition();
  };
  if (code.empty()) {
    HidePopupWindows(PopupSlot::Candidates);
    EndComposition();
    return;
  }
  if (code == L" ") {
    endAtSelectionEnd();
    return;
  }
  HidePopupWindows(kMeaningPopups);
  // Only digits may stand before the full stop in the code (the digit keys compose them).
  const bool digitsBefore = std::all_of(code.begin(), code.end() - 1,
                                        [](wchar_t d) { return d >= L'0' && d <= L'9'; });
  if (code.back() == c && digitsBefore && Ime().enabled.On() &&
      KeepsFullStop(ed.TextRange(0, caret - 1), c)) {
    endAtSelectionEnd();
    return;
  }
  // A bracket typed where no code stands goes in at once as the scheme's bracket: a choice it
  // opened would take the digit of the reference sign typed next ("(10)"). A closing one
  // matches the bracket it closes.
  if (IsBracketKey(c) && code.back() == c && !HoldsLetter(code) && Ime().enabled.On() &&
      engine_) {
    const std::wstring key(1, c);
    const wchar_t closing = ClosingBracketFor(ed.TextRange(0, caret - 1), c);
    // A closing bracket with an open partner takes that partner's shape. Otherwise the first
    // candidate of the key's row is used, and with no candidate the code goes on to the checks
    // below.
    const std::vector<std::wstring> row =
        closing ? std::vector<std::wstring>{std::wstring(1, closing)}
                : SplitCandidates(engine_->GetPinyinKeyCandidates(key), key);
    if (!row.empty()) {
      // Narrows the selection from the whole code to the bracket, so that digits typed before it
      // in the same code are not replaced.
      ed.SetSel(caret - 1, caret);
      editor_.ReplaceSelection(row.front());
      HidePopupWindows(PopupSlot::Candidates);
      return;
    }
  }
  // With the digit keys off, digits are plain text and open no list.
  if (!Ime().digitKeys.On() && IsDigitCode(code)) {
    endAtSelectionEnd();
    return;
  }
  ComposeCandidates(code);
}

// Sizes the pop-up for this many rows and sets it 10 to the right of the caret and 20 below its
// position. Three rows at font height 12 take 3 x 16 = 48, so the list is 52 high and the window
// 54. The list starts behind the column of numbers.
void CChineseInput::PlaceAtCaret(int rows, int numbersWidth) {
  const ListExtent extent = popup_->CalcListExtent();
  const int width = extent.widest + 36;
  const int height = rows * extent.lineHeight;
  const CInPlaceRichEdit::ScreenPoint caret = editor_.CaretOnScreen();
  PopupLayout layout;
  layout.numbers = {0, 0, numbersWidth, height + 4};
  layout.list = {numbersWidth, 0, width, height + 4};
  layout.window = {caret.x + 10, caret.y + 20, width, height + 6};
  popup_->Place(layout);
}

// Looks up the code and shows the result. The code must be the selection by now, because a
// punctuation mark or a single candidate replaces the selection at once.
void CChineseInput::ComposeCandidates(std::wstring_view code) {
  const int fontHeight = CandidateFontHeight();
  // The font height is fixed when a pop-up is made, so a changed one needs a new pop-up. The old
  // one is forgotten first, as the assignment destroys it.
  if (popup_ && popup_->FontHeight() != fontHeight) {
    ForgetPopup(popup_.get());
    popup_ = AidPopup(*sources_, PopupKind::Candidates, &editor_, fontHeight);
    TakePartsOnClick();
  }
  if (code == L" " || !Ime().enabled.On()) return;
  if (Ime().punctuation.On() && common::TheDirection().SourceSpaced()) {
    // Comes before the engine is asked: a mark such as "," goes in as its Chinese form without a
    // list.
    const std::wstring_view mark = PunctuationAtOnce(code);
    if (!mark.empty()) {
      editor_.ReplaceSelection(mark);
      return;
    }
  }
  if (!popup_) {
    popup_ = AidPopup(*sources_, PopupKind::Candidates, &editor_, fontHeight);
    TakePartsOnClick();
  }
  popup_->Clear();
  const std::vector<std::wstring> candidates =
      engine_ ? SplitCandidates(JoinCandidateSources(*engine_, code), code) : std::vector<std::wstring>{};
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // Labels count through the whole list from 1, and the tenth reads "0".
    popup_->AddRow(candidates[i], CandidateLabel(static_cast<int>(i) + 1));
  }
  // The first miss sets missMark and leaves the code selected, so that further letters may still
  // find something. Another miss while the mark stands puts the caret behind the code and ends the
  // composition. Showing a list takes the mark away.
  if (candidates.empty() && editor_.candidateStart >= 0) {
    if (editor_.missMark == 1) {
      editor_.missMark = -1;
      rt::COleRichEditCtrl& ed = editor_.Editor();
      ed.SetSel(ed.GetSel().end, ed.GetSel().end);
      EndComposition();
      return;
    }
    editor_.missMark = 1;
  }
  if (IsDigitCode(code)) editor_.digitCodeMark = true;
  // With this setting on, a choice of one is no choice, so the candidate goes in without a list.
  if (candidates.size() == 1 && Ime().singleCandidate.On()) {
    editor_.ReplaceSelection(candidates.front());
    return;
  }
  // A short list gets a short window: 3 candidates take 3 rows even when a page holds 5.
  const int rows = std::min(static_cast<int>(candidates.size()), RowsPerPage());
  PlaceAtCaret(rows, 16);
  if (candidates.empty()) return;
  popup_->Select(0);
  popup_->Show();
  // The slot holds a plain pointer while popup_ stays the owner, hence the ForgetPopup calls
  // before the pop-up is replaced or destroyed.
  PopupIn(PopupSlot::Candidates) = popup_.get();
  editor_.missMark = -1;
}

void CChineseInput::SelectPreviousCandidate() {
  if (!popup_) return;
  const int top = popup_->TopRow(), current = popup_->Selection(), n = RowsPerPage();
  // Moves up within the visible page and stops at its top row. A move raises pagingToggle; a call
  // that finds it above 0 sets it back to 0 and moves nothing. Starting from 0, two calls
  // therefore make one step.
  if (editor_.pagingToggle <= 0 && top < current && current <= top + n - 1) {
    popup_->Select(current - 1);
    ++editor_.pagingToggle;
    editor_.Focus();
  } else if (editor_.pagingToggle > 0) {
    editor_.pagingToggle = 0;
  }
}

void CChineseInput::SelectNextCandidate() {
  if (!popup_) return;
  const int top = popup_->TopRow(), current = popup_->Selection(), n = RowsPerPage();
  // Stops at the last row of the page and at the last row of the list, whichever comes first. With
  // top 5 and 5 rows to a page, row 9 is the last one reached. pagingToggle works as in
  // SelectPreviousCandidate.
  if (editor_.pagingToggle <= 0 && top <= current && current < top + n - 1 &&
      current + 1 < popup_->RowCount()) {
    popup_->Select(current + 1);
    ++editor_.pagingToggle;
    editor_.Focus();
  } else if (editor_.pagingToggle > 0) {
    editor_.pagingToggle = 0;
  }
}

void CChineseInput::PageCandidatesUp() {
  if (!popup_) return;
  // The paging methods share pagingToggle with the row moves: after a change the next call is used
  // up in resetting it.
  if (editor_.pagingToggle >= 1) {
    editor_.pagingToggle = 0;
    return;
  }
  const int n = RowsPerPage(), top = popup_->TopRow();
  // Less than a full page above means that the first page is showing, so nothing changes.
  if (top < n) return;
  const int newTop = top - n;
  popup_->SetTopRow(newTop);
  popup_->Select(newTop);
  // The window may have been made lower for a short last page, so it gets its full height back.
  // Top row and selection are set again after Place, so that they hold whatever placing does to
  // the list.
  if (popup_->RowCount() - newTop > n) {
    PlaceAtCaret(n, 12);
    popup_->SetTopRow(newTop);
    popup_->Select(newTop);
  }
  ++editor_.pagingToggle;
  editor_.Focus();
}

void CChineseInput::PageCandidatesDown() {
  if (!popup_) return;
  if (editor_.pagingToggle >= 1) {
    editor_.pagingToggle = 0;
    return;
  }
  const int n = RowsPerPage(), top = popup_->TopRow(), count = popup_->RowCount();
  // No row lies behind this page, so it is the last one.
  if (top + n >= count) return;
  const int newTop = top + n;
  popup_->SetTopRow(newTop);
  popup_->Select(newTop);
  // The last page may be short: with 7 candidates and 5 to a page, paging down from 0 shows rows 5
  // and 6 and the window shrinks to 2 rows.
  if (count - newTop < n) {
    PlaceAtCaret(count - newTop, 12);
    popup_->SetTopRow(newTop);
    popup_->Select(newTop);
  }
  ++editor_.pagingToggle;
  editor_.Focus();
}

void CChineseInput::MoveSelection(int delta) {
  // The sign of delta alone counts; a larger step still moves by one row.
  if (delta < 0) {
    SelectPreviousCandidate();
  } else {
    SelectNextCandidate();
  }
}

bool CChineseInput::Page(bool down) {
  if (down) {
    PageCandidatesDown();
  } else {
    PageCandidatesUp();
  }
  return true;
}

// Position index of the visible page; a position past the rows shown picks nothing.
bool CChineseInput::Pick(int index) {
  if (!popup_) return false;
  const int top = popup_->TopRow();
  // With 7 candidates, top 5 and 5 to a page, the rows shown end before min(7, 10) = 7. Index 1
  // picks row 6, and index 2 is refused.
  const int shown = std::min(popup_->RowCount(), top + RowsPerPage());
  const int row = top + index;
  if (index < 0 || row >= shown) return false;
  popup_->Select(row);
  // When a rest of the code remains, TakeCandidate has already composed its candidates, so neither
  // the pop-up nor the composition may be ended here.
  if (TakeCandidate(popup_->RowText(row))) return true;
  HidePopupWindows(PopupSlot::Candidates);
  EndComposition();
  return true;
}

void CChineseInput::CommitSelection() {
  // The composition ends after a candidate for the whole code; after a partial one it goes on with
  // the rest.
  if (popup_ && !TakeCandidate(popup_->RowText(popup_->Selection()))) EndComposition();
}

// ---------------------------------------------------------------- word completion

CWordCompletion::CWordCompletion(CInPlaceRichEdit& editor,
                                 std::shared_ptr<const TypingAidSources> sources)
    : editor_(editor), sources_(std::move(sources)) {
  popup_ = AidPopup(*sources_, PopupKind::Completion, &editor_, CandidateFontHeight());
}

CWordCompletion::~CWordCompletion() {
  // As with the candidates, a slot may still point at this pop-up when the aid goes.
  if (popup_) ForgetPopup(popup_.get());
}

// Starts a new, empty word at the selection; the next character is measured from here.
void CWordCompletion::Reset() {
  const rt::Range sel = editor_.Editor().GetSel();
  editor_.completionPrefix.clear();
  editor_.completionStart = sel.start;
  editor_.completionEnd = sel.end;
}

void CWordCompletion::AfterChar(wchar_t c) {
  // Words are completed for targets that are not Chinese, Japanese or Korean.
  if (common::TheDirection().TargetCjk()) return;
  rt::COleRichEditCtrl& ed = editor_.Editor();
  const rt::Range sel = ed.GetSel();
  const Pos s = sel.start, e = sel.end;
  // Keeps the selection as it was on entry, for the next call to compare with.
  const auto remember = [&] {
    editor_.rememberedSelStart = s;
    editor_.rememberedSelEnd = e;
  };
  // The selection ends where the last call left it, so the word has not grown or shrunk.
  if (e == editor_.completionEnd) {
    remember();
    return;
  }
  HidePopupWindows(PopupSlot::Completion);
  // A space closes the word, and the next one starts behind it. A space with no word before it
  // needs no further work.
  if (c == L' ') {
    const bool hadWord = !editor_.completionPrefix.empty();
    Reset();
    if (!hadWord) {
      remember();
      return;
    }
  }
  // The selection last seen began at the start of the text, so the word is taken from 0. Typing
  // "c" into an empty text leaves the caret at 1, and the word is the range 0 to 1.
  if (editor_.rememberedSelStart == 0) {
    editor_.completionStart = 0;
    if (s == 0 && e == 0) {
      editor_.completionPrefix.clear();
      editor_.completionEnd = 0;
    }
  }
  editor_.completionEnd = e;
  const Pos start = editor_.completionStart;
  // The word is read afresh from the text, so deletions count as well. In "the con" with the start
  // at 4 and the caret at 7 it is "con".
  editor_.completionPrefix = start < e ? ed.TextRange(start, e) : std::wstring();
  const std::wstring& word = editor_.completionPrefix;
  if (word.empty()) {
    HidePopupWindows(PopupSlot::Completion);
  } else {
    // Here complete means that the word is known from its first letter: it begins the text, or a
    // space or boundary mark stands before it. A start in the middle of a word offers nothing.
    bool complete = start <= 0;
    if (!complete) {
      const std::wstring before = ed.TextRange(start - 1, start);
      complete = before == L" " || before == std::wstring(1, kBoundaryMark);
    }
    if (complete) {
      ShowCompletions(word);
      HidePopupWindows(kMeaningPopups);
    }
  }
  editor_.Focus();
  if (popup_ && popup_->RowCount() == 0) {
    popup_->Hide();
    ForgetPopup(popup_.get());
  }
  // The caret has gone back to the start of the word or past it, so the word starts again from the
  // caret.
  if (e <= editor_.completionStart) Reset();
  // The prefix can still hold text after a space, as when the start was put back to 0 above. With
  // no pop-up visible for it, the word is dropped.
  if (c == L' ' && !editor_.completionPrefix.empty() && !PopupVisible()) Reset();
  remember();
}

// Fills the list with the meanings that continue the word and shows it with the first row
// selected. Without a match the list stays empty, and AfterChar hides it.
void CWordCompletion::ShowCompletions(std::wstring_view word) {
  if (!popup_) popup_ = AidPopup(*sources_, PopupKind::Completion, &editor_, CandidateFontHeight());
  popup_->Clear();
  static const std::vector<common::CDictEntry> kNone;
  // The source gives null when there is no document; the static empty list then stands in, and no
  // entries are copied in either case.
  const std::vector<common::CDictEntry>* entries = sources_->entries();
  for (std::wstring& meaning : CompletionsOf(entries ? *entries : kNone, word)) {
    popup_->AddRow(std::move(meaning), L"");
  }
  constexpr int kMaxRows = 6;
  const ListExtent extent = popup_->CalcListExtent();
  const int width = extent.widest + 20;
  // All matches are rows, but the window is at most 6 high: 9 matches at font height 12 give 6 x
  // 16 = 96, plus 2.
  const int height = std::min(popup_->RowCount(), kMaxRows) * extent.lineHeight;
  const CInPlaceRichEdit::ScreenPoint caret = editor_.CaretOnScreen();
  PopupLayout layout;
  layout.list = {0, 0, width, height + 2};
  layout.window = {caret.x + 10, caret.y + 20, width, height + 2};
  popup_->Place(layout);
  if (popup_->RowCount() == 0) return;
  popup_->Select(0);
  popup_->Show();
  PopupIn(PopupSlot::Completion) = popup_.get();
}

// Up from the first row goes to the last, Down from the last to the first.
void CWordCompletion::MoveSelection(int delta) {
  if (!popup_ || popup_->RowCount() == 0) return;
  const int count = popup_->RowCount();
  // The remainder of a negative number is negative in C++, so count is added before the second
  // one. With 4 rows, up from 0 gives -1, then 3; down from 3 gives 4, then 0.
  popup_->Select(((popup_->Selection() + delta) % count + count) % count);
}

void CWordCompletion::CommitSelection() {
  // The word is replaced through the editor's own CommitCandidate, not by replacing the selection
  // as the candidates do.
  if (popup_) editor_.CommitCandidate(popup_->RowText(popup_->Selection()));
}

// ---------------------------------------------------------------- installation

void InstallTypingAids(TypingAidSources sources) {
  // The default looks the document up at each call and not once at installation, so completions
  // follow the document open at that moment.
  if (!sources.entries) {
    sources.entries = []() -> const std::vector<common::CDictEntry>* {
      doc::IDocServices* document = Document();
      return document ? &document->Knowledge().Entries : nullptr;
    };
  }
  // The aids an editor made keep them when others are installed later.
  auto shared = std::make_shared<const TypingAidSources>(std::move(sources));
  // Each editor gets aids of its own from the factory; what they share is the read-only sources.
  InputAidFactory factory;
  factory.inputMethod = [shared](CInPlaceRichEdit& editor) -> std::unique_ptr<IInputAid> {
    return std::make_unique<CChineseInput>(editor, shared);
  };
  factory.completion = [shared](CInPlaceRichEdit& editor) -> std::unique_ptr<IInputAid> {
    return std::make_unique<CWordCompletion>(editor, shared);
  };
  UseInputAids(std::move(factory));
}

}  // namespace editor
