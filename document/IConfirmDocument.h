// What the confirm half of the sentence cycle needs of its document: whether the open file may
// be translated, the work mode and its Word view, the work view's selection and marks, the
// file's save, the open knowledge base, the sentence rules, the fields of a pair and the
// translate the moving-on commands end in. The document implements it; a SentenceConfirmation
// works through it.
#pragma once
#include <string>
#include <string_view>

#include "richtext/CharFormat.h"

namespace memory {
class TransLocal;
}
namespace rt::seg {
class SentenceSettings;
}
namespace word {
class IWordFormView;
}

namespace doc {

class IConfirmDocument {
 public:
  virtual ~IConfirmDocument() = default;
  // Whether the sentence commands may work on the open file (in work mode "Rtf" a bilingual
  // file, or one the translator agrees to make a project of; told when not).
  virtual bool CheckTranslatableDocument() = 0;
  // Work mode "Doc", and its Word view (null when there is none).
  virtual bool InDocMode() const = 0;
  virtual word::IWordFormView* WordView() const = 0;
  // The selection's text of the work view (nothing in table mode).
  virtual std::wstring GetSelectedText() = 0;
  // The work view's selection: its text, and its range in start and end (nothing in table
  // mode).
  virtual std::wstring GetSelectionAndText(rt::Pos& start, rt::Pos& end) = 0;
  // Selects [start, end) in the work view (nothing in table mode).
  virtual void RestoreSelection(rt::Pos start, rt::Pos end) = 0;
  // The selection given up its leading blanks and its final paragraph mark, and its text.
  virtual std::wstring TrimSelectionText(std::wstring text) = 0;
  // Whether a selected text holds pair marks only as one whole pair (told when not).
  virtual bool CheckSelectedPairMarkup(const std::wstring& text) = 0;
  // The marks around the sentence under work taken out of the work view (Word's working marks,
  // the view's protection marks).
  virtual void LeaveSegmentMarks() = 0;
  // Command ID_TRANS_ASENT: translates the sentence at the caret (in table mode the current
  // row's), where the moving-on commands end.
  virtual void OnTranslateCurrentSentence() = 0;
  // The document's file as the user's: made absolute, and put in the recent files when asked.
  virtual void SetPathName(const std::wstring& path, bool addToRecent) = 0;
  // File Save: to the document's path, or save-as when it has none.
  virtual bool SaveCurrentDocument() = 0;
  // The open knowledge base: its analysis entries and its sentence library.
  virtual memory::TransLocal& Knowledge() = 0;
  // The sentence rules of the direction, for the segment rules on a text.
  virtual const rt::seg::SentenceSettings& SentenceRules() const = 0;
  // 1 source, 2 match field, 3 target of a pair; "格式错误" for broken marks.
  virtual std::wstring PairField(std::wstring_view pair, int field) const = 0;
};

}  // namespace doc
