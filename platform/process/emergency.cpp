// The emergency restore: bytes and modes prepared in static storage while the terminal is
// taken, so that a signal handler can put the terminal back with write and tcsetattr alone.
#include "platform/process/emergency.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace {

std::atomic<bool> armed{false};
int outputFd = -1, inputFd = -1;
termios savedModes{};
char restoreBytes[1024];  // room for the 16 palette entries given back one by one
std::size_t restoreLength = 0;
void (*emergencyStep)() = nullptr;

std::terminate_handler chainedTerminate = nullptr;
alignas(16) char alternateStack[64 * 1024];

void writeAll(const char* bytes, std::size_t length) {
    // A terminal that takes nothing for a while is not waited for any longer.
    for (int stalls = 0; length > 0 && stalls < 10;) {
        const ssize_t n = write(outputFd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{outputFd, POLLOUT, 0};
            poll(&writable, 1, 100);
            ++stalls;
        } else {
            return;
        }
    }
}

void onCrash(int signal) {
    emergencyRestore();
    // SA_RESETHAND has put the default action back; it takes effect once this returns.
    raise(signal);
}

void onTerminate() {
    emergencyRestore();
    if (chainedTerminate != nullptr) chainedTerminate();
    std::abort();
}

}  // namespace

void armEmergencyRestore(int output, int input, const termios& modes, std::string_view bytes) {
    armed = false;
    outputFd = output;
    inputFd = input;
    savedModes = modes;
    // CAN first: it cancels an escape sequence the interrupted program had half written.
    restoreBytes[0] = '\x18';
    restoreLength = 1 + std::min(bytes.size(), sizeof restoreBytes - 1);
    std::memcpy(restoreBytes + 1, bytes.data(), restoreLength - 1);
    static const bool atExitHooked = std::atexit(emergencyRestore) == 0;
    (void)atExitHooked;
    armed = true;
}

bool disarmEmergencyRestore() { return armed.exchange(false); }

void setEmergencyStep(void (*step)()) { emergencyStep = step; }

void emergencyRestore() {
    if (!armed.exchange(false)) return;
    const int savedErrno = errno;
    if (emergencyStep != nullptr) emergencyStep();
    writeAll(restoreBytes, restoreLength);
    tcsetattr(inputFd, TCSAFLUSH, &savedModes);
    errno = savedErrno;
}

CrashGuard::CrashGuard() {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, &previousStack_);
    for (std::size_t i = 0; i < crashes.size(); ++i) {
        sigaction(crashes[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onCrash;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK | SA_RESETHAND;
        installed_[i] = sigaction(crashes[i], &action, nullptr) == 0;
    }
    previousTerminate_ = std::set_terminate(onTerminate);
    chainedTerminate = previousTerminate_;
}

CrashGuard::~CrashGuard() {
    std::set_terminate(previousTerminate_);
    for (std::size_t i = 0; i < crashes.size(); ++i) {
        if (installed_[i]) sigaction(crashes[i], &previous_[i], nullptr);
    }
    sigaltstack(&previousStack_, nullptr);
}
