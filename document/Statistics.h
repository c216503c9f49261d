// Source statistics: the unit frequency list, the report, the repeated-sentence entries and
// the project term file of a run.
#pragma once
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"
#include "services/document/IDocServices.h"
#include "terms/TermFile.h"

namespace doc {

// Appends to `list` one text per distinct unit of `units`: the decimal count, "^" and the
// unit. Counts from 100 down to 1 follow each other in falling order, the units of one count
// in the reverse order of their first appearance. Counts above 100 come before all of them:
// a count seen for the first time goes to the front, and a unit joining a count already
// placed goes before the units of that count. `list` is not emptied first.
void BuildMatchRateDistribution(const std::vector<std::wstring>& units,
                                std::vector<std::wstring>& list);

// The entry of a repeated sentence in "<stem>_mds.txt": the earlier sentence (its hit text and
// source) and this one (number n, its working source), each line with the score, then an
// empty line; lines end in LF. Bells in the earlier source become blanks; for a source
// language written without blanks (Chinese, Japanese, Korean) every blank is removed from both
// sources.
std::wstring RepeatedSentenceEntry(std::wstring_view hitText, int score,
                                   std::wstring hitSource, int n, std::wstring workSource,
                                   common::Lang sourceLanguage);

// The project term lines after a run: the run's line wins for its source, the lines of the
// existing file whose source the run did not produce are kept (empty lines dropped). The
// result is in ascending order of the source, compared by UTF-16 code units; lines of one
// source keep their order.
std::vector<std::wstring> MergeProjectTermLines(const std::vector<std::wstring>& runLines,
                                                const std::vector<std::wstring>& existingLines);

// Writes the project term file at path: FF FE, then the merge of runLines with the lines
// already in the file, each followed by LF. A missing file is made with the run's lines.
// False when the file cannot be written (the old file is then untouched).
bool WriteProjectTermFile(const std::wstring& path, const std::vector<std::wstring>& runLines);

// The counts of a run. Bands by score: 100; 90-99; 80-89; 70-79; 60-69.
struct StatisticsTotals {
  struct Band {
    long sentences = 0;
    long words = 0;
  };
  long words = 0;
  long units = 0;
  long distinctUnits = 0;
  long sentences = 0;
  std::array<Band, 5> bands;
  // Counts a repeated sentence in the band of its score; below 60 counts nowhere.
  void AddRepeat(int score, long sentenceWords);
};

// The report of "<stem>_sat.txt" and the project view: eleven lines joined by CR LF, no line
// end after the last.
std::wstring StatisticsReportText(const StatisticsTotals& totals);

// The function-word marks, kept with the term marks.
using terms::HasFunctionMark;
using terms::kStatisticsFunctionMarks;
using terms::kTermFunctionMarks;

// FrequencyUnits (services/document/IDocServices.h): the units of the frequency list sorted out by their dictionary line (lookup gives "" for a
// unit the dictionary lacks). One-character units and units whose part of speech holds one of
// functionMarks are left out; a unit without translation goes into the unknown-unit text
// ("\n", count, "^", unit); a translated unit goes into the known-unit text (count, "^", unit,
// "^", translation, "^^", pos, "^", "\n", in list order) and, when its part of speech holds "S",
// gives the term line unit^translation^^pos^count. Term lines come in ascending order of the
// unit.
FrequencyUnits SortFrequencyUnits(
    const std::vector<std::wstring>& frequencyList,
    const std::function<std::wstring(const std::wstring&)>& lookup,
    std::span<const std::wstring_view> functionMarks = kStatisticsFunctionMarks);

}  // namespace doc
