#pragma once
// Summaries of a benchmark's repeated runs, for ComputeStatistics and for setting one case's
// figure beside another's. Each takes the runs' values in any order; minOf and maxOf need at
// least one, median gives 0 for none (the upper middle value for an even count).
#include <algorithm>
#include <vector>

namespace bench {

inline double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
inline double maxOf(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace bench
