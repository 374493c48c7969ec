// The signals a program answers (Ctrl+C, Ctrl+Z, hang-up, termination and every other
// signal that would end the process, resizing), relayed through a pipe so that a wait
// wakes up and acts outside the handler.
#pragma once

#include <array>
#include <csignal>
#include <vector>

class SignalRelay {
public:
    // Installs the handlers and ignores SIGPIPE and SIGXFSZ (a closed pipe or a file-size
    // limit is then a write error); a signal ignored at start stays ignored.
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

    // Whether `signal`'s default action ends the process: the program then puts the
    // terminal back, completes or removes its outputs, and ends by that signal.
    static bool endsProcess(int signal);

private:
    static constexpr int signalCount = 65;  // 1..64, the real-time ones included
    std::array<struct sigaction, signalCount> previous_{};
    std::array<bool, signalCount> installed_{};
    std::array<struct sigaction, 2> previousIgnored_{};
};
