// What the translate half of the sentence cycle needs of its document: the work view's selection
// and the sentence or pair at its caret, the work mode and Word's view, the dictionary's
// analysis, the open knowledge base, the pair markup and the text the quality check left on the
// current sentence.
#pragma once
#include <string>
#include <string_view>

#include "richtext/CharFormat.h"

namespace memory {
class TransLocal;
}
namespace word {
class IWordFormView;
}

namespace doc {

class ISentenceDocument {
 public:
  virtual ~ISentenceDocument() = default;
  // False (after telling the translator) when the work view holds nothing to translate.
  virtual bool CheckTranslatableDocument() = 0;
  // The work view's selection and its text, and the selection put back.
  virtual std::wstring GetSelectionAndText(rt::Pos& start, rt::Pos& end) = 0;
  virtual void RestoreSelection(rt::Pos start, rt::Pos end) = 0;
  // The result panes and the current-sentence record emptied for a new sentence.
  virtual void ClearResultPanes() = 0;
  virtual void ResetCurrentSentence() = 0;
  // The working marks of the sentence last worked on taken away.
  virtual void LeaveSegmentMarks() = 0;
  // The sentence or pair at the caret (or the selected one) into the record; false when there
  // is none or the selection was refused.
  virtual bool GetASentOrPair(bool refusePlainSelection, bool withRtf) = 0;
  // Work mode "Doc", and its Word view (null when there is none).
  virtual bool InDocMode() const = 0;
  virtual word::IWordFormView* WordView() const = 0;
  // The dictionary's analysis of text into the units of the current sentence; refresh 1 fills
  // the analysis panes as well.
  virtual void NormalizePhrase(std::wstring_view text, int keep, int refresh) = 0;
  // The keyboard focus to the work view.
  virtual void FocusWorkView() = 0;
  // The open knowledge base: its library, dictionary and the entries of the last analysis.
  virtual memory::TransLocal& Knowledge() = 0;
  // What the quality check found in the current sentence's existing target.
  virtual std::wstring& SentenceQaText() = 0;
  // Field 1 (source), 2 (match field) or 3 (target) of a pair.
  virtual std::wstring PairField(std::wstring_view pair, int field) const = 0;
};

}  // namespace doc
