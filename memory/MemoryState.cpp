#include "memory/MemoryState.h"

#include "services/MemoryServices.h"

namespace memory {
namespace {

MemoryHost defaultHost;
MemoryHost* installedHost = nullptr;

}  // namespace

MemoryHost& GetMemoryHost() { return installedHost ? *installedHost : defaultHost; }

MemoryHost* SetMemoryHost(MemoryHost* host) {
  MemoryHost* previous = installedHost;
  installedHost = host;
  return previous;
}

void ResetMemoryState() {
  SentenceUnitList.clear();
  SentenceValueList.clear();
  JoinedSentenceUnits.clear();
  SentenceJoinCount = 0;
  LastMatchResult.Clear();
  LastRepairState.Clear();
  StatisticsRun = false;
  BatchRun = false;
  StatisticsSentenceNumber = -1;
  CloudAnalysis = false;
  NewWordCloudTranslation = true;
  ProjectLibraryPath.clear();
}

}  // namespace memory
