// The find marks of the segment grid: the settings the rich cells colour while they draw, and
// the state of the table view's next-mark search.
#pragma once
#include <string>

namespace table {

// The find settings of the grid, which the rich cells colour while they draw.
struct GridMarkSettings {
  int column = -1;  // the column searched; -1 none
  std::wstring text;
  bool wholeWord = false;
  bool matchCase = false;
  bool markAll = false;
  int matchRow = -1;  // the current match; -1 none
  int matchStart = 0;
  int matchEnd = 0;
};

// The state of the table view's next-mark search.
struct GridMarkSearch {
  int column = -1;  // the chosen text column
  int row = -1;     // the row of the mark found last
  int start = 0;
  int end = 0;
  int found = 0;    // 1: found and not drawn yet
  int running = 0;
};

}  // namespace table
