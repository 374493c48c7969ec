// Terminal output: one write for each frame; what a busy terminal does not take yet is
// written when poll says it takes more, before anything newer.
#include "platform/terminal/output.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/frontend.h"

TerminalOutput::TerminalOutput() {
    if (!isatty(STDOUT_FILENO))
        throw FrontendError("needs a terminal: stdout is not one; try --headless or --window");
    // Our own open file description: O_NONBLOCK on stdout's would reach the shell too.
    if (const char* path = ttyname(STDOUT_FILENO))
        fd_ = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) {
        ownFd_ = true;
    } else {
        fd_ = STDOUT_FILENO;  // blocking writes: a slow terminal then slows the frames down
    }
}

TerminalOutput::~TerminalOutput() {
    if (ownFd_) ::close(fd_);
}

void TerminalOutput::send(std::string_view bytes) {
    if (failed_) return;
    queued_.append(bytes);
    flush();
}

void TerminalOutput::flush() {
    std::size_t written = 0;
    while (written < queued_.size()) {
        const ssize_t n = ::write(fd_, queued_.data() + written, queued_.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            failed_ = true;
            queued_.clear();
            return;
        }
    }
    queued_.erase(0, written);
}

bool TerminalOutput::drain(Nanos timeout) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::nanoseconds(timeout);
    for (;;) {
        flush();
        if (queued_.empty() || failed_) return queued_.empty();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd writable{fd_, POLLOUT, 0};
        poll(&writable, 1, static_cast<int>(left.count()));
    }
}

std::optional<TerminalOutput::Size> TerminalOutput::size() const {
    winsize ws{};
    if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
    return Size{ws.ws_row, ws.ws_col, ws.ws_xpixel, ws.ws_ypixel};
}
