// The confirm half of the translator's cycle on the current sentence: the edited target
// confirmed into the grid's row in table mode, or written as the pair into the bilingual text
// (or through Word in work mode "Doc") with the source's objects back in it, stored in the
// memory, the file saved; the moving on to the next sentence, the current one widened by the
// next; and the two pair writers of the whole-file runs. The document owns one; it works on
// the document's current-sentence record and on the document through IConfirmDocument.
#pragma once
#include <optional>
#include <string>

namespace rt {
class COleRichEditCtrl;
}

namespace doc {

class CurrentSentence;
class IConfirmDocument;
struct DocumentLinks;

class SentenceConfirmation {
 public:
  // text is the bilingual text; links give the views and panes the confirm reads and writes.
  SentenceConfirmation(IConfirmDocument& document, CurrentSentence& sentence,
                       rt::COleRichEditCtrl& text, const DocumentLinks& links)
      : doc_(document), sentence_(sentence), text_(text), links_(links) {}
  SentenceConfirmation(const SentenceConfirmation&) = delete;
  SentenceConfirmation& operator=(const SentenceConfirmation&) = delete;

  // Command ID_TRANS_OK: the edited target confirmed, in table mode into the grid's row; false
  // when the confirm was refused and nothing was stored.
  bool OnConfirmSentence();
  // Command ID_TRANS_GONEXT: the caret after the current sentence (in table mode the grid's
  // next row) and the sentence there translated.
  void OnTranslateNextSentence();
  // Command ID_TRANS_OKGONEXT: the confirm, and the next sentence where it was not refused (the
  // grid's rows move on after a confirm the QC prompt stopped too).
  void OnConfirmAndContinue();
  // Command ID_TRANS_ASENT_PLUS: the current sentence widened by the next one and translated
  // again, once the translator agrees to lose the editor's content.
  void OnAddContent();
  // The pair stored in the sentence library; a source that is no longer the current sentence
  // is stored only when the translator agrees.
  void SavePairToTM(const std::wstring& source, const std::wstring& target);
  // Writers of the whole-file runs, each through a PairWriter: the found sentence becomes a
  // pair (or the found pair gets the target) with the record's match field or the given one.
  void WritePairTarget(const std::wstring& target);
  void WritePairWithMatch(const std::wstring& match, const std::wstring& target);

 private:
  // The editor's target as confirmed: plain as the editor gives it, and without unit markup.
  struct EditedTarget {
    std::wstring plain, target;
  };

  // The grid's current row confirmed with the sentence editor's target (or the row's own);
  // false when there is no grid, the translator would not confirm a target without the
  // source's objects or the QC prompt stopped it, and then nothing was stored.
  bool ConfirmInTable();
  std::optional<std::wstring> CheckSentenceUnchanged();
  std::optional<std::wstring> TakeEditedPair();
  std::optional<EditedTarget> ConfirmedTarget();
  bool PassQc(const std::wstring& plain, const std::wstring& target);
  // False when the pair was not written (Word refused it).
  bool WritePairIntoText(std::wstring rtf);
  std::wstring ConfirmedRtf(const std::wstring& target);
  // The target's RTF with the markup of its translation units taken out, as the bilingual
  // view's confirm writes it.
  std::wstring WithoutUnitMarkup(std::wstring rtf);
  // Saves the working file after a confirm; false when the save failed.
  bool SaveAfterConfirm();

  IConfirmDocument& doc_;
  CurrentSentence& sentence_;
  rt::COleRichEditCtrl& text_;
  const DocumentLinks& links_;
};

}  // namespace doc
