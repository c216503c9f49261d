/*
 * Edits the target text of the current sentence, where a meaning can stand as a unit: a hidden
 * head with source word and index, the visible meaning and a hidden end, between grey marks. Whole
 * translations enter through SetTranslation, single meanings through InsertMeaning or
 * InsertPlainMeaning. A plain-text mirror, held outside the class, lets the deletion code judge
 * whether a range would break a unit, so code that changes units must bring the mirror back in
 * step with the editor. Insertions first note the selection and then work from the noted
 * positions.
 */
#include "editor/CurSent.h"

#include <algorithm>
#include <array>
#include <optional>

#include "common/CommandId.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/TextClass.h"
#include "common/TextHelpers.h"
#include "editor/DocumentLink.h"
#include "editor/Proofreading.h"
#include "editor/UnitGuards.h"
#include "editor/UnitMirror.h"
#include "editor/VelumirView.h"
#include "memory/MemoryState.h"
#include "memory/TransLocal.h"
#include "platform/Clipboard.h"
#include "platform/Profile.h"
#include "platform/ui.h"
#include "services/ICommandTarget.h"
#include "services/IEditorClient.h"
#include "services/document/IDocServices.h"

namespace cmd = common::cmd;

namespace editor {

using rt::CharFormat;
using rt::Pos;
using rt::Range;
namespace cf = rt::cf;

namespace {

constexpr std::array<rt::ColorRef, 8> kRepairColors = {
    rt::Rgb(215, 50, 50),  rt::Rgb(50, 150, 215), rt::Rgb(150, 215, 50), rt::Rgb(215, 50, 215),
    rt::Rgb(50, 215, 150), rt::Rgb(215, 150, 50), rt::Rgb(215, 215, 50), rt::Rgb(50, 215, 215)};

// The characters that take no blank before (or, for the unit padding, after) an insertion.
constexpr std::wstring_view kNoPadding = L" ,;.?:!'\"-/\\@#%*^)=+";
// One-character texts that take no blank before / after in the spacing of a replacement.
constexpr std::wstring_view kNoBlankBefore = L",;.?:!'\"-/\\@#%*^)=+";
// Unlike the set above, this one leaves out ",;.?:!" and ")", which do get a blank after them, and
// adds "$" and "(", which do not.
constexpr std::wstring_view kNoBlankAfter = L"'\"-/\\@#%*^$(=+";

// Positions within one unit. For "{\dog|3|狗/}" at the start of the text, start is 0, headEnd is 8,
// where the meaning begins, and endMark is 9.
struct UnitSpan {
  Pos start = 0;      // "{\"
  Pos headEnd = 0;    // one past the second "|"
  Pos endMark = 0;    // "/}"
};

// The first well-formed unit whose head is at or after from.
std::optional<UnitSpan> NextUnit(std::wstring_view t, std::size_t from) {
  for (std::size_t p = t.find(L"{\\", from); p != std::wstring_view::npos;
       p = t.find(L"{\\", p + 1)) {
    const std::size_t bar = t.find(L'|', p + 2);
    // Giving up here loses nothing: a bar or an end that is missing after this head is missing
    // after each later head too. The same holds for the two returns below.
    if (bar == std::wstring_view::npos) return std::nullopt;
    const std::size_t bar2 = t.find(L'|', bar + 1);
    if (bar2 == std::wstring_view::npos) return std::nullopt;
    const std::size_t end = t.find(L"/}", bar2 + 1);
    if (end == std::wstring_view::npos) return std::nullopt;
    return UnitSpan{static_cast<Pos>(p), static_cast<Pos>(bar2 + 1), static_cast<Pos>(end)};
  }
  return std::nullopt;
}

bool IsCapital(wchar_t c) { return c >= L'A' && c <= L'Z'; }
// ASCII letters only; an accented letter or a CJK character comes back unchanged.
wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

bool Ask(std::wstring_view question) {
  return platform::ShowMessage(question, kTipCaption, platform::Buttons::YesNo,
                               platform::Icon::Question) == platform::Answer::Yes;
}

// Holds just for a text of exactly one character. An empty or longer text gives false, so a
// meaning such as "-ing" is spaced like a word.
bool OneOf(std::wstring_view text, std::wstring_view chars) {
  return text.size() == 1 && chars.find(text[0]) != std::wstring_view::npos;
}

CharFormat MarkFormat() {
  CharFormat f;
  f.mask = cf::Color | cf::Size | cf::Hidden | cf::Protected;
  f.color = kBoundaryMarkColor;
  f.height = kBoundaryMarkTwips;
  return f;
}

// Format changes of the program at a range, the selection kept where it was.
void FormatRange(rt::Editor& editor, Pos start, Pos end, const CharFormat& change) {
  // The range stays selected afterwards, so a caller holds a SelectionKept or sets the selection
  // itself.
  editor.SetSel(start, end);
  editor.SetCharFormat(change, rt::FormatScope::Selection, false, rt::Origin::Program);
}

// Puts the selection back on leaving the scope, early returns included. It stores plain positions,
// which do not move with text inserted or deleted in between.
class SelectionKept {
 public:
  explicit SelectionKept(rt::Editor& editor) : editor_(editor), sel_(editor.GetSel()) {}
  ~SelectionKept() { editor_.SetSel(sel_.start, sel_.end); }
  SelectionKept(const SelectionKept&) = delete;
  SelectionKept& operator=(const SelectionKept&) = delete;

 private:
  rt::Editor& editor_;
  Range sel_;
};

}  // namespace

// The eight colours repeat: k = 8 gets the first one again.
rt::ColorRef RepairedUnitColor(std::size_t k) { return kRepairColors[k % kRepairColors.size()]; }

// Hooks this object into the editor. The callbacks hold this, and the destructor still calls the
// editor, so the editor must outlive the object.
CCurSent::CCurSent(CInPlaceRichEdit& editor) : editor_(&editor) {
  // Space or Enter over an empty meaning pop-up puts the word's default meaning in.
  editor.insertPlainMeaning = [this](const std::wstring& meaning) {
    // Index, word and part of speech are placeholders; InsertPlainMeaning ignores them and uses
    // the meaning alone.
    InsertPlainMeaning(-1, L"", meaning, L"");
    editor_->Focus();
  };
  // The editor has the keys: its smart delete asks the mirror and tells it what went.
  editor.unitRangeCheck = [this](Pos start, Pos end, bool selection) {
    return CheckUnitRange(start, end, selection);
  };
  editor.unitRangeDeleted = [this](Pos start, Pos end) { UnitRangeDeleted(start, end); };
  // After every edit and caret move: text put in beside a boundary mark or a unit head takes
  // the target's look (a pasted or inserted text takes the typing format too).
  lookListener_ = editor.Editor().AddViewListener(
      [this](const rt::ChangeEvent& change) {
        if (change.kind == rt::ChangeKind::Text) KeepTargetLook(editor_->Editor().GetSel());
      },
      [this](Range sel) { KeepTargetLook(sel); });
}

CCurSent::~CCurSent() {
  // The listener goes first, so that nothing the editor does from here on calls back into a
  // half-destroyed object.
  editor_->Editor().RemoveListener(lookListener_);
  editor_->unitRangeCheck = nullptr;
  editor_->unitRangeDeleted = nullptr;
  editor_->InitInputMethod(common::TheDirection(), InputMethodSlot::CurrentSentence, false);
}

void CCurSent::InitialUpdate() {
  fontSize_ = platform::ReadProfileInt(L"CURSNET", L"FontSize", 12, common::ConfigFilePath());
  // Writing the value straight back leaves an explicit entry in the file even when the default of
  // 12 was used.
  platform::WriteProfileInt(L"CURSNET", L"FontSize", fontSize_, common::ConfigFilePath());
  if (common::TheSettings().Ribbon()) {
    EditorClient().SetFormatBoxText(cmd::ID_COMBO_FONTSIZE_DEFAULT1, std::to_wstring(fontSize_));
  }
  rt::COleRichEditCtrl& ed = editor_->Editor();
  ed.SetSel(0, 0);
  FollowTargetLanguage();
  // The editor makes its aids when it is made: they are ready unless the direction changed since.
  if (editor_->AidsDirection(InputMethodSlot::CurrentSentence) != common::TheDirection())
    editor_->InitInputMethod(common::TheDirection(), InputMethodSlot::CurrentSentence, true);
}

CharFormat CCurSent::ProgramLook() const {
  CharFormat look;
  // Just face and size are in the mask, so applying this look leaves colour, bold and the other
  // attributes as they are. Heights are in twips, 20 to the point: 12 points give 240.
  look.mask = cf::Face | cf::Size;
  look.face = TargetFace();
  look.height = fontSize_ * 20;
  return look;
}

void CCurSent::TakeTargetDefaults() {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  const CharFormat look = ProgramLook();
  const CharFormat defaults = ed.GetDefaultCharFormat();
  // Only a change: the change of the defaults is not undoable and ends the undo history.
  if (defaults.face != look.face || defaults.height != look.height)
    ed.SetCharFormat(look, rt::FormatScope::Default, false, rt::Origin::Program);
}

void CCurSent::TypeInProgramLookWhenEmpty() {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  // Text that is already there keeps its own formats; in an empty editor this sets the look of
  // what is put in next.
  if (ed.TextLength() == 0)
    ed.SetCharFormat(ProgramLook(), rt::FormatScope::Selection, false, rt::Origin::Program);
}

void CCurSent::FollowTargetLanguage() {
  TakeTargetDefaults();
  TypeInProgramLookWhenEmpty();
}

// The whole target takes the size, its boundary marks keeping theirs: a size given to the word
// at the caret alone left the target in several sizes.
void CCurSent::SetFontSize(int points) {
  // Set first, since TakeTargetDefaults below builds its look from fontSize_.
  fontSize_ = points;
  rt::COleRichEditCtrl& ed = editor_->Editor();
  {
    SelectionKept kept(ed);
    CharFormat size;
    size.mask = cf::Size;
    size.height = points * 20;
    // The boundary marks take the new size here along with the text; GreyBoundaryMarks then
    // returns them to theirs.
    if (ed.TextLength() > 0) FormatRange(ed, 0, ed.TextLength(), size);
    GreyBoundaryMarks();
  }
  TakeTargetDefaults();
  ed.SetFontSize(points);
}

std::wstring CCurSent::TargetFace() { return common::TheDirection().TargetCjk() ? L"宋体" : L"TIMES NEW ROMAN"; }

CharFormat CCurSent::TargetLookAt(Pos p) const {
  const rt::Editor& ed = editor_->Editor();
  const rt::Document& doc = ed.Doc();
  const Pos n = ed.TextLength();
  // A character whose format can be borrowed: inside the text, not a boundary mark and not hidden.
  const auto own = [&](Pos q) {
    return q >= 0 && q < n && doc.CharAt(q) != kBoundaryMark && !doc.FormatAt(q).Is(cf::Hidden);
  };
  Pos from = -1;
  // The nearest such character to the left wins, then the nearest to the right. With "ab" followed
  // by a mark and p = 3, the mark at 2 is passed over and the format of "b" at 1 is taken.
  for (Pos q = p - 1; q >= 0 && from < 0; --q)
    if (own(q)) from = q;
  for (Pos q = p; q < n && from < 0; ++q)
    if (own(q)) from = q;
  CharFormat look = from >= 0 ? doc.FormatAt(from) : ed.GetDefaultCharFormat();
  // No visible text of its own exists, so size and face come from the target language instead of
  // the editor's defaults.
  if (from < 0) {
    look.height = fontSize_ * 20;
    look.face = TargetFace();
  }
  // Protection and link state stay out of the mask, so applying the look neither sets nor clears
  // them.
  look.mask = cf::All & ~(cf::Protected | cf::Link);
  look.effects &= ~(cf::Hidden | cf::Protected | cf::Link);
  return look;
}

void CCurSent::KeepTargetLook(Range sel) {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  // A real selection is left alone, since the format would change its text. An empty editor has no
  // neighbour to borrow from.
  if (!sel.Empty() || ed.TextLength() == 0) return;
  const CharFormat typing = ed.TypingFormatAt(sel.start);
  // A mark is recognised by its size and colour together; text that merely shares one of them
  // keeps its look. Once the target's look is set the test fails, so the listener comes to rest.
  const bool markLook = typing.Is(cf::Hidden) ||
                        (typing.height == kBoundaryMarkTwips && typing.color == kBoundaryMarkColor);
  if (!markLook) return;
  ed.SetCharFormat(TargetLookAt(sel.start), rt::FormatScope::Selection, false, rt::Origin::Program);
}

// ---------------------------------------------------------------- translations in and out

void CCurSent::SetTranslation(const std::wstring& given, int kind) {
  editor_->SetProtection(0);
  rt::COleRichEditCtrl& ed = editor_->Editor();
  TakeTargetDefaults();
  ed.SetFontSize(fontSize_);
  // A single blank stands for no translation: it empties the editor and the mirror whatever the
  // kind.
  const std::wstring text = given == L" " ? std::wstring() : given;
  const bool rtf = text.starts_with(L"{\\rtf");
  // These cases replace the content as a whole, so the old mirror no longer describes it. An
  // insertion at the caret leaves the mirror to FollowEditor, which catches up before the next
  // deletion check.
  if (kind == kReplaceContent || text.empty() || kind == kRtfContent) ClearUnitMirror();
  // The program's text in an empty editor is the target language's, not the last typed look.
  if (kind == kTranslationResult || kind == kInsertAtCaret) TypeInProgramLookWhenEmpty();
  if (kind == kReplaceContent || text.empty()) {
    ed.SetRtf(text);
  } else if (kind == kTranslationResult && VuPlusPlusOn()) {
    // The marks go into the string before it is inserted, so that an offset in marked plus from is
    // the position in the editor. The start has to be read before ReplaceSel moves the selection.
    const std::wstring marked = common::MarkUnitBoundaries(text);
    const Pos from = ed.GetSel().start;
    ed.ReplaceSel(marked, true, rt::Origin::Program);
    // From here to the colouring just formats change, which keeps those offsets valid; the mirror
    // is then taken from the finished text.
    GreyBoundaryMarks();
    HideUnitMarks();
    ColourRepairedUnits(marked, from);
    SetUnitMirror(ed.Text());
    KeepMirroredChoices();
  } else if (kind == kTranslationResult) {
    // With VU++ off no unit markup may stay in the editor, so the heads, ends and boundary marks
    // are removed before the insertion.
    std::wstring plain = common::StripUnitHeads(text);
    std::erase(plain, kBoundaryMark);
    ed.ReplaceSel(plain, true, rt::Origin::Program);
  } else if (kind == kInsertAtCaret) {
    ed.ReplaceSel(text, true, rt::Origin::Program);
  } else if (kind == kRtfContent && rtf) {
    ed.SetRtf(text);
    if (VuPlusPlusOn()) {
      // Whatever hidden-text switches the stored target carried, its units are shown the way
      // every other unit is: visible first, then marked and hidden again.
      SelectionKept kept(ed);
      CharFormat visible;
      visible.mask = cf::Hidden;
      FormatRange(ed, 0, -1, visible);
      InsertBoundaryMarks();
      HideUnitMarks();
    } else {
      // Stored units are reduced to their meanings when VU++ is off.
      StripUnitMarkup();
    }
  }
  Redraw();
}

void CCurSent::GetTranslation(std::wstring& text, bool rtf) {
  if (rtf) {
    editor_->Editor().GetRtf(text, true);
  } else {
    text = editor_->Editor().Text();
  }
}

// Loads a stored translation for display: protection is lifted for the change, the whole new text
// is marked protected, and protection is switched on again at the end.
void CCurSent::LoadTranslationRtf(const std::wstring& rtf) {
  ClearUnitMirror();
  editor_->SetProtection(0);
  rt::COleRichEditCtrl& ed = editor_->Editor();
  TakeTargetDefaults();
  ed.SelectAll();
  ed.Clear();
  // The emptied editor gets the complete default format, so that the look of the text just cleared
  // does not carry over into the new content.
  CharFormat defaults = ed.GetDefaultCharFormat();
  defaults.mask = cf::All;
  ed.SetCharFormat(defaults, rt::FormatScope::Selection, false, rt::Origin::Program);
  ed.SetRtf(rtf);
  CharFormat locked;
  locked.mask = cf::Protected;
  locked.effects = cf::Protected;
  FormatRange(ed, 0, -1, locked);
  ed.SetSel(-1, 0);
  editor_->SetProtection(1);
}

// ---------------------------------------------------------------- unit appearance

void CCurSent::StripUnitMarkup() {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  SelectionKept kept(ed);
  std::size_t from = 0;
  while (true) {
    // Read afresh in each pass, because the deletions below move the text behind them.
    const std::wstring t = ed.Text();
    const std::optional<UnitSpan> unit = NextUnit(t, from);
    if (!unit) break;
    // The end goes before the head, as removing the head would shift endMark. From "{\dog|3|狗/}"
    // first 9 to 11 and then 0 to 8 are deleted, which leaves "狗".
    ed.ReplaceRangeAt(unit->endMark, unit->endMark + 2, std::wstring_view(), false);
    ed.ReplaceRangeAt(unit->start, unit->headEnd, std::wstring_view(), false);
    from = static_cast<std::size_t>(unit->start) + 1;
  }
  const std::wstring t = ed.Text();
  // Running backwards keeps the indexes still to be visited valid after each deletion.
  for (std::size_t i = t.size(); i-- > 0;) {
    if (t[i] == kBoundaryMark) ed.ReplaceRangeAt(static_cast<Pos>(i), static_cast<Pos>(i + 1), std::wstring_view(), false);
  }
}

void CCurSent::HideUnitMarks() {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  SelectionKept kept(ed);
  // One copy of the text serves the whole loop, since hiding changes formats and moves no
  // character.
  const std::wstring t = ed.Text();
  CharFormat hidden;
  hidden.mask = cf::Hidden;
  hidden.effects = cf::Hidden;
  for (std::optional<UnitSpan> unit = NextUnit(t, 0); unit;
       unit = NextUnit(t, static_cast<std::size_t>(unit->start) + 1)) {
    FormatRange(ed, unit->endMark, unit->endMark + 2, hidden);
    FormatRange(ed, unit->start, unit->headEnd, hidden);
  }
}

void CCurSent::InsertMarkAt(rt::Editor& ed, Pos p) {
  rt::Document mark;
  // The mark takes its face from the place where it goes in. Hidden must be cleared, or a mark
  // beside a hidden head or end would vanish, and the automatic colour too, so that the grey
  // applies.
  CharFormat f = ed.TypingFormatAt(p);
  f.effects &= ~(cf::Hidden | cf::AutoColor);
  f.color = kBoundaryMarkColor;
  f.height = kBoundaryMarkTwips;
  mark.AppendText(std::wstring(1, kBoundaryMark), f);
  ed.ReplaceRangeAt(p, p, mark, false);
}

// Sees to it that each unit has a mark of its own on both sides, adding those that are absent.
// Between two neighbouring units this means two marks: one closes the first unit and one opens the
// second.
void CCurSent::InsertBoundaryMarks() {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  std::wstring t = ed.Text();
  // Text without both a head and an end holds no complete unit and stays untouched.
  if (t.find(L"{\\") == std::wstring::npos || t.find(L"/}") == std::wstring::npos) return;
  // The mark goes into the editor and into the local copy alike, so that the positions found in t
  // remain editor positions.
  const auto insert = [&](std::size_t p) {
    InsertMarkAt(editor_->Editor(), static_cast<Pos>(p));
    t.insert(p, 1, kBoundaryMark);
  };
  const auto markAt = [&](std::size_t p) { return p < t.size() && t[p] == kBoundaryMark; };
  // A head at position 0 has no character before it to test, so it is handled here and the loop
  // starts at 1.
  if (t.starts_with(L"{\\")) insert(0);
  for (std::size_t p = t.find(L"{\\", 1); p != std::wstring::npos; p = t.find(L"{\\", p + 2)) {
    if (!markAt(p - 1)) {
      // The head now sits at p + 1, and the search from p + 2 passes it, so it is not found a
      // second time.
      insert(p);
    } else if (p > 3 && t.compare(p - 3, 2, L"/}") == 0) {
      // The mark before this head directly follows another unit's end, "/}" at p - 3, and belongs
      // to that unit; the head gets a second one.
      insert(p);
    }
  }
  for (std::size_t q = t.find(L"/}", 1); q != std::wstring::npos; q = t.find(L"/}", q + 2)) {
    if (!markAt(q + 2)) {
      insert(q + 2);
    } else if (q + 4 < t.size() && t.compare(q + 3, 2, L"{\\") == 0) {
      // The same case seen from the end: one mark followed at once by the next head is not enough
      // for two units.
      insert(q + 2);
    }
  }
}

void CCurSent::GreyBoundaryMarks() {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  SelectionKept kept(ed);
  const std::wstring t = ed.Text();
  CharFormat grey;
  // Colour and size only, so that a mark keeps the face and the other attributes it has.
  grey.mask = cf::Color | cf::Size;
  grey.color = kBoundaryMarkColor;
  grey.height = kBoundaryMarkTwips;
  for (std::size_t i = t.find(kBoundaryMark); i != std::wstring::npos; i = t.find(kBoundaryMark, i + 1)) {
    std::size_t j = i;
    while (j < t.size() && t[j] == kBoundaryMark) ++j;
    FormatRange(ed, static_cast<Pos>(i), static_cast<Pos>(j), grey);
    // A run of adjacent marks is formatted in one go; stepping to its last mark makes the search
    // resume right behind the run.
    i = j - 1;
  }
}

void CCurSent::ColourRepairedUnits(const std::wstring& text, Pos from) {
  const std::vector<unsigned>& repaired = memory::LastRepairState().repairedUnits;
  rt::COleRichEditCtrl& ed = editor_->Editor();
  std::optional<Pos> caret;
  for (std::size_t k = 0; k < repaired.size(); ++k) {
    // A unit is found by its index between bars, such as "|3|", and its meaning runs from there to
    // the next "/}". An index that is not in the text is skipped.
    const std::wstring key = L"|" + std::to_wstring(repaired[k]) + L"|";
    const std::size_t found = text.find(key);
    if (found == std::wstring::npos) continue;
    const std::size_t start = found + key.size();
    const std::size_t end = text.find(L"/}", start);
    if (end == std::wstring::npos) continue;
    ed.SetSel(from + static_cast<Pos>(start), from + static_cast<Pos>(end));
    // From the seventeenth on a unit keeps the colour it has.
    if (k < 2 * kRepairColors.size()) {
      CharFormat colour;
      colour.mask = cf::Color;
      colour.color = RepairedUnitColor(k);
      ed.SetCharFormat(colour, rt::FormatScope::Selection, false, rt::Origin::Program);
    }
    caret = from + static_cast<Pos>(end);
    // The caret is left behind the meaning just handled, so after the loop it stands at the last
    // repaired unit found.
    ed.SetSel(*caret, *caret);
  }
}

// ---------------------------------------------------------------- meanings

void CCurSent::NoteSelection() {
  // A snapshot for the insertion methods, which must be renewed after each change of text or
  // caret; they call this at entry and again at the end.
  rememberedSelStart_ = editor_->Editor().GetSel().start;
  rememberedSelEnd_ = editor_->Editor().GetSel().end;
  textLength_ = editor_->Editor().TextLength();
}

std::wstring CCurSent::TextWithoutMarks() const {
  std::wstring t = editor_->Editor().Text();
  std::erase(t, kBoundaryMark);
  return t;
}

bool CCurSent::SameAsMeaning(const std::wstring& meaning) const {
  // Keeps a repeated pick from doubling the text: if the target is just "dog" with the caret
  // behind it, another "dog" is not put in. With the selection at the start the test does not
  // apply.
  return common::TheDirection().TargetSpaced() && rememberedSelStart_ != 0 && TextWithoutMarks() == meaning;
}

std::wstring CCurSent::CapitalizeAtSentenceStart(Pos start, common::Direction direction,
                                                 std::wstring text) {
  if (!direction.TargetSpaced() || start != 0) return text;
  // The question comes up just when the first letter is not already a capital. A yes turns the
  // switch on and ends the asking; after a no the next insertion at position 0 asks again.
  if (!autoCapitalise && (text.empty() || !IsCapital(text[0])) && Ask(kCapitalizeQuestion)) {
    autoCapitalise = true;
  }
  if (autoCapitalise && !text.empty()) text[0] = Upper(text[0]);
  return text;
}

std::wstring CCurSent::PadForInsertion(Pos start, Pos end, common::Direction direction,
                                       const std::wstring& text, std::wstring_view t) const {
  if (text.empty() || !direction.TargetSpaced()) return text;
  std::wstring out = text;
  const auto blank = [&](Pos p) { return p >= 0 && p < static_cast<Pos>(t.size()) && t[static_cast<std::size_t>(p)] == L' '; };
  // A blank goes before the text unless it starts the target, already follows a blank or begins
  // with a character that takes none. Behind "cat", "dog" becomes " dog " here, since the end of
  // the text also counts as not blank.
  if (start > 0 && !blank(start - 1) && kNoPadding.find(text.front()) == std::wstring_view::npos) {
    out.insert(0, 1, L' ');
  }
  if (!blank(end) && kNoPadding.find(text.back()) == std::wstring_view::npos) out += L' ';
  return out;
}

std::wstring CCurSent::PadForUnitInsertion(Pos start, Pos end, common::Direction direction,
                                           const std::wstring& text, std::wstring_view t) const {
  std::wstring out = PadForInsertion(start, end, direction, text, t);
  // Takes back a blank that the padding added at the very end of the target, but not one the
  // meaning itself ends with.
  if (end >= static_cast<Pos>(t.size()) && out.size() > text.size() && out.back() == L' ' &&
      !text.ends_with(L' ')) {
    out.pop_back();  // nothing follows: no blank after
  }
  return out;
}

int CCurSent::ReplaceWithCaseAndSpacing(Pos start, Pos end, common::Direction direction,
                                        std::wstring text) {
  if (text.empty()) return 0;
  // The result tells what was changed, one digit per step: 1 for the capital, 2 for a blank
  // before, 3 for a blank after, so 23 means both blanks. 0 means none of them.
  int code = 0;
  const bool spaced = direction.TargetSpaced();
  if (start == 0 && spaced) {
    if (!autoCapitalise && !IsCapital(text[0]) && Ask(kCapitalizeSwitchQuestion)) autoCapitalise = true;
    if (autoCapitalise) {
      text[0] = Upper(text[0]);
      code = 1;
    }
  }
  rt::COleRichEditCtrl& ed = editor_->Editor();
  ed.SetSel(start, end);
  ed.ReplaceSel(text, true, rt::Origin::User);
  Pos at = start;
  // Follows the end of the inserted text. Putting "big" at 3 in "redcar" gives 6, then 7 after the
  // blank in front and 8 after the one behind: "red big car" with the caret before "car".
  Pos after = start + static_cast<Pos>(text.size());
  if (spaced) {
    const std::wstring t = ed.Text();
    const auto charAt = [&](Pos p) { return t[static_cast<std::size_t>(p)]; };
    if (start > 0 && charAt(start - 1) != L' ' && !OneOf(text, kNoBlankBefore) && text.front() != L' ') {
      ed.ReplaceRangeAt(at, at, std::wstring_view(L" "), true, rt::Origin::User);
      ++after;
      code = code == 1 ? 12 : 2;
    }
    // Read again, because the blank in front may have moved everything behind it. At the end of
    // the target no blank is added.
    const std::wstring now = ed.Text();
    if (after < static_cast<Pos>(now.size()) && now[static_cast<std::size_t>(after)] != L' ' &&
        !OneOf(text, kNoBlankAfter) && text.back() != L' ') {
      ed.ReplaceRangeAt(after, after, std::wstring_view(L" "), true, rt::Origin::User);
      ++after;
      code = code == 1 ? 13 : code == 2 ? 23 : code == 12 ? 123 : 3;
    }
  }
  ed.SetSel(after, after);
  return code;
}

void CCurSent::InsertPlainMeaning(int, const std::wstring&, const std::wstring& meaning,
                                  const std::wstring&) {
  NoteSelection();
  if (SameAsMeaning(meaning)) return;
  // With VU++ on, this path inserts nothing.
  if (VuPlusPlusOn()) return;
  ReplaceWithCaseAndSpacing(rememberedSelStart_, rememberedSelEnd_, common::TheDirection(), meaning);
  lastKey_ = 0;
  NoteSelection();
}

// Puts in a meaning in one of three ways: as padded plain text when VU++ is off; as plain text too
// when VU++ is on but the word is not nominal or Alt is held; otherwise as a unit through
// InsertUnit.
void CCurSent::InsertMeaning(int wordIndex, const std::wstring& sourceWord,
                             const std::wstring& meaning, const std::wstring& posCode) {
  if (meaning.empty()) return;
  NoteSelection();
  if (SameAsMeaning(meaning)) return;
  rt::COleRichEditCtrl& ed = editor_->Editor();
  const common::Direction direction = common::TheDirection();
  const Pos start = rememberedSelStart_, end = rememberedSelEnd_;
  if (!VuPlusPlusOn()) {
    std::wstring text = CapitalizeAtSentenceStart(start, direction, meaning);
    text = PadForInsertion(start, end, direction, text, TextWithoutMarks());
    ed.ReplaceSel(text, false, rt::Origin::User);
  } else if (!common::IsNominalPosTag(static_cast<unsigned char>(common::LastViewKey()), posCode) ||
             EditorClient().AltKeyDown()) {
    std::wstring text = CapitalizeAtSentenceStart(start, direction, meaning);
    text = PadForUnitInsertion(start, end, direction, text, TextWithoutMarks());
    editor_->InsertAtCaret(text);
  } else {
    const bool put = InsertUnit(wordIndex, sourceWord, meaning);
    // The mirror takes the new text first. The choice is noted only if a new unit was made, not
    // when the meaning joined an enclosing unit as plain text.
    SetUnitMirror(ed.Text());
    if (put) NoteChoice(wordIndex, sourceWord);
    KeepMirroredChoices();
    NoteSelection();
    return;
  }
  lastKey_ = 0;
  NoteSelection();
}

// A unit "{\" word "|" index "|" meaning "/}" with its head and end hidden and a grey mark on
// each side, put in at the caret; a caret inside a unit takes the meaning as plain text.
// The area and the pop-up note the translator's choice on the word's entry before they insert.
void CCurSent::NoteChoice(int wordIndex, const std::wstring& sourceWord) {
  doc::IDocServices* document = Document();
  // A negative or too large index has no dictionary entry to read a choice from.
  if (!document || wordIndex < 0) return;
  const std::vector<common::CDictEntry>& words = document->Knowledge().Entries;
  if (wordIndex >= static_cast<int>(words.size())) return;
  const std::wstring& choice = words[static_cast<std::size_t>(wordIndex)].extra;
  // A choice is recorded only for an entry whose extra field ends in "1" or "2"; that character is
  // stored with the unit's head.
  if (choice.empty() || (choice.back() != L'1' && choice.back() != L'2')) return;
  NoteUnitChoice({UnitHead(sourceWord, wordIndex), choice.back()});
}

bool CCurSent::InsertUnit(int wordIndex, const std::wstring& sourceWord, const std::wstring& meaning) {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  Range sel = ed.GetSel();
  if (!sel.Empty()) {
    // A selection that can be fitted to units is deleted whole. If it cannot, the selected text
    // stays and the new meaning goes in behind it.
    if (const std::optional<UnitSelection> whole =
            AdjustSelectionToUnits(sel.start, sel.end, ed.GetSelText(), ed.Text())) {
      ed.SetSel(whole->start, whole->end);
      ed.Clear(rt::Origin::User);
    }
  }
  sel = ed.GetSel();
  ed.SetSel(sel.end, sel.end);
  const std::wstring text = CapitalizeAtSentenceStart(sel.end, common::TheDirection(), meaning);
  // Units do not nest, so inside one the meaning is added as ordinary text, and false tells the
  // caller that no unit was made.
  if (FindEnclosingUnit(sel.end, sel.end, ed.Text())) {
    editor_->InsertAtCaret(text);
    return false;
  }
  // The unit, its marks and the blanks around it are made on a copy of the text and go in as
  // one edit, which one undo takes back whole.
  // The copy types as the editor would at the caret: the look given to an empty editor (its
  // stored size and face) is the editor's typing format, not a format of its text.
  rt::Editor copy;
  copy.SetContent(ed.Doc());
  const Pos at = sel.end;
  copy.SetSel(at, at);
  copy.SetCharFormat(ed.TypingFormat(), rt::FormatScope::Selection, false);
  const Pos caret = WriteUnit(copy, at, wordIndex, sourceWord, text, TargetLookAt(at));
  // All that WriteUnit adds lies in one stretch starting at the caret, so the growth in length
  // gives the exact range to copy back. No growth means that nothing was written.
  const Pos grown = copy.TextLength() - ed.TextLength();
  if (grown <= 0) return false;
  if (!ed.ReplaceRangeAt(at, at, copy.CopyFragment(at, at + grown), true, rt::Origin::User))
    return false;
  ed.SetSel(caret, caret);
  return true;
}

Pos CCurSent::WriteUnit(rt::Editor& ed, Pos start, int wordIndex, const std::wstring& sourceWord,
                        const std::wstring& text, const CharFormat& targetLook) {
  ed.SetSel(start, start);
  // The bar is a probe: it is not among the characters that refuse a blank, so the padding found
  // depends just on the neighbouring text and not on the meaning.
  const std::wstring pad = PadForUnitInsertion(start, start, common::TheDirection(), L"|", TextWithoutMarks());
  if (pad == L" | " || pad == L" |" || pad == L"| ") {
    ed.ReplaceSel(pad == L" | " ? L"  " : L" ");
    // Moves behind the blank put in front. For " | " two blanks went in and the unit goes between
    // them; for "| " the blank belongs after the unit and start stays.
    if (pad != L"| ") ++start;
    ed.SetSel(start, start);
  }
  CharFormat saved = ed.TypingFormat();
  // After a unit the caret follows its grey mark: the next unit's meaning is not written in
  // the mark's grey at 8 points, but in the format of the text before the marks.
  {
    const std::wstring t = ed.Text();
    Pos before = start;
    while (before > 0 && t[static_cast<std::size_t>(before - 1)] == kBoundaryMark) --before;
    if (before != start) {
      // The format of the text before the marks (for a first unit after a mark, the target's).
      saved = before > 0 ? ed.TypingFormatAt(before) : targetLook;
      // The character before the marks is often the hidden end of the previous unit, whose format
      // would make the new meaning invisible.
      saved.effects &= ~cf::Hidden;
    }
  }
  CharFormat hidden = saved;
  hidden.mask = cf::All;
  hidden.effects |= cf::Hidden;
  CharFormat shown = saved;
  shown.mask = cf::All;
  shown.effects &= ~cf::Hidden;
  rt::Document unit;
  unit.AppendText(L"{\\" + sourceWord + L"|" + std::to_wstring(wordIndex) + L"|", hidden);
  unit.AppendText(text, shown);
  unit.AppendText(L"/}", hidden);
  const std::optional<Range> put = ed.ReplaceRangeAt(start, start, unit);
  if (!put) return start;
  // The closing mark is placed first, because the opening one shifts everything behind start,
  // put->end included.
  InsertMarkAt(ed, put->end);
  InsertMarkAt(ed, start);
  // The caret position behind the closing mark. The 8 counts two marks, "{\", two bars and "/}":
  // for "dog", 3 and "狗" at position 0 this is 3 + 1 + 1 + 8 = 13.
  return start + static_cast<Pos>(sourceWord.size() + std::to_wstring(wordIndex).size() +
                                  text.size()) + 8;
}

// ---------------------------------------------------------------- keys, mouse and format state

bool CCurSent::OnKeyDown(int key, KeyMods mods) {
  lastKey_ = key;
  common::SetLastViewKey(key);
  // The paging, Home, End and arrow keys lie between Prior and Down; they and chords with Ctrl,
  // Alt or Shift leave the pop-up open.
  if ((key < vk::Prior || key > vk::Down) && !mods.ctrl && !mods.alt && !mods.shift) {
    HidePopupWindows(PopupSlot::InterPartMeaning);
  }
  if (!VuPlusPlusOn()) return false;
  rt::COleRichEditCtrl& ed = editor_->Editor();
  const Range sel = ed.GetSel();
  const Pos len = ed.TextLength();
  const std::wstring t = ed.Text();
  const auto markAt = [&](Pos p) { return p >= 0 && p < len && t[static_cast<std::size_t>(p)] == kBoundaryMark; };
  const bool deleting = key == vk::Delete || key == vk::Back;
  // With everything selected no unit can be cut in half, so no check is needed and the mirror is
  // simply emptied. An empty editor comes this way too.
  if (sel.start == 0 && sel.end >= len) {
    if (deleting) {
      ed.ReplaceSel(L"", false, rt::Origin::User);
      ClearUnitMirror();
    }
    NoteSelection();
    return deleting;
  }
  if (!deleting) return true;  // nothing else while VU++ is on
  if (sel.Empty()) {
    const Pos mark = key == vk::Delete ? sel.start : sel.start - 1;
    const Pos from = key == vk::Delete ? sel.start : sel.start - 1;
    if (markAt(mark)) {
      const Pos to = key == vk::Delete ? sel.start + 1 : sel.start - 1;
      // A boundary mark is stepped over, not deleted: Backspace at 5 with a mark at 4 moves the
      // caret to 4.
      ed.SetSel(to, to);
    } else if (from < 0 || from >= len) {
      // Nothing to delete at either end of the text.
    } else if (!CheckUnitRange(from, from + 1, false)) {
      // refused: the text stays as it is
    } else {
      if (key == vk::Delete) {
        ed.DeleteForward();
      } else {
        ed.DeleteBackward();
      }
      // The mirror loses the same range as the editor, and only then can RemoveEmptiedUnit look in
      // it for a unit left without a meaning.
      CutUnitMirror(from, from + 1);
      RemoveEmptiedUnit(from);
    }
  } else if (sel.end - sel.start == 1 && markAt(sel.start)) {
    ed.SetSel(sel.start, sel.start);
  } else if (CheckUnitRange(sel.start, sel.end, true)) {
    ed.ReplaceSel(L"", false, rt::Origin::User);
    CutUnitMirror(sel.start, sel.end);
    RemoveEmptiedUnit(sel.start);
  }
  NoteSelection();
  return true;
}

// Text typed since the units went in moved the positions: the mirror follows the editor.
void CCurSent::FollowEditor() {
  const std::wstring text = editor_->Editor().Text();
  // The length is the test for being in step; text and choices are renewed when it differs.
  if (UnitTextMirror().size() == text.size()) return;
  SetUnitMirror(text);
  KeepMirroredChoices();
}

bool CCurSent::CheckUnitRange(Pos start, Pos end, bool selection) {
  // An empty mirror means there are no units to guard, so any range may go.
  if (UnitTextMirror().empty()) return true;
  FollowEditor();
  const std::size_t from = static_cast<std::size_t>(std::max<Pos>(start, 0));
  const std::wstring_view range = std::wstring_view(UnitTextMirror()).substr(
      std::min(from, UnitTextMirror().size()), static_cast<std::size_t>(std::max<Pos>(end - start, 0)));
  // A selection or a longer range has to be made of whole units as IsWholeUnitRange judges it,
  // while a single character is refused just when its loss would split a unit's markup.
  const bool passes = selection || range.size() != 1 ? IsWholeUnitRange(range)
                                                     : !SplitsUnitMark(UnitTextMirror(), from);
  if (passes) return true;
  // The user is told here, so callers need only leave the text alone on false.
  platform::ShowMessage(UnitRangeRefusal(selection, range));
  return false;
}

void CCurSent::CutUnitMirror(Pos start, Pos end) {
  if (UnitTextMirror().empty() || start < 0 || end <= start) return;
  const std::size_t from = static_cast<std::size_t>(start);
  if (from >= UnitTextMirror().size()) return;
  CutUnitMirrorText(from, static_cast<std::size_t>(end - start));
  KeepMirroredChoices();
}

void CCurSent::UnitRangeDeleted(Pos start, Pos end) {
  if (UnitTextMirror().empty()) return;
  CutUnitMirror(start, end);
  // The editor took a unit whose target went, with its marks: so does the mirror.
  if (UnitTextMirror().size() != static_cast<std::size_t>(editor_->Editor().TextLength())) {
    if (const auto unit = EmptiedUnit(UnitTextMirror(), static_cast<std::size_t>(start)))
      CutUnitMirror(static_cast<Pos>(unit->first), static_cast<Pos>(unit->second));
  }
  if (!UnitTextMirror().empty()) FollowEditor();
}

// A unit whose target the deletion emptied goes as a whole, with its marks: left standing,
// its hidden head and end would stay in the target where no one can see or remove them.
void CCurSent::RemoveEmptiedUnit(Pos at) {
  if (UnitTextMirror().empty() || at < 0) return;
  const auto unit = EmptiedUnit(UnitTextMirror(), static_cast<std::size_t>(at));
  if (!unit) return;
  rt::COleRichEditCtrl& ed = editor_->Editor();
  const Pos first = static_cast<Pos>(unit->first), second = static_cast<Pos>(unit->second);
  // Only where the editor holds the mirror's unit.
  const std::wstring text = ed.Text();
  // The positions come from the mirror, so the editor's text is compared over that stretch before
  // anything is deleted by them.
  if (text.compare(unit->first, unit->second - unit->first, UnitTextMirror(), unit->first,
                   unit->second - unit->first) != 0)
    return;
  ed.SetSel(first, second);
  ed.ReplaceSel(L"", false, rt::Origin::User);
  CutUnitMirror(first, second);
  ed.SetSel(first, first);
}

void CCurSent::OnKeyUp(int key, KeyMods mods) {
  switch (key) {
    case vk::Prior: case vk::Next: case vk::Left: case vk::Up: case vk::Right: case vk::Down:
      // These keys move the caret, and the format there can differ, so the shared format state is
      // refreshed.
      SyncFormatState();
      break;
    default:
      break;
  }
  // Select-all is the Ctrl+A chord; a typed "a" is only a letter.
  if (key == 'A' && mods.ctrl) editor_->Editor().SelectAll();
  // The noted key counts only while it is down: InsertMeaning passes it to the part-of-speech
  // test, and an old value would affect later insertions.
  common::SetLastViewKey(0);
}

bool CCurSent::PreTranslateKeyDown(int key, KeyMods mods) {
  // Ctrl together with Alt is left out, since AltGr arrives as that pair on many keyboards.
  if (mods.ctrl && !mods.alt) {
    switch (key) {
      case 'C': OnEditCopy(); return true;
      case 'V': OnEditPaste(); return true;
      case 'X': OnEditCut(); return true;
      case 'Z': editor_->Editor().Undo(); return true;
      default: break;
    }
  }
  common::SetLastViewKey(key);
  lastKey_ = key;
  // The key is just noted here; false leaves it to the normal handling.
  return false;
}

void CCurSent::SyncFormatState() {
  const rt::COleRichEditCtrl& ed = editor_->Editor();
  SyncEditorFormatState(ed.GetCharFormat(), rt::ParaFormat(), SharedFormatToggles());
}

// ---------------------------------------------------------------- clipboard

void CCurSent::OnEditCut() { editor_->OnEditCut(); }

void CCurSent::OnEditCopy() {
  // A selection that the guard refuses is not copied, and the clipboard keeps what it had.
  if (!editor_->GuardSelection(true)) return;
  editor_->OnEditCopy();
}

void CCurSent::OnEditPaste() {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  int units = 0;
  if (!editor_->GuardSelection(false, &units)) return;
  // The special case needs all three: VU++ on, no unit counted in the selection, and a unit around
  // it. Other pastes go to the editor's own handler.
  const bool insideUnit = VuPlusPlusOn() && units <= 0 &&
                          FindEnclosingUnit(ed.GetSel().start, ed.GetSel().end, ed.Text());
  if (!insideUnit) {
    editor_->OnEditPaste();
    return;
  }
  // Text with unit markup pasted into a unit gives only its targets: no unit inside another.
  platform::Clipboard& clipboard = platform::GetClipboard();
  // If the clipboard cannot be opened, nothing is pasted. The text is copied out before Close, so
  // the clipboard is not held during the edit.
  if (!clipboard.Open()) return;
  std::wstring text = clipboard.GetText().value_or(L"");
  clipboard.Close();
  if (text.find(L"{\\") != std::wstring::npos || text.find(L"/}") != std::wstring::npos) {
    text = common::StripUnitHeads(text);
    std::erase(text, kBoundaryMark);
  }
  ed.ReplaceSel(text, true, rt::Origin::User);
}

// ---------------------------------------------------------------- commands

void CCurSent::ClassicFontSize() {
  const int twips = FontSizeTwipsOfBox(cmd::ID_COMBO_FONTSIZE_CLASSIC);
  EditorClient().SetFormatBoxText(cmd::ID_COMBO_FONTSIZE_CLASSIC, std::to_wstring(twips));
  ApplyFontSizeTwips(editor_->Editor(), twips);
  // Whole points are stored: 240 twips give 12, and 210 give 10, although the text itself was
  // given the exact twips.
  fontSize_ = twips / 20;
  platform::WriteProfileInt(L"CURSNET", L"FontSize", fontSize_, common::ConfigFilePath());
  editor_->Editor().SetFontSize(fontSize_);
}

bool CCurSent::OnCommand(int id) {
  rt::COleRichEditCtrl& ed = editor_->Editor();
  if (IsFormatToggle(id)) {
    ToggleFormat(ed, id, SharedFormatToggles());
  } else if (id == cmd::ID_COMBO_FONTNAME_CLASSIC || id == cmd::ID_COMBO_FONTNAME) {
    ApplyFontName(ed, EditorClient().FormatBoxText(id));
  } else if (id == cmd::ID_COMBO_FONTSIZE_CLASSIC) {
    ClassicFontSize();
  } else if (id == cmd::ID_COMBO_FONTSIZE) {
    // Unlike the classic box, this one formats the editor's text without changing the stored size
    // or the configuration file.
    ApplyFontSizeTwips(ed, FontSizeTwipsOfBox(id));
  } else if (id == cmd::ID_EDIT_CUT) {
    OnEditCut();
  } else if (id == cmd::ID_EDIT_COPY) {
    OnEditCopy();
  } else if (id == cmd::ID_EDIT_PASTE) {
    OnEditPaste();
  } else {
    return id == cmd::ID_EDIT_SELECT_ALL;  // select all: no action
  }
  return true;
}

bool CCurSent::OnUpdateCommand(int id, app::CommandState& state) {
  if (IsFormatToggle(id)) {
    UpdateFormatToggle(SharedFormatToggles(), id, state);
    return true;
  }
  if (id == cmd::ID_EDIT_CUT || id == cmd::ID_EDIT_COPY) {
    // Cut and copy are offered only while some text is selected.
    state.enabled = !editor_->Editor().GetSelText().empty();
    return true;
  }
  if (id == cmd::ID_EDIT_SELECT_ALL) {
    state.enabled = false;
    return true;
  }
  // For these commands true is returned without touching state.
  return id == cmd::ID_EDIT_PASTE || id == cmd::ID_COMBO_FONTNAME_CLASSIC ||
         id == cmd::ID_COMBO_FONTSIZE_CLASSIC || id == cmd::ID_COMBO_FONTNAME ||
         id == cmd::ID_COMBO_FONTSIZE;
}

}  // namespace editor
