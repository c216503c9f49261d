/*
 * Keeps a recent-file list and named text or number values in one ini file per key. The
 * constructor fixes that file's path and nothing else is held in the object, so every read or
 * write goes to the file itself. Changes to the list run as a lambda inside UpdateProfile, where
 * RecentFilesIn and StoreRecentFiles turn the numbered entries into a vector and back.
 * SaveRecentFiles, AddRecentFile and WriteValue call PrepareFolder first and give up when it
 * fails.
 */
#include "platform/Registry.h"

#include "platform/Paths.h"
#include "platform/Profile.h"

namespace platform {
namespace {

// Paths can be long; the registry had no small fixed buffer for them either.
constexpr std::size_t kValueBuffer = 32768;

std::wstring RecentFileKey(int index) { return L"File" + std::to_wstring(index); }

}  // namespace

// The match is exact, case included, so "velumir-jux 6.0.exe" or a name with a folder in front
// gets the default key.
std::wstring RegistryKeyForExecutable(std::wstring_view exeFileName) {
  for (std::wstring_view key :
       {std::wstring_view(L"Velumir-JUX 6.0"), std::wstring_view(L"Velumir-QEV 6.0")}) {
    if (exeFileName == key || exeFileName == std::wstring(key) + L".exe") return std::wstring(key);
  }
  return kDefaultRegistryKey;
}

Registry::Registry(std::wstring_view key)
    : path_(JoinPath(UserConfigFolder(), std::wstring(key) + L".ini")) {}

bool Registry::PrepareFolder() const { return CreateFolders(FolderOf(path_)); }

namespace {

// Gaps close up: with just File1 and File3 set, the result has two entries and File3's path is the
// second.
std::vector<std::wstring> RecentFilesIn(const ProfileFile& f) {
  std::vector<std::wstring> files;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    std::wstring file = f.GetString(kRecentFileSection, RecentFileKey(i), L"", kValueBuffer);
    if (!file.empty()) files.push_back(std::move(file));
  }
  return files;
}

bool StoreRecentFiles(ProfileFile& f, const std::vector<std::wstring>& files) {
  // Clearing the section first keeps a shorter list from leaving old entries behind, such as File4
  // and File5 after going from five paths to three.
  f.DeleteSection(kRecentFileSection);
  int index = 0;
  for (const auto& file : files) {
    // Skipped before index is raised, so the numbers stay contiguous: "a", "", "b" become File1=a
    // and File2=b.
    if (file.empty()) continue;
    if (++index > kRecentFileCount) break;
    if (!f.Set(kRecentFileSection, RecentFileKey(index), file)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::wstring> Registry::RecentFiles() const {
  ProfileFile f;
  f.Load(path_);
  return RecentFilesIn(f);
}

bool Registry::SaveRecentFiles(const std::vector<std::wstring>& files) const {
  if (!PrepareFolder()) return false;
  return UpdateProfile(path_, [&](ProfileFile& f) { return StoreRecentFiles(f, files); });
}

// The list is read and stored in one update, so another instance's entry is not lost.
bool Registry::AddRecentFile(std::wstring_view path) const {
  if (!PrepareFolder()) return false;
  return UpdateProfile(path_, [&](ProfileFile& f) {
    std::vector<std::wstring> files = RecentFilesIn(f);
    // Erasing before inserting moves a known path to the front instead of listing it twice. A new
    // path on a full list makes ten entries, and StoreRecentFiles drops the last.
    std::erase(files, std::wstring(path));
    files.insert(files.begin(), std::wstring(path));
    return StoreRecentFiles(f, files);
  });
}

bool Registry::RemoveRecentFile(std::wstring_view path) const {
  bool listed = false;
  const bool saved = UpdateProfile(path_, [&](ProfileFile& f) {
    std::vector<std::wstring> files = RecentFilesIn(f);
    listed = std::erase(files, std::wstring(path)) > 0;
    return listed && StoreRecentFiles(f, files);
  });
  // A path that was not listed counts as success, since there was nothing to remove.
  return saved || !listed;
}

std::wstring Registry::ReadValue(std::wstring_view section, std::wstring_view name,
                                 std::wstring_view defaultValue) const {
  return ReadProfileString(section, name, defaultValue, kValueBuffer, path_);
}

int Registry::ReadInt(std::wstring_view section, std::wstring_view name, int defaultValue) const {
  return ReadProfileInt(section, name, defaultValue, path_);
}

bool Registry::WriteValue(std::wstring_view section, std::wstring_view name,
                          std::wstring_view value) const {
  return PrepareFolder() && WriteProfileString(section, name, value, path_);
}

bool Registry::WriteInt(std::wstring_view section, std::wstring_view name, int value) const {
  return WriteValue(section, name, std::to_wstring(value));
}

int Registry::WorkspaceInt(std::wstring_view name, int defaultValue) const {
  return ReadInt(kWorkspaceSection, name, defaultValue);
}

bool Registry::WriteWorkspaceInt(std::wstring_view name, int value) const {
  return WriteInt(kWorkspaceSection, name, value);
}

bool Registry::RemoveWorkspace() const { return DeleteProfileSection(kWorkspaceSection, path_); }

}  // namespace platform
