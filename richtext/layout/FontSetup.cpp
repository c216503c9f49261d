#include "richtext/layout/FontSetup.h"

#include "richtext/layout/Pictures.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Utf.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace rt {
namespace {

PangoContext* g_context = nullptr;

// The configuration of the shared context, for the threads' own contexts: kept under the
// mutex, with a count of the changes so a thread sees when to make its context again.
std::mutex g_configMutex;
FcConfig* g_config = nullptr;  // null: the default one
std::atomic<unsigned> g_fontsVersion{0};

struct ThreadContext {
  int holders = 0;
  PangoContext* context = nullptr;
  unsigned version = 0;
};
thread_local ThreadContext t_context;

void ShareConfig(FcConfig* config) {
  std::lock_guard<std::mutex> lock(g_configMutex);
  if (config) FcConfigReference(config);
  if (g_config) FcConfigDestroy(g_config);
  g_config = config;
  g_fontsVersion.fetch_add(1);
}

PangoContext* MakeContext(FcConfig* config) {
  PangoFontMap* map = pango_cairo_font_map_new();
  if (config && PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  PangoContext* ctx = pango_font_map_create_context(map);
  g_object_unref(map);  // the context holds it
  pango_cairo_context_set_resolution(ctx, 96.0);
  // Unhinted metrics: a text measures the same on screen, in an image and in a grid cell.
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(ctx, fo);
  cairo_font_options_destroy(fo);
  pango_context_set_round_glyph_positions(ctx, FALSE);
  InstallShapeRenderer(ctx);
  return ctx;
}

// Parses the alias file into config; false with *error when it cannot be read.
bool AddAliases(FcConfig* config, const std::string& file, std::string* error) {
  if (!std::filesystem::is_regular_file(file) ||
      !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue)) {
    if (error) *error = "The font alias file " + file + " cannot be read.";
    return false;
  }
  return true;
}

FcConfig* BuildConfig(const FontSetupOptions& options, std::string* error) {
  const std::string aliases = options.aliasFile.empty() ? DefaultFontAliasFile() : options.aliasFile;
  FcConfig* config = nullptr;
  if (options.fontDirs.empty()) {
    config = FcInitLoadConfig();  // the system's configuration, fonts not yet scanned
  } else {
    config = FcConfigCreate();
    // Read the system caches where they exist; write new ones only to the given folder.
    FcConfigParseAndLoadFromMemory(
        config,
        reinterpret_cast<const FcChar8*>(
            "<?xml version=\"1.0\"?><fontconfig><cachedir>/var/cache/fontconfig</cachedir>"
            "</fontconfig>"),
        FcFalse);
    if (!options.cacheDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(options.cacheDir, ec);
      const std::string xml = "<?xml version=\"1.0\"?><fontconfig><cachedir>" + options.cacheDir +
                              "</cachedir></fontconfig>";
      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
    }
    for (const std::string& dir : options.fontDirs)
      FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir.c_str()));
  }
  if (!config) {
    if (error) *error = "The font configuration cannot be loaded.";
    return nullptr;
  }
  if (!aliases.empty() && !AddAliases(config, aliases, error)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  FcConfigBuildFonts(config);
  return config;
}

}  // namespace

std::string DefaultFontAliasFile() {
  if (std::string env = platform::EnvironmentValue("VELUMIR_FONT_ALIASES"); !env.empty()) return env;
  const std::string beside =
      platform::WideToUtf8(platform::ProgramDataFolder()) + "/fonts/velumir-fonts.conf";
  if (std::filesystem::is_regular_file(beside)) return beside;
#ifdef VELUMIR_SOURCE_FONT_ALIASES
  if (std::filesystem::is_regular_file(VELUMIR_SOURCE_FONT_ALIASES)) return VELUMIR_SOURCE_FONT_ALIASES;
#endif
  return std::string();
}

bool UseFonts(const FontSetupOptions& options, std::string* error) {
  FcConfig* config = BuildConfig(options, error);
  if (!config) return false;
  PangoContext* ctx = MakeContext(config);
  ShareConfig(config);
  FcConfigDestroy(config);  // the font map and the shared record hold their own references
  if (g_context) g_object_unref(g_context);
  g_context = ctx;
  return true;
}

PangoContext* LayoutContext() {
  ThreadContext& own = t_context;
  if (own.holders > 0) {
    const unsigned version = g_fontsVersion.load();
    if (!own.context || own.version != version) {
      if (own.context) g_object_unref(own.context);
      std::lock_guard<std::mutex> lock(g_configMutex);
      own.context = MakeContext(g_config);
      own.version = g_fontsVersion.load();
    }
    return own.context;
  }
  if (!g_context && !UseFonts({})) {
    g_context = MakeContext(nullptr);
    ShareConfig(nullptr);
  }
  return g_context;
}

ThreadLayoutContext::ThreadLayoutContext() { ++t_context.holders; }

ThreadLayoutContext::~ThreadLayoutContext() {
  ThreadContext& own = t_context;
  if (--own.holders > 0 || !own.context) return;
  g_object_unref(own.context);
  own.context = nullptr;
}

}  // namespace rt
