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

// The alias file: $VELUMIR_FONT_ALIASES when set, else fonts/velumir-fonts.conf among the
// program's own files (platform::ProgramDataFolder), else the one of the source tree the
// program was built from.
std::string DefaultFontAliasFile();

// Replaces the font configuration of every later layout. Layouts made before keep their fonts.
// False (and *error) when the alias file cannot be read; the fonts then stay as they were.
bool UseFonts(const FontSetupOptions& options, std::string* error = nullptr);

// The measuring context of the calling thread: the shared one (made with the default setup on
// first use) on the user-interface thread, where layouts live; a thread's own while it holds a
// ThreadLayoutContext.
PangoContext* LayoutContext();

// While it lives, layouts made on the thread that made it use a context of that thread's own,
// over the fonts of the shared one (followed when UseFonts changes them), so measuring on
// helper threads gives the heights of the user-interface thread without sharing its fonts.
// Make the shared context (LayoutContext) on the user-interface thread before starting the
// helpers.
class ThreadLayoutContext {
 public:
  ThreadLayoutContext();
  ~ThreadLayoutContext();
  ThreadLayoutContext(const ThreadLayoutContext&) = delete;
  ThreadLayoutContext& operator=(const ThreadLayoutContext&) = delete;
};

}  // namespace rt
