// A program run to its end with its output thrown away, and what the kernel counted for
// it: the CPU seconds and the peak memory that /usr/bin/time -v reports.
#pragma once

#include <string>
#include <vector>

struct ChildUsage {
    int exitCode = -1;      // -1 when it ended by a signal
    double cpuSeconds = 0;  // user + system
    double wallSeconds = 0;
    long maxResidentKb = 0;
};

ChildUsage runToEnd(const std::vector<std::string>& argv);
