// The frame encoder against a real terminal emulator (libvterm): what the terminal shows
// after the bytes is the adapter's page, and only what changed is sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/terminal/encoder.h"
#include "tests/terminal/test_pattern.h"
#include "tests/terminal/vterm_model.h"

namespace {

constexpr std::string_view autowrapOff = "\x1b[?7l";

// Every cell of the page, at the layout's place, shows the adapter's cell.
void expectPageShown(
    const VTermModel& terminal, const VideoAdapter& video, std::uint64_t frame, int top = 0, int left = 0) {
    int wrong = 0;
    for (int row = 0; row < VideoAdapter::rows; ++row) {
        for (int column = 0; column < VideoAdapter::columns; ++column) {
            const ExpectedCell want = expectedCell(video, row, column, VideoAdapter::blinkOn(frame));
            const VTermModel::Cell got = terminal.cell(top + row, left + column);
            const bool same =
                got.glyph == want.glyph && got.bg == want.bg && (want.glyph == U' ' || got.fg == want.fg);
            if (!same && ++wrong <= 5) {
                ADD_FAILURE() << "cell " << row << "," << column << ": glyph U+" << std::hex
                              << std::uint32_t(got.glyph) << " want U+" << std::uint32_t(want.glyph)
                              << std::dec << ", fg " << int(got.fg.r) << "/" << int(got.fg.g) << "/"
                              << int(got.fg.b) << " want " << int(want.fg.r) << "/" << int(want.fg.g) << "/"
                              << int(want.fg.b) << ", bg " << int(got.bg.r) << "/" << int(got.bg.g) << "/"
                              << int(got.bg.b) << " want " << int(want.bg.r) << "/" << int(want.bg.g) << "/"
                              << int(want.bg.b);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(TerminalEncoder, ShowsEveryGlyphAndColourAndAFadedPalette) {
    VideoAdapter video;
    drawTestPattern(video);
    VTermModel terminal(25, 80);
    TerminalEncoder encoder(ColourDepth::truecolour);
    terminal.feed(autowrapOff);
    terminal.feed(encoder.encode(video, 0));
    expectPageShown(terminal, video, 0);

    fadeToHalf(video);
    terminal.feed(encoder.encode(video, 1));
    expectPageShown(terminal, video, 1);
    // The bottom-right cell was written without scrolling the page.
    EXPECT_EQ(terminal.scrolledLines(), 0);
    EXPECT_EQ(terminal.cell(24, 79).glyph, U'╧');
    EXPECT_EQ(terminal.cell(0, 1).glyph, U'☺');
}

TEST(TerminalEncoder, SendsControlCodesAsTheirSymbolsAndBlankCodesAsSpaces) {
    VideoAdapter video;
    drawTestPattern(video);
    TerminalEncoder encoder(ColourDepth::truecolour);
    const std::string bytes = encoder.encode(video, 0);
    // Apart from escape sequences and the carriage return and line feeds of a cursor move,
    // no control byte.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool lineFeedOfAMove = byte == '\n' && i > 0 && (bytes[i - 1] == '\r' || bytes[i - 1] == '\n');
        EXPECT_TRUE(byte >= 0x20 || byte == 0x1B || byte == '\r' || lineFeedOfAMove)
            << "control byte " << int(byte);
    }
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), 0);
    EXPECT_NE(bytes.find("\xE2\x98\xBA"), std::string::npos);  // 01h: U+263A
    EXPECT_NE(bytes.find("\xE2\x8C\x82"), std::string::npos);  // 7Fh: U+2302
    EXPECT_EQ(bytes.find("\xC2\xA0"), std::string::npos);      // FFh goes as a space, not U+00A0
}

TEST(TerminalEncoder, CentresThePageAndBlacksOutTheRest) {
    VideoAdapter video;
    drawTestPattern(video);
    VTermModel terminal(30, 100);
    TerminalEncoder encoder(ColourDepth::truecolour, {2, 10, false});
    terminal.feed(autowrapOff);
    encoder.clearBeforeNextFrame(30, 100, true);
    terminal.feed(encoder.encode(video, 0));
    expectPageShown(terminal, video, 0, 2, 10);
    for (const auto& [row, column] : {std::pair{0, 0}, {1, 50}, {27, 99}, {29, 0}, {10, 9}, {10, 90}}) {
        const VTermModel::Cell margin = terminal.cell(row, column);
        EXPECT_EQ(margin.glyph, U' ');
        EXPECT_EQ(margin.bg, (Rgb{0, 0, 0})) << row << "," << column;
        EXPECT_FALSE(margin.bgDefault);
    }
}

// Rows of the page moved sideways by whole cells, in a larger terminal whose margins hold
// something the page must not disturb: the terminal moves them by deleting and inserting
// characters, and only the cells that wrapped or came in are written.
TEST(TerminalEncoder, MovesRowsThatSlideSidewaysByEditingAndLeavesTheMarginsBe) {
    for (const ColourDepth depth : {ColourDepth::truecolour, ColourDepth::terminalPalette}) {
        SCOPED_TRACE(depth == ColourDepth::truecolour ? "24-bit colour" : "the terminal's palette");
        VideoAdapter video;
        drawTestPattern(video);
        video.cursorStart = video.cursorEnd = 0x20;
        VTermModel terminal(30, 100);
        if (depth == ColourDepth::terminalPalette) terminal.honourPalette(terminalTheme);
        TerminalEncoder edits(depth, {2, 10, false, false, true});
        TerminalEncoder cells(depth, {2, 10, false, false, false});
        terminal.feed(autowrapOff);
        for (int row = 2; row < 27; ++row)
            terminal.feed("\x1b[" + std::to_string(row + 1) + ";1H<\x1b[100G>");
        terminal.feed(edits.encode(video, 0));
        cells.encode(video, 0);

        const auto cellAt = [&video](int row, int column) { return &video.cells[2 * (row * 80 + column)]; };
        std::array<std::uint8_t, 2> first{};
        for (int row = 0; row < 6; ++row) {  // rotated left by one
            std::copy_n(cellAt(row, 0), 2, first.begin());
            std::copy(cellAt(row, 1), cellAt(row, 80), cellAt(row, 0));
            std::copy_n(first.begin(), 2, cellAt(row, 79));
        }
        for (int row = 6; row < 12; ++row)
            std::copy_backward(cellAt(row, 0), cellAt(row, 79), cellAt(row, 80));
        for (int row = 12; row < 18; ++row) std::copy(cellAt(row, 3), cellAt(row, 80), cellAt(row, 0));
        const std::string bytes = edits.encode(video, 1);
        terminal.feed(bytes);
        expectPageShown(terminal, video, 1, 2, 10);
        for (int row = 2; row < 27; ++row) {
            EXPECT_EQ(terminal.rowText(row).front(), '<') << row;
            EXPECT_EQ(terminal.cell(row, 99).glyph, U'>') << row;
        }
        // 18 rows of 80 cells changed; by editing, 6 x 1 + 6 x 1 + 6 x 3 cells are written.
        EXPECT_LT(bytes.size() * 8, cells.encode(video, 1).size()) << bytes.size();
        EXPECT_EQ(terminal.scrolledLines(), 0);
    }
}

TEST(TerminalEncoder, WithoutBackgroundEraseClearsByWritingSpaces) {
    VTermModel terminal(27, 82);
    TerminalEncoder encoder(ColourDepth::truecolour, {1, 1, false});
    terminal.feed(autowrapOff);
    VideoAdapter blank;
    blank.cursorStart = blank.cursorEnd = 0x20;
    for (std::size_t i = 0; i < blank.cells.size(); i += 2) blank.cells[i + 1] = 0;  // black on black
    encoder.clearBeforeNextFrame(27, 82, false);
    const std::string bytes = encoder.encode(blank, 0);
    EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
    terminal.feed(bytes);
    EXPECT_EQ(terminal.scrolledLines(), 0);
    for (const auto& [row, column] : {std::pair{0, 0}, {26, 81}, {13, 40}}) {
        EXPECT_FALSE(terminal.cell(row, column).bgDefault) << row << "," << column;
    }
}

TEST(TerminalEncoder, SendsOnlyWhatChanged) {
    VideoAdapter video;
    drawTestPattern(video);
    video.cursorStart = video.cursorEnd = 0x20;
    VTermModel terminal(25, 80);
    TerminalEncoder encoder(ColourDepth::truecolour);
    terminal.feed(encoder.encode(video, 0));
    EXPECT_EQ(encoder.encode(video, 1), "") << "a still picture sends nothing";

    video.cells[2 * (10 * 80 + 20)] = 'Z';
    video.cells[2 * (10 * 80 + 20) + 1] = 0x1E;  // yellow on blue
    const std::string one = encoder.encode(video, 2);
    terminal.feed(one);
    expectPageShown(terminal, video, 2);
    // One move, one SGR for both colours together, one glyph.
    EXPECT_EQ(one, "\x1b[11;21H\x1b[38;2;255;255;85;48;2;0;0;170mZ");

    // Two changes near each other on a row: a short relative move back, then the space
    // between them rewritten as it is, which is shorter than a move over it.
    for (int column : {30, 31, 32}) {
        video.cells[2 * (12 * 80 + column)] = ' ';
        video.cells[2 * (12 * 80 + column) + 1] = 0x07;
    }
    terminal.feed(encoder.encode(video, 3));
    video.cells[2 * (12 * 80 + 30)] = 'a';
    video.cells[2 * (12 * 80 + 32)] = 'b';
    const std::string two = encoder.encode(video, 4);
    terminal.feed(two);
    expectPageShown(terminal, video, 4);
    EXPECT_EQ(two, "\x1b[3D\x1b[38;2;170;170;170ma b");
}

TEST(TerminalEncoder, BlinksBitSevenCellsWithEightBackgrounds) {
    VideoAdapter video;
    drawTestPattern(video);
    VTermModel terminal(25, 80);
    TerminalEncoder encoder(ColourDepth::truecolour);
    const Rgb red = video.colour(4);
    for (const std::uint64_t frame : {0, 15, 16, 31, 32}) {
        terminal.feed(encoder.encode(video, frame));
        const VTermModel::Cell blink = terminal.cell(blinkRow, blinkColumn);
        EXPECT_EQ(blink.glyph, VideoAdapter::blinkOn(frame) ? U'B' : U' ') << "frame " << frame;
        EXPECT_EQ(blink.bg, red) << "the background's bit 3 is the blink bit, not brightness";
    }
}

TEST(TerminalEncoder, ShowsTheAdaptersCursorAndHidesItsHiddenShape) {
    VideoAdapter video;
    VTermModel terminal(30, 100);
    TerminalEncoder encoder(ColourDepth::truecolour, {2, 10, false});
    video.cursorRow = 5;
    video.cursorColumn = 7;
    terminal.feed(encoder.encode(video, 0));
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(terminal.cursorRow(), 7);
    EXPECT_EQ(terminal.cursorColumn(), 17);

    // Cells drawn while the cursor shows: the cursor comes back to its cell.
    video.cells[0] = 'x';
    terminal.feed(encoder.encode(video, 1));
    EXPECT_EQ(terminal.cursorRow(), 7);
    EXPECT_EQ(terminal.cursorColumn(), 17);
    EXPECT_TRUE(terminal.cursorVisible());

    video.cursorStart = 0x20;
    video.cursorEnd = 0x20;
    terminal.feed(encoder.encode(video, 2));
    EXPECT_FALSE(terminal.cursorVisible());
}

TEST(TerminalEncoder, WrapsFramesInSynchronizedOutputOnlyWhenAsked) {
    VideoAdapter video;
    TerminalEncoder plain(ColourDepth::truecolour), synced(ColourDepth::truecolour, {0, 0, true});
    const std::string a = plain.encode(video, 0), b = synced.encode(video, 0);
    EXPECT_EQ(a.find("\x1b[?2026"), std::string::npos);
    EXPECT_TRUE(b.starts_with("\x1b[?2026h"));
    EXPECT_TRUE(b.ends_with("\x1b[?2026l"));
    EXPECT_EQ(synced.encode(video, 1), "") << "no empty synchronized frames";
    // A repaint after a resize is one update: the clear comes inside the wrapper.
    synced.clearBeforeNextFrame(25, 80, true);
    const std::string repaint = synced.encode(video, 2);
    EXPECT_TRUE(repaint.starts_with("\x1b[?2026h\x1b[0;48;2;0;0;0m\x1b[2J"));
    EXPECT_TRUE(repaint.ends_with("\x1b[?2026l"));
}

TEST(TerminalEncoder, UsesThePaletteOfSmallerColourDepths) {
    VideoAdapter video;
    drawTestPattern(video);
    for (const ColourDepth depth : {ColourDepth::palette256, ColourDepth::palette16}) {
        VTermModel terminal(25, 80);
        TerminalEncoder encoder(depth);
        terminal.feed(encoder.encode(video, 0));
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column) {
                const VTermModel::Cell got = terminal.cell(row, column);
                const std::uint8_t attribute = video.cells[2 * (row * 80 + column) + 1];
                ASSERT_TRUE(got.bgIndexed);
                EXPECT_EQ(static_cast<TerminalColour>(got.bgIndex),
                          terminalColour(video.colour((attribute >> 4) & 7), depth));
                if (got.glyph != U' ') {
                    ASSERT_TRUE(got.fgIndexed);
                    EXPECT_EQ(static_cast<TerminalColour>(got.fgIndex),
                              terminalColour(video.colour(attribute & 15), depth));
                }
            }
        }
    }
}

// In palette mode the cells name the 16 colours and the terminal's palette holds the
// adapter's; a fade is then the changed entries alone, a few hundred bytes at most.
TEST(TerminalEncoder, SetsTheTerminalsPaletteAndFadesByItAlone) {
    VideoAdapter video;
    drawTestPattern(video);
    VTermModel terminal(25, 80);
    terminal.honourPalette(terminalTheme);
    TerminalEncoder encoder(ColourDepth::terminalPalette);
    terminal.feed(autowrapOff);
    terminal.feed(encoder.encode(video, 0));
    expectPageShown(terminal, video, 0);
    EXPECT_EQ(terminal.palette(), adapterColoursInAnsiOrder(video));

    fadeToHalf(video);
    const std::string fade = encoder.encode(video, 1);
    terminal.feed(fade);
    expectPageShown(terminal, video, 1);
    EXPECT_LE(fade.size(), 400u);
    std::string rest = fade;
    std::size_t sequences = 0;
    for (std::size_t at; (at = rest.find("\x1b]4;")) == 0; ++sequences)
        rest.erase(0, rest.find("\x1b\\") + 2);
    // Nothing but palette entries, and the cursor's state said again: xterm redraws the
    // cells only once something else follows them.
    EXPECT_EQ(rest, "\x1b[?25h");
    EXPECT_EQ(sequences, 15u) << "black stays black";

    // A palette register pointed elsewhere changes that colour's entry only.
    video.palette[6] = 6;
    EXPECT_EQ(encoder.encode(video, 2), "\x1b]4;3;rgb:55/55/00\x1b\\\x1b[?25h");
    EXPECT_EQ(encoder.encode(video, 3), "");
    // Once the terminal was given back (its palette with it), every entry is set again.
    encoder.forget();
    std::size_t entries = 0;
    const std::string again = encoder.encode(video, 4);
    for (std::size_t at = 0; (at = again.find("\x1b]4;", at)) != std::string::npos; ++at) ++entries;
    EXPECT_EQ(entries, 16u);
}

TEST(TerminalEncoder, SetsTheLinuxConsolesPaletteInItsOwnForm) {
    VideoAdapter video;
    drawTestPattern(video);
    TerminalEncoder encoder(ColourDepth::consolePalette);
    const std::string first = encoder.encode(video, 0);
    EXPECT_TRUE(first.starts_with("\x1b]P0000000\x1b]P40000aa\x1b]P200aa00\x1b]P600aaaa\x1b]P1aa0000"))
        << testing::PrintToString(first.substr(0, 60));
    video.dac[3 * 63] = 0;  // white loses its red
    EXPECT_EQ(encoder.encode(video, 1), "\x1b]Pf00ffff");
}

}  // namespace
