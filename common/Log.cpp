#include "common/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "common/Globals.h"
#include "platform/Paths.h"

namespace common {
namespace {

std::mutex logLock;
std::FILE* logFile = nullptr;

}  // namespace

void OpenLogFile() {
  std::lock_guard guard(logLock);
  if (logFile) return;  // a second handle would replace the first and leak it
  // The path goes to the system as UTF-8, so any folder name reaches the file.
  std::string path = platform::NativePath(platform::JoinPath(ProgramFolder(), L"logcat.log"));
  logFile = std::fopen(path.c_str(), "a+");
  if (!logFile) logFile = std::fopen(path.c_str(), "w");
  if (!logFile) return;
  std::fseek(logFile, 0, SEEK_END);
  std::string separator(123, '=');
  separator += "\r\n";
  std::fwrite(separator.data(), 1, separator.size(), logFile);
  std::fflush(logFile);
}

void CloseLogFile() {
  std::lock_guard guard(logLock);
  if (!logFile) return;
  std::fclose(logFile);
  logFile = nullptr;
}

bool IsLogOpen() {
  std::lock_guard guard(logLock);
  return logFile != nullptr;
}

void LogInfo(int, std::string_view, std::string_view, std::string_view) {}

void LogError(int, std::string_view, std::string_view, std::string_view) {}

}  // namespace common
