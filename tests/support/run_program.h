// Runs a built program as a user would from a shell: arguments, no terminal, captured
// output and exit status.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string out, err;
};

// `program` is a file name in the build tree, e.g. "brassmoor". With `fileSizeLimit`,
// the program may write no file beyond that many bytes (RLIMIT_FSIZE, as `ulimit -f`
// sets it; SIGXFSZ keeps its default action, which the program must have ignored).
ProgramRun runProgram(const std::string& program,
                      const std::vector<std::string>& args,
                      std::optional<std::size_t> fileSizeLimit = std::nullopt);

// A shell command as popen runs it: what it printed, and its status as pclose gives it
// (-1 when it could not be started).
struct ShellRun {
    std::string out;
    int status = -1;
};
ShellRun runShell(const std::string& command);

// Paths in the build tree and the source tree.
std::string buildPath(const std::string& relative);
std::string sourcePath(const std::string& relative);

std::string readFile(const std::string& path);
