// What the review commands keep between two commands: the last walk's report, the translate
// prompt's "translate without asking" box, and whether a review confirm forces the QC checks
// (not while it is a step of confirm-and-next).
#pragma once
#include <string>

namespace doc {

struct ReviewState {
  std::wstring report;
  bool autoTranslate = false;
  bool confirmWithQc = true;
};

}  // namespace doc
