// The groups of whole-run figures, each a few rows of the results table.
#pragma once

#include <string>
#include <vector>

#include "bench/support/results_table.h"

struct WholeRunPaths {
    std::string build;    // the build tree: brassmoor, quillhaven, bench/bench_scene
    std::string self;     // this program, for the relay inside tmux
    std::string scratch;  // a folder for traces and reports
};

std::vector<ResultRow> headlessMovieRows(const WholeRunPaths& paths);
std::vector<ResultRow> seekRows(const WholeRunPaths& paths);
std::vector<ResultRow> waitRows(const WholeRunPaths& paths);
std::vector<ResultRow> stillRows(const WholeRunPaths& paths);
std::vector<ResultRow> fadeRows(const WholeRunPaths& paths, bool underTmux);
std::vector<ResultRow> messageRows(const WholeRunPaths& paths);
std::vector<ResultRow> chaseRows(const WholeRunPaths& paths, const std::string& scene);  // chase1 or chase2

// Inside tmux: runs the program after "--" under a pty of its own, copying its output to
// this terminal, and writes the run's result to `report`.
int relay(const std::string& report, const std::vector<std::string>& argv);

// Sleeps to every beat and every tenth of a second for `seconds`, doing nothing else.
int idleWakeups(double seconds);
