// The searches the whole-document walks make for the segment marks with Word's Find. Find
// wraps to the document start, so a hit before the place its search began means the mark is
// not there any more; and a mark that lies behind the next "{0>" belongs to a later segment.
#pragma once
#include <climits>
#include <string>
#include <string_view>

#include "richtext/segments/SegmentMarks.h"
#include "word/WordAutomation.h"

namespace word {

inline constexpr std::wstring_view kOpenMark = rt::seg::kSegmentOpen;
inline constexpr std::wstring_view kSourceMark = rt::seg::kSourceEnd;
inline constexpr std::wstring_view kValueMark = rt::seg::kValueEnd;
inline constexpr std::wstring_view kCloseMark = rt::seg::kSegmentClose;

// Where a found mark stands. Find leaves a mark that lies in hidden text collapsed at its
// start; its range is still the mark's length.
struct MarkHit {
  long start = 0;
  long end = 0;
  bool hidden = false;
};

enum class Found { Yes, No, Wrapped };

// No limit: the rest of the document.
inline constexpr long kToEnd = LONG_MAX;

class MarkFinder {
 public:
  // Find set up as the walks use it: formatting cleared, wrap on, case matched.
  explicit MarkFinder(IWordSelection& selection);

  // mark searched from `from` on; a hit selects it.
  Found Next(std::wstring_view mark, long from, MarkHit& hit);
  // A hit from `from` on that ends by `limit`.
  bool Within(std::wstring_view mark, long from, long limit, MarkHit& hit) {
    return Next(mark, from, hit) == Found::Yes && hit.end <= limit;
  }
  // Where the next opening mark from `from` on starts; kToEnd without one.
  long NextOpening(long from);

  void Select(long a, long b);
  std::wstring Read(long a, long b);
  // [a, b) deleted and text put in its place: it takes the format of the character before a.
  void Replace(long a, long b, std::wstring_view text);
  // Text replaced by text in the format of its own last character (plain, not the mark's).
  void Rewrite(long a, long b, std::wstring_view text);
  void Delete(long a, long b) { Replace(a, b, {}); }

 private:
  IWordSelection& selection_;
  IWordFind& find_;
};

}  // namespace word
