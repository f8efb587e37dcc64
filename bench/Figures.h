#pragma once
// What the benchmarks print for each goal: `figure <name> <value> goal <op> <goal> met`, or `MISSED`.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// `op` is "<=" or ">=".
inline bool Figure(const std::string& name, double value, const std::string& op, double goal) {
    const bool met = op == "<=" ? value <= goal : value >= goal;
    std::printf("figure %s %.3f goal %s %g %s\n", name.c_str(), value, op.c_str(), goal, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

}  // namespace bench
