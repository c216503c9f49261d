// Per-user values that the program would keep in the registry: the recent-file list and the
// workspace values. They live in "<UserConfigFolder>/<key>.ini", a profile file named after the
// program's registry key, with a section per registry subkey.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kRecentFileCount = 9;
inline constexpr wchar_t kRecentFileSection[] = L"Recent File List";
inline constexpr wchar_t kWorkspaceSection[] = L"Workspace";
inline constexpr wchar_t kDefaultRegistryKey[] = L"应用程序向导生成的本地应用程序";

// "Velumir-JUX 6.0" or "Velumir-QEV 6.0" when the executable bears exactly that name (with or
// without ".exe"), else the default key.
std::wstring RegistryKeyForExecutable(std::wstring_view exeFileName);

class Registry {
 public:
  explicit Registry(std::wstring_view key);

  const std::wstring& FilePath() const { return path_; }

  // File1 to File9, most recent first, empty entries skipped.
  std::vector<std::wstring> RecentFiles() const;
  // Stores the first nine paths as File1.. and removes the rest of the list.
  bool SaveRecentFiles(const std::vector<std::wstring>& files) const;
  // Puts path first; an equal entry further down is removed.
  bool AddRecentFile(std::wstring_view path) const;
  bool RemoveRecentFile(std::wstring_view path) const;

  std::wstring ReadValue(std::wstring_view section, std::wstring_view name,
                         std::wstring_view defaultValue = {}) const;
  int ReadInt(std::wstring_view section, std::wstring_view name, int defaultValue) const;
  bool WriteValue(std::wstring_view section, std::wstring_view name, std::wstring_view value) const;
  bool WriteInt(std::wstring_view section, std::wstring_view name, int value) const;

  // Values of the workspace ("ApplicationLook" and the like) and its removal at exit.
  int WorkspaceInt(std::wstring_view name, int defaultValue) const;
  bool WriteWorkspaceInt(std::wstring_view name, int value) const;
  bool RemoveWorkspace() const;

 private:
  bool PrepareFolder() const;

  std::wstring path_;
};

}  // namespace platform
