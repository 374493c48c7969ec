// The terminal given back when the program cannot do it in order: a crash signal,
// std::terminate, an exit() while the terminal is still taken, a stuck program's second
// Ctrl+C. Everything here is async-signal-safe.
#pragma once

#include <array>
#include <csignal>
#include <exception>
#include <string_view>

#include <termios.h>

// What to write and which modes to put back should the program end with the terminal taken.
void armEmergencyRestore(int outputFd, int inputFd, const termios& modes, std::string_view restoreBytes);
// The program gives the terminal back itself: true when nobody has done so yet.
bool disarmEmergencyRestore();
// A step of its own that the restore takes first (async-signal-safe), or none: the Linux
// console's font put back.
void setEmergencyStep(void (*step)());
// Takes that step, writes the restoring bytes and puts the modes back, once; nothing when
// not armed.
void emergencyRestore();

// While it lives, crash signals and std::terminate give the terminal back first, then
// take their usual course (the crash signals on their own stack, so that a stack
// overflow is covered too).
class CrashGuard {
public:
    CrashGuard();
    ~CrashGuard();
    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

private:
    static constexpr std::array<int, 5> crashes = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    std::array<struct sigaction, crashes.size()> previous_{};
    std::array<bool, crashes.size()> installed_{};
    stack_t previousStack_{};
    std::terminate_handler previousTerminate_ = nullptr;
};
