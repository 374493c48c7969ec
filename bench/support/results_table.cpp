// Markdown for the results table; cells never contain a bare '|'.
#include "bench/support/results_table.h"

#include <cstdio>

namespace {

// A bare bar would start a new column and a line break would end the row, so one is escaped and
// the other becomes a space.
std::string cell(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '|') {
            out += "\\|";
        } else if (c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string markdownTable(const std::vector<ResultRow>& rows) {
    std::string out =
        "| figure | our value | limit or reference | ratio | verdict | command |\n"
        "|---|---|---|---|---|---|\n";
    for (const ResultRow& row : rows) {
        // Each row must have the header's six columns in the same order.
        out += "| " + cell(row.figure) + " | " + cell(row.value) + " | " + cell(row.limit) + " | " +
               cell(row.ratio) + " | " + cell(row.verdict) + " | `" + cell(row.command) + "` |\n";
    }
    return out;
}

std::string fixed(double value, int digits) {
    char text[64];
    // snprintf stops at the buffer's size, so an overlong number is cut short.
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::string ratioText(double value, double limit) {
    // Without a limit there is no ratio, and this avoids dividing by zero.
    if (limit == 0) return "-";
    const double ratio = value / limit;
    // Small ratios get a third digit: 0.042 gives "0.042x", where two digits would give "0.04x".
    return fixed(ratio, ratio < 0.1 ? 3 : 2) + "x";
}
