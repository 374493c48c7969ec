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
// The wake rate found on the still page sets the bare loop the still page's CPU is held to.
std::vector<ResultRow> wakeupRows(const WholeRunPaths& paths, double& wakeRate);
std::vector<ResultRow> stillRows(const WholeRunPaths& paths, double wakeRate);
std::vector<ResultRow> startupRows(const WholeRunPaths& paths);
std::vector<ResultRow> snapshotRows(const WholeRunPaths& paths);
std::vector<ResultRow> fadeRows(const WholeRunPaths& paths, bool underTmux);
std::vector<ResultRow> paletteFadeRows(const WholeRunPaths& paths);  // --colours palette
std::vector<ResultRow> messageRows(const WholeRunPaths& paths);
std::vector<ResultRow> chaseRows(const WholeRunPaths& paths, const std::string& scene);  // chase1 or chase2

// Inside tmux: runs the program after "--" under a pty of its own, copying its output to
// this terminal, and writes the run's result to `report`.
int relay(const std::string& report, const std::vector<std::string>& argv);

// Sleeps for `seconds`, waking `rate` times a second and doing nothing else.
int idleWakeups(double seconds, double rate);
