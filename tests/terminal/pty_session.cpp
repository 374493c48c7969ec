// The pty harness: fork, a new session with the pty as controlling terminal, exec.
#include "tests/terminal/pty_session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void unblockAllSignals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The program's own process: its group the foreground job of `tty`, its standard streams
// where the options put them, the signals as a fresh shell leaves them.
[[noreturn]] void execProgram(int tty,
                              const PtySession::Options& options,
                              const std::vector<std::string>& argv,
                              const std::vector<std::string>& environment,
                              const std::string& stdoutPath,
                              const std::string& stderrPath) {
    setpgid(0, 0);
    tcsetpgrp(tty, getpgrp());
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int out = options.stdoutToFile ? open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : tty;
    dup2(options.stdinFromNull ? open("/dev/null", O_RDONLY) : tty, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN, SIGTERM, SIGPIPE}) {
        std::signal(sig, SIG_DFL);
    }
    for (const int sig : options.ignoredSignals) std::signal(sig, SIG_IGN);
    unblockAllSignals();
    std::vector<char*> args, env;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    for (const std::string& variable : environment) env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    execve(args[0], args.data(), env.data());
    _exit(127);
}

// The stand-in shell once the program runs: reports its stops on `statusPipe`, and ends
// as it did.
[[noreturn]] void followProgram(pid_t program, int statusPipe) {
    for (;;) {
        int status = 0;
        // WUNTRACED makes waitpid return for stops as well as for the end; without it a Ctrl+Z
        // would go unreported.
        if (waitpid(program, &status, WUNTRACED) != program) _exit(126);
        if (WIFSTOPPED(status)) {
            [[maybe_unused]] const ssize_t n = write(statusPipe, &status, sizeof status);
            continue;
        }
        if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
        std::signal(WTERMSIG(status), SIG_DFL);
        unblockAllSignals();
        raise(WTERMSIG(status));
        _exit(125);
    }
}

}  // namespace

std::string sttyForm(const termios& modes) {
    char buffer[64];
    std::snprintf(
        buffer, sizeof buffer, "%x:%x:%x:%x", modes.c_iflag, modes.c_oflag, modes.c_cflag, modes.c_lflag);
    std::string text = buffer;
    // Each control character adds its value in hexadecimal, so an interrupt character of Ctrl+C,
    // 3, adds ":3".
    for (int i = 0; i < NCCS; ++i) {
        std::snprintf(buffer, sizeof buffer, ":%x", modes.c_cc[i]);
        text += buffer;
    }
    return text;
}

std::string claimSynchronizedOutput(std::string_view reply) {
    std::string text(reply);
    // In a mode report 0 means that the terminal does not know the mode, 2 that it knows it and
    // has it off. Both strings are 11 bytes long; a reply without the first passes unchanged.
    const std::size_t at = text.find("\x1b[?2026;0$y");
    if (at != std::string::npos) text.replace(at, 11, "\x1b[?2026;2$y");
    return text;
}

// The screen's size is read from options_, not from the moved-from parameter, which works because
// the class declares options_ before screen_.
PtySession::PtySession(const std::vector<std::string>& argv, Options options)
    : options_(std::move(options)), screen_(options_.rows, options_.columns) {
    char pattern[] = "/tmp/pty_session_XXXXXX";
    directory_ = mkdtemp(pattern);
    // O_NOCTTY, here and for the slave, keeps the pty from becoming the test runner's own
    // controlling terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    grantpt(master_);
    unlockpt(master_);
    const std::string slavePath = ptsname(master_);
    slave_ = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    winsize size{static_cast<unsigned short>(options_.rows),
                 static_cast<unsigned short>(options_.columns),
                 static_cast<unsigned short>(options_.pixelWidth),
                 static_cast<unsigned short>(options_.pixelHeight)};
    ioctl(master_, TIOCSWINSZ, &size);
    // Taken before the fork, so no program can have changed the modes yet; slave_ must already be
    // open, as the modes are read through it.
    modesAtStart_ = modes();
    fcntl(master_, F_SETFL, O_NONBLOCK);
    if (options_.palette) screen_.honourPalette(*options_.palette);
    // The way back for queries: pump() feeds output to the screen, the screen calls this with its
    // answer, and send() writes that to the program's input.
    screen_.onReply([this](std::string_view reply) {
        const std::string bytes =
            options_.rewriteReplies ? options_.rewriteReplies(reply) : std::string(reply);
        send(bytes);
    });

    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + directory_, "LANG=C.UTF-8"};
    for (const std::string& variable : options_.environment) environment.push_back(variable);
    const std::string stdoutPath = directory_ + "/stdout", stderrPath = directory_ + "/stderr";

    int statusPipe[2];
    pipe2(statusPipe, O_CLOEXEC);
    child_ = fork();
    if (child_ == 0) {
        // A stand-in for the user's shell: leads the session, runs the program as the
        // foreground job (so that Ctrl+Z can stop it: a job whose group has no parent in
        // the session would not stop) and reports its stops; then ends as the program did.
        close(statusPipe[0]);
        close(master_);  // a hang-up is the master's last descriptor closing
        close(slave_);
        // The new session has no controlling terminal, so the tty opened next can become it.
        setsid();
        const int tty = open(slavePath.c_str(), O_RDWR);  // the session's controlling terminal
        ioctl(tty, TIOCSCTTY, 0);
        for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN}) std::signal(sig, SIG_IGN);
        // The program inherits the limit, so neither a crash nor its repeat in followProgram
        // writes a core file.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const pid_t program = fork();
        if (program == 0) execProgram(tty, options_, argv, environment, stdoutPath, stderrPath);
        setpgid(program, program);
        tcsetpgrp(tty, program);
        [[maybe_unused]] const ssize_t n = write(statusPipe[1], &program, sizeof program);
        followProgram(program, statusPipe[1]);
    }
    // With the parent's copy closed, the read below returns 0 if the child dies before sending the
    // pid, rather than waiting forever. The pipe stops blocking only after that read, for the
    // polling in waitForStop.
    close(statusPipe[1]);
    statusPipe_ = statusPipe[0];
    if (read(statusPipe_, &program_, sizeof program_) != sizeof program_) program_ = -1;
    fcntl(statusPipe_, F_SETFL, O_NONBLOCK);
}

PtySession::~PtySession() {
    if (!reaped_ && child_ > 0) {
        kill(program_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    close(slave_);
    close(statusPipe_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void PtySession::send(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0) {
        // The master does not block, so a write may take part of the bytes, or none with EAGAIN;
        // the loop carries on with what is left.
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return;
        }
    }
}

void PtySession::signal(int signal) { kill(program_, signal); }

void PtySession::resize(int rows, int columns, int pixelWidth, int pixelHeight) {
    winsize size{static_cast<unsigned short>(rows),
                 static_cast<unsigned short>(columns),
                 static_cast<unsigned short>(pixelWidth),
                 static_cast<unsigned short>(pixelHeight)};
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel tells the foreground process group
    screen_.resize(rows, columns);
}

void PtySession::stall(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void PtySession::closeMaster() {
    close(master_);
    // From here on send() does nothing and pump() only sleeps, while slave_ stays open for reading
    // the modes.
    master_ = -1;
}

void PtySession::pump(std::chrono::milliseconds timeout) {
    if (master_ < 0) {
        std::this_thread::sleep_for(timeout);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    pollfd readable{master_, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(timeout.count())) <= 0) return;
    char buffer[65536];
    std::size_t wanted = sizeof buffer;
    // At 32768 bytes a second and a timeout of 10 ms, one call reads at most 327 bytes; the sleep
    // after the read fills up the 10 ms, so that the next call cannot come early. The minimum of 1
    // keeps a very low rate moving.
    if (readRate_ > 0)
        wanted = std::max<std::size_t>(1, readRate_ * static_cast<std::size_t>(timeout.count()) / 1000);
    const ssize_t n = read(master_, buffer, std::min(wanted, sizeof buffer));
    if (readRate_ > 0) std::this_thread::sleep_until(start + timeout);
    if (n <= 0) {
        if (n == 0 || errno == EIO) std::this_thread::sleep_for(timeout);  // nobody has the slave open
        return;
    }
    output_.append(buffer, static_cast<std::size_t>(n));
    screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
}

bool PtySession::waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        pump(std::chrono::milliseconds(10));
    }
    return true;
}

std::optional<int> PtySession::waitForExit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(child_, &status, WNOHANG) == child_) {
            reaped_ = true;
            for (int i = 0; i < 5; ++i) pump(std::chrono::milliseconds(2));  // what is left in the pty
            return status;
        }
        // On timeout the child has not been reaped, so a test may find the program still running
        // and call this again later.
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        pump(std::chrono::milliseconds(10));
    }
}

bool PtySession::waitForStop(std::chrono::milliseconds timeout) {
    int status = 0;
    // Each status is read off the pipe once, so a second call waits for a new stop.
    const bool stopped =
        waitFor([&] { return read(statusPipe_, &status, sizeof status) == sizeof status; }, timeout);
    for (int i = 0; i < 5; ++i) pump(std::chrono::milliseconds(2));
    return stopped && WIFSTOPPED(status);
}

std::string PtySession::stdoutFile() const { return readFile(directory_ + "/stdout"); }
std::string PtySession::stderrText() const { return readFile(directory_ + "/stderr"); }

termios PtySession::termiosNow() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
}

std::string PtySession::modes() const { return sttyForm(termiosNow()); }
