// A program run under a pseudo-terminal of a chosen size: its output kept and fed to a
// libvterm screen that answers the program's queries back through the pty.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <termios.h>

#include "tests/terminal/vterm_model.h"

class PtySession {
public:
    struct Options {
        int rows = 25, columns = 80;
        int pixelWidth = 0, pixelHeight = 0;   // the screen in pixels, as a graphical terminal says
        std::vector<std::string> environment;  // NAME=value, added to a clean base
        bool stdoutToFile = false;             // stdout redirected to a file, not the pty
        bool stdinFromNull = false;            // stdin from /dev/null, not the pty
        std::vector<int> ignoredSignals;       // ignored when the program starts (as under nohup)
        // Rewrites the terminal's answers before the program gets them.
        std::function<std::string(std::string_view)> rewriteReplies;
        // The terminal honours OSC 4 and OSC 104, its 16 colours starting as these.
        std::optional<std::array<Rgb, 16>> palette;
    };

    PtySession(const std::vector<std::string>& argv, Options options);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void send(std::string_view bytes);
    void signal(int signal);
    void resize(int rows, int columns, int pixelWidth = 0, int pixelHeight = 0);
    void closeMaster();

    // Lets the program's output pile up unread for a while, as a terminal that is slow to draw.
    void stall(std::chrono::milliseconds duration);
    // Reads the program's output at most this fast from now on, as over a slow link; 0: at
    // once, as it comes.
    void limitReading(std::size_t bytesPerSecond) { readRate_ = bytesPerSecond; }
    // Reads the program's output until `done` holds or `timeout` passes; false on timeout.
    bool waitFor(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Reads output until the program ends; its wait status, or empty on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Reads output until the program is stopped (Ctrl+Z); false on timeout.
    bool waitForStop(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    const std::string& output() const { return output_; }
    std::string stdoutFile() const;  // with stdoutToFile
    std::string stderrText() const;
    const VTermModel& screen() const { return screen_; }
    // The terminal's modes, compared with those of a terminal nobody has used.
    VTermModel::Modes terminalModes() { return screen_.probeModes(); }
    static VTermModel::Modes freshTerminalModes() { return VTermModel(25, 80).probeModes(); }
    // The pty's modes now (as `stty -g` would print them) and before the program started.
    std::string modes() const;
    const std::string& modesAtStart() const { return modesAtStart_; }
    termios termiosNow() const;

private:
    void pump(std::chrono::milliseconds timeout);

    Options options_;
    int master_ = -1;
    int slave_ = -1;       // kept open so that the pty's modes can be read after the program ends
    pid_t child_ = -1;     // the stand-in shell, which ends as the program does
    pid_t program_ = -1;   // the program, its foreground job
    int statusPipe_ = -1;  // the program's pid, then its stops
    bool reaped_ = false;
    std::string directory_;
    std::size_t readRate_ = 0;
    std::string output_;
    std::string modesAtStart_;
    VTermModel screen_;
};

// A reply rewritten as from a terminal that has synchronized output (mode 2026), which
// libvterm does not know.
std::string claimSynchronizedOutput(std::string_view reply);

// The modes as `stty -g` prints them: flags and control characters in hexadecimal.
std::string sttyForm(const termios& modes);
