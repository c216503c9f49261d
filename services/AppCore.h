// The application's own state that every subsystem may reach: the services it owns (the cloud
// client, the local database, the document stand-in), the ten per-engine selection flags, the
// cloud switches filled at start-up, the registry key chosen from the executable's name and
// the recent-file list.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Registry.h"
#include "services/IDocumentServices.h"
#include "services/ICloudClient.h"
#include "services/ILocalDatabase.h"
#include "services/RecentFileList.h"

namespace app {

struct AppCore {
  std::unique_ptr<ILocalDatabase> database;
  std::unique_ptr<ICloudClient> cloud;
  std::unique_ptr<IDocumentServices> document;
  // Selected account engines, in the cloud client's order.
  std::array<std::int32_t, 10> engineSelection{};
  CloudSwitches cloudSwitches;
  std::wstring registryKey = platform::kDefaultRegistryKey;
  RecentFileList recentFiles;

  platform::Registry Registry() const { return platform::Registry(registryKey); }
};

}  // namespace app
