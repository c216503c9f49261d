// The local database "data.tc" in the program folder, through the shared connection of common/.
#pragma once
#include "services/ILocalDatabase.h"

namespace app {

class LocalDatabase : public ILocalDatabase {
 public:
  bool OpenLocalDatabase() override;
  std::wstring DatabasePath() const override;
  bool DatabaseFileExists() const override;
};

}  // namespace app
