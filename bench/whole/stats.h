// Medians and the like over a few measurements.
#pragma once

#include <algorithm>
#include <vector>

// Takes a copy because it sorts. Of 1, 2, 4 and 9 the median is (2 + 4) / 2 = 3; no values give 0.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

inline double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}
