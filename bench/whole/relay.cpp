// The relay whole_runs runs inside tmux: the scene under a pty of its own, its output
// copied byte for byte into the tmux pane.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <termios.h>
#include <unistd.h>

#include "bench/whole/pty_run.h"
#include "bench/whole/whole_runs.h"

extern char** environ;

int relay(const std::string& report, const std::vector<std::string>& argv) {
    // The pane must get the bytes as they are, with no newline translation.
    termios modes{};
    if (tcgetattr(STDOUT_FILENO, &modes) == 0) {
        cfmakeraw(&modes);
        tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
    }
    PtyRunOptions options{argv, {}, {}};
    for (char** var = environ; *var != nullptr; ++var) {
        if (std::strncmp(*var, "COLORTERM=", 10) != 0) options.environment.emplace_back(*var);
    }
    options.environment.emplace_back("COLORTERM=truecolor");
    options.relayFd = STDOUT_FILENO;
    const PtyRunResult result = runInPty(options);
    std::ofstream out(report);
    out << resultText(result);
    return out ? 0 : 1;
}
