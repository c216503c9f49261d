// The program's log, "logcat.log" in the program folder. Each opening appends a separator line
// that marks the start of a run; the record writers accept every record and write nothing.
#pragma once
#include <string_view>

namespace common {

// Opens the log for appending (creating it when missing) and writes the separator line: 123 "="
// and CR LF. A failure leaves no log open and is not reported.
void OpenLogFile();
// Closes the log when one is open.
void CloseLogFile();
bool IsLogOpen();

// A record: code (1 for progress, the system error code for failures), message ("Entry",
// "End"), routine ("Class::method") and source line as decimal text.
void LogInfo(int code, std::string_view message, std::string_view routine, std::string_view line);
void LogError(int code, std::string_view message, std::string_view routine, std::string_view line);

}  // namespace common
