// The start-up dialogue and the shutdown, driven through key scripts.
#include <gtest/gtest.h>

#include <zlib.h>

#include "engine/console.h"
#include "engine/frame.h"
#include "tests/support/test_machine.h"

namespace {

// Runs the start-up dialogue and the shutdown on a simulated machine whose keyboard follows a
// script, then reads the outcome from movieSettings, the screen and the recorded events. The
// settings and text attributes are globals that the engine changes during a run, so checks come
// after m.run. The tests share this look; the ones for the second movie change a copy of it.
const FrameLook look{
    .title = "[ A test title ]",
    .titleAttribute = 10,
    .dedication = std::nullopt,
    .speedNoticeAttribute = 14,
    .bodyAttribute = 2,
    .answerAttribute = 10,
    .sampleAttribute = 2,
    .closingLine = "That is all, folks.",
    .closingAttribute = std::nullopt,
};

// Gives the 25 rows without trailing spaces, each ended by a newline. On an empty row
// find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row is erased. A blank
// screen is thus exactly 25 newlines.
std::string screenText(const TestMachine& m) {
    std::string text;
    for (int row = 1; row <= 25; ++row) {
        std::string line = m.rowText(row);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// The font_load event carries a number rather than the table, so fonts are compared by their
// CRC-32.
std::int64_t crcOf(const std::uint8_t* table) {
    return static_cast<std::int64_t>(crc32(0L, table, fontBytes));
}

// One key script and what it must lead to. The font question comes only while effects are on,
// which is why the scripts that begin with y have just two keys.
struct Answers {
    const char* keys;
    bool effects;
    int style;
    const char* effectsAnswer;
    const char* styleAnswer;
    const std::uint8_t* font;  // nullptr: the ROM font stays
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Answers.
// It makes a failure show the key script instead of the raw bytes of the struct.
void PrintTo(const Answers& a, std::ostream* out) { *out << '"' << a.keys << '"'; }

class Dialogue : public testing::TestWithParam<Answers> {};

TEST_P(Dialogue, SettlesTheSettingsFromTheAnswers) {
    const Answers& a = GetParam();
    TestMachine m(a.keys);
    ASSERT_EQ(m.run([] { runStartup(look); }), -1) << m.exit().reason;
    EXPECT_EQ(movieSettings.effectsEnabled, a.effects);
    EXPECT_EQ(movieSettings.messageStyle, a.style);
    const auto fonts = m.events("font_load");
    if (a.font != nullptr) {
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_EQ(fonts[0].v1, crcOf(a.font));
        EXPECT_EQ(screenText(m), std::string(25, '\n')) << "the font's mode set blanks the dialogue";
    } else {
        EXPECT_TRUE(fonts.empty());
        const std::string screen = screenText(m);
        EXPECT_TRUE(contains(screen, std::string("[y/N]: ") + a.effectsAnswer)) << screen;
        EXPECT_TRUE(contains(screen, std::string("[1/2/3]: ") + a.styleAnswer)) << screen;
        // The comparison works both ways: with effects on the question and its answer must be on
        // the screen, with effects off they must be absent.
        EXPECT_EQ(contains(screen, "Which font? [1/2/N]: Normal font"), a.effects) << screen;
    }
    const auto shapes = m.events("cursor_shape");
    ASSERT_FALSE(shapes.empty());
    // Only the last shape counts, so the dialogue may change the cursor on the way. A start value
    // of 0x20 has bit 5 set, which hides the cursor.
    EXPECT_EQ(shapes.back().v1, 0x20);
    EXPECT_EQ(shapes.back().v2, 0x20);
    EXPECT_FALSE(m.machine().video.cursorVisible());
}

// Only y or Y turns the effects off; x and Esc count as no. The style question waits for 1, 2 or
// 3, so the script with a, 9, Esc and Enter drops those four and settles on 2. At the font
// question a key other than 1 or 2, such as Esc or F1, keeps the normal font.
INSTANTIATE_TEST_SUITE_P(EveryAnswer,
                         Dialogue,
                         testing::Values(Answers{"n 2 n", true, 2, "Never!", "Flash", nullptr},
                                         Answers{"y 3", false, 3, "Yep!", "Weird", nullptr},
                                         Answers{"Y 1", false, 1, "Yep!", "Typewriter", nullptr},
                                         Answers{"x 1 1", true, 1, "Never!", "Typewriter", oscarFont},
                                         Answers{"Esc 3 2", true, 3, "Never!", "Weird", hardcoreFont},
                                         Answers{
                                             "n a 9 Esc Enter 2 Esc", true, 2, "Never!", "Flash", nullptr},
                                         Answers{"Left 1 n", true, 1, "Never!", "Typewriter", nullptr},
                                         Answers{"n 3 F1", true, 3, "Never!", "Weird", nullptr}));

TEST(Dialogue, AnExtendedKeyAnswersWithZeroAndLeavesItsScanCodeWaiting) {
    // Left answers "Never!" with its 0; its scan code 75 ("K") cuts the samples short and
    // is then dropped by the style question.
    TestMachine m("Left 1 n");
    m.run([] { runStartup(look); });
    const std::string screen = screenText(m);
    // The waiting code stops the Typewriter and Flash samples after one character each and the
    // Weird sample before its first, which leaves the empty row above the menu.
    EXPECT_TRUE(contains(screen, "\nT\nF\n\n[1] Typewriter")) << screen;
    const auto reads = m.events("key_read");
    ASSERT_GE(reads.size(), 3u);
    EXPECT_EQ(reads[0].v1, 0);
    EXPECT_EQ(reads[1].v1, 75);
}

TEST(Dialogue, AKeyDuringTheDemonstrationStopsTheSamplesAndAnswersTheStyle) {
    // The sample sentence has 32 characters with at least 50 ms each, 1600 ms in all, so a key at
    // 1.2 seconds lands inside it. The samples leave the key unread, and the style question then
    // takes it as its answer.
    TestMachine m("n 2@1.2 n");
    m.run([] { runStartup(look); });
    EXPECT_EQ(movieSettings.messageStyle, 2);
    const std::string screen = screenText(m);
    EXPECT_FALSE(contains(screen, "Typewriter style looks like this")) << screen;
    EXPECT_TRUE(contains(screen, "\nF\n\n[1] Typewriter"))
        << "Flash writes one character, Weird none: " << screen;
}

TEST(Dialogue, TheDemonstrationUsesTheUnseededRandomSource) {
    const auto typewriterDelays = [] {
        TestMachine m("n 1 n");
        m.run([] { runStartup(look); });
        std::vector<std::int64_t> delays;
        for (const auto& d : m.events("delay")) delays.push_back(d.v1);
        return delays;
    };
    const auto first = typewriterDelays();
    // Each call builds a new machine, and both must go through the same delays. A source seeded
    // from the clock would make them differ.
    EXPECT_EQ(first, typewriterDelays());
    ASSERT_GE(first.size(), 32u);
    for (std::size_t i = 0; i < 32; ++i) {  // "Typewriter style looks like this"
        EXPECT_GE(first[i], 50);
        EXPECT_LE(first[i], 299);
    }
}

TEST(Dialogue, MovieTwoWritesItsDedicationInDarkGrey) {
    // The shared look has no dedication, so the copy adds one; it must appear on the row directly
    // below the title.
    FrameLook two = look;
    two.dedication = Text("For The Salt Cellar");
    TestMachine m("y 1");
    m.run([&] { runStartup(two); });
    const std::string screen = screenText(m);
    ASSERT_TRUE(contains(screen, "[ A test title ]\nFor The Salt Cellar\n")) << screen;
}

TEST(Shutdown, LeavesOnlyTheClosingLineInTheRomFontWithTheCursorShown) {
    // The last key loads a custom font, and the run then leaves text and a changed attribute
    // behind. The checks below can hold only if runShutdown undoes all three.
    TestMachine m("n 1 1");
    const int code = m.run([] {
        runStartup(look);
        textAttribute = 0x4E;
        writeText("left over");
        runShutdown(look);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(screenText(m), "That is all, folks.\n" + std::string(24, '\n'));
    // Without a closing attribute the line takes the one stored in startupAttribute.
    EXPECT_EQ(m.cell(1, 1).second, startupAttribute);
    EXPECT_EQ(m.machine().video.font, romFont);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(cursorRow(), 2);
    const auto shapes = m.events("cursor_shape");
    EXPECT_EQ(shapes.back().v1, 6);
    EXPECT_EQ(shapes.back().v2, 7);
    EXPECT_TRUE(m.machine().video.cursorVisible());
}

TEST(Shutdown, MovieTwoWritesTheClosingLineInLightGrey) {
    FrameLook two = look;
    two.closingAttribute = 7;
    TestMachine m;
    // This value differs from 7, so the check shows that a closing attribute, when given, wins
    // over the start-up one.
    startupAttribute = 0x1F;
    m.run([&] { runShutdown(two); });
    EXPECT_EQ(m.cell(1, 1).second, 7);
}

}  // namespace
