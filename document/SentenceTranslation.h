// The translate half of the sentence cycle: the current sentence analysed and translated by a
// single word's dictionary translation or the memory, with the memory pane and the editor
// filled, and the steps the whole-file runs share with it. The document owns one; it works on
// the document through ISentenceDocument and on the current-sentence record, the links to the
// views and panes and the document's switches.
#pragma once
#include <optional>
#include <string>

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
  SentenceTranslation(ISentenceDocument& document, CurrentSentence& sentence,
                      const DocumentLinks& links, const DocSwitches& switches)
      : doc_(document), sentence_(sentence), links_(links), switches_(switches) {}
  SentenceTranslation(const SentenceTranslation&) = delete;
  SentenceTranslation& operator=(const SentenceTranslation&) = delete;

  // The result the last translation left for the table's row: nothing when it left none or an
  // empty target.
  std::optional<StoredMatch> StoredResult() const;
  // Memory lookup of curWorkSource; nothing when nothing passed the threshold.
  std::optional<TmLookup> LookupTm();
  // The code written into a pair's match field for a result source (index 10: the "K" suffix).
  static std::wstring GetRateCode(const std::wstring& text, int index);
  // The memory's best hit as the result, with the memory pane; fillEditor puts its target into
  // an empty sentence editor.
  void TranslateFromMemory(bool fillEditor);

  // ---- the steps the whole-file runs share: the sentence analysed and counted, a one-entry
  // analysis's dictionary translation or the memory's best hit as the step's result
  void AnalyseBatchSentence();
  bool TakeDirectWord();
  bool TakeMemoryHit();

 private:
  void ShowMemoryHits();

  ISentenceDocument& doc_;
  CurrentSentence& sentence_;
  const DocumentLinks& links_;
  const DocSwitches& switches_;
};

}  // namespace doc
