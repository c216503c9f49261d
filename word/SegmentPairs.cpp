// The pairs of the Doc-mode TMX export: the source and target of every segment of Word's
// active document, read with Word's Find from the document start to its end, each once.
#include <string>
#include <vector>

#include "platform/ui.h"
#include "word/DocumentPasses.h"
#include "word/MarkFinder.h"
#include "word/WordFormView.h"

namespace word {

bool WordFormView::CollectSegmentPairs(std::vector<WordSegmentPair>& pairs) {
  IWordSelection* selection = Selection();
  if (!selection) return false;
  platform::BusyCursor busy;
  const long keptStart = selection->GetStart();
  const long keptEnd = selection->GetEnd();
  MarkFinder find(*selection);
  bool whole = true;
  // Find wraps: the first segment found again, or any before the last one, ends the walk.
  for (long from = 0;;) {
    MarkHit open, source, value, close;
    if (find.Next(kOpenMark, from, open) != Found::Yes) break;
    if (open.hidden) {
      whole = false;
      break;
    }
    from = open.end;
    // A segment without its marks gives no pair; its text is not another segment's.
    const long limit = find.NextOpening(open.end);
    if (!find.Within(kSourceMark, open.end, limit, source)) continue;
    if (source.hidden) {
      whole = false;
      break;
    }
    if (!find.Within(kValueMark, source.end, limit, value) ||
        !find.Within(kCloseMark, value.end, limit, close)) {
      continue;
    }
    if (close.hidden) {
      whole = false;
      break;
    }
    const std::wstring sourceText = find.Read(open.end, source.start);
    const std::wstring targetText = find.Read(value.end, close.start);
    from = close.end;
    if (!sourceText.empty() && !targetText.empty() && targetText != L" ")
      pairs.push_back({sourceText, targetText, find.Read(source.end, value.start)});
  }
  if (!whole) platform::ShowMessage(kHiddenContentMessage);
  find.Select(keptStart, keptEnd);
  return whole;
}

}  // namespace word
