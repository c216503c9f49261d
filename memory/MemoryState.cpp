#include "memory/MemoryState.h"

#include "services/MemoryServices.h"

namespace memory {
namespace {

MemoryHost defaultHost;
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
};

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

MemoryHost& GetMemoryHost() { return installedHost ? *installedHost : defaultHost; }

MemoryHost* SetMemoryHost(MemoryHost* host) {
  MemoryHost* previous = installedHost;
  installedHost = host;
  return previous;
}

void ResetMemoryState() {
  SentenceUnitList().clear();
  SentenceValueList().clear();
  State().joinedUnits.clear();
  State().joinCount = 0;
  LastMatchResult().Clear();
  LastRepairState().Clear();
  StatisticsRun = false;
  BatchRun = false;
  StatisticsSentenceNumber = -1;
  State().cloudAnalysis = false;
  State().newWordCloud = true;
  ProjectLibraryPath.clear();
}

}  // namespace memory
