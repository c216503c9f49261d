// The stop test of a whole-file run: a key that the views recorded since the run began (the
// cloud failure prompt records Esc), Esc held down, or the run's progress window cancelled.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace rt {
class COleRichEditCtrl;
}

namespace doc {

class RunWatch {
 public:
  // Opens the progress window and takes the recorded key as the run's start; made after the
  // run's start prompt, so that what the prompt records counts.
  explicit RunWatch(std::wstring_view title);
  ~RunWatch();
  RunWatch(const RunWatch&) = delete;
  RunWatch& operator=(const RunWatch&) = delete;

  // True when the run must stop; otherwise the window shows percent and text.
  bool StopAsked(int percent, std::wstring_view text);
  // Closes the window (before the run's own messages); later tests see only the keys.
  void Close() { progress_.reset(); }

 private:
  int startKey_ = 0;
  std::unique_ptr<platform::Progress> progress_;
};

// What a source statistics or term extraction run holds while it goes on: the wait cursor and
// the statistics-run flag that the memory reads, both ended on every way out, and its stop test.
class StatisticsRunScope {
 public:
  StatisticsRunScope();
  ~StatisticsRunScope();
  StatisticsRunScope(const StatisticsRunScope&) = delete;
  StatisticsRunScope& operator=(const StatisticsRunScope&) = delete;
  // Ends the wait cursor before the run's last questions.
  void EndBusy();

  std::unique_ptr<RunWatch> watch;

 private:
  bool busy_ = true;
};

// The caret's place in the text, in percent (100 for an empty text).
int CaretPercent(const rt::COleRichEditCtrl& text);

}  // namespace doc
