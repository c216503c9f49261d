#include "platform/System.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/Paths.h"
#include "platform/Utf.h"

extern char** environ;

namespace platform {
namespace {

// A name with separators would place the lock outside the runtime folder.
std::wstring LockFileName(std::wstring_view name) {
  std::wstring file(name);
  std::replace(file.begin(), file.end(), L'/', L'_');
  std::replace(file.begin(), file.end(), L'\\', L'_');
  return file + L".lock";
}

class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attr_);
    // Programs start with default signal handling, whatever this process ignores or blocks
    // (SIGPIPE is ignored by the network code).
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  // The child leads a new process group (its id the child's).
  void NewGroup() {
    short flags = 0;
    posix_spawnattr_getflags(&attr_, &flags);
    posix_spawnattr_setflags(&attr_, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
    posix_spawnattr_setpgroup(&attr_, 0);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* Get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

}  // namespace

namespace {

// The lock folder must be this user's own: a folder reached through a link, or one that
// another user owns, could let that user hold or remove the lock.
bool PrepareLockFolder(const std::string& folder, std::string& error) {
  if (!SessionRuntimeFolder().empty()) return true;  // the session's own, made by the system
  CreateFolders(FolderOf(Utf8ToWide(folder)));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "Cannot create the lock folder " + folder + ": " + ErrnoText(errno);
    return false;
  }
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    error = "The lock folder " + folder + " is not a folder of this user";
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    error = "Cannot make the lock folder " + folder + " private: " + ErrnoText(errno);
    return false;
  }
  return true;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::wstring_view name) {
  const std::string folder = NativePath(RuntimeFolder());
  if (!PrepareLockFolder(folder, error_)) return;
  const std::string path = folder + "/" + NativePath(LockFileName(name));
  // Close-on-exec: a program started later must not keep holding the lock. No link is
  // followed, so the lock cannot be redirected onto another file.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = "Cannot open the lock file " + path + ": " + ErrnoText(errno);
    return;
  }
  // flock belongs to the open file description, so a second open in this process is
  // refused just like another process.
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = fd;
    return;
  }
  if (errno != EWOULDBLOCK) error_ = "Cannot lock " + path + ": " + ErrnoText(errno);
  ::close(fd);
}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

DynamicLibrary::~DynamicLibrary() { Close(); }

bool DynamicLibrary::Open(std::wstring_view path) {
  Close();
  handle_ = ::dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = ::dlerror();
    error_ = reason ? reason : "Cannot load " + NativePath(path);
    return false;
  }
  error_.clear();
  return true;
}

void DynamicLibrary::Close() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

void* DynamicLibrary::Symbol(const char* name) {
  if (!handle_) {
    error_ = "No library is open";
    return nullptr;
  }
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (!address) {
    const char* reason = ::dlerror();
    error_ = reason ? reason : std::string("Symbol is null: ") + name;
    return nullptr;
  }
  error_.clear();
  return address;
}

namespace {

// The standard streams of a child on /dev/null.
class QuietStreams {
 public:
  QuietStreams() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
  }
  ~QuietStreams() { posix_spawn_file_actions_destroy(&actions_); }
  QuietStreams(const QuietStreams&) = delete;
  QuietStreams& operator=(const QuietStreams&) = delete;
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// posix_spawn(p) of program with args; 0 when it could not start.
pid_t Spawn(std::wstring_view program, const std::vector<std::wstring>& args,
            const posix_spawn_file_actions_t* actions, const SpawnAttributes& attributes) {
  std::vector<std::string> strings;
  strings.reserve(args.size() + 1);
  strings.push_back(NativePath(program));
  for (const auto& arg : args) strings.push_back(NativePath(arg));
  std::vector<char*> argv;
  for (auto& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const bool searchPath = program.find(L'/') == std::wstring_view::npos;
  int rc = searchPath
               ? ::posix_spawnp(&child, argv[0], actions, attributes.Get(), argv.data(), environ)
               : ::posix_spawn(&child, argv[0], actions, attributes.Get(), argv.data(), environ);
  return rc == 0 ? child : 0;
}

}  // namespace

ProgramRun RunProgram(std::wstring_view program, const std::vector<std::wstring>& args,
                      std::uint64_t timeoutMs) {
  SpawnAttributes attributes;
  attributes.NewGroup();
  QuietStreams streams;
  const pid_t child = Spawn(program, args, streams.Get(), attributes);
  if (child == 0) return {};
  const std::uint64_t deadline = TickCount() + timeoutMs;
  ProgramRun run;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) {
      ::kill(-child, SIGKILL);
      run.result = RunResult::Failed;
      return run;
    }
    if (TickCount() >= deadline) {
      ::kill(-child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      run.result = RunResult::TimedOut;
      return run;
    }
    SleepMs(50);
  }
  // Helpers left in the group would keep the program's files busy.
  ::kill(-child, SIGKILL);
  run.result = RunResult::Exited;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::optional<std::string> AnswerOfChild(const std::function<std::optional<std::string>()>& work,
                                         std::size_t maxBytes, std::uint64_t timeoutMs) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return std::nullopt;
  }
  if (child == 0) {
    // A group of its own: whatever the work starts goes with it.
    ::setpgid(0, 0);
    ::close(channel[0]);
    const int quiet = ::open("/dev/null", O_RDWR);
    if (quiet >= 0) {
      for (int fd : {0, 1, 2}) ::dup2(quiet, fd);
      if (quiet > 2) ::close(quiet);
    }
    std::optional<std::string> answer;
    try {
      answer = work();
    } catch (...) {
      ::_exit(3);
    }
    if (!answer) ::_exit(2);
    // The answer after a mark: work that ends the process itself gives no mark, so no answer.
    const std::string sent = "+" + answer->substr(0, maxBytes + 1);
    const std::size_t length = sent.size();
    std::size_t written = 0;
    while (written < length) {
      const ssize_t n = ::write(channel[1], sent.data() + written, length - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ::_exit(4);
      written += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  // Read until the child closes its end (it ends) or the time is up.
  const std::uint64_t deadline = TickCount() + timeoutMs;
  std::string answer;
  bool timedOut = false;
  char buffer[4096];
  for (;;) {
    const std::uint64_t now = TickCount();
    if (now >= deadline) {
      timedOut = true;
      break;
    }
    pollfd wait{channel[0], POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(std::min<std::uint64_t>(deadline - now, 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      timedOut = true;
      break;
    }
    if (ready == 0) continue;
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // The mark and one byte beyond maxBytes are enough to tell an answer that is too long.
    const std::size_t room = maxBytes + 2 - std::min(answer.size(), maxBytes + 2);
    answer.append(buffer, std::min(static_cast<std::size_t>(n), room));
  }
  ::close(channel[0]);
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ::kill(-child, SIGKILL);
  if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty() ||
      answer[0] != '+' || answer.size() > maxBytes + 1)
    return std::nullopt;
  return answer.substr(1);
}

bool StartProgram(std::wstring_view program, const std::vector<std::wstring>& args, int* pid) {
  SpawnAttributes attributes;
  const pid_t child = Spawn(program, args, nullptr, attributes);
  if (child == 0) return false;
  if (pid) {
    *pid = child;
  } else {
    std::thread([child] {
      int status;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  return true;
}

std::wstring FindProgramOnPath(std::wstring_view name) {
  if (name.empty()) return {};
  const std::string entries = EnvironmentValue("PATH");
  std::size_t start = 0;
  while (start < entries.size()) {
    std::size_t end = entries.find(':', start);
    if (end == std::string::npos) end = entries.size();
    const std::string folder = entries.substr(start, end - start);
    if (!folder.empty()) {
      const std::wstring candidate = Utf8ToWide(folder) + L"/" + std::wstring(name);
      if (FileExists(candidate) && IsExecutable(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

std::string EnvironmentValue(const char* name) {
  const char* value = name ? std::getenv(name) : nullptr;
  return value ? std::string(value) : std::string();
}

int ProcessId() { return static_cast<int>(::getpid()); }

bool ShellOpen(std::wstring_view fileOrUrl) {
  return StartProgram(L"xdg-open", {std::wstring(fileOrUrl)});
}

std::uint64_t TickCount() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::tm LocalTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

void SleepMs(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

SystemIdentity SystemInfo() {
  utsname info{};
  if (::uname(&info) != 0) return {};
  return {info.sysname, info.release, info.machine};
}

void EndProcessNow(int code) {
  std::fflush(nullptr);
  ::_exit(code);
}

std::string ErrnoText(int error) {
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);  // GNU form: returns the text
}

}  // namespace platform
