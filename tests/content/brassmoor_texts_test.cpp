// Movie one's texts against their stated lengths and the room where each is shown, and
// its frame lines.
#include <gtest/gtest.h>

#include "movies/brassmoor/look.h"
#include "movies/brassmoor/texts.h"
#include "tests/content/text_checks.h"

namespace {

// Holds the movie's texts to lengths written down by hand, so that an edit which changes a row's
// length fails until the number here is changed too. One table feeds both general checks: the
// first compares lengths, the second asks whether each text fits the place named in its entry. The
// later tests cover what single entries cannot show: texts that share a row, names that must agree
// between texts, and the frame lines, which are not in the table.
constexpr int tickerBarWidth = 70;

// Each entry names the place, then the text, then one length per row in order; 0 is an empty row.
// So firstAside has nine rows and its sixth is blank. A text left out of this table is covered by
// neither of the two general checks, so a new one needs an entry here.
std::vector<TextEntry> movieTexts() {
    return {
        TEXT_ROWS(page, sloganPage, 25, 23),
        TEXT_ROWS(page, sloganReplyPage, 19, 22),
        ONE_TEXT(message, townIsWell, 39),
        ONE_TEXT(message, townHasNoCrime, 51),
        ONE_TEXT(message, townIsDull, 30),
        ONE_TEXT(message, troubleLead, 14),
        ONE_TEXT(message, troubleWord, 7),
        ONE_TEXT(message, titleWords, 33),
        ONE_TEXT(message, bankRobbed, 70),
        ONE_TEXT(message, robberHiding, 45),
        ONE_TEXT(message, robberRemark, 51),
        ONE_TEXT(message, toPoliceDepartment, 58),
        ONE_TEXT(message, policeHappy, 50),
        ONE_TEXT(message, policeIdle, 65),
        ONE_TEXT(message, policeHaveAJob, 40),
        TEXT_ROWS(message, firstAside, 23, 68, 72, 68, 30, 0, 35, 54, 38),
        TEXT_ROWS(message, secondAside, 9, 34, 62, 44, 33, 0, 33, 63, 23, 72, 56, 55, 0, 53),
        ONE_TEXT(message, atTheComputer, 71),
        ONE_TEXT(message, helpFindRobber, 65),
        ONE_TEXT(message, sceneIsInteractive, 42),
        TEXT_ROWS(computer, computerTitle, 10, 10, 6),
        ONE_TEXT(computer, computerVersion, 15),
        ONE_TEXT(computer, mainMenuHeading, 9),
        ONE_TEXT(computer, searchItem, 8),
        ONE_TEXT(computer, dosShellItem, 11),
        ONE_TEXT(computer, goodbyeItem, 9),
        ONE_TEXT(computer, menuPrompt, 9),
        TEXT_ROWS(computer, notEnoughMemory, 10, 8),
        ONE_TEXT(computer, surePrompt, 6),
        ONE_TEXT(computer, yesAnswer, 3),
        ONE_TEXT(computer, noAnswer, 2),
        TEXT_ROWS(computer, systemMalfunction, 6, 11),
        ONE_TEXT(message, robberDetected, 16),
        ONE_TEXT(message, robberInTheBar, 29),
        ONE_TEXT(message, robberBitDrunk, 45),
        ONE_TEXT(message, robberTakesAPee, 17),
        ONE_TEXT(message, peeTakesLong, 14),
        ONE_TEXT(message, tooMuchBeer, 46),
        ONE_TEXT(message, robberDoingSomething, 25),
        ONE_TEXT(message, traceLost, 25),
        ONE_TEXT(message, robberFoundAgain, 71),
        ONE_TEXT(message, robberEntersHouse, 61),
        ONE_TEXT(computer, analyzingStatus, 11),
        ONE_TEXT(computer, pleaseWaitStatus, 11),
        TEXT_ROWS(computer, analysisResult, 12, 12, 7),
        TEXT_ROWS(message, chaseAside, 64, 44, 57, 34),
        ONE_TEXT(centred, chasePrompt, 35),
        ONE_TEXT(message, suddenTurn, 14),
        TEXT_ROWS(page, questionsPage, 47, 19, 31),
        TEXT_ROWS(page, toBeToldPage, 27, 20, 2, 12, 0, 48),
        TEXT_ROWS(page, farewellPage, 34, 15),
        TEXT_ROWS(ticker,
                  tickerLines,
                  27,
                  12,
                  58,
                  48,
                  43,
                  24,
                  25,
                  25,
                  28,
                  41,
                  36,
                  18,
                  27,
                  36,
                  46,
                  34,
                  36,
                  25,
                  25,
                  26,
                  31,
                  32,
                  44),
        TEXT_ROWS(page, presentsPage, 23, 33),
        TEXT_ROWS(page, artCreditsPage, 33, 0, 30, 16, 27, 32),
        TEXT_ROWS(page, codeCreditsPage, 24, 47, 0, 32),
        TEXT_ROWS(page, greetingsPage, 64, 0, 27, 35, 33, 26, 31, 42, 0, 75, 73),
        TEXT_ROWS(page, fontCallPage, 59, 63, 55),
        TEXT_ROWS(page, orderPage, 58, 51, 0, 60, 24),
        TEXT_ROWS(page, feesPage, 55, 34, 0, 35, 7),
    };
}

TEST(BrassmoorTexts, HaveTheirStatedLengths) { expectStatedLengths(movieTexts()); }

// The ticker's bar is the one width passed in from this test; its longest stated line is 58
// against the 70 of the bar.
TEST(BrassmoorTexts, HaveRoomWhereTheyAreShown) { expectRoomToShow(movieTexts(), tickerBarWidth); }

// The table measures texts one at a time, so sums over a shared row are checked here. The lead
// must end in a space because nothing else separates it from the word that follows. The title's 33
// characters from column 24 end at 24 + 33 - 1 = 56, within the band.
TEST(BrassmoorTexts, RowsWrittenPieceByPieceStayOnTheirRow) {
    // The trouble caption is two messages on one row, the second right after the first.
    EXPECT_EQ(troubleLead.chars[troubleLead.length - 1], ' ');
    // With the stated lengths this is 14 + 7 = 21.
    EXPECT_LE(troubleLead.length + troubleWord.length, 77);
    // The title words go into the curtain's band from column 24; the band ends at 71.
    EXPECT_LE(24 + titleWords.length - 1, 71);
    // In the computer window the echo follows the prompt, the answer follows "Sure? ",
    // and five dots follow "Please wait".
    EXPECT_LE(menuPrompt.length + 1, 18);
    // The longer answer stands for both: 6 + 3 = 9 with yes, and one less with no.
    EXPECT_LE(surePrompt.length + yesAnswer.length, 18);
    // The dots are not part of the text, so they are added by hand: 11 + 5 = 16 of 18.
    EXPECT_LE(pleaseWaitStatus.length + 5, 18);
}

// The names are compared letter by letter because a different name of equal length would pass the
// length checks. Changing one means changing these strings and, if its length differs, the rows in
// the table.
TEST(BrassmoorTexts, ComputerNamesTheInspector) {
    EXPECT_EQ(textString(computerTitle[0]), "Thornberry");
    EXPECT_EQ(textString(analysisResult[1]), "Thornberry's");
    EXPECT_EQ(textString(toBeToldPage[1]), "Insp. Ned Thornberry");
    EXPECT_EQ(textString(toBeToldPage[3]), "Baron Vexley");
}

// The frame lines' lengths are stated only here. This movie must leave both the dedication and the
// closing attribute unset, so giving it either one fails the test.
TEST(BrassmoorLook, FramesTheDialogue) {
    EXPECT_EQ(brassmoorLook.title.length, 46);
    EXPECT_NE(textString(brassmoorLook.title).find("[Brassmoor]"), std::string::npos);
    EXPECT_FALSE(brassmoorLook.dedication.has_value());
    EXPECT_EQ(brassmoorLook.closingLine.length, 73);
    EXPECT_FALSE(brassmoorLook.closingAttribute.has_value());
}

}  // namespace
