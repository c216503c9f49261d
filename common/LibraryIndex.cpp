/*
 * Reads a library's name, comment and direction from its index file through the typed settings
 * keys.
 */
#include "common/LibraryIndex.h"

#include "common/Settings.h"
#include "platform/Profile.h"

namespace common {

bool ReadLibraryIndexInfo(std::wstring_view indexPath, std::wstring& name, std::wstring& comment) {
  platform::ProfileFile file;
  // On failure name and comment keep what the caller had in them.
  if (!file.Load(indexPath)) return false;
  name = settings::ReadText(settings::keys::IndexLibName, file);
  comment = settings::ReadText(settings::keys::IndexComment, file);
  return true;
}

std::wstring ReadLibraryDirection(std::wstring_view indexPath) {
  return settings::ReadText(settings::keys::IndexDirection, indexPath);
}

}  // namespace common
