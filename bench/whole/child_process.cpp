// fork, exec with /dev/null for its standard files, wait4 for the counts.
#include "bench/whole/child_process.h"

#include <chrono>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ChildUsage runToEnd(const std::vector<std::string>& argv) {
    // Taken before the fork, so the wall time includes starting the program.
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + argv.front());
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so the first argument must be a path. It returns only on
        // failure.
        execv(args[0], args.data());
        // _exit skips the exit handlers and buffered output copied from the parent, which sees the
        // failure as exit code 127.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, not a total over earlier runs.
    wait4(child, &status, 0, &usage);
    ChildUsage result;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.maxResidentKb = usage.ru_maxrss;
    return result;
}
