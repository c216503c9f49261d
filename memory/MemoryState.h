// Process-wide state of the translation memory: the unit lists of the last analysed sentence,
// the result of the last sentence match, and the document's values that the memory reads.
// Everything here is used on the main thread only.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace memory {

// The units of the last analysed sentence, in sentence order: the word-index keys and the unit
// count. Refilled by every TransLocal::NormalizePhrase.
const std::vector<std::wstring>& SentenceUnitList();
void SetSentenceUnitList(std::vector<std::wstring> units);
// The same unit texts again; the source of a new knowledge-base record is made from them.
const std::vector<std::wstring>& SentenceValueList();
void SetSentenceValueList(std::vector<std::wstring> values);

// SentenceUnitList joined as a record source, and the number of runs of U+0007 in it, as the
// last analysis left them; the document reads them as its working source.
const std::wstring& JoinedSentenceUnits();
int SentenceJoinCount();
void SetJoinedSentenceUnits(std::wstring joined);
void SetSentenceJoinCount(int count);

// One of the three best hits of a match: the whole record (header included), its score from 0
// to 1 and its decoded sentence number.
struct MatchHit {
  std::wstring record;
  float score = 0.0f;
  std::wstring number;
};

struct MatchResult {
  std::array<MatchHit, 3> hits;  // best first
  // "0" project library, "1" knowledge-base library, or empty.
  std::wstring bestPass;
  // The sentence-number lists of the last word-index lookup, one per looked-up unit or word.
  std::vector<std::wstring> unitIndexLists;

  void Clear() { *this = MatchResult(); }
};

// The result of the last sentence match, cleared at the start of every match.
MatchResult& LastMatchResult();

// What the fuzzy-match repair of the last sentence left for the editors, the interactive area
// and the example pop-up to colour the differences with.
struct RepairState {
  // Positions of the new sentence's units that differ from the hit; the repair appends.
  std::vector<unsigned> repairedUnits;
  // Positions of the hit source's units that differ from the new sentence; appended.
  std::vector<unsigned> hitDifferences;
  // The hit's units, each after a blank, the differing ones between "[[" and "]]".
  std::wstring markedHitSource;
  // Set when the hit had to be compared word by word and its differences were accepted.
  bool wordByWord = false;
  // Emptied by every repair; nothing fills it.
  std::wstring wordText;

  void Clear() { *this = RepairState(); }
};

// Emptied at the start of every sentence match and by the document's current-sentence reset.
RepairState& LastRepairState();

// Values the document owns and sets; the memory reads them.
// A source statistics run or a term extraction is running.
bool StatisticsRun();
void SetStatisticsRun(bool on);
// A batch pre-translation is running.
bool BatchRun();
void SetBatchRun(bool on);
// The sentence under statistics; -1 at the start of a statistics run. The runs count it on
// with AdvanceStatisticsSentence.
int StatisticsSentenceNumber();
void SetStatisticsSentenceNumber(int sentence);
void AdvanceStatisticsSentence();
// The current-sentence command's cloud-analysis flag, around some of its analyses.
bool CloudAnalysis();
void SetCloudAnalysis(bool on);
// Command ID_CLOUD_NEWWORDS: translate new words through the cloud; on at the start.
bool NewWordCloudTranslation();
void SetNewWordCloudTranslation(bool on);
// The path of the open project (the bilingual file's path less its extension, with ".idx");
// empty while no project is open.
const std::wstring& ProjectLibraryPath();
void SetProjectLibraryPath(std::wstring path);
// The document's bracket text; a unit inside it is never sent to cloud translation.
inline const std::wstring BracketText = L"[] |【】|〖〗";

// Puts every value above back to its start; for tests and for a new document.
void ResetMemoryState();

}  // namespace memory
