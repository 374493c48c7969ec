// The rows of bench/results.md: a figure, our value, what it is held against, the ratio
// and the command that measured it, as one Markdown table.
#pragma once

#include <string>
#include <vector>

struct ResultRow {
    std::string figure;
    std::string value;
    std::string limit;    // the target or the reference measurement
    std::string ratio;    // value / limit; "-" when they are not comparable numbers
    std::string verdict;  // "met", "missed by ...", or "-" for figures without a target
    std::string command;
};

std::string markdownTable(const std::vector<ResultRow>& rows);

// "12.3" with `digits` after the point.
std::string fixed(double value, int digits);
// value / limit as "0.42x".
std::string ratioText(double value, double limit);
