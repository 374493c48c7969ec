// The Linux console's own font: the movie's font loaded into the console with the
// kernel's font ioctl (KDFONTOP), so that it shows in text mode, and the console's font
// put back on every way out, the emergency restore's included.
#pragma once

#include <array>
#include <cstdint>

#include <linux/kd.h>

#include "engine/machine.h"

// The one call the console font needs: the seam the tests record.
class ConsoleFontDevice {
public:
    virtual ~ConsoleFontDevice() = default;
    // ioctl(fd, KDFONTOP, &op): 0, or -1 with errno. Called from a signal handler too.
    virtual int fontOperation(console_font_op& op) = 0;
};

// The console of descriptor `fd`.
class KernelConsoleFont : public ConsoleFontDevice {
public:
    explicit KernelConsoleFont(int fd) : fd_(fd) {}
    int fontOperation(console_font_op& op) override;

private:
    int fd_;
};

// One at a time: what it saved lives in static storage, for the emergency restore.
class ConsoleFont {
public:
    explicit ConsoleFont(ConsoleFontDevice& device) : device_(device) {}
    ~ConsoleFont();
    ConsoleFont(const ConsoleFont&) = delete;
    ConsoleFont& operator=(const ConsoleFont&) = delete;

    // Reads the console's font; false where there is none to read (not a console, or a
    // console without fonts), and then the movie's fonts cannot show there.
    bool save();
    // Shows `font` (256 glyphs of 8x16) on the console; nothing when it already does.
    void show(const std::array<std::uint8_t, fontBytes>& font);
    // The console's own font back; nothing when it already shows.
    void restore();

private:
    ConsoleFontDevice& device_;
    bool saved_ = false;
    bool shown_ = false;
    std::array<std::uint8_t, fontBytes> showing_{};
};
