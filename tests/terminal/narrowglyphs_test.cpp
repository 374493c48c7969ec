// Narrow glyphs: a terminal's own line-drawing characters where its entry maps them, the
// nearest ASCII where it has none or no way into line drawing at all.
#include <gtest/gtest.h>

#include "platform/terminal/narrowglyphs.h"

namespace {

TEST(NarrowGlyphs, UseTheTerminalsLineDrawingWhereItHasItAndAsciiElsewhere) {
    // xterm maps the VT100 characters to themselves and has no solid block; an imagined
    // console maps them to bytes of its own font.
    const LineDrawing xterm = lineDrawingOf("", "\x1b(0", "\x1b(B", "``aaffggjjkkllmmnnooqqttuuvvwwxx~~");
    const LineDrawing console = lineDrawingOf("\x1b)0",
                                              "\x0e",
                                              "\x0f",
                                              "q\xc4x\xb3"
                                              "0\xdb");
    const LineDrawing none = lineDrawingOf("", "", "", "qqxx");
    const struct {
        std::uint8_t code;
        NarrowGlyph xterm, console, none;
    } cases[] = {
        {196, {'q', true}, {'\xc4', true}, {'-', false}},   // ─
        {186, {'x', true}, {'\xb3', true}, {'|', false}},   // ║
        {201, {'l', true}, {'+', false}, {'+', false}},     // ╔
        {219, {'#', false}, {'\xdb', true}, {'#', false}},  // █
        {177, {'a', true}, {':', false}, {':', false}},     // ▒
        {'A', {'A', false}, {'A', false}, {'A', false}},
        {130, {'e', false}, {'e', false}, {'e', false}},  // é
        {0, {' ', false}, {' ', false}, {' ', false}},
        {255, {' ', false}, {' ', false}, {' ', false}},
    };
    for (const auto& c : cases) {
        for (const auto& [drawing, want] :
             {std::pair{&xterm, c.xterm}, {&console, c.console}, {&none, c.none}}) {
            const NarrowGlyph got = narrowGlyph(c.code, *drawing);
            EXPECT_EQ(got.c, want.c) << int(c.code);
            EXPECT_EQ(got.lineDrawing, want.lineDrawing) << int(c.code);
        }
    }
}

TEST(NarrowGlyphs, EveryCodeIsPrintableAscii) {
    const LineDrawing none = lineDrawingOf("", "", "", "");
    for (int code = 0; code < 256; ++code) {
        const char c = narrowGlyph(static_cast<std::uint8_t>(code), none).c;
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
    }
}

}  // namespace
