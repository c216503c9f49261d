/*
 * Builds, splits and looks up wide-string paths on Linux, accepting a backslash as a separator
 * too. Paths that callers pass in reach the disk through NativePath, which settles what a
 * backslash means. The per-user folders come from environment variables with fixed fallbacks, and
 * the program's own folders follow from where ModulePath finds the executable. FindExistingFile
 * walks a path component by component and falls back to a case-blind search of the folder it has
 * reached. TempWorkFolder and RemoveStaleWorkFolders work together through a file lock: a work
 * folder whose lock can be taken has lost its owner and may be removed.
 */
#include "platform/Paths.h"

#include "platform/CharCase.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/System.h"
#include "platform/Utf.h"

namespace platform {
namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// Keeps a lone "/" so the root stays absolute.
std::wstring WithoutTrailingSlashes(std::wstring path) {
  while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
  return path;
}

// Unset and empty variables both give an empty result. Otherwise backslashes become slashes and
// trailing ones go, so "/home/a//" gives "/home/a". A relative value passes; XdgPath adds the
// check for an absolute one.
std::wstring EnvPath(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  return WithoutTrailingSlashes(NormalizeSlashes(Utf8ToWide(value)));
}

// An XDG variable counts only when it holds an absolute path.
std::wstring XdgPath(const char* name) {
  std::wstring value = EnvPath(name);
  return !value.empty() && value[0] == L'/' ? value : std::wstring();
}

// HOME wins over the password database, and "/" is the last resort.
std::wstring HomeFolder() {
  std::wstring home = EnvPath("HOME");
  if (!home.empty()) return home;
  struct passwd entry;
  struct passwd* found = nullptr;
  // The strings of entry, pw_dir among them, lie in this buffer, so the folder is converted before
  // the function returns. An entry too long for it makes the call fail and leads to "/".
  char buffer[4096];
  if (getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
    return WithoutTrailingSlashes(Utf8ToWide(found->pw_dir));
  return L"/";
}

size_t LastSeparator(std::wstring_view path) {
  // Testing i before lowering it lets the unsigned index reach 0 without wrapping, and skips the
  // loop for an empty path.
  for (size_t i = path.size(); i-- > 0;) {
    if (IsSeparator(path[i])) return i;
  }
  return std::wstring_view::npos;
}

// The file name's last dot, not counting a leading one (".profile" has no extension).
size_t ExtensionDot(std::wstring_view name) {
  size_t dot = name.rfind(L'.');
  return dot == std::wstring_view::npos || dot == 0 ? std::wstring_view::npos : dot;
}

// stat follows symbolic links, so a link counts as the kind of thing it points to and a dangling
// one as nothing.
bool StatIs(std::wstring_view path, mode_t type) {
  struct stat st;
  return ::stat(NativePath(path).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// Simple case folding, independent of the process locale.
wchar_t FoldCase(wchar_t c) { return LowerChar(UpperChar(c)); }

bool SameFolded(std::wstring_view a, std::wstring_view b) {
  // The sizes must be compared first, because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](wchar_t x, wchar_t y) { return FoldCase(x) == FoldCase(y); });
}

// "*" matches any run, "?" one character; backtracks only to the last "*", so it stays
// linear in practice and never explodes on many stars.
bool MatchesPattern(std::wstring_view name, std::wstring_view pattern) {
  // starP is the last star seen and starN the place in name where the text after it is now being
  // tried. For "aab" against "*ab", the first "a" fits but "b" then meets "a", so starN moves to 1
  // and the rest fits from there. An empty pattern matches only an empty name.
  size_t n = 0, p = 0, starP = std::wstring_view::npos, starN = 0;
  while (n < name.size()) {
    // The star is tested before the literal comparison, so a "*" standing in the name cannot use
    // up the pattern's star as an ordinary character.
    if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == L'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::wstring_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

// Entry names of a folder without "." and "..", sorted; empty when it cannot be read.
std::vector<std::wstring> FolderEntries(std::wstring_view folder) {
  std::vector<std::wstring> names;
  // An empty folder means the current one. The temporary string behind c_str() lives until opendir
  // has returned.
  DIR* dir = ::opendir(folder.empty() ? "." : NativePath(folder).c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.push_back(Utf8ToWide(name));
  }
  ::closedir(dir);
  // readdir gives no fixed order. Sorting by character value makes the results repeatable,
  // including which of several case variants FindCaseVariant meets first.
  std::sort(names.begin(), names.end());
  return names;
}

// Unlike JoinPath this leaves backslashes alone, so an entry whose real name holds one can still
// be found.
std::wstring ChildPath(std::wstring_view folder, std::wstring_view name) {
  if (folder.empty()) return std::wstring(name);
  if (folder.back() == L'/') return std::wstring(folder) + std::wstring(name);
  return std::wstring(folder) + L"/" + std::wstring(name);
}

// The entry of folder named like name in another letter case and of the wanted kind.
std::optional<std::wstring> FindCaseVariant(std::wstring_view folder, std::wstring_view name,
                                            bool wantFolder) {
  // The first fit in sorted order wins: with "README" and "Readme" both present, "readme" finds
  // "README". An entry of the wrong kind is passed over and the search goes on.
  for (const std::wstring& entry : FolderEntries(folder)) {
    if (!SameFolded(entry, name)) continue;
    std::wstring path = ChildPath(folder, entry);
    if (wantFolder ? FolderExists(path) : FileExists(path)) return path;
  }
  return std::nullopt;
}

}  // namespace

// A backslash is legal in a Linux file name, so the path stays as written when an entry of that
// exact name exists. Otherwise every backslash becomes a slash. lstat lets a dangling link count
// as existing. The answer depends on the disk at the time of the call.
std::string NativePath(std::wstring_view path) {
  std::string native = WideToUtf8(path);
  if (native.find('\\') == std::string::npos) return native;
  struct stat st;
  if (::lstat(native.c_str(), &st) == 0) return native;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::wstring ModulePath() {
  std::string buffer(512, '\0');
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long path without an error and adds no terminating zero. A completely filled
    // buffer may therefore hold a cut path, and the loop tries again with twice the room: 512,
    // 1024 and so on.
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      return Utf8ToWide(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring InstalledDataFolder() { return InstalledDataFolderFor(ModulePath()); }

// Climbs from the executable: one under /usr/lib leads to /usr and from there to the data folder
// under /usr/share. The result is empty when a folder name on the way differs or the data folder
// does not exist, and callers take that to mean "not installed".
std::wstring InstalledDataFolderFor(std::wstring_view executable) {
  // <prefix>/lib/velumir/<executable>
  const std::wstring own = FolderOf(executable);
  if (FileNameOf(own) != L"velumir") return {};
  const std::wstring lib = FolderOf(own);
  if (FileNameOf(lib) != L"lib") return {};
  const std::wstring data = JoinPath(JoinPath(FolderOf(lib), L"share"), L"velumir");
  return FolderExists(data) ? data : std::wstring();
}

std::wstring ProgramDataFolder() {
  std::wstring installed = InstalledDataFolder();
  return installed.empty() ? FolderOf(ModulePath()) : installed;
}

// The environment variable overrides both other choices, and it may be relative, since only
// EnvPath reads it.
std::wstring ProgramFolder() {
  std::wstring home = EnvPath("VELUMIR_HOME");
  if (!home.empty()) return home;
  // An installed program's folder is not the user's to write: the user's data folder is.
  if (!InstalledDataFolder().empty()) return JoinPath(UserDataFolder(), L"velumir");
  return FolderOf(ModulePath());
}

std::wstring ExeFileName() { return FileNameOf(ModulePath()); }

std::wstring UserConfigFolder() {
  std::wstring folder = XdgPath("XDG_CONFIG_HOME");
  return folder.empty() ? JoinPath(HomeFolder(), L".config") : folder;
}

std::wstring UserDataFolder() {
  std::wstring folder = XdgPath("XDG_DATA_HOME");
  return folder.empty() ? JoinPath(JoinPath(HomeFolder(), L".local"), L"share") : folder;
}

std::wstring UserCacheFolder() {
  std::wstring folder = XdgPath("XDG_CACHE_HOME");
  return folder.empty() ? JoinPath(HomeFolder(), L".cache") : folder;
}

// Never a shared temporary folder: another user's lock there would keep this user out.
std::wstring SessionRuntimeFolder() { return XdgPath("XDG_RUNTIME_DIR"); }

// Unlike SessionRuntimeFolder this always names a folder, falling back to one in the user's cache.
// It does not create it.
std::wstring RuntimeFolder() {
  std::wstring folder = SessionRuntimeFolder();
  return folder.empty() ? JoinPath(UserCacheFolder(), L"velumir-runtime") : folder;
}

std::wstring TempFolder() {
  std::wstring folder = EnvPath("TMPDIR");
  return folder.empty() ? L"/tmp" : folder;
}

// On failure path_ stays empty, which is also how the destructor knows there is nothing to remove.
// On success lockFd_ holds the lock for the object's whole life.
TempWorkFolder::TempWorkFolder(std::wstring_view prefix) {
  const std::string folder = NativePath(TempFolder());
  const std::string name = WideToUtf8(prefix);
  // Made under a hidden name and locked before it takes its own: the sweep never meets a live
  // folder in the moment between its making and its lock.
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    // mkdtemp fills in the six X's in place and the final name reuses them: prefix "work-" may
    // give ".work-a1B2c3" and then "work-a1B2c3". The extra dot makes the hidden name one
    // character too long for the sweep's test.
    std::string hidden = folder + "/." + name + "XXXXXX";
    if (!::mkdtemp(hidden.data())) return;
    const int fd = ::open(hidden.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const std::string target = folder + "/" + name + hidden.substr(hidden.size() - 6);
    // The lock belongs to the open descriptor, not the name, so it survives the rename.
    // RENAME_NOREPLACE matters because a plain rename would silently replace an empty folder
    // already standing at target.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      lockFd_ = fd;
      path_ = Utf8ToWide(target);
      break;
    }
    // Taken before close and rmdir, which may overwrite errno. Only a name already in use is worth
    // another attempt with new random letters; other failures end the loop.
    const bool taken = errno == EEXIST;
    if (fd >= 0) ::close(fd);
    ::rmdir(hidden.c_str());
    if (!taken) return;
  }
}

TempWorkFolder::~TempWorkFolder() {
  if (path_.empty()) return;
  std::error_code error;
  // The folder goes before the descriptor is closed, so a sweep cannot lock it halfway through.
  // The error_code form reports a failed removal there instead of throwing out of a destructor.
  std::filesystem::remove_all(NativePath(path_), error);
  ::close(lockFd_);
}

// The kernel drops a flock once the last descriptor sharing it is closed, even when the process is
// killed. A lock that can be taken thus marks an abandoned folder, with no process number to
// check.
int RemoveStaleWorkFolders(std::wstring_view prefix) {
  const std::string folder = NativePath(TempFolder());
  const std::string name = WideToUtf8(prefix);
  // With an empty prefix, any six-character name in the temporary folder would match.
  if (name.empty()) return 0;
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  // closedir also closes the descriptor the stream was given, so the stream gets a duplicate and
  // dirFd stays usable for openat below. Names are gathered first, so nothing is removed while the
  // folder is being read.
  DIR* dir = ::fdopendir(::dup(dirFd));
  std::vector<std::string> found;
  while (dir) {
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    const std::string_view entryName(entry->d_name);
    if (entryName.size() == name.size() + 6 && entryName.starts_with(name))
      found.emplace_back(entryName);
  }
  if (dir) ::closedir(dir);
  int removed = 0;
  for (const std::string& entryName : found) {
    // O_NOFOLLOW and O_DIRECTORY make this fail for a symbolic link or a plain file with a fitting
    // name, which is then skipped.
    const int fd =
        ::openat(dirFd, entryName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Held while the sweep removes it, so no one else takes it meanwhile.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code error;
      // remove_all takes symbolic links inside away as links, never what they point to.
      if (std::filesystem::remove_all(folder + "/" + entryName, error) > 0 && !error) ++removed;
    }
    ::close(fd);
  }
  ::close(dirFd);
  return removed;
}

// Works on the text alone and never looks at the disk, unlike NativePath.
std::wstring NormalizeSlashes(std::wstring_view path) {
  std::wstring out(path);
  std::replace(out.begin(), out.end(), L'\\', L'/');
  return out;
}

// A name with leading slashes still lands below the folder: "a/" and "/b" give "a/b". The folder
// "/" is stripped to nothing and gets its slash back in the last line, so "/" and "b" give "/b".
// An empty name leaves a trailing slash.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring head = NormalizeSlashes(folder);
  std::wstring tail = NormalizeSlashes(name);
  // No folder means a relative name, never one under the root.
  if (head.empty()) return tail;
  while (!head.empty() && head.back() == L'/') head.pop_back();
  size_t start = tail.find_first_not_of(L'/');
  tail.erase(0, start == std::wstring::npos ? tail.size() : start);
  return head + L"/" + tail;
}

// "/a/b" gives "/a", "/a" keeps the root as "/", and a bare "a" gives an empty string, which
// JoinPath and ChildPath read as relative.
std::wstring FolderOf(std::wstring_view path) {
  size_t slash = LastSeparator(path);
  if (slash == std::wstring_view::npos) return {};
  return std::wstring(path.substr(0, slash == 0 ? 1 : slash));
}

std::wstring FileNameOf(std::wstring_view path) {
  size_t slash = LastSeparator(path);
  return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

// The dot belongs to the extension, so StemOf plus ExtensionOf gives back the file name:
// "a.tar.gz" splits into "a.tar" and ".gz".
std::wstring ExtensionOf(std::wstring_view path) {
  std::wstring name = FileNameOf(path);
  size_t dot = ExtensionDot(name);
  return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

std::wstring StemOf(std::wstring_view path) {
  std::wstring name = FileNameOf(path);
  size_t dot = ExtensionDot(name);
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

bool FileExists(std::wstring_view path) { return !path.empty() && StatIs(path, S_IFREG); }

bool FolderExists(std::wstring_view path) { return !path.empty() && StatIs(path, S_IFDIR); }

bool CreateFolders(std::wstring_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(NativePath(path)), ec);
  // The final state decides, not ec or the return value: create_directories returns false for a
  // folder that was already there, which counts as success here.
  return FolderExists(path);
}

std::optional<long long> FileSize(std::wstring_view path) {
  struct stat st;
  if (path.empty() || ::stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return static_cast<long long>(st.st_size);
}

// Existing files are compared by identity on disk, so links and other spellings of one file count
// as the same. If either is missing, only identical text does, and then "a/b" and "a\b" differ.
bool IsSameFile(std::wstring_view a, std::wstring_view b) {
  const std::optional<std::wstring> fa = FindExistingFile(a);
  const std::optional<std::wstring> fb = FindExistingFile(b);
  if (!fa || !fb) return a == b;
  std::error_code error;
  return std::filesystem::equivalent(NativePath(*fa), NativePath(*fb), error);
}

std::optional<std::wstring> FindExistingFile(std::wstring_view written) {
  if (written.empty()) return std::nullopt;
  if (FileExists(written)) return std::wstring(written);
  const std::wstring normalized = NormalizeSlashes(written);
  const std::wstring_view path = normalized;
  // Walk the components; only those that do not exist as written are looked up by case.
  std::wstring current = path[0] == L'/' ? L"/" : L"";
  // For "Docs\Readme.TXT" with "docs/readme.txt" on disk, "Docs" is replaced by "docs" first, and
  // the second name is then looked up inside it. The walk does not return to try another variant
  // of an earlier folder.
  size_t pos = 0;
  while (pos < path.size()) {
    size_t end = path.find(L'/', pos);
    if (end == std::wstring_view::npos) end = path.size();
    std::wstring_view name = path.substr(pos, end - pos);
    const bool last = end == path.size();
    pos = end + 1;
    // Leading and doubled slashes produce empty names.
    if (name.empty()) continue;
    std::wstring candidate = ChildPath(current, name);
    const bool asWritten = last ? FileExists(candidate) : FolderExists(candidate);
    // FolderEntries leaves "." and ".." out, so a search for them could not succeed; they are
    // taken as they are.
    if (asWritten || name == L"." || name == L"..") {
      current = std::move(candidate);
      continue;
    }
    std::optional<std::wstring> variant = FindCaseVariant(current, name, !last);
    if (!variant) return std::nullopt;
    current = std::move(*variant);
  }
  // A path ending in "/" names a folder, not a file.
  if (!FileExists(current)) return std::nullopt;
  return current;
}

// The result may name nothing on disk, since a path that is not found comes back unchanged.
std::wstring ExistingFileOr(std::wstring_view path) {
  return FindExistingFile(path).value_or(std::wstring(path));
}

bool IsWritable(std::wstring_view path) {
  return !path.empty() && ::access(NativePath(path).c_str(), W_OK) == 0;
}

// An empty result means nothing was found to prevent writing. A missing file is reported as an
// error, so this suits files that should already exist. The folder test comes before access, which
// would accept a writable folder.
std::string FileWriteError(std::wstring_view path) {
  if (path.empty()) return ErrnoText(ENOENT);
  const std::string native = NativePath(path);
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return ErrnoText(errno);
  if ((st.st_mode & S_IFMT) == S_IFDIR) return ErrnoText(EISDIR);
  if (::access(native.c_str(), W_OK) != 0) return ErrnoText(errno);
  return {};
}

// A folder passes too when it may be searched, because that is what its execute bit means.
bool IsExecutable(std::wstring_view path) {
  return !path.empty() && ::access(NativePath(path).c_str(), X_OK) == 0;
}

bool SocketExists(std::wstring_view path) { return !path.empty() && StatIs(path, S_IFSOCK); }

bool MakePrivate(std::wstring_view path) {
  if (path.empty()) return false;
  const std::string native = NativePath(path);
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return false;
  // 077 covers the rights of group and others. If any is set, the mask 07700 keeps only the
  // owner's rights and the special bits, so 0644 becomes 0600 and 0755 becomes 0700. A file that
  // is already private needs no chmod.
  return (st.st_mode & 077) == 0 || ::chmod(native.c_str(), st.st_mode & 07700) == 0;
}

// Returns bare names, not paths, in the sorted order of FolderEntries. An unreadable folder and
// one without matches both give an empty list.
std::vector<std::wstring> ListFolder(std::wstring_view folder, std::wstring_view pattern,
                                     bool foldersOnly) {
  std::vector<std::wstring> names;
  for (std::wstring& entry : FolderEntries(folder)) {
    if (!MatchesPattern(entry, pattern)) continue;
    if (foldersOnly && !FolderExists(ChildPath(folder, entry))) continue;
    names.push_back(std::move(entry));
  }
  return names;
}

}  // namespace platform
