// Raw keyboard input from the terminal, read without blocking.
#include "platform/terminal/input.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/frontend.h"

TerminalInput::TerminalInput() {
    // A descriptor of our own, so that making it non-blocking never reaches the shell's.
    const char* path = isatty(STDIN_FILENO) ? ttyname(STDIN_FILENO) : "/dev/tty";
    if (path != nullptr) fd_ = open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) {
        ownFd_ = true;
    } else if (isatty(STDIN_FILENO)) {
        fd_ = STDIN_FILENO;  // blocking, but only read after poll says there is input
    } else {
        throw FrontendError(
            "needs a terminal to read keys from: stdin is not one and /dev/tty cannot be opened");
    }
    if (!saveModes())
        throw FrontendError(std::string("cannot read the terminal's modes: ") + std::strerror(errno));
}

TerminalInput::~TerminalInput() {
    if (ownFd_) ::close(fd_);
}

bool TerminalInput::saveModes() {
    termios modes{};
    if (tcgetattr(fd_, &modes) != 0) return false;
    saved_ = modes;
    return true;
}

void TerminalInput::enterRawMode() {
    termios raw = saved_;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_lflag |= ISIG;
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSADRAIN, &raw);  // keys typed ahead stay to be read, as in a PC's buffer
}

void TerminalInput::restoreModes() { tcsetattr(fd_, TCSAFLUSH, &saved_); }

TerminalInput::Read TerminalInput::read(std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            return Read::bytes;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Read::nothing;
        return Read::hungUp;  // end of file or EIO: the terminal is gone
    }
}
