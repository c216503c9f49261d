// The recent-file list: nine paths, most recent first, loaded from the registry stand-in at
// start, added to whenever the document takes a path, and saved back at exit.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace app {

class RecentFileList {
 public:
  void Load(const platform::Registry& registry) { files_ = registry.RecentFiles(); }
  bool Save(const platform::Registry& registry) const { return registry.SaveRecentFiles(files_); }

  // Puts the path first; an equal entry further down goes, and the list keeps nine.
  void Add(std::wstring_view path) {
    if (path.empty()) return;
    Remove(path);
    files_.insert(files_.begin(), std::wstring(path));
    if (files_.size() > platform::kRecentFileCount) files_.resize(platform::kRecentFileCount);
  }
  void Remove(std::wstring_view path) { std::erase(files_, std::wstring(path)); }
  void Clear() { files_.clear(); }

  const std::vector<std::wstring>& Files() const { return files_; }
  // Entry n (0 is the most recent); "" when the list is shorter.
  std::wstring Entry(int n) const {
    return n >= 0 && n < static_cast<int>(files_.size()) ? files_[n] : std::wstring();
  }

 private:
  std::vector<std::wstring> files_;
};

}  // namespace app
