/*
 * Turns character and paragraph format commands into edits of the selection and keeps a set of 0/1
 * flags for their check marks. A toggle reads the selection's format, derives a change holding
 * just the attributes to alter, applies it, and mostly flips the matching flag. The main view
 * handles underline, strikeout and alignment its own way and passes other ids to the common
 * toggle. SyncEditorFormatState later overwrites the flags from the actual format when the ribbon
 * is in use.
 */
#include "editor/FormatCommands.h"

#include <array>

#include "common/CommandId.h"
#include "common/Convert.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "editor/Proofreading.h"
#include "editor/VelumirView.h"
#include "services/ICommandTarget.h"
#include "services/IEditorClient.h"

namespace cmd = common::cmd;

namespace editor {

using rt::CharFormat;
namespace cf = rt::cf;

// Built on the first call; callers that keep the reference see each other's flag changes.
FormatToggles& SharedFormatToggles() {
  static FormatToggles toggles;
  return toggles;
}

namespace {

constexpr rt::ColorRef kYellow = rt::Rgb(255, 255, 0);
constexpr rt::ColorRef kDarkRed = rt::Rgb(200, 0, 0);

// The character changes in this file go through here, so they share the selection scope and the
// user origin.
bool Apply(rt::Editor& editor, const CharFormat& change) {
  return editor.SetCharFormat(change, rt::FormatScope::Selection, true, rt::Origin::User);
}

void CollapseToEnd(rt::Editor& editor) {
  const rt::Pos end = editor.GetSel().end;
  editor.SetSel(end, end);
}

// An effect flipped as the selection's format declares it: a mixed selection keeps its mixture.
CharFormat FlippedEffect(const CharFormat& f, std::uint32_t effect) {
  // An effect missing from f.mask gives an empty mask here, which is how the mixture survives.
  return FormatChange(f.mask & effect, f.Is(effect) ? 0 : effect);
}

// Automatic colour becomes the colour; any other colour becomes automatic.
CharFormat ColourOrAutomatic(const CharFormat& f, std::uint32_t autoEffect, std::uint32_t mask,
                             rt::ColorRef colour) {
  CharFormat c;
  if (f.Is(autoEffect)) {
    // Effects stay 0 under this mask, so the automatic flag is cleared as the explicit colour goes
    // in.
    c.mask = mask;
    if (mask == cf::Color) c.color = colour;
    else c.backColor = colour;
  } else {
    // Without a single declared colour the mask becomes 0 and the change alters nothing.
    c.mask = f.mask & mask;
    c.effects = autoEffect;
  }
  return c;
}

// Set: both cleared. Not set: the script is set; the text holds one script at a time, so
// subscript on superscript text makes it subscript (and the next press clears it).
CharFormat ScriptChange(const CharFormat& f, std::uint32_t effect) {
  // Both bits go into the mask together, so setting one script clears the other in the same
  // change.
  constexpr std::uint32_t both = cf::Subscript | cf::Superscript;
  if (f.Is(effect)) return FormatChange(f.mask & both, 0);
  return FormatChange(both, effect);
}

// Text colour is the one value copied besides the bits, so more must not carry a background, face
// or size.
void Merge(CharFormat& into, const CharFormat& more) {
  into.mask |= more.mask;
  into.effects |= more.effects;
  if (more.mask & cf::Color) into.color = more.color;
}

}  // namespace

bool IsFormatToggle(int id) {
  for (int t : {cmd::ID_CHAR_BOLD, cmd::ID_CHAR_ITALIC, cmd::ID_CHAR_UNDERLINE,
                cmd::ID_CHAR_HIGHLIGHT, cmd::ID_CHAR_COLOR, cmd::ID_CHAR_STRIKEOUT,
                cmd::ID_CHAR_SUPERSCRIPT, cmd::ID_CHAR_SUBSCRIPT}) {
    if (t == id) return true;
  }
  return false;
}

// The pointer leads into the caller's flags and lives as long as they do. Alignment ids have flags
// too, though IsFormatToggle rejects them; null means the id has none.
int* FlagOf(FormatToggles& flags, int id) {
  switch (id) {
    case cmd::ID_CHAR_BOLD: return &flags.bold;
    case cmd::ID_CHAR_ITALIC: return &flags.italic;
    case cmd::ID_CHAR_UNDERLINE: return &flags.underline;
    case cmd::ID_CHAR_HIGHLIGHT: return &flags.highlight;
    case cmd::ID_CHAR_COLOR: return &flags.red;
    case cmd::ID_CHAR_STRIKEOUT: return &flags.strikeout;
    case cmd::ID_CHAR_SUPERSCRIPT: return &flags.superscript;
    case cmd::ID_CHAR_SUBSCRIPT: return &flags.subscript;
    case cmd::ID_PARA_LEFT: return &flags.left;
    case cmd::ID_PARA_CENTER: return &flags.centred;
    case cmd::ID_PARA_RIGHT: return &flags.right;
    default: return nullptr;
  }
}

void ToggleFormat(rt::Editor& editor, int id, FormatToggles& flags) {
  const CharFormat f = editor.GetCharFormat();
  switch (id) {
    case cmd::ID_CHAR_BOLD: Apply(editor, FlippedEffect(f, cf::Bold)); break;
    case cmd::ID_CHAR_ITALIC: Apply(editor, FlippedEffect(f, cf::Italic)); break;
    case cmd::ID_CHAR_UNDERLINE: Apply(editor, FlippedEffect(f, cf::Underline)); break;
    case cmd::ID_CHAR_COLOR:
      Apply(editor, ColourOrAutomatic(f, cf::AutoColor, cf::Color, kProofRed));
      // With the selection collapsed, the next press acts at the caret and no longer on the text
      // just coloured.
      CollapseToEnd(editor);
      break;
    case cmd::ID_CHAR_HIGHLIGHT:
      Apply(editor, ColourOrAutomatic(f, cf::AutoBackColor, cf::BackColor, kYellow));
      CollapseToEnd(editor);
      break;
    case cmd::ID_CHAR_STRIKEOUT: {
      CharFormat change = FlippedEffect(f, cf::Strikeout);
      // Strike and colour flip independently in one change: plain automatic text becomes struck
      // and proof red, and a second press on it gives back plain automatic text.
      Merge(change, ColourOrAutomatic(f, cf::AutoColor, cf::Color, kProofRed));
      Apply(editor, change);
      return;  // its check state follows the format-state sync only
    }
    case cmd::ID_CHAR_SUPERSCRIPT: Apply(editor, ScriptChange(f, cf::Superscript)); break;
    case cmd::ID_CHAR_SUBSCRIPT: Apply(editor, ScriptChange(f, cf::Subscript)); break;
    default: return;
  }
  if (int* flag = FlagOf(flags, id)) FlipFlag(*flag);
}

void ToggleMainViewFormat(rt::Editor& editor, int id, FormatToggles& flags) {
  const CharFormat f = editor.GetCharFormat();
  if (id == cmd::ID_CHAR_UNDERLINE) {
    // Underline on makes the text a link; off clears the underline and keeps the link.
    const bool on = !f.Is(cf::Underline);
    Apply(editor, on ? FormatChange(f.mask & cf::Underline | cf::Link, cf::Underline | cf::Link)
                     : FormatChange(f.mask & cf::Underline, 0));
    FlipFlag(flags.underline);
    return;
  }
  if (id == cmd::ID_CHAR_STRIKEOUT) {
    // A selection of several colours declares none and so counts as not red.
    const bool red = f.Has(cf::Color) && IsProofRed(f);
    CharFormat change;
    if (f.Is(cf::Strikeout)) {
      // Proof red survives both directions. Other colours are not restored: blue text turns dark
      // red when struck and does not return to blue when the strike is removed.
      change = red ? FormatChange(cf::Strikeout | cf::Color, 0, kProofRed)
                   : FormatChange(cf::Strikeout | cf::Color, cf::AutoColor);
    } else {
      change = red ? FormatChange(cf::Strikeout | cf::Color, cf::Strikeout, kProofRed)
                   : FormatChange(cf::Strikeout | cf::Color, cf::Strikeout, kDarkRed);
    }
    Apply(editor, change);
    CollapseToEnd(editor);
    return;
  }
  if (id == cmd::ID_PARA_LEFT || id == cmd::ID_PARA_CENTER || id == cmd::ID_PARA_RIGHT) {
    rt::ParaFormat p;
    p.mask = rt::pf::Alignment;
    p.alignment = id == cmd::ID_PARA_LEFT ? rt::Align::Left
                  : id == cmd::ID_PARA_CENTER  ? rt::Align::Center
                                       : rt::Align::Right;
    editor.SetParaFormat(p, true, rt::Origin::User);
    // The dereference relies on the test above, since FlagOf has a flag for each of the three
    // alignment ids.
    int& flag = *FlagOf(flags, id);
    if (flag == 1) {
      flag = 0;
    } else {
      // All three are cleared first so that one at most is set: with left at 1, pressing centre
      // leaves left 0 and centred 1.
      flags.left = flags.centred = flags.right = 0;
      flag = 1;
    }
    return;
  }
  ToggleFormat(editor, id, flags);
}

void UpdateFormatToggle(const FormatToggles& flags, int id, app::CommandState& state) {
  // FlagOf takes modifiable flags, hence the copy. An id without a flag leaves state.checked as it
  // was.
  FormatToggles copy = flags;
  if (const int* flag = FlagOf(copy, id)) state.checked = *flag == 1;
}

void ShowFormatInRibbonBoxes(const CharFormat& format) {
  IEditorClient& client = EditorClient();
  // A mixed face or size is not declared, so its box keeps the text it had.
  if (format.Has(cf::Face)) client.SetFormatBoxText(cmd::ID_COMBO_FONTNAME, format.face);
  if (format.Has(cf::Size)) {
    client.SetFormatBoxText(cmd::ID_COMBO_FONTSIZE, common::PointsText(format.height));
  }
}

void SyncEditorFormatState(const CharFormat& format, const rt::ParaFormat& paragraph,
                           FormatToggles& flags) {
  if (!common::TheSettings().Ribbon()) {
    EditorClient().SyncFormatControls(format, paragraph);
    return;
  }
  ShowFormatInRibbonBoxes(format);
  // The old red flag is an input here, so this call must come before flags.red is overwritten
  // below.
  const FormatState s = FormatStateFor(format, paragraph, flags.red == 1);
  const auto on = [](bool b) { return b ? 1 : 0; };
  flags.bold = on(s.bold);
  flags.italic = on(s.italic);
  flags.underline = on(s.underline);
  flags.strikeout = on(s.strikeout);
  flags.superscript = on(s.superscript);
  flags.subscript = on(s.subscript);
  flags.highlight = on(s.highlighted);
  flags.red = on(s.red);
  // An undeclared alignment, or one that is none of the three, leaves the alignment flags as they
  // were.
  if (paragraph.Has(rt::pf::Alignment) &&
      (s.left || s.center || s.right)) {
    flags.left = on(s.left);
    flags.centred = on(s.center);
    flags.right = on(s.right);
  }
}

void ApplyFontName(rt::Editor& editor, std::wstring_view face) {
  CharFormat change;
  change.mask = cf::Face;
  // Longer names are cut to kMaxFaceLength characters; a shorter or empty name passes whole.
  change.face = std::wstring(face.substr(0, cf::kMaxFaceLength));
  Apply(editor, change);
}

// A twip is a twentieth of a point, so 12 points is passed as 240.
void ApplyFontSizeTwips(rt::Editor& editor, int twips) {
  CharFormat change;
  change.mask = cf::Size;
  change.height = twips;
  Apply(editor, change);
}

int FontSizeTwipsOfBox(int id) {
  const std::wstring text = EditorClient().FormatBoxText(id);
  // The classic box's number is returned unconverted, while other boxes hold points that are
  // turned into twips.
  if (id == cmd::ID_COMBO_FONTSIZE_CLASSIC) return common::StringToInt(text);
  return common::TwipsOfPointsText(text);
}

}  // namespace editor
