// The fonts every layout uses: one Pango font map over a fontconfig configuration that adds the
// program's alias file (document face names to the fonts installed here), and one measuring
// context at 96 dpi whose metrics do not depend on the surface drawn into.
#pragma once
#include <string>
#include <vector>

typedef struct _PangoContext PangoContext;

namespace rt {

struct FontSetupOptions {
  std::string aliasFile;              // empty: DefaultFontAliasFile()
  std::vector<std::string> fontDirs;  // empty: the system's fonts; else only these folders
  std::string cacheDir;               // where fontconfig may write its caches (fontDirs only)
};

// The alias file: $VELUMIR_FONT_ALIASES when set, else resources/fonts/velumir-fonts.conf next
// to the program, else the one of the source tree the program was built from.
std::string DefaultFontAliasFile();

// Replaces the font configuration of every later layout. Layouts made before keep their fonts.
// False (and *error) when the alias file cannot be read; the fonts then stay as they were.
bool UseFonts(const FontSetupOptions& options, std::string* error = nullptr);

// The shared measuring context (made with the default setup on first use). Not thread-safe:
// layouts live on the user-interface thread.
PangoContext* LayoutContext();

}  // namespace rt
