/*
 * Turns a command id, a language code character or a direction into a picture that can be had at
 * several sizes. CommandIcon first tries the theme's art and otherwise falls through to a tile, a
 * coloured rounded square with a white character on it; languages and directions go straight to
 * tiles. A TileBundle holds only the recipe of a tile, and its pixels are drawn when wxWidgets
 * asks for a size. BitmapFor works the other way and takes one bitmap out of a bundle for a given
 * window.
 */
#include "app/ui/CommandIcons.h"

#include <wx/artprov.h>
#include <wx/bmpbndl.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/window.h>

#include <map>

#include "app/CommandTables.h"
#include "common/CommandId.h"
#include "common/LangCodes.h"

namespace cmd = common::cmd;

namespace app::ui {

// Has to be null-terminated SVG text, because ProgramIcons hands it to FromSVG without a length.
extern const char kProgramIconSvg[];

namespace {

struct ThemeIcon {
  int id;
  const char* art;
};

// Commands with a picture of their own in the icon theme.
constexpr ThemeIcon kThemeIcons[] = {
    {cmd::ID_FILE_NEW, wxART_NEW},
    {cmd::ID_FILE_OPEN, wxART_FILE_OPEN},
    {cmd::ID_FILE_OPEN_START, wxART_FILE_OPEN},
    {cmd::ID_FILE_SAVE_TITLE, wxART_FILE_SAVE},
    {cmd::ID_FILE_SAVE, wxART_FILE_SAVE},
    {cmd::ID_FILE_SAVE_AS_60, wxART_FILE_SAVE_AS},
    {cmd::ID_EDIT_CUT, wxART_CUT},
    {cmd::ID_EDIT_COPY, wxART_COPY},
    {cmd::ID_EDIT_PASTE, wxART_PASTE},
    {cmd::ID_EDIT_UNDO, wxART_UNDO},
    {cmd::ID_EDIT_FIND, wxART_FIND},
    {cmd::ID_EDIT_REPLACE, wxART_FIND_AND_REPLACE},
    {cmd::ID_APP_EXIT, wxART_QUIT},
    {cmd::ID_APP_ABOUT, wxART_INFORMATION},
    {cmd::ID_HELP_CHM, wxART_HELP_BOOK},
    {cmd::IDD_SHORTCUT_LIST, wxART_HELP},
    {cmd::ID_PROJECT_DIR, wxART_FOLDER},
    {cmd::ID_CHAR_STRIKEOUT, wxART_DELETE},
    {cmd::ID_EDIT_MARK_FINDDOWN, wxART_GO_DOWN},
    {cmd::ID_EDIT_MARK_FINDUP, wxART_GO_UP},
    {cmd::ID_PARA_LEFT, wxART_GO_BACK},
    {cmd::ID_PARA_RIGHT, wxART_GO_FORWARD},
    {cmd::ID_FILE_OUTPUT_TAR, wxART_GO_DIR_UP},
    {cmd::ID_PROJECT_CREAT, wxART_NEW_DIR},
    {cmd::ID_START_INTERPART, wxART_LIST_VIEW},
    {cmd::ID_START_RIGHT, wxART_REPORT_VIEW},
};

// Colours of the drawn tiles, one per kind of command so that neighbours differ.
wxColour TileColour(int seed) {
  static const wxColour colours[] = {{46, 117, 182}, {84, 130, 53}, {191, 144, 0},
                                     {112, 48, 160}, {197, 90, 17}, {38, 139, 135}};
  // The cast keeps the index in range for a negative seed, whose signed remainder could be
  // negative. Seed 8 gives 8 % 6 = 2, the third colour.
  return colours[static_cast<unsigned>(seed) % std::size(colours)];
}

wxBitmap Tile(const wxString& glyph, const wxColour& colour, int size) {
  wxBitmap bitmap(size, size, 32);
  bitmap.UseAlpha();
  wxMemoryDC dc(bitmap);
  // The corners outside the rounded rectangle are never painted, so they show whatever this clear
  // leaves: transparency, which the bitmap can hold because it has an alpha channel.
  dc.SetBackground(*wxTRANSPARENT_BRUSH);
  dc.Clear();
  dc.SetBrush(wxBrush(colour));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRoundedRectangle(0, 0, size, size, size / 6.0);
  // The font follows the tile: a size of 20 gives 9 points and a corner radius of about 3.3.
  wxFont font(wxFontInfo(static_cast<double>(size) * 0.45).Bold());
  dc.SetFont(font);
  dc.SetTextForeground(*wxWHITE);
  wxCoord w = 0;
  wxCoord h = 0;
  dc.GetTextExtent(glyph, &w, &h);
  // A glyph wider than the tile gets a negative offset, so it is cut equally on both sides.
  dc.DrawText(glyph, (size - w) / 2, (size - h) / 2);
  // The bitmap must leave the DC before it is returned, as wxWidgets does not allow a bitmap still
  // selected into a DC to be used freely.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// A tile drawn anew for each size it is asked for, so it is as sharp at twice the size.
class TileBundle : public wxBitmapBundleImpl {
 public:
  TileBundle(wxString glyph, wxColour colour, int size)
      : glyph_(std::move(glyph)), colour_(colour), size_(size) {}
  wxSize GetDefaultSize() const override { return wxSize(size_, size_); }
  wxSize GetPreferredBitmapSizeAtScale(double scale) const override {
    // Adding 0.5 rounds to the nearest pixel: 22 at scale 1.25 is 27.5 and becomes 28.
    const int pixels = static_cast<int>(size_ * scale + 0.5);
    return wxSize(pixels, pixels);
  }
  wxBitmap GetBitmap(const wxSize& size) override {
    // The width alone is the key and the drawn size, since tiles are square; the requested height
    // is ignored. A repeated size comes from the map without drawing.
    auto found = drawn_.find(size.x);
    if (found == drawn_.end()) found = drawn_.emplace(size.x, Tile(glyph_, colour_, size.x)).first;
    return found->second;
  }

 private:
  wxString glyph_;
  wxColour colour_;
  int size_;
  std::map<int, wxBitmap> drawn_;
};

wxBitmapBundle TileIcon(const wxString& glyph, const wxColour& colour, int size) {
  // The bundle takes ownership of the new object, so nothing here deletes it.
  return wxBitmapBundle::FromImpl(new TileBundle(glyph, colour, size));
}

// The first character that is not markup ("&", "(") of the command's text.
wxString Glyph(int id) {
  for (wchar_t c : CommandText(id)) {
    if (c != L'&' && c != L'(' && c != L' ') return wxString(c);
  }
  // Reached when the text is empty or holds only skipped characters; the dot keeps the tile from
  // being blank.
  return L"·";
}

}  // namespace

wxBitmapBundle CommandIcon(int id, int size) {
  for (const ThemeIcon& icon : kThemeIcons) {
    if (icon.id != id) continue;
    // The theme's own picture at each size asked for; a theme without it gives an empty bundle.
    wxBitmapBundle theme =
        wxArtProvider::GetBitmapBundle(icon.art, wxART_TOOLBAR, wxSize(size, size));
    // The bitmap is tested as well as the bundle. If either fails, the loop runs on and the
    // command ends with a tile.
    if (theme.IsOk() && theme.GetBitmap(wxSize(size, size)).IsOk()) return theme;
  }
  // Each run of seven ids shares a colour: 1183 to 1189 all give 169, and 169 % 6 = 1 picks the
  // second one.
  return TileIcon(Glyph(id), TileColour(id / 7), size);
}

wxBitmapBundle LanguageIcon(wchar_t codeChar, int size) {
  const std::wstring name = common::LanguageNameAndCode(codeChar, 2, 0);
  // An unnamed language shows a question mark; the colour comes from the language number, not from
  // the name.
  return TileIcon(name.empty() ? wxString(L"?") : wxString(name.substr(0, 1)),
                  TileColour(common::CodeCharToLanguageNumber(codeChar)), size);
}

wxBitmapBundle DirectionIcon(common::Direction direction, int size) {
  if (direction.IsEnglishToChinese()) return TileIcon(L"英中", TileColour(1), size);
  if (direction.IsChineseToEnglish()) return TileIcon(L"中英", TileColour(2), size);
  return TileIcon(L"双", TileColour(3), size);
}

wxBitmap BitmapFor(const wxBitmapBundle& icon, int size, const wxWindow& window, bool disabled) {
  const double scale = window.GetContentScaleFactor();
  // An icon of 32 at scale 1.5 is fetched at 48 pixels; the scale factor set below makes it count
  // as 32 again.
  const int pixels = static_cast<int>(size * scale + 0.5);
  wxBitmap bitmap = icon.GetBitmap(wxSize(pixels, pixels));
  if (!bitmap.IsOk()) return bitmap;
  // Grey as the ribbon greys a disabled button itself.
  if (disabled) bitmap = wxBitmap(bitmap.ConvertToImage().ConvertToGreyscale());
  // Must follow the greying, because the trip through wxImage makes a new bitmap that does not
  // carry the scale.
  bitmap.SetScaleFactor(scale);
  return bitmap;
}

wxIconBundle ProgramIcons() {
  const wxBitmapBundle picture = wxBitmapBundle::FromSVG(kProgramIconSvg, wxSize(256, 256));
  wxIconBundle icons;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    wxIcon icon;
    icon.CopyFromBitmap(picture.GetBitmap(wxSize(size, size)));
    // A size that yields no icon is left out, and the others still go into the bundle.
    if (icon.IsOk()) icons.AddIcon(icon);
  }
  return icons;
}

}  // namespace app::ui
