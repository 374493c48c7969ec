// Movie two's texts against their stated lengths and the room where each is shown, and
// its frame lines.
#include <gtest/gtest.h>

#include "movies/quillhaven/look.h"
#include "movies/quillhaven/texts.h"
#include "tests/content/text_checks.h"

namespace {

// Holds this movie's texts to lengths written down by hand and to the room at the place each is
// shown, both from one table. Two further tests look at what lengths cannot tell: that the
// letter's quotation marks sit at its very ends, and that the frame lines carry the right words
// and settings.
constexpr int tickerBarWidth = 55;

// Lengths follow the order of the rows, with 0 for an empty one: speechOpening has six rows, the
// fifth blank. Adding, removing or rewording a row means changing its numbers here.
std::vector<TextEntry> movieTexts() {
    return {
        TEXT_ROWS(page, dedicationPage, 49),
        ONE_TEXT(message, darkNight, 57),
        ONE_TEXT(message, planGoingWell, 67),
        ONE_TEXT(message, onlyOneLeft, 60),
        ONE_TEXT(message, villainNamesInspector, 46),
        ONE_TEXT(message, goingHome, 48),
        ONE_TEXT(message, afterTheRobber, 59),
        ONE_TEXT(message, wantsASmoke, 24),
        ONE_TEXT(message, seesANote, 33),
        ONE_TEXT(centred, notePrompt, 51),
        ONE_TEXT(message, lamentsFriend, 70),
        ONE_TEXT(message, vowsToSaveFriend, 61),
        ONE_TEXT(message, obeysTheLetter, 72),
        ONE_TEXT(message, leavesTheCountry, 37),
        ONE_TEXT(centred, chasePrompt, 49),
        TEXT_ROWS(message, speechOpening, 74, 49, 53, 41, 0, 39),
        TEXT_ROWS(message, fanLetter, 12, 51, 67, 62, 61, 55, 35, 18, 25),
        TEXT_ROWS(message, speechAnswer, 5, 77, 12, 0, 2, 62, 25, 37, 0, 41, 48),
        ONE_TEXT(message, speechEnd, 22),
        ONE_TEXT(message, reachedCustoms, 36),
        ONE_TEXT(message, anythingToDeclare, 51),
        ONE_TEXT(message, notReally, 24),
        ONE_TEXT(message, officerInsists, 53),
        ONE_TEXT(message, admitsWhatIsInCar, 58),
        ONE_TEXT(message, oopsExclamation, 7),
        ONE_TEXT(message, villainSawIt, 53),
        ONE_TEXT(message, villainMocks, 60),
        ONE_TEXT(message, nothingCanStopMe, 58),
        ONE_TEXT(message, villainLaughs, 31),
        TEXT_ROWS(page, questionsPage, 42, 34, 51, 0, 39),
        TEXT_ROWS(page, continuedPage, 40),
        TEXT_ROWS(ticker, tickerLines, 18, 14, 12, 22, 24, 28, 35, 30, 26, 34, 22, 30, 32, 21, 21, 22, 20),
        TEXT_ROWS(page, presentsPage, 20, 41),
        TEXT_ROWS(page, artCreditsPage, 30, 13, 0, 49, 13, 13, 15, 22, 9, 14),
        TEXT_ROWS(page, codeCreditsPage, 21, 47, 0, 21),
        TEXT_ROWS(page, orderPage, 58, 51, 19, 0, 60, 24),
        TEXT_ROWS(page, feesPage, 55, 34, 0, 50, 7),
    };
}

TEST(QuillhavenTexts, HaveTheirStatedLengths) { expectStatedLengths(movieTexts()); }

// The longest stated ticker line is 35, against a bar of 55.
TEST(QuillhavenTexts, HaveRoomWhereTheyAreShown) { expectRoomToShow(movieTexts(), tickerBarWidth); }

TEST(QuillhavenTexts, LetterIsOneQuotation) {
    // The salutation opens the quotation and the signature closes it.
    EXPECT_EQ(fanLetter[0].chars[0], '"');
    // Taken from the array's size, so the check follows the last row if the letter grows. With
    // nine rows it is row 8, whose 25 characters put the closing mark at index 24.
    const Text& signature = fanLetter[std::size(fanLetter) - 1];
    EXPECT_EQ(signature.chars[signature.length - 1], '"');
}

TEST(QuillhavenLook, FramesTheDialogue) {
    EXPECT_EQ(quillhavenLook.title.length, 41);
    EXPECT_NE(textString(quillhavenLook.title).find("Quillhaven"), std::string::npos);
    // An assertion that ends the test on failure, because the lines below dereference the optional
    // and must not do so when it is empty.
    ASSERT_TRUE(quillhavenLook.dedication.has_value());
    EXPECT_EQ(quillhavenLook.dedication->length, 36);
    EXPECT_NE(textString(*quillhavenLook.dedication).find("The Salt Cellar"), std::string::npos);
    EXPECT_EQ(quillhavenLook.closingLine.length, 10);
    // Compares the optional itself with 7, so an unset attribute fails here without a separate
    // check.
    EXPECT_EQ(quillhavenLook.closingAttribute, 7);
}

}  // namespace
