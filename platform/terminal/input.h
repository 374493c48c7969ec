// The keyboard side of the terminal: the descriptor read (stdin, or /dev/tty when stdin is
// not a terminal), the modes it had, and raw mode.
#pragma once

#include <string>

#include <termios.h>

class TerminalInput {
public:
    // Throws FrontendError when there is no terminal to read.
    TerminalInput();
    ~TerminalInput();
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    int fd() const { return fd_; }

    // The terminal's modes now become the ones `restoreModes` puts back; false (and the
    // earlier ones kept) when they cannot be read.
    bool saveModes();
    const termios& savedModes() const { return saved_; }
    // Keys byte by byte, no echo, no line editing, no flow control; Ctrl+C, Ctrl+\ and
    // Ctrl+Z still raise their signals.
    void enterRawMode();
    void restoreModes();

    enum class Read { bytes, nothing, hungUp };
    // Appends what is waiting, without blocking.
    Read read(std::string& into);

private:
    int fd_ = -1;
    bool ownFd_ = false;
    termios saved_{};
};
