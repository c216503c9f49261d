#include "cloud/EngineLoader.h"

#include "common/Globals.h"
#include "common/StringUtil.h"
#include "platform/Paths.h"

namespace cloud {

std::optional<std::wstring> PluginPath(std::wstring_view fileName) {
  if (fileName.empty() || fileName.find_first_of(L"/\\") != std::wstring_view::npos ||
      fileName.find(L"..") != std::wstring_view::npos)
    return std::nullopt;
  std::wstring name(fileName);
  constexpr std::wstring_view kDll = L".dll";
  if (name.size() > kDll.size() &&
      common::ToLowerText(std::wstring_view(name).substr(name.size() - kDll.size())) == kDll)
    name.replace(name.size() - kDll.size(), kDll.size(), L".so");
  return platform::JoinPath(common::ProgramFolder, name);
}

bool EnginePlugin::Load(std::wstring_view fileName) {
  const std::optional<std::wstring> path = PluginPath(fileName);
  if (!path) {
    library_.Close();
    return false;
  }
  return library_.Open(*path);
}

}  // namespace cloud
