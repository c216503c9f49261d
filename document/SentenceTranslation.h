// The translate half of the sentence cycle: the sentence or pair at the caret (in table mode
// the grid's current row) taken into the current-sentence record and analysed, then translated
// by its existing target, a single word's dictionary translation, the memory or the cloud, with
// the panes, the editor and the focus set for the translator; and the steps the whole-file runs
// and review share with it. The document owns one; it works on the document through
// ISentenceDocument and on the current-sentence record, the links to the views and panes and
// the document's switches.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "services/document/IDocServices.h"

namespace doc {

class CurrentSentence;
class ISentenceDocument;
struct DocSwitches;

// What a memory lookup found: the best hit's record, its (repaired) target, its sentence
// number and its rate text.
struct TmLookup {
  std::wstring hitRecord, target, number, rate;
};

class SentenceTranslation {
 public:
  // Match-field values that mark a pair as machine-translated; a field between two bars that
  // occurs here counts as translated (the final "||" makes an empty field count too).
  static constexpr std::wstring_view engineCodes = L"|GG|XN|YF|AT|VL|SG|BD|DL|HT|HD||";

  SentenceTranslation(ISentenceDocument& document, CurrentSentence& sentence,
                      const DocumentLinks& links, const DocSwitches& switches)
      : doc_(document), sentence_(sentence), links_(links), switches_(switches) {}
  SentenceTranslation(const SentenceTranslation&) = delete;
  SentenceTranslation& operator=(const SentenceTranslation&) = delete;

  // ---- the commands
  // ID_TRANS_ASENT: the sentence or pair at the caret (the current row in table mode)
  // translated; a pair already translated keeps its target.
  void TranslateCurrentSentence();
  // ID_TMPP_DIFFSHOW: the best match's pop-up.
  void ShowExampleMatch();
  // ID_TMPP_MATCH: the memory's best hit for the current sentence (or the row's, or the one at
  // the caret when none is current) anew in the emptied editor.
  void TranslateFromMemoryAgain();

  // The result the last translation left for the table's row: nothing when it left none or an
  // empty target.
  std::optional<StoredMatch> StoredResult() const;
  // Memory lookup of curWorkSource; nothing when nothing passed the threshold.
  std::optional<TmLookup> LookupTm();
  // The code written into a pair's match field for a result source (index 10: the "K" suffix).
  static std::wstring GetRateCode(const std::wstring& text, int index);

  // ---- the steps review shares: the analysed sentence translated by a single word's
  // dictionary translation, else the memory when it goes first, else (askCloud) the cloud; and
  // the panes, the editor and the focus set for the translator
  void TranslateWithoutPair(bool askCloud);
  void FinishTranslate();

  // ---- the steps the whole-file runs share: the sentence analysed and counted, a one-entry
  // analysis's dictionary translation or the memory's best hit as the step's result
  void AnalyseBatchSentence();
  bool TakeDirectWord();
  bool TakeMemoryHit();

 private:
  bool TakeTableRow();
  bool TakeSentenceAtCaret();
  void WrapSentenceInWorkMarks();
  void AnalyseCurrentSentence();
  void ShowExistingTarget();
  void QcExistingPair();
  bool ExistingPairIsTranslated() const;
  bool TranslateSingleWord();
  // The memory's best hit as the result, with the memory pane; fillEditor puts its target into
  // an empty sentence editor.
  void TranslateFromMemory(bool fillEditor);
  void ShowMemoryHits();
  void TranslateInCloud();

  ISentenceDocument& doc_;
  CurrentSentence& sentence_;
  const DocumentLinks& links_;
  const DocSwitches& switches_;
};

}  // namespace doc
