// The CP437 table against the chart written out by hand, both ways, and its UTF-8 form.
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/support/cp437_chart.h"

// Checks the code table in both directions against a chart, and the UTF-8 encoder against bytes
// written out by hand. The reverse lookup reports success through its result and the code through
// its second argument, which is reset for each code so that an earlier answer cannot pass for a
// new one.
TEST(Cp437, EveryCodeIsItsChartGlyphAndBack) {
    for (const auto row : cp437chart::rows) ASSERT_EQ(row.size(), 16u);
    for (unsigned code = 0; code < 256; ++code) {
        const char32_t expected = cp437chart::glyph(code);
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(code)), expected) << "code " << code;
        std::uint8_t back = 0;
        EXPECT_TRUE(unicodeToCp437(expected, back)) << "code " << code;
        EXPECT_EQ(back, code);
    }
}

TEST(Cp437, CodePointsOutsideTheChartHaveNoCode) {
    std::uint8_t code = 0;
    // U+0080 would fit in a byte, but a code point is not a code: it must be refused like the
    // others.
    for (const char32_t outside : {U'\u00C0', U'\u2603', U'\u25BB', U'\U0001F600', U'\u0080'}) {
        EXPECT_FALSE(unicodeToCp437(outside, code)) << std::hex << std::uint32_t(outside);
    }
}

TEST(Cp437, Utf8OfOneTwoThreeAndFourByteForms) {
    struct Case {
        char32_t codePoint;
        std::string_view utf8;
    };
    // U+00A0 is the two-byte example: its top bits give 0xC0 + 2 and its low six bits 0x80 + 0x20,
    // hence C2 A0.
    const Case cases[] = {{U'A', "A"},
                          {U'\u00A0', "\xC2\xA0"},
                          {U'╩', "\xE2\x95\xA9"},
                          {U'╦', "\xE2\x95\xA6"},
                          {U'\U0001F600', "\xF0\x9F\x98\x80"}};
    for (const Case& c : cases) {
        std::string out;
        appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, c.utf8) << std::hex << std::uint32_t(c.codePoint);
    }
}
