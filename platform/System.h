// Process-level services: single instance, dynamic libraries, starting programs, time.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Holds an flock on "<RuntimeFolder>/<name>.lock" while alive; the fallback folder is made
// with mode 0700 and must be this user's own. The lock belongs to this object alone: a second
// lock of the same name, in this process or another, is refused, and started programs do not
// inherit it.
class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(std::wstring_view name);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
  // False when another holder has the lock, or when the lock file cannot be opened.
  bool Acquired() const { return fd_ >= 0; }
  // Why the lock file could not be opened or locked; empty when another holder has it,
  // so the caller can tell "already running" from a broken runtime folder.
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

// A loaded shared library; closed when destroyed.
class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  // False with the loader's reason in Error() when the file is missing or not a library.
  bool Open(std::wstring_view path);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  // nullptr (and Error() set) when the export is missing.
  void* Symbol(const char* name);
  const std::string& Error() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// Starts program with arguments through posix_spawn (no shell); false when it cannot start.
// A program without "/" is looked up on PATH. With pid the caller waits for the child;
// without, the child is reaped in the background so no zombie stays.
bool StartProgram(std::wstring_view program, const std::vector<std::wstring>& args,
                  int* pid = nullptr);
// How a program run to its end went.
enum class RunResult {
  Exited,     // it ended by itself; exitCode tells how
  NotStarted, // it could not be started
  TimedOut,   // it was still running at the time limit and was ended
  Failed,     // waiting for it failed
};
struct ProgramRun {
  RunResult result = RunResult::NotStarted;
  int exitCode = -1;  // the exit code after Exited, -1 when it ended by a signal
  bool Succeeded() const { return result == RunResult::Exited && exitCode == 0; }
};
// Runs program with arguments (no shell; without "/" looked up on PATH) in a process group of
// its own, the standard streams on /dev/null, and waits at most timeoutMs for it. The whole
// group is ended afterwards, so helpers it left behind (or, at the time limit, the program and
// its helpers) do not outlive the run.
ProgramRun RunProgram(std::wstring_view program, const std::vector<std::wstring>& args,
                      std::uint64_t timeoutMs);

// Runs work in a forked copy of this process and returns the text it gave, at most maxBytes;
// nullopt when work gave nothing, the child died (a signal, a fault of the loader), or it was
// still running after timeoutMs and was killed. The child's standard streams are /dev/null and
// it ends with _exit, so nothing of this process (files, exit handlers) is flushed twice. For
// work that may crash or hang and must not take the program along (probing an unknown library).
std::optional<std::string> AnswerOfChild(const std::function<std::optional<std::string>()>& work,
                                         std::size_t maxBytes, std::uint64_t timeoutMs);

// The first file called name in the folders of PATH that this process may run; empty when
// there is none (or PATH is unset).
std::wstring FindProgramOnPath(std::wstring_view name);

// The value of the environment variable name; empty when it is unset or empty.
std::string EnvironmentValue(const char* name);
// This process's id.
int ProcessId();

// Opens a file or page with the desktop's default program (xdg-open), never through a shell.
bool ShellOpen(std::wstring_view fileOrUrl);

// Milliseconds from a steady clock (GetTickCount).
std::uint64_t TickCount();
// Local broken-down time of now.
std::tm LocalTimeNow();
// Sleeps the calling thread.
void SleepMs(unsigned ms);

// The kernel's name, release and machine type ("Linux", "6.1.0-18-amd64", "x86_64");
// empty when the system does not tell.
struct SystemIdentity {
  std::string name;
  std::string release;
  std::string machine;
};
SystemIdentity SystemInfo();

// Ends the process at once with code after flushing the C streams: no destructors and no
// exit handlers run.
[[noreturn]] void EndProcessNow(int code);

// The system's text for an errno value ("No such file or directory"), safe from any thread.
std::string ErrnoText(int error);

}  // namespace platform
