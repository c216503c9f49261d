// The marks of a cell's RTF as (start, end) pairs from the top, for the tests of the mark walk.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "richtext/OleRichEditCtrl.h"
#include "table/GridMarks.h"

namespace test_support {

using MarkSpans = std::vector<std::pair<int, int>>;

inline MarkSpans MarksIn(const std::wstring& rtf) {
  rt::COleRichEditCtrl ed;
  ed.SetRtf(rtf);
  MarkSpans out;
  // The span is read in the body, not in the step: g++ 12 ends the life of a variable declared
  // in a for condition before the step runs, so an optimised step read a dead span and the
  // walk never moved on.
  for (rt::Pos p = 0;;) {
    const auto span = table::FindMarkForward(ed.Doc(), p);
    if (!span) break;
    out.emplace_back(span->start, span->end);
    p = span->end;
  }
  return out;
}

}  // namespace test_support
