// A statistics run over the one document (a term extraction), as the document starts it for
// the term lists.
#pragma once
#include <string_view>

namespace doc {

// A statistics run over the document while it goes on: the wait cursor and the statistics-run
// flag until it is destroyed, and once watched its progress window and stop test.
class IStatisticsRun {
 public:
  virtual ~IStatisticsRun() = default;
  // Opens the progress window; a key the views record from here on stops the run.
  virtual void Watch(std::wstring_view title) = 0;
  // True when the run must stop; otherwise the window shows the caret's place and the text.
  virtual bool StopAsked(std::wstring_view text) = 0;
  // Closes the progress window (before the run's own messages).
  virtual void CloseWatch() = 0;
};

}  // namespace doc
