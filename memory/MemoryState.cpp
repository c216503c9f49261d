/*
 * Keeps one shared state object behind free functions, so callers exchange analysis results, match
 * results and run flags without passing them around. Some accessors return a reference into that
 * object and let callers change it in place, while others copy a value or move a string in. The
 * host pointer is kept apart from this state, and a reset leaves it alone.
 */
#include "memory/MemoryState.h"

#include "services/MemoryHost.h"

namespace memory {
namespace {

MemoryHost defaultHost;
// Null means that defaultHost answers; the pointer is not owned, so an installed host must outlive
// its use here.
MemoryHost* installedHost = nullptr;

// What the last analysis and match left.
struct SentenceState {
  std::vector<std::wstring> unitList;
  std::vector<std::wstring> valueList;
  std::wstring joinedUnits;
  int joinCount = 0;
  MatchResult match;
  RepairState repair;
  bool cloudAnalysis = false;
  bool newWordCloud = true;
  // The document's values.
  bool statisticsRun = false;
  bool batchRun = false;
  // Starts one before the first sentence: the first AdvanceStatisticsSentence turns -1 into 0.
  int statisticsSentence = -1;
  std::wstring projectLibraryPath;
};

// The local static is built on the first call, so initialisers in other source files can use it
// whatever their order.
SentenceState& State() {
  static SentenceState state;
  return state;
}

}  // namespace

std::vector<std::wstring>& SentenceUnitList() { return State().unitList; }
std::vector<std::wstring>& SentenceValueList() { return State().valueList; }
const std::wstring& JoinedSentenceUnits() { return State().joinedUnits; }
int SentenceJoinCount() { return State().joinCount; }
void SetJoinedSentenceUnits(std::wstring joined) { State().joinedUnits = std::move(joined); }
void SetSentenceJoinCount(int count) { State().joinCount = count; }
MatchResult& LastMatchResult() { return State().match; }
RepairState& LastRepairState() { return State().repair; }
bool CloudAnalysis() { return State().cloudAnalysis; }
void SetCloudAnalysis(bool on) { State().cloudAnalysis = on; }
bool& NewWordCloudTranslation() { return State().newWordCloud; }
bool StatisticsRun() { return State().statisticsRun; }
void SetStatisticsRun(bool on) { State().statisticsRun = on; }
bool BatchRun() { return State().batchRun; }
void SetBatchRun(bool on) { State().batchRun = on; }
int StatisticsSentenceNumber() { return State().statisticsSentence; }
void SetStatisticsSentenceNumber(int sentence) { State().statisticsSentence = sentence; }
void AdvanceStatisticsSentence() { ++State().statisticsSentence; }
const std::wstring& ProjectLibraryPath() { return State().projectLibraryPath; }
void SetProjectLibraryPath(std::wstring path) { State().projectLibraryPath = std::move(path); }

MemoryHost& GetMemoryHost() { return installedHost ? *installedHost : defaultHost; }

// Returns the host installed before, or null if the default was in use; passing that result back
// restores either case.
MemoryHost* SetMemoryHost(MemoryHost* host) {
  MemoryHost* previous = installedHost;
  installedHost = host;
  return previous;
}

// Clears field by field in place, so references to the state object's members still refer to them
// afterwards, though references to list elements do not survive. A field added to SentenceState
// needs its own line here.
void ResetMemoryState() {
  SentenceUnitList().clear();
  SentenceValueList().clear();
  State().joinedUnits.clear();
  State().joinCount = 0;
  LastMatchResult().Clear();
  LastRepairState().Clear();
  State().cloudAnalysis = false;
  State().newWordCloud = true;
  State().statisticsRun = false;
  State().batchRun = false;
  State().statisticsSentence = -1;
  State().projectLibraryPath.clear();
}

}  // namespace memory
