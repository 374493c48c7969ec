// The Linux console's font through a recording stand-in for the kernel's font ioctl: the
// console's font read once, the movie's glyphs loaded as the kernel lays them out, and the
// console's own font back on the orderly way out and from the emergency restore.
#include "platform/terminal/consolefont.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include <termios.h>

#include "platform/adapter.h"
#include "platform/process/emergency.h"

namespace {

struct Call {
    unsigned op, width, height, charcount;
    std::vector<unsigned char> data;  // what a set passed in
};

// A console whose font is 512 glyphs of 8x14; or, with `failing`, one without fonts.
class RecordingConsole : public ConsoleFontDevice {
public:
    explicit RecordingConsole(bool failing = false) : failing_(failing) {}
    int fontOperation(console_font_op& op) override {
        Call call{op.op, op.width, op.height, op.charcount, {}};
        if (failing_) {
            calls.push_back(call);
            errno = ENOSYS;
            return -1;
        }
        if (op.op == KD_FONT_OP_GET) {
            op.width = 8;
            op.height = 14;
            op.charcount = 512;
            for (unsigned i = 0; i < 512 * 32; ++i) op.data[i] = static_cast<unsigned char>(i * 7);
        } else {
            call.data.assign(op.data, op.data + op.charcount * 32);
        }
        calls.push_back(call);
        return 0;
    }
    std::vector<Call> calls;

private:
    bool failing_;
};

std::array<std::uint8_t, fontBytes> movieFont() {
    std::array<std::uint8_t, fontBytes> font = romFont;
    for (int line = 0; line < 16; ++line)
        font[16 * 16 + line] = static_cast<std::uint8_t>(0xF0 >> (line % 4));
    return font;
}

TEST(ConsoleFont, LoadsTheMoviesGlyphsAndPutsTheConsolesOwnBack) {
    RecordingConsole console;
    {
        ConsoleFont font(console);
        ASSERT_TRUE(font.save());
        ASSERT_EQ(console.calls.size(), 1u);
        EXPECT_EQ(console.calls[0].op, unsigned{KD_FONT_OP_GET});

        const auto glyphs = movieFont();
        font.show(glyphs);
        font.show(glyphs);  // already shown: no second load
        ASSERT_EQ(console.calls.size(), 2u);
        const Call& load = console.calls[1];
        EXPECT_EQ(load.op, unsigned{KD_FONT_OP_SET});
        EXPECT_EQ(load.width, 8u);
        EXPECT_EQ(load.height, 16u);
        EXPECT_EQ(load.charcount, 256u);
        // Each glyph's 16 rows, then the 16 the kernel reserves up to 32.
        for (int row = 0; row < 16; ++row) EXPECT_EQ(load.data[16 * 32 + row], glyphs[16 * 16 + row]) << row;
        for (int row = 16; row < 32; ++row) EXPECT_EQ(load.data[16 * 32 + row], 0) << row;

        font.restore();
        font.restore();  // once is enough
        ASSERT_EQ(console.calls.size(), 3u);
        EXPECT_EQ(console.calls[2].op, unsigned{KD_FONT_OP_SET});
        EXPECT_EQ(console.calls[2].height, 14u);
        EXPECT_EQ(console.calls[2].charcount, 512u);
        EXPECT_EQ(console.calls[2].data[100], static_cast<unsigned char>(700));

        font.show(romFont);  // after fg: shown again
        ASSERT_EQ(console.calls.size(), 4u);
    }
    // The front-end ending without its orderly way out still leaves the console's font.
    ASSERT_EQ(console.calls.size(), 5u);
    EXPECT_EQ(console.calls[4].charcount, 512u);
}

TEST(ConsoleFont, TheEmergencyRestorePutsTheConsolesFontBackFirst) {
    RecordingConsole console;
    ConsoleFont font(console);
    ASSERT_TRUE(font.save());
    font.show(movieFont());
    armEmergencyRestore(-1, -1, termios{}, "");  // nothing to write to: only the font matters
    emergencyRestore();
    ASSERT_EQ(console.calls.size(), 3u);
    EXPECT_EQ(console.calls[2].charcount, 512u);
    font.restore();  // the orderly way out after it does nothing more
    EXPECT_EQ(console.calls.size(), 3u);
}

TEST(ConsoleFont, AConsoleWithoutFontsIsLeftAlone) {
    RecordingConsole console(true);
    ConsoleFont font(console);
    EXPECT_FALSE(font.save());
    font.show(movieFont());
    font.restore();
    EXPECT_EQ(console.calls.size(), 1u) << "only the one attempt to read it";
}

}  // namespace
