/*
 * Opens the shared local database and looks its file up afresh at each call.
 */
#include "app/LocalDatabase.h"

#include "common/Globals.h"
#include "common/LocalDb.h"
#include "platform/Paths.h"

namespace app {

bool LocalDatabase::OpenLocalDatabase() { return common::OpenLocalDatabase(0) != nullptr; }

// Falls back to the plain joined path, so a result does not prove that the file exists.
std::wstring LocalDatabase::DatabasePath() const {
  return platform::FindExistingFile(platform::JoinPath(common::ProgramFolder(), L"data.tc"))
      .value_or(platform::JoinPath(common::ProgramFolder(), L"data.tc"));
}

bool LocalDatabase::DatabaseFileExists() const {
  return platform::FindExistingFile(platform::JoinPath(common::ProgramFolder(), L"data.tc"))
      .has_value();
}

}  // namespace app
