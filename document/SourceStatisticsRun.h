// One source statistics run over the open document: every sentence from the start, written as
// a pair with its target (a bilingual working file) or as an empty pair (a source document),
// its words and units counted, the sentences that repeat earlier ones found through the
// project's statistics library, the units listed by frequency, the project's statistics files
// written and the project view shown. The document makes one from its command after the
// command's questions.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "document/Statistics.h"

namespace dict {
class IDict;
}
namespace memory {
class SentLib;
}

namespace doc {

class CVelumirDoc;
class CurrentSentence;
class StatisticsRunScope;

class SourceStatisticsRun {
 public:
  // What becomes of a source document's text once walked (kept as the "_Bil." file, or
  // dropped); path is the source document's.
  using KeepSourceText = std::function<void(const std::wstring& path)>;

  // library and dictionary are the open knowledge base's (null when none is open).
  SourceStatisticsRun(CVelumirDoc& document, memory::SentLib* library, dict::IDict* dictionary,
                      KeepSourceText keepSourceText);
  SourceStatisticsRun(const SourceStatisticsRun&) = delete;
  SourceStatisticsRun& operator=(const SourceStatisticsRun&) = delete;

  // bilingual: the document is a bilingual working file whose pairs keep their targets.
  void Run(bool bilingual);

 private:
  // The repeat list and the two term-extraction files, empty; false (told) when one of them
  // cannot be made.
  bool MakeEmptyFiles();
  void WalkSentences(bool bilingual, StatisticsRunScope& scope);
  void KeepText(bool bilingual, const std::wstring& path);
  // The frequency list and the project term file; false (told) when the frequency list could
  // not be written, and then the run ends there.
  bool WriteUnitLists(std::wstring& termPath);
  void ShowReport(const std::wstring& termPath, StatisticsRunScope& scope);

  CVelumirDoc& doc_;
  CurrentSentence& sentence_;
  memory::SentLib* library_;
  dict::IDict* dictionary_;
  KeepSourceText keepSourceText_;
  std::wstring repeatPath_;
  StatisticsTotals totals_;
  std::vector<std::wstring> units_;
  std::wstring repeats_;
};

}  // namespace doc
