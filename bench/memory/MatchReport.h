// What the matching benches report about a run of lookups: percentiles of the lookup times,
// the resident memory of the process, and the hit lists of every query, written and compared
// between builds so that a faster matcher is seen to find exactly what the one before found:
//   VELUMIR_BENCH_HITS_OUT=<file>  writes every query's hits
//   VELUMIR_BENCH_HITS_IN=<file>   compares with a file written before; counter hit_mismatches
#pragma once
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "memory/MemoryState.h"
#include "platform/Utf.h"

namespace bench_memory {

inline double ResidentBytes() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0;
}

inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Everything a lookup leaves for the document: the answer, the pass and the three hits.
inline std::string HitList(bool found) {
  std::ostringstream out;
  out << found << ' ' << platform::WideToUtf8(memory::LastMatchResult().bestPass);
  for (const memory::MatchHit& hit : memory::LastMatchResult().hits) {
    char score[32];
    std::snprintf(score, sizeof score, "%a", static_cast<double>(hit.score));
    out << '\t' << score << ' ' << platform::WideToUtf8(hit.number) << ' '
        << platform::WideToUtf8(hit.record);
  }
  return out.str();
}

// Compares with the hit lists written by an earlier build under name; the number of queries
// that differ, -1 when there is no such file.
inline int CompareHitLists(const std::vector<std::string>& lists, const std::string& name) {
  std::ifstream in(name);
  if (!in) {
    std::fprintf(stderr, "no hit lists in %s\n", name.c_str());
    return -1;
  }
  int mismatches = 0;
  std::string line;
  for (std::size_t q = 0; q < lists.size(); ++q) {
    if (!std::getline(in, line) || line != lists[q]) {
      if (mismatches++ < 3)
        std::fprintf(stderr, "query %zu differs:\n  was %s\n  now %s\n", q, line.c_str(),
                     lists[q].c_str());
    }
  }
  return mismatches;
}

// Writes the hit lists to and compares them with the files the environment names, each file
// name followed by suffix; the mismatches, or nothing when no comparison was asked for.
inline bool KeepHitLists(const std::vector<std::string>& lists, const std::string& suffix,
                         int& mismatches) {
  if (const char* out = std::getenv("VELUMIR_BENCH_HITS_OUT")) {
    std::ofstream file(std::string(out) + suffix);
    for (const std::string& list : lists) file << list << '\n';
  }
  const char* in = std::getenv("VELUMIR_BENCH_HITS_IN");
  if (!in) return false;
  mismatches = CompareHitLists(lists, std::string(in) + suffix);
  return true;
}

}  // namespace bench_memory
