// The terminal's output side: a non-blocking descriptor of our own, so that a terminal
// that drains slowly never holds the movie up, and what is still to be written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

class TerminalOutput {
public:
    // Throws FrontendError, having written nothing, when stdout is not a terminal.
    TerminalOutput();
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    int fd() const { return fd_; }

    // Queues the bytes behind what is still unwritten and writes what the terminal takes.
    void send(std::string_view bytes);
    // Writes more of what is queued (poll said the terminal takes more).
    void flush();
    bool busy() const { return !queued_.empty(); }
    // The terminal is gone (hung up, closed): nothing more can be shown.
    bool failed() const { return failed_; }
    // Waits up to `timeout` for the queue to empty; false when it did not.
    bool drain(Nanos timeout);
    void discard() { queued_.clear(); }

    struct Size {
        int rows, columns;
        int width = 0, height = 0;  // in pixels, where the terminal says
    };
    std::optional<Size> size() const;

private:
    int fd_ = -1;
    bool ownFd_ = false;
    bool failed_ = false;
    std::string queued_;
};
