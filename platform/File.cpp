#include "platform/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Paths.h"
#include "platform/System.h"

namespace platform {
namespace {

// errno stays as it was: the callers leave it for theirs.
void SetError(std::string* error, const std::string& what, const std::string& path, int code) {
  if (!error) return;
  const int kept = errno;
  *error = path.empty() ? what : what + " " + path;
  if (code) *error += ": " + ErrnoText(code);
  errno = kept;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // close() can report a failed delayed write, so its result counts.
  bool Close() {
    if (fd_ < 0) return true;
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The errno that tells why what is not a regular file cannot be read or written as one.
int NotAFileCode(const struct stat& what) { return S_ISDIR(what.st_mode) ? EISDIR : EINVAL; }

void SyncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());
}

// Moves from over to only when to does not exist yet, without a window in which another
// writer could slip in between the test and the move.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the flag: a hard link fails on an existing name as well.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// The system's own view of the path: only "/" separates.
std::string FolderForTemp(const std::string& target) {
  size_t slash = target.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : target.substr(0, slash);
}

std::string NameForTemp(const std::string& target) {
  size_t slash = target.rfind('/');
  return slash == std::string::npos ? target : target.substr(slash + 1);
}

// ".NAME.tmpPID-N" as TempFile names it: the process number, or 0 for another name.
pid_t TempFileProcess(std::string_view name) {
  const size_t tmp = name.rfind(".tmp");
  if (name.size() < 2 || name[0] != '.' || tmp == std::string_view::npos || tmp < 2) return 0;
  std::string_view rest = name.substr(tmp + 4);
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == rest.size()) return 0;
  auto digits = [](std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

bool ProcessIsGone(pid_t pid) {
  if (pid == ::getpid()) return false;
  // Another user's live process answers EPERM.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

int RemoveStaleTempFilesIn(const std::string& folder) {
  FileDescriptor dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd.Valid()) return 0;
  DIR* dir = ::fdopendir(::dup(dirFd.Get()));
  if (!dir) return 0;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = TempFileProcess(entry->d_name);
    if (pid > 0 && ProcessIsGone(pid)) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& name : stale) {
    FileDescriptor fd(::openat(dirFd.Get(), name.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    // A writer holds its temporary file locked, also one whose process number this system
    // does not know (another machine on a shared folder).
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::unlinkat(dirFd.Get(), name.c_str(), 0) == 0) ++removed;
  }
  return removed;
}

// A temporary file beside the target; removed unless committed.
class TempFile {
 public:
  ~TempFile() {
    if (!name_.empty()) {
      fd_.Close();
      ::unlink(name_.c_str());
    }
  }

  // The folder's permission rules (and the umask, for new files) apply as for the target.
  // mode: the permissions the file is made with (less the umask); a rewrite of a private file
  // is private from the first byte, not only once it is renamed over the old one.
  bool Create(const std::string& target, mode_t mode, std::string* error) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderForTemp(target);
    RemoveStaleTempFilesIn(folder);
    // Short enough that the suffix never makes the name too long for the file system.
    const std::string base = folder + "/." + NameForTemp(target).substr(0, 200) + ".tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = base + std::to_string(::getpid()) + "-" + std::to_string(counter++);
      int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd >= 0) {
        // Held until the file is renamed or removed: the sweep above leaves it alone.
        ::flock(fd, LOCK_EX | LOCK_NB);
        fd_.Reset(fd);
        name_ = std::move(name);
        return true;
      }
      if (errno != EEXIST) break;
    }
    SetError(error, "Cannot create a temporary file in", folder, errno);
    return false;
  }

  bool Write(const char* data, size_t size, std::string* error) {
    if (WriteAll(fd_.Get(), data, size)) {
      // Start writing back what is there, so the flush of a large file at its commit does not
      // wait for all of it.
      ::sync_file_range(fd_.Get(), written_, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
      written_ += static_cast<off_t>(size);
      return true;
    }
    SetError(error, "Cannot write", name_, errno);
    return false;
  }

  // Takes the mode (and, when allowed, the owner) of like, flushes and moves over target.
  bool Commit(const std::string& target, const struct stat* like, bool replace,
              std::string* error) {
    if (like) {
      ::fchmod(fd_.Get(), like->st_mode & 07777);
      if (::fchown(fd_.Get(), like->st_uid, like->st_gid) != 0) {
        // Only the owner or root may give a file away; the mode is kept all the same.
      }
    }
    if (::fsync(fd_.Get()) != 0 || !fd_.Close()) {
      SetError(error, "Cannot write", target, errno);
      return false;
    }
    int code = 0;
    if (replace) code = ::rename(name_.c_str(), target.c_str()) == 0 ? 0 : errno;
    else code = RenameNoReplace(name_, target);
    if (code != 0) {
      SetError(error, "Cannot replace", target, code);
      errno = code;
      return false;
    }
    name_.clear();
    SyncFolder(FolderForTemp(target));
    return true;
  }

 private:
  FileDescriptor fd_;
  std::string name_;
  off_t written_ = 0;
};

// A link is rewritten at the file it points to, so the link itself stays; a dangling link
// gets its target created rather than being replaced by a file.
std::string ResolveLink(const std::string& native) {
  std::string path = native;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    char target[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return path;
    std::string next(target, static_cast<size_t>(n));
    if (next[0] != '/') {
      const size_t slash = path.rfind('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  return path;
}

bool ReadFromFd(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

bool ReadFileBytes(std::wstring_view path, std::string& out) {
  out.clear();
  FileDescriptor fd(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (S_ISREG(st.st_mode)) out.reserve(static_cast<size_t>(st.st_size));
  if (ReadFromFd(fd.Get(), out)) return true;
  out.clear();
  return false;
}

struct AtomicFileWriter::State {
  std::string target;
  struct stat old {};
  bool exists = false;
  bool failed = false;
  TempFile temp;
};

AtomicFileWriter::AtomicFileWriter() : state_(nullptr) {}
AtomicFileWriter::~AtomicFileWriter() { delete state_; }

bool AtomicFileWriter::Open(std::wstring_view path, std::string* error) {
  delete state_;
  state_ = nullptr;
  if (path.empty()) {
    SetError(error, "Cannot write a file without a name", "", 0);
    errno = ENOENT;
    return false;
  }
  auto state = std::make_unique<State>();
  state->target = ResolveLink(NativePath(path));
  state->exists = ::stat(state->target.c_str(), &state->old) == 0;
  if (state->exists && !S_ISREG(state->old.st_mode)) {
    SetError(error, "Cannot write", state->target + ": it is not a regular file", 0);
    errno = NotAFileCode(state->old);
    return false;
  }
  // A file the user may not write stays as it is, though the folder would allow a rename.
  if (state->exists && ::access(state->target.c_str(), W_OK) != 0) {
    SetError(error, "Cannot write", state->target, errno);
    return false;
  }
  const mode_t mode = state->exists ? (state->old.st_mode & 0777) : 0666;
  if (!state->temp.Create(state->target, mode, error)) return false;
  state_ = state.release();
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes, std::string* error) {
  if (!state_ || state_->failed) return false;
  if (state_->temp.Write(bytes.data(), bytes.size(), error)) return true;
  state_->failed = true;
  return false;
}

bool AtomicFileWriter::Commit(std::string* error) {
  if (!state_ || state_->failed) return false;
  const bool done =
      state_->temp.Commit(state_->target, state_->exists ? &state_->old : nullptr, true, error);
  delete state_;
  state_ = nullptr;
  return done;
}

bool WriteFileAtomic(std::wstring_view path, std::string_view bytes, std::string* error) {
  int code = 0;
  {
    AtomicFileWriter writer;
    if (writer.Open(path, error) && writer.Write(bytes, error) && writer.Commit(error)) return true;
    code = errno;
  }
  // The writer's clean-up may have set errno again.
  errno = code;
  return false;
}

namespace {

// CopyFileTo's work: 0, or the errno of the step that failed.
int CopyFileCode(std::wstring_view from, std::wstring_view to, bool overwrite) {
  FileDescriptor in(::open(NativePath(from).c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.Valid()) return errno;
  struct stat source;
  if (::fstat(in.Get(), &source) != 0) return errno;
  if (!S_ISREG(source.st_mode)) return NotAFileCode(source);
  const std::string target = ResolveLink(NativePath(to));
  struct stat existing;
  if (::stat(target.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) return NotAFileCode(existing);
    if (!overwrite) return EEXIST;
    // A copy onto itself would empty the file.
    if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) return EINVAL;
  }
  TempFile temp;
  if (!temp.Create(target, source.st_mode & 0777, nullptr)) return errno;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    if (!temp.Write(buffer, static_cast<size_t>(n), nullptr)) return errno;
  }
  return temp.Commit(target, &source, overwrite, nullptr) ? 0 : errno;
}

}  // namespace

bool CopyFileTo(std::wstring_view from, std::wstring_view to, bool overwrite) {
  const int code = CopyFileCode(from, to, overwrite);
  if (code == 0) return true;
  errno = code;
  return false;
}

std::string FileIdentity(std::wstring_view path) {
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0) return {};
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
         std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

int RemoveStaleTempFiles(std::wstring_view folder) {
  return RemoveStaleTempFilesIn(folder.empty() ? std::string(".") : NativePath(folder));
}

int RemoveStaleProcessFiles(std::wstring_view folder, std::string_view prefix,
                            std::string_view suffix) {
  const std::string path = folder.empty() ? std::string(".") : NativePath(folder);
  FileDescriptor dirFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd.Valid()) return 0;
  DIR* dir = ::fdopendir(::dup(dirFd.Get()));
  if (!dir) return 0;
  auto digits = [](std::string_view text) {
    return !text.empty() && text.size() <= 9 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
      continue;
    const std::string_view middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || !digits(middle.substr(0, dash)) ||
        !digits(middle.substr(dash + 1)))
      continue;
    if (ProcessIsGone(static_cast<pid_t>(std::stol(std::string(middle.substr(0, dash))))))
      stale.emplace_back(name);
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& name : stale) {
    struct stat st;
    if (::fstatat(dirFd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    if (::unlinkat(dirFd.Get(), name.c_str(), 0) == 0) ++removed;
  }
  return removed;
}

int ReadByte(std::FILE* stream) { return getc_unlocked(stream); }

bool RemoveFile(std::wstring_view path) { return ::unlink(NativePath(path).c_str()) == 0; }

bool RemoveEmptyFolder(std::wstring_view path) {
  return !path.empty() && ::rmdir(NativePath(path).c_str()) == 0;
}

bool RenameFile(std::wstring_view from, std::wstring_view to) {
  return RenameNoReplace(NativePath(from), NativePath(to)) == 0;
}

bool CreatePrivateFile(std::wstring_view path) {
  if (path.empty()) return false;
  FileDescriptor fd(::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  return fd.Valid() && ::fchmod(fd.Get(), 0600) == 0;
}

NewFileResult CreateNewFile(std::wstring_view path) {
  if (path.empty()) return NewFileResult::Failed;
  FileDescriptor fd(
      ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.Valid()) return NewFileResult::Created;
  return errno == EEXIST ? NewFileResult::Exists : NewFileResult::Failed;
}

ReadOnlyFile::~ReadOnlyFile() { Close(); }

bool ReadOnlyFile::Open(std::wstring_view path) {
  Close();
  if (path.empty()) return false;
  fd_ = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = st.st_size;
  return fd_ >= 0;
}

void ReadOnlyFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

std::size_t ReadOnlyFile::ReadAt(long long offset, char* buffer, std::size_t size) const {
  if (fd_ < 0 || offset < 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd_, buffer + done, size - done, static_cast<off_t>(offset) +
                                                                     static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace platform
