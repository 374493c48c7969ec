// The signals a terminal program answers (Ctrl+C, Ctrl+\, Ctrl+Z, hang-up, termination,
// resizing), relayed through a pipe so that a wait wakes up and acts outside the handler.
#pragma once

#include <array>
#include <csignal>
#include <vector>

class SignalRelay {
public:
    // Installs the handlers and ignores SIGPIPE; a signal ignored at start stays ignored.
    SignalRelay();
    // Puts the previous handlers back.
    ~SignalRelay();
    SignalRelay(const SignalRelay&) = delete;
    SignalRelay& operator=(const SignalRelay&) = delete;

    // Readable when a signal came.
    int fd() const;
    // Whether a signal came since the last `take` (no system call).
    bool pending() const;
    // The signals that came since the last call, in order, each once.
    std::vector<int> take();
    // Stops the process as Ctrl+Z asks; returns once it is continued.
    void stopProcess();

private:
    static constexpr std::array<int, 7> relayed = {
        SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
    std::array<struct sigaction, relayed.size()> previous_{};
    std::array<bool, relayed.size()> installed_{};
    struct sigaction previousPipe_ {};
};
