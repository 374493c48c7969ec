// Signal relay: the handlers only write the signal's number to a self-pipe. A second
// Ctrl+C (or other ending signal) while the first is still unanswered means the program
// is stuck: the terminal is then given back at once and the signal takes effect.
#include "platform/process/signals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/process/emergency.h"

namespace {

int pipeRead = -1, pipeWrite = -1;
std::atomic<int> unansweredEndings{0};
std::atomic<bool> signalled{false};

// The crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) are the crash guard's;
// SIGPIPE and SIGXFSZ are ignored; SIGKILL and SIGSTOP cannot be caught.
constexpr int endings[] = {SIGHUP,
                           SIGINT,
                           SIGQUIT,
                           SIGTERM,
                           SIGUSR1,
                           SIGUSR2,
                           SIGALRM,
                           SIGVTALRM,
                           SIGPROF,
                           SIGXCPU,
                           SIGSYS,
                           SIGTRAP,
                           SIGIO,
                           SIGPWR,
                           SIGSTKFLT};
constexpr int ignored[] = {SIGPIPE, SIGXFSZ};

bool relayed(int signal) {
    return SignalRelay::endsProcess(signal) || signal == SIGTSTP || signal == SIGCONT || signal == SIGWINCH;
}

void relay(int signal) {
    const int savedErrno = errno;
    if (SignalRelay::endsProcess(signal) && unansweredEndings.fetch_add(1) > 0) {
        emergencyRestore();
        ::signal(signal, SIG_DFL);
        raise(signal);
    }
    signalled = true;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = write(pipeWrite, &byte, 1);
    errno = savedErrno;
}

}  // namespace

SignalRelay::SignalRelay() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        pipeRead = fds[0];
        pipeWrite = fds[1];
    }
    unansweredEndings = 0;
    for (int signal = 1; signal < signalCount; ++signal) {
        if (!relayed(signal)) continue;
        sigaction(signal, nullptr, &previous_[signal]);
        if (previous_[signal].sa_handler == SIG_IGN) continue;  // e.g. SIGHUP under nohup
        struct sigaction action {};
        action.sa_handler = relay;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        installed_[signal] = sigaction(signal, &action, nullptr) == 0;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(ignored); ++i) sigaction(ignored[i], &ignore, &previousIgnored_[i]);
}

SignalRelay::~SignalRelay() {
    for (int signal = 1; signal < signalCount; ++signal) {
        if (installed_[signal]) sigaction(signal, &previous_[signal], nullptr);
    }
    for (std::size_t i = 0; i < std::size(ignored); ++i) sigaction(ignored[i], &previousIgnored_[i], nullptr);
    ::close(pipeRead);
    ::close(pipeWrite);
    pipeRead = pipeWrite = -1;
}

bool SignalRelay::endsProcess(int signal) {
    return std::find(std::begin(endings), std::end(endings), signal) != std::end(endings) ||
           (signal >= SIGRTMIN && signal <= SIGRTMAX && signal < signalCount);
}

int SignalRelay::fd() const { return pipeRead; }

bool SignalRelay::pending() const { return signalled; }

std::vector<int> SignalRelay::take() {
    std::vector<int> signals;
    signalled = false;
    unsigned char buffer[64];
    ssize_t n;
    while ((n = read(pipeRead, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i) {
            if (std::find(signals.begin(), signals.end(), buffer[i]) == signals.end())
                signals.push_back(buffer[i]);
        }
    }
    // Any ending signal among them is answered now.
    if (std::any_of(signals.begin(), signals.end(), endsProcess)) unansweredEndings = 0;
    return signals;
}

void SignalRelay::stopProcess() {
    struct sigaction stop {
    }, ours{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);  // the process stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
}
