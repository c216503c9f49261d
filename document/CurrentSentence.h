// The current-sentence record of the sentence cycle: the sentence or pair the translator (or a
// whole-file run) works on, in its plain, working, masked and RTF forms, its analysis units and
// match field, the memory's three hits, the steps' results of the whole-file runs and the flags
// the commands' states read. The document owns one and hands it to its parts; the values that
// belong together are set by one operation each.
#pragma once
#include <string>

namespace doc {

class CurrentSentence {
 public:
  // Empties what a new sentence must not inherit from the last one: the texts and their RTF,
  // the units, the runs' results and the hits, the caret-on-pair state, the score, the match
  // field ("00") and the result flag. The memory's target, the table row taken, the command
  // flags and the last lookup's sentence number stay.
  void Reset();
  // Hit 1, 2 or 3 of the memory pane: its target and the rate it is offered with.
  void SetHit(int hit, std::wstring target, std::wstring rate);
  // The memory's sentence number and best pass of a whole-file run's step ("" and "" when the
  // step took no memory hit).
  void SetBatchHit(std::wstring sentenceNumber, std::wstring bestPass);
  // A table row's source, match field and target as the current sentence's.
  void SetRowTexts(std::wstring source, std::wstring rowMatchField, std::wstring target);
  // Whether the sentence was analysed and may be confirmed, or confirmed and continued.
  void SetAnalysed(bool analysed) { analysedForConfirm = analysedForContinue = analysed; }
  // Whether review may confirm the sentence, and confirm it and go on.
  void SetReviewable(bool reviewable) { reviewFlagA = reviewFlagB = reviewable; }

  // ---- the sentence and the pair
  std::wstring curSource;
  std::wstring curWorkSource;
  std::wstring curPair;
  std::wstring curWorkPair;
  std::wstring curTarget;
  // In table mode, the target the current row held when it was first taken (the translate's
  // memory hit may since stand in its cell), and that row and its source.
  std::wstring takenRowTarget;
  std::wstring takenRowSource;
  int takenRow = -1;
  std::wstring curSourceMasked;
  std::wstring curAnalysisSource;
  std::wstring curTargetMasked;
  std::wstring curSourceRtf;
  std::wstring curTargetRtf;
  std::wstring curPairRtf;
  std::wstring curSourceRtfMasked;
  std::wstring curTargetRtfMasked;
  std::wstring curUnits;
  int curUnitJoinCount = 0;
  int caretOnPairState = 0;
  bool caretOnPair = false;
  bool selectionRefused = false;

  // ---- the result
  std::wstring matchField = L"00";
  std::wstring tmTarget;
  std::wstring tmTargetMarked;
  double tmScore = 0.0;
  // The memory's sentence number of the last lookup (the second result).
  std::wstring tmSecondResult;
  bool hasResult = false;
  std::wstring hit1Target, hit2Target, hit3Target;
  std::wstring hit1Rate, hit2Rate, hit3Rate;

  // ---- a whole-file run's step
  std::wstring batchMatchField;
  std::wstring batchTarget;
  std::wstring batchBestHit;
  std::wstring batchHitExtraA;
  std::wstring batchHitExtraB;
  int batchMatchValue = 0;
  int batchWordCount = 0;
  int batchUnitCount = 0;

  // ---- what the commands' states read
  bool analysedForConfirm = false;
  bool analysedForContinue = false;
  bool reviewFlagA = false;
  bool reviewFlagB = false;
};

}  // namespace doc
