#include "cloud/EngineCredentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/Profile.h"

namespace cloud {

namespace {

constexpr wchar_t kSection[] = L"ENGINES";

std::wstring CredentialsFolder() { return platform::JoinPath(platform::UserConfigFolder(), L"velumir"); }

// Folder and file exist, private to the user, before any key is written into them; a rewrite
// keeps the file's mode.
bool PreparePrivateFile(const std::wstring& path) {
  const std::wstring folder = CredentialsFolder();
  if (!platform::CreateFolders(folder)) return false;
  ::chmod(platform::NativePath(folder).c_str(), 0700);
  const int fd = ::open(platform::NativePath(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::wstring CredentialsPath() { return platform::JoinPath(CredentialsFolder(), L"credentials.ini"); }

std::wstring ReadCredential(std::wstring_view section, std::wstring_view name) {
  platform::ProfileFile file;
  if (!file.Load(CredentialsPath())) return {};
  return file.Get(section, name).value_or(L"");
}

bool WriteCredential(std::wstring_view section, std::wstring_view name, std::wstring_view value) {
  const std::wstring path = CredentialsPath();
  if (!PreparePrivateFile(path)) return false;
  platform::ProfileFile file;
  file.Load(path);
  return file.Set(section, name, value) && file.SaveAs(path);
}

std::wstring ReadEngineKey(std::wstring_view engineCode) {
  return ReadCredential(kSection, engineCode);
}

bool WriteEngineKey(std::wstring_view engineCode, std::wstring_view key) {
  return WriteCredential(kSection, engineCode, key);
}

std::wstring ReadUserKey() { return ReadCredential(L"USER", L"UserKey"); }

bool WriteUserKey(std::wstring_view key) { return WriteCredential(L"USER", L"UserKey", key); }

}  // namespace cloud
