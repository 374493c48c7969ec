// whole_runs: the whole-run figures (headless movies, real time and terminal cost in a
// pseudo-terminal and under tmux) as rows of the results table.
//   whole_runs [--build DIR] [--markdown FILE] [--only GROUP]...
//   whole_runs relay REPORT -- PROGRAM ARGS...     (what runs inside tmux)
//   whole_runs idle SECONDS RATE                   (a bare loop waking RATE times a second)
// Groups: headless seek startup snapshot wakeups wait still fade palette-fade tmux-fade
// message chase1 chase2 (chase covers both).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include <unistd.h>

#include "bench/whole/whole_runs.h"

namespace {

std::string selfPath(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0) : self.string();
}

// The options of a measuring run into the build folder, the table's file and the groups
// chosen; false, after saying why, when they do not read.
bool readOptions(
    int argc, char** argv, std::string& build, std::string& markdown, std::set<std::string>& only) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--build") {
            build = value;
        } else if (option == "--markdown") {
            markdown = value;
        } else if (option == "--only") {
            only.insert(value == "chase" ? "chase1" : value);
            if (value == "chase") only.insert("chase2");
        } else {
            std::fprintf(stderr, "whole_runs: unknown option %s\n", option.c_str());
            return false;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: whole_runs [--build DIR] [--markdown FILE] [--only GROUP]...\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "relay" && std::string(argv[3]) == "--") {
        return relay(argv[2], std::vector<std::string>(argv + 4, argv + argc));
    }
    if (argc == 4 && std::string(argv[1]) == "idle")
        return idleWakeups(std::atof(argv[2]), std::atof(argv[3]));
    WholeRunPaths paths{MOVIES_BUILD_DIR, selfPath(argv[0]), ""};
    std::string markdown;
    std::set<std::string> only;
    if (!readOptions(argc, argv, paths.build, markdown, only)) return 2;
    char scratch[] = "/tmp/whole-runs-XXXXXX";
    if (mkdtemp(scratch) == nullptr) return 1;
    paths.scratch = scratch;

    // Chases are one group in the table; each loop can be run on its own.
    // The still page's bare loop wakes as often as strace found the program waking; 80 a
    // second (every beat and every tenth) when the wake-ups were not counted in this run.
    double wakeRate = 80;
    const std::vector<std::pair<std::string, std::function<std::vector<ResultRow>()>>> groups = {
        {"headless", [&] { return headlessMovieRows(paths); }},
        {"seek", [&] { return seekRows(paths); }},
        {"startup", [&] { return startupRows(paths); }},
        {"snapshot", [&] { return snapshotRows(paths); }},
        {"wakeups", [&] { return wakeupRows(paths, wakeRate); }},
        {"wait", [&] { return waitRows(paths); }},
        {"still", [&] { return stillRows(paths, wakeRate); }},
        {"fade", [&] { return fadeRows(paths, false); }},
        {"palette-fade", [&] { return paletteFadeRows(paths); }},
        {"tmux-fade", [&] { return fadeRows(paths, true); }},
        {"message", [&] { return messageRows(paths); }},
        {"chase1", [&] { return chaseRows(paths, "chase1"); }},
        {"chase2", [&] { return chaseRows(paths, "chase2"); }},
    };
    std::vector<ResultRow> rows;
    int failures = 0;
    for (const auto& [name, measure] : groups) {
        if (!only.empty() && only.count(name) == 0) continue;
        std::cerr << "whole_runs: " << name << std::endl;
        try {
            const std::vector<ResultRow> found = measure();
            rows.insert(rows.end(), found.begin(), found.end());
        } catch (const std::exception& error) {
            ++failures;
            std::cerr << "whole_runs: " << name << " failed: " << error.what() << std::endl;
            rows.push_back({name,
                            "not measured: " + std::string(error.what()),
                            "-",
                            "-",
                            "failed",
                            "build/bench/whole_runs --only " + name});
        }
    }
    std::filesystem::remove_all(paths.scratch);
    const std::string table = markdownTable(rows);
    if (markdown.empty()) {
        std::cout << table;
    } else {
        std::ofstream out(markdown);
        out << table;
        if (!out) return 1;
    }
    return failures == 0 ? 0 : 1;
}
