/*
 * Turns the counted units and sentences of a statistics run into the texts written and shown
 * afterwards. BuildMatchRateDistribution makes the frequency list, and SortFrequencyUnits reads
 * its "count^unit" entries back, so the two must agree on that form. SortFrequencyUnits also gives
 * the term lines that WriteProjectTermFile merges into the lines already on disk. The term lines
 * and the merged file share one sort by source. The functions keep no state between calls; the
 * totals belong to the caller's StatisticsTotals.
 */
#include "document/Statistics.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "common/TextHelpers.h"
#include "dict/DictFiles.h"
#include "platform/File.h"
#include "platform/Utf.h"
#include "terms/TermFile.h"

namespace doc {

// For the units b, a, b, c the list gets "2^b", "1^c", "1^a": the higher count first, and c before
// a because c appeared later.
void BuildMatchRateDistribution(const std::vector<std::wstring>& units,
                                std::vector<std::wstring>& list) {
  // Tally in order of first appearance.
  std::unordered_map<std::wstring_view, std::size_t> index;
  // These views, like the keys of index, point into units, so units must not change until the last
  // entry has been built.
  std::vector<std::wstring_view> order;
  std::vector<std::size_t> counts;
  index.reserve(units.size());
  for (const std::wstring& unit : units) {
    // order.size() is the place a new unit is about to take; for a known unit try_emplace leaves
    // the stored place alone.
    auto [it, added] = index.try_emplace(unit, order.size());
    if (added) {
      order.push_back(unit);
      counts.push_back(0);
    }
    ++counts[it->second];
  }

  // Counts 1 to 100 have a fixed place, from 100 down. A count above 100 gets its group
  // when its first unit is placed, in front of every group made before.
  constexpr std::size_t kFixed = 100;
  // Indexed by the count itself. Slot 0 stays empty, since a tallied unit has a count of at least
  // 1.
  std::array<std::vector<std::size_t>, kFixed + 1> fixed;
  std::unordered_map<std::size_t, std::size_t> groupOf;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::size_t c = counts[i];
    if (c <= kFixed) {
      fixed[c].push_back(i);
      continue;
    }
    auto [it, added] = groupOf.try_emplace(c, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }

  // Later units of one count are placed before the earlier ones.
  auto emit = [&](const std::vector<std::size_t>& members) {
    for (auto m = members.rbegin(); m != members.rend(); ++m) {
      std::wstring entry = std::to_wstring(counts[*m]);
      entry += L'^';
      entry += order[*m];
      list.push_back(std::move(entry));
    }
  };
  // Groups above 100 are ordered by when they were made, not by size: counts first met as 150,
  // 300, 120 come out as 120, 300, 150.
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) emit(*g);
  for (std::size_t c = kFixed; c >= 1; --c) emit(fixed[c]);
}

std::wstring RepeatedSentenceEntry(std::wstring_view hitText, int score,
                                   std::wstring hitSource, int n, std::wstring workSource,
                                   common::Lang sourceLanguage) {
  std::replace(hitSource.begin(), hitSource.end(), L'\a', L' ');
  if (common::IsCjk(sourceLanguage)) {
    std::erase(hitSource, L' ');
    std::erase(workSource, L' ');
  }
  // With hit text "12" and score 85 the first line begins "[句12 85%] ". Both lines share this
  // part, so they show the same score.
  const std::wstring rate = L" " + std::to_wstring(score) + L"%] ";
  std::wstring entry = L"[句";
  entry += hitText;
  entry += rate;
  entry += hitSource;
  entry += L"\n[句";
  entry += std::to_wstring(n);
  entry += rate;
  entry += workSource;
  entry += L"\n\n";
  return entry;
}

namespace {

// The source of a term line: its text before the first "^".
std::wstring_view TermSource(std::wstring_view line) { return line.substr(0, line.find(L'^')); }

// Ascending order of the line's source by UTF-16 code units; lines of one source keep their
// order.
void SortBySource(std::vector<std::wstring>& lines) {
  std::vector<std::pair<std::u16string, std::wstring>> keyed;
  keyed.reserve(lines.size());
  for (std::wstring& line : lines) {
    // The key is a finished copy before the pair's constructor moves the line away. UTF-16 keys
    // give one order whatever the width of wchar_t: a character beyond U+FFFF sorts by its
    // surrogates, before U+E000.
    keyed.emplace_back(platform::WideToUtf16(TermSource(line)), std::move(line));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  lines.clear();
  for (auto& entry : keyed) lines.push_back(std::move(entry.second));
}

}  // namespace

std::vector<std::wstring> MergeProjectTermLines(const std::vector<std::wstring>& runLines,
                                                const std::vector<std::wstring>& existingLines) {
  std::unordered_set<std::wstring_view> runSources;
  for (const std::wstring& line : runLines) runSources.insert(TermSource(line));
  std::vector<std::wstring> merged = runLines;
  for (const std::wstring& line : existingLines) {
    // A line without "^" counts as a source in its full length, so it is dropped only when the run
    // has exactly that source.
    if (!line.empty() && runSources.count(TermSource(line)) == 0) merged.push_back(line);
  }
  SortBySource(merged);
  return merged;
}

bool WriteProjectTermFile(const std::wstring& path, const std::vector<std::wstring>& runLines) {
  std::vector<std::wstring> existing;
  // The old lines are read before the write replaces the file; the merge needs them in memory.
  dict::ReadTextLines(path, [&](std::wstring& line) {
    existing.push_back(std::move(line));
  });
  return platform::WriteFileAtomic(
      path, dict::EncodeUtf16LeLines(MergeProjectTermLines(runLines, existing)));
}

void StatisticsTotals::AddRepeat(int score, long sentenceWords) {
  int band = -1;
  if (score >= 100) {
    band = 0;
  } else if (score >= 60) {
    // Whole tens above 60 choose the band: 60 gives 4, 75 gives 4 - 1 = 3, 99 gives 4 - 3 = 1.
    // Scores from 100 are taken out first, because 110 would give -1 here.
    band = 4 - (score - 60) / 10;
  }
  if (band < 0) return;
  ++bands[band].sentences;
  bands[band].words += sentenceWords;
}

std::wstring StatisticsReportText(const StatisticsTotals& totals) {
  static constexpr std::array<std::wstring_view, 5> kBandNames{
      L"100%重复句子: ", L" 90%重复句子: ", L" 80%重复句子: ", L" 70%重复句子: ",
      L" 60%重复句子: "};
  std::wstring text = L"单词总数(含标点符号): " + std::to_wstring(totals.words);
  text += L"\r\n单元总数(含标点符号): " + std::to_wstring(totals.units);
  text += L"\r\n单元数(不计重复):   " + std::to_wstring(totals.distinctUnits);
  text += L"\r\n\r\n句子总数:          " + std::to_wstring(totals.sentences);
  text += L"\r\n";
  // The names stand in the order of the bands AddRepeat fills, so a change to one order must be
  // made in the other.
  for (std::size_t b = 0; b < kBandNames.size(); ++b) {
    text += L"\r\n";
    text += kBandNames[b];
    text += std::to_wstring(totals.bands[b].sentences) + L"句（" +
            std::to_wstring(totals.bands[b].words) + L"字/词）";
  }
  return text;
}

FrequencyUnits SortFrequencyUnits(const std::vector<std::wstring>& frequencyList,
                                  const std::function<std::wstring(const std::wstring&)>& lookup,
                                  std::span<const std::wstring_view> functionMarks) {
  FrequencyUnits out;
  for (const std::wstring& entry : frequencyList) {
    const std::size_t caret = entry.find(L'^');
    const std::wstring unit = caret == std::wstring::npos ? L"" : entry.substr(caret + 1);
    // An entry without "^" has an empty unit and leaves here too, so caret is a real position in
    // the count taken for the term line below.
    if (unit.size() <= 1) continue;
    const std::wstring line = lookup(unit);
    const std::wstring pos = common::GetCaretField4(line);
    if (HasFunctionMark(pos, functionMarks)) continue;
    const std::wstring translation = common::GetCaretField2(line);
    if (translation.empty()) {
      out.unknownText += L"\n" + entry;
      continue;
    }
    out.knownText += entry + L"^" + translation + L"^^" + pos + L"^\n";
    if (terms::IsTermPartOfSpeech(pos))
      out.termLines.push_back(unit + L"^" + translation + L"^^" + pos + L"^" +
                              entry.substr(0, caret));
  }
  SortBySource(out.termLines);
  return out;
}

}  // namespace doc
