// The custom fonts of both movies as built from their sources: each glyph the faces
// restyle differs from the ROM font and between the faces, the two movies differ only
// in their emblem, and the generated C++ holds exactly the 4096 bytes of the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adapter.h"
#include "tools/fontc_output.h"
#include "tools/fontc_source.h"

namespace {

// Compiles the fonts from the real movie sources through movieFont, then compares the resulting
// tables glyph by glyph with the ROM font and with each other. The last test turns a table into
// C++ text and parses the hexadecimal values back out of it. The characters listed here are the
// ones both faces must draw differently from the ROM font and from one another.
const std::string restyled = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;!?'\"-()[]/&";

// Starts from the ROM font, lays the shared source of the face over it and then the movie's own.
// The order matters because a later file replaces glyphs of an earlier one. Compile errors are
// recorded with ADD_FAILURE, which lets the function go on and return its table; a fatal ASSERT
// would need a void function.
FontTable movieFont(const std::string& movie, const std::string& face) {
    const std::string movies = MOVIES_DIR "/";
    FontTable table;
    const auto errors = compileFont(
        table, romFont, {movies + "fonts/" + face + ".font", movies + movie + "/fonts/" + face + ".font"});
    for (const auto& e : errors) ADD_FAILURE() << describe(e);
    return table;
}

// The code must be from 0 to 255: glyph 255 covers bytes 4080 to 4095, the end of the table.
bool sameGlyph(const FontTable& a, const FontTable& b, int code) {
    return std::equal(a.begin() + code * 16, a.begin() + code * 16 + 16, b.begin() + code * 16);
}

std::vector<int> differingGlyphs(const FontTable& a, const FontTable& b) {
    std::vector<int> codes;
    for (int code = 0; code < 256; ++code)
        if (!sameGlyph(a, b, code)) codes.push_back(code);
    return codes;
}

}  // namespace

TEST(MovieFonts, EachFaceRestylesLettersDigitsAndPunctuation) {
    for (const char* movie : {"brassmoor", "quillhaven"}) {
        const FontTable oscar = movieFont(movie, "oscar");
        const FontTable hardcore = movieFont(movie, "hardcore");
        for (const char c : restyled) {
            // Plain char may be signed, and a negative code would point before the start of the
            // table.
            const int code = static_cast<unsigned char>(c);
            EXPECT_FALSE(sameGlyph(oscar, romFont, code)) << movie << " oscar keeps the ROM's " << c;
            EXPECT_FALSE(sameGlyph(hardcore, romFont, code)) << movie << " hardcore keeps the ROM's " << c;
            EXPECT_FALSE(sameGlyph(oscar, hardcore, code)) << movie << " faces share " << c;
        }
        for (const int line : {0xB3, 0xC4, 0xDB})  // pictures rely on the ROM's line and block glyphs
            EXPECT_TRUE(sameGlyph(oscar, romFont, line) && sameGlyph(hardcore, romFont, line)) << line;
    }
}

TEST(MovieFonts, TheMoviesDifferOnlyInTheirEmblemGlyphs) {
    for (const char* face : {"oscar", "hardcore"}) {
        const FontTable one = movieFont("brassmoor", face);
        const FontTable two = movieFont("quillhaven", face);
        // The codes come back in ascending order, so this demands that both glyphs differ and that
        // no other does. The extra parentheses keep the comma in the braces from splitting the
        // macro's arguments.
        EXPECT_EQ(differingGlyphs(one, two), (std::vector<int>{16, 17})) << face;
    }
}

TEST(MovieFonts, GeneratedCppHoldsTheWholeTable) {
    for (const char* movie : {"brassmoor", "quillhaven"})
        for (const char* face : {"oscar", "hardcore"}) {
            const FontTable table = movieFont(movie, face);
            const std::string cpp = fontTableCpp(std::string(face) + "Font", table, {"a.font"});
            EXPECT_NE(cpp.find("const std::uint8_t " + std::string(face) + "Font[fontBytes] = {"),
                      std::string::npos);
            std::vector<std::uint8_t> bytes;
            // Takes the two digits after every "0x" in the text. An extra hexadecimal number
            // anywhere in the generated source would therefore be counted as a byte and break the
            // size check.
            for (std::size_t at = cpp.find("0x"); at != std::string::npos; at = cpp.find("0x", at + 2))
                bytes.push_back(static_cast<std::uint8_t>(std::stoi(cpp.substr(at + 2, 2), nullptr, 16)));
            // The size must hold before the comparison, which walks the table for as many bytes as
            // were parsed.
            ASSERT_EQ(bytes.size(), 4096u) << movie << ' ' << face;
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), table.begin())) << movie << ' ' << face;
        }
}
