// The signals that end or stop a windowed run, caught while the window is open so that
// the wait for the next beat can end the program in order or pause its clock.
#pragma once

#include <csignal>

class SignalCatcher {
public:
    SignalCatcher();   // catches SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGTSTP
    ~SignalCatcher();  // puts the previous handlers back
    SignalCatcher(const SignalCatcher&) = delete;
    SignalCatcher& operator=(const SignalCatcher&) = delete;

    // The ending signal caught since the last call, or 0.
    int takeEnding();
    // Whether Ctrl+Z (SIGTSTP) was pressed since the last call.
    bool takeStop();
    // Stops the process as SIGTSTP would have, returning when it is continued.
    void stopNow();

private:
    struct sigaction previous_[5];
};
