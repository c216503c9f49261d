/*
 * Keeps the recent-file list newest first and free of duplicates: adding a path already listed
 * moves it to the front, and the oldest entries fall off past platform::kRecentFileCount.
 */
#include "services/RecentFileList.h"

#include <algorithm>

namespace app {

void RecentFileList::Add(std::wstring_view path) {
  if (path.empty()) return;
  Remove(path);
  files_.insert(files_.begin(), std::wstring(path));
  if (files_.size() > platform::kRecentFileCount) files_.resize(platform::kRecentFileCount);
}

void RecentFileList::Remove(std::wstring_view path) { std::erase(files_, std::wstring(path)); }

// Any n outside the list, negative included, gives an empty string.
std::wstring RecentFileList::Entry(int n) const {
  return n >= 0 && n < static_cast<int>(files_.size()) ? files_[n] : std::wstring();
}

}  // namespace app
