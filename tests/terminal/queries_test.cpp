// Reading the terminal's answers to the start-up queries, as the parser hands them over.
#include <gtest/gtest.h>

#include "platform/terminal/queries.h"

namespace {

// Feeds raw terminal replies through a KeyParser and checks what the query helpers read out of
// them. The first two tests go through answersTo, which feeds the bytes at time 0, expires the
// parser at escapeSilence and only then takes the replies. The last test needs no parser and hands
// colour specs straight to parseColourSpec.
TerminalAnswers answersTo(std::string_view bytes) {
    KeyParser parser;
    parser.feed(bytes, 0);
    parser.expire(KeyParser::escapeSilence);
    return {true, parser.takeReplies()};
}

TEST(TerminalQueries, ReadsEachKindOfAnswer) {
    const TerminalAnswers answers = answersTo(
        "\x1b[?2026;2$y\x1b[?2004;1$y\x1bP1$r0;48:2::1:2:3m\x1b\\"
        "\x1b]4;1;rgb:aaaa/0000/0000\x1b\\\x1b]4;12;rgb:f/80/fff\x07\x1b[?63;1;2;4;6c");
    EXPECT_EQ(modeState(answers, 2026), 2);
    EXPECT_EQ(modeState(answers, 2004), 1);
    // No reply names mode 1049, so its state is nullopt and not a number.
    EXPECT_EQ(modeState(answers, 1049), std::nullopt);
    // The leading 1 and the "$r" are stripped, while the final m stays part of the string.
    EXPECT_EQ(statusString(answers), "0;48:2::1:2:3m");
    EXPECT_EQ(deviceAttributes(answers), (std::vector<int>{63, 1, 2, 4, 6}));
    ASSERT_TRUE(paletteAnswer(answers, 1));
    EXPECT_EQ(paletteAnswer(answers, 1)->spec, "rgb:aaaa/0000/0000");
    EXPECT_EQ(paletteAnswer(answers, 1)->rgb, (Rgb{170, 0, 0}));
    // Each component is scaled by its own number of digits: f is 15 of 15 and gives 255, 80 gives
    // 128, fff is 4095 of 4095 and gives 255. This reply ends in BEL, the one for entry 1 in ESC
    // and a backslash.
    EXPECT_EQ(paletteAnswer(answers, 12)->rgb, (Rgb{255, 128, 255}));
    EXPECT_FALSE(paletteAnswer(answers, 2));
    EXPECT_TRUE(answersPalette(answers));
}

TEST(TerminalQueries, TellsNoAnswerFromARefusal) {
    const TerminalAnswers refused = answersTo("\x1bP0$r\x1b\\\x1b[?62c");
    // The 0 before "$r" marks a refusal, which reads the same as no answer.
    EXPECT_EQ(statusString(refused), std::nullopt);
    EXPECT_FALSE(answersPalette(refused));
    // tmux answers for an entry the pane has set, without naming it.
    const TerminalAnswers multiplexer = answersTo("\x1b]4;rgb:0000/0000/aaaa\x1b\\\x1b[?1;2c");
    EXPECT_TRUE(answersPalette(multiplexer));
    // Without an index the colour cannot be credited to entry 1, though it still proves that the
    // palette is answered.
    EXPECT_FALSE(paletteAnswer(multiplexer, 1));
}

TEST(TerminalQueries, ReadsX11ColoursOfEveryPrecisionAndRefusesOthers) {
    const struct {
        std::string_view spec;
        std::optional<Rgb> rgb;
    } cases[] = {
        {"rgb:ffff/0000/8080", Rgb{255, 0, 128}},
        {"rgb:ff/00/80", Rgb{255, 0, 128}},
        {"rgb:fff/000/808", Rgb{255, 0, 128}},
        {"rgb:f/0/8", Rgb{255, 0, 136}},
        {"rgb:5555/5555/ffff", Rgb{85, 85, 255}},
        {"rgb:ff/00", std::nullopt},
        {"rgb:fffff/0/0", std::nullopt},
        {"rgb://", std::nullopt},
        {"rgb:gg/00/00", std::nullopt},
        {"#ff0000", std::nullopt},
        {"rgb:ff/00/00/", std::nullopt},
    };
    // A single digit 8 is 8 of 15, so it gives 136, where 80 gives 128. Refused are two
    // components, five digits, empty or non-hex components, the # form and a trailing slash.
    for (const auto& c : cases) EXPECT_EQ(parseColourSpec(c.spec), c.rgb) << c.spec;
}

}  // namespace
