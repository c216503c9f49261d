// The recent-file list: nine paths, most recent first, loaded from the registry stand-in at
// start, added to whenever the document takes a path, and saved back at exit.
#pragma once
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
  void Add(std::wstring_view path);
  void Remove(std::wstring_view path);
  void Clear() { files_.clear(); }

  const std::vector<std::wstring>& Files() const { return files_; }
  // Entry n (0 is the most recent); "" when the list is shorter.
  std::wstring Entry(int n) const;

 private:
  std::vector<std::wstring> files_;
};

}  // namespace app
