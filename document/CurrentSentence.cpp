/*
 * Clears and fills the record of the sentence being worked on. Reset discards whatever
 * SetRowTexts, SetHit and SetBatchHit stored, so it has to run before them for a new sentence. The
 * setters take their strings by value and move them into the fields.
 */
#include "document/CurrentSentence.h"

#include <utility>

namespace doc {

void CurrentSentence::Reset() {
  curUnits.clear();
  // A new text field that belongs to one sentence must join this list, or its text carries over
  // into the next sentence.
  for (std::wstring* text :
       {&batchMatchField, &batchTarget, &batchBestHit, &batchHitExtraA, &batchHitExtraB, &curSource,
        &curWorkSource, &curPair, &curWorkPair, &curTarget, &curSourceMasked, &curAnalysisSource,
        &curTargetMasked, &hit1Target, &hit2Target, &hit3Target, &hit1Rate, &hit2Rate, &hit3Rate}) {
    text->clear();
  }
  for (std::wstring* rtf :
       {&curSourceRtf, &curTargetRtf, &curPairRtf, &curSourceRtfMasked, &curTargetRtfMasked}) {
    rtf->clear();
  }
  curUnitJoinCount = 0;
  caretOnPairState = 0;
  caretOnPair = false;
  batchMatchValue = 0;
  batchWordCount = 0;
  batchUnitCount = 0;
  tmScore = 0.0;
  // The match field restarts at "00", its initial value in the class, not at empty.
  matchField = L"00";
  hasResult = false;
}

void CurrentSentence::SetRowTexts(std::wstring source, std::wstring rowMatchField,
                                  std::wstring target) {
  curSource = std::move(source);
  matchField = std::move(rowMatchField);
  curTarget = std::move(target);
}

void CurrentSentence::SetHit(int hit, std::wstring target, std::wstring rate) {
  std::wstring* const targets[] = {&hit1Target, &hit2Target, &hit3Target};
  std::wstring* const rates[] = {&hit1Rate, &hit2Rate, &hit3Rate};
  // Guards the indexing below: hit 3 uses index 2, while 0 or 4 changes nothing.
  if (hit < 1 || hit > 3) return;
  *targets[hit - 1] = std::move(target);
  *rates[hit - 1] = std::move(rate);
}

void CurrentSentence::SetBatchHit(std::wstring sentenceNumber, std::wstring bestPass) {
  batchHitExtraA = std::move(sentenceNumber);
  batchHitExtraB = std::move(bestPass);
}

}  // namespace doc
