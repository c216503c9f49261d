// The local database connection as the start of the cloud client sees it.
#pragma once
#include <string>

namespace app {

class ILocalDatabase {
 public:
  virtual ~ILocalDatabase() = default;
  // False when data.tc is missing or cannot be opened (it is never created).
  virtual bool OpenLocalDatabase() = 0;
  // Path of the database file, for messages.
  virtual std::wstring DatabasePath() const = 0;
  // True when data.tc is there, whether or not it opens as a database.
  virtual bool DatabaseFileExists() const = 0;
};

}  // namespace app
