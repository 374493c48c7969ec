// Movie two's ending, scenes 9 to 13: the author's speech with the fan's letter, the
// customs, the villain's triumph, the closing pages, the logo gallery and the credits.
#include "engine/console.h"
#include "engine/gallery.h"
#include "engine/machine.h"
#include "engine/pacing.h"
#include "engine/pages.h"
#include "engine/text.h"
#include "movies/quillhaven/gallery.h"
#include "movies/quillhaven/pictures.h"
#include "movies/quillhaven/scenes.h"
#include "movies/quillhaven/texts.h"

namespace {

// Speakers' colours on the caption row.
constexpr std::uint8_t narrator = 7;
constexpr std::uint8_t letter = 5;
constexpr std::uint8_t inspector = 3;
constexpr std::uint8_t customsOfficer = 6;
constexpr std::uint8_t villain = 4;
constexpr std::uint8_t pageColour = 9;

// Each row climbs from the bottom: the message, a new line, four seconds.
void speechRows(std::span<const Text> rows) {
    for (const Text& row : rows) {
        if (row.length != 0) {
            showMessage(row);
        }
        newLine();
        waitTenths(40);
    }
}

// The letter's colour changes back between the empty row's line break and its wait, so
// the row the break scrolls in is still in the letter's colour.
void speechAndLetter() {
    toCaptionRow(narrator);
    speechRows(speechOpening);
    textAttribute = letter;
    speechRows(fanLetter);
    newLine();
    textAttribute = narrator;
    waitTenths(40);
    speechRows(speechAnswer);
    showMessage(speechEnd);
    holdFadeClear(40);
}

// Officer and inspector take turns on the same row, each line replacing the last.
void theCustoms() {
    uncrunch(M2_17);
    fadeInToCaption(50, inspector);
    showMessage(reachedCustoms);
    holdFadeClear(100);
    uncrunch(M2_18);
    fadeInToCaption(50, customsOfficer);
    showMessage(anythingToDeclare);
    holdToCaption(inspector);
    showMessage(notReally);
    holdToCaption(customsOfficer);
    showMessage(officerInsists);
    holdToCaption(inspector);
    showMessage(admitsWhatIsInCar);
    waitTenths(100);
    gotoXY(1, 25);
    showMessage(oopsExclamation);
    holdFadeClear(100);
    fadeInToCaption(1, narrator);
    showMessage(villainSawIt);
    holdFadeClear(40);
}

void villainsTriumph() {
    uncrunch(M2_19);
    fadeInToCaption(50, villain);
    showMessage(villainMocks);
    waitTenths(100);
    gotoXY(1, 25);
    showMessage(nothingCanStopMe);
    holdFadeClear(100);
    uncrunch(M2_03);
    fadeInFromBlackIfEffects(50);
    gotoXY(1, 25);
    showMessage(villainLaughs);
    holdFadeClear(100);
    fadeInFromBlackIfEffects(1);
}

void closingPages() {
    setPageLines(questionsPage);
    textAttribute = pageColour;
    showTextPage(5);
    setPageLines(continuedPage);
    showTextPage(1);
}

void creditsPage(std::span<const Text> lines) {
    textAttribute = pageColour;
    setPageLines(lines);
    showTextPage(static_cast<std::uint8_t>(lines.size()));
}

void credits() {
    creditsPage(presentsPage);
    creditsPage(artCreditsPage);
    creditsPage(codeCreditsPage);
    creditsPage(orderPage);
    creditsPage(feesPage);
}

}  // namespace

void playEnding() {
    beginScene("speech-and-letter");
    speechAndLetter();
    beginScene("customs");
    theCustoms();
    beginScene("villains-triumph");
    villainsTriumph();
    beginScene("closing-pages");
    closingPages();
    beginScene("gallery");
    runLogoGallery(quillhavenGallery);
    beginScene("credits");
    credits();
}
