// Colours for terminals without 24-bit colour, and the choice of depth.
#include <gtest/gtest.h>

#include "platform/terminal/capabilities.h"
#include "platform/terminal/colours.h"

namespace {

TEST(TerminalColours, TheSixteenPcColoursAreTheirAnsiColours) {
    const VideoAdapter video;
    // PC colour order is blue-green-red; ANSI's is red-green-blue.
    const int ansiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(terminalColour(video.colour(pc), ColourDepth::palette16),
                  static_cast<TerminalColour>(ansiOfPc[pc]))
            << "PC colour " << pc;
    }
}

TEST(TerminalColours, NearestOfTheFixed256) {
    struct Case {
        Rgb rgb;
        TerminalColour index;
    };
    for (const Case c : {Case{{0, 0, 0}, 16},
                         {{255, 255, 255}, 231},
                         {{170, 0, 0}, 124},
                         {{170, 170, 170}, 248},
                         {{85, 85, 85}, 240},
                         {{255, 255, 85}, 227},
                         {{0, 0, 170}, 19},
                         {{1, 1, 1}, 16}}) {
        EXPECT_EQ(terminalColour(c.rgb, ColourDepth::palette256), c.index)
            << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
    }
}

TEST(TerminalColours, SgrForms) {
    std::string out;
    appendSgrColour(out, 0x123456, ColourDepth::truecolour, true);
    out += '|';
    appendSgrColour(out, 0xAA5500, ColourDepth::truecolour, false);
    out += '|';
    appendSgrColour(out, 196, ColourDepth::palette256, false);
    out += '|';
    appendSgrColour(out, 3, ColourDepth::palette16, true);
    out += '|';
    appendSgrColour(out, 12, ColourDepth::palette16, false);
    EXPECT_EQ(out, "38;2;18;52;86|48;2;170;85;0|48;5;196|33|104");
}

TEST(ColourDepthChoice, FromEnvironmentTerminfoAndTheTerminalsAnswer) {
    TermInfo none, xterm256, direct, xterm8;
    xterm256.found = direct.found = xterm8.found = true;
    xterm256.colours = 256;
    direct.colours = 1 << 24;
    xterm8.colours = 8;
    struct Case {
        const char* what;
        ColourEvidence evidence;
        std::optional<ColourDepth> depth;
    };
    const Case cases[] = {
        {"palette not asked yet", {"truecolor", "xterm", &xterm8, std::nullopt, std::nullopt}, std::nullopt},
        {"palette answered",
         {"truecolor", "xterm-256color", &direct, true, std::nullopt},
         ColourDepth::terminalPalette},
        {"COLORTERM truecolor",
         {"truecolor", "xterm", &xterm8, false, std::nullopt},
         ColourDepth::truecolour},
        {"COLORTERM 24bit", {"24bit", "xterm", &xterm8, false, std::nullopt}, ColourDepth::truecolour},
        {"direct terminfo", {"", "xterm-direct", &direct, false, std::nullopt}, ColourDepth::truecolour},
        {"ask first", {"", "xterm-256color", &xterm256, false, std::nullopt}, std::nullopt},
        {"answered yes", {"", "xterm-256color", &xterm256, false, true}, ColourDepth::truecolour},
        {"answered no, 256 colours",
         {"", "xterm-256color", &xterm256, false, false},
         ColourDepth::palette256},
        {"no terminfo, 256color name", {"", "foo-256color", &none, false, false}, ColourDepth::palette256},
        {"8 colours", {"", "xterm", &xterm8, false, false}, ColourDepth::palette16},
        {"Linux console, never asked",
         {"", "linux", &xterm8, std::nullopt, std::nullopt},
         ColourDepth::consolePalette},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseColourDepth(c.evidence), c.depth) << c.what;
}

TEST(ColourDepthChoice, ReadsTheTerminalsReportOfA24BitBackground) {
    EXPECT_TRUE(reportsDirectColour("0;48;2;1;2;3m"));
    EXPECT_TRUE(reportsDirectColour("48:2::1:2:3m"));
    EXPECT_TRUE(reportsDirectColour("48:2:1:2:3m"));
    EXPECT_FALSE(reportsDirectColour("0;48;5;16m"));
    EXPECT_FALSE(reportsDirectColour("0m"));
    EXPECT_FALSE(reportsDirectColour(""));
    EXPECT_FALSE(reportsDirectColour("48;2;0;0;0m"));
}

}  // namespace
