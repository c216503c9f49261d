// Installs a built engine plug-in into a scratch program folder under a given file name, with
// its settings file beside it, and binds its exports through the program's loader.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cloud/EngineLoader.h"
#include "common/Globals.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"
#include "services/EngineAbi.h"

namespace plugin_test {

class InstalledPlugin {
 public:
  // built: the plug-in's build output; fileName: the name it gets in the program folder;
  // ini: the text of its settings file (none when empty).
  InstalledPlugin(const char* built, const std::string& fileName, const std::string& ini = "") {
    const std::filesystem::path path = folder_.Path() / fileName;
    std::filesystem::copy_file(built, path);
    if (!ini.empty())
      std::ofstream(path.parent_path() / (path.stem().string() + ".ini"), std::ios::binary) << ini;
    common::SetProgramFolder(folder_.Wide());
    loaded_ = plugin_.Load(platform::Utf8ToWide(fileName));
    common::SetProgramFolder(L"");
  }

  bool Loaded() const { return loaded_; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  cloud::EnginePlugin& Plugin() { return plugin_; }

  EngineTranslateProc Translate(const char* name) { return plugin_.Bind<EngineTranslateProc>(name); }
  EngineChatProc Chat() { return plugin_.Bind<EngineChatProc>("EnterDLL_Chat"); }
  EngineTransCountProc TransCount() {
    return plugin_.Bind<EngineTransCountProc>("Translate_GetTransCount");
  }
  EngineVersionProc Version() { return plugin_.Bind<EngineVersionProc>("Translate_GetVersion"); }
  EngineWordsByPriceProc WordsByPrice() {
    return plugin_.Bind<EngineWordsByPriceProc>("Translate_GetWordsByPrice");
  }
  EngineInfoProc Info() { return plugin_.Bind<EngineInfoProc>("Translate_GetInfo"); }

 private:
  platform_test::ScratchFolder folder_;
  cloud::EnginePlugin plugin_;
  bool loaded_ = false;
};

// The four translate exports with the answer size the program gives each.
struct TranslateExportCase {
  const char* name;
  std::size_t size;
};
inline constexpr TranslateExportCase kTranslateExports[] = {
    {"EnterDLL_Translate", ENGINE_ANSWER_SIZE_TRANSLATE},
    {"EnterDLL_TranslateApi", ENGINE_ANSWER_SIZE_API},
    {"EnterDLL_TranslateFree", ENGINE_ANSWER_SIZE_FREE},
    {"EnterDLL_TranslateF2", ENGINE_ANSWER_SIZE_F2},
};

}  // namespace plugin_test
