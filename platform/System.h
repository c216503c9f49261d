// Process-level services: single instance, dynamic libraries, starting programs, time.
#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Holds an flock on "<RuntimeFolder>/<name>.lock" while alive.
class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(std::wstring_view name);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
  // False when another process holds the lock.
  bool Acquired() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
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
bool StartProgram(std::wstring_view program, const std::vector<std::wstring>& args,
                  int* pid = nullptr);
// Opens a file or page with the desktop's default program (xdg-open), never through a shell.
bool ShellOpen(std::wstring_view fileOrUrl);

// Milliseconds from a steady clock (GetTickCount).
std::uint64_t TickCount();
// Local broken-down time of now.
std::tm LocalTimeNow();
// Sleeps the calling thread.
void SleepMs(unsigned ms);

}  // namespace platform
