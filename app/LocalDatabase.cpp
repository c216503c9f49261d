#include "app/LocalDatabase.h"

#include "common/Globals.h"
#include "common/LocalDb.h"
#include "platform/Paths.h"

namespace app {

bool LocalDatabase::OpenLocalDatabase() { return common::OpenLocalDatabase(0) != nullptr; }

std::wstring LocalDatabase::DatabasePath() const {
  return platform::JoinPath(common::ProgramFolder, L"data.tc");
}

}  // namespace app
