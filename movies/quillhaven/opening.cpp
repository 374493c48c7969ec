// Movie two's opening, scenes 1 to 8: the dedication, the makers' logo, the villain's
// night, the title, the inspector's homecoming, the note, the viewer's choice, the chase.
#include "engine/console.h"
#include "engine/effects.h"
#include "engine/frame.h"
#include "engine/machine.h"
#include "engine/pacing.h"
#include "engine/pages.h"
#include "engine/text.h"
#include "movies/quillhaven/pictures.h"
#include "movies/quillhaven/scenes.h"
#include "movies/quillhaven/texts.h"

namespace {

// Speakers' colours on the caption row.
constexpr std::uint8_t narrator = 7;
constexpr std::uint8_t inspector = 3;
constexpr std::uint8_t villain = 4;

void dedication() {
    textAttribute = 9;
    setPageLines(dedicationPage);
    showTextPage(1);
}

void makersLogo() {
    blackOutIfEffects();
    waitTenths(10);
    clearScreen();
    pictureInterlude(M2_01);
}

void villainsPlan() {
    uncrunch(M2_02);
    fadeInToCaption(50, narrator);
    showMessage(darkNight);
    waitTenths(50);
    uncrunch(M2_03);
    holdFadeClear(50);
    uncrunch(M2_04);
    fadeInToCaption(50, villain);
    showMessage(planGoingWell);
    holdFadeClear(50);
    uncrunch(M2_05);
    fadeInToCaption(50, villain);
    showMessage(onlyOneLeft);
    waitTenths(50);
    drawToCaption(M2_06, villain);
    showMessage(villainNamesInspector);
    holdFadeClear(50);
    fadeInFromBlackIfEffects(1);
    textAttribute = 7;
    clearScreen();
    blackOutIfEffects();
}

void cardAndTitle() {
    pictureInterlude(M2_07);
    pictureInterlude(M2_08);
}

// The first line scrolls up a row and the second comes in under it.
void comingHome() {
    fadeInToCaption(1, narrator);
    showMessage(goingHome);
    newLine();
    waitTenths(50);
    showMessage(afterTheRobber);
    holdFadeClear(50);
    uncrunch(M2_09);
    fadeInToCaption(50, inspector);
    showMessage(wantsASmoke);
    holdFadeClear(100);
    uncrunch(M2_10);
    fadeInToCaption(50, inspector);
    showMessage(seesANote);
    holdFadeClear(100);
}

// The note stays up to 100 seconds, for as long as the viewer reads.
void theNote() {
    drawToCaption(M2_11, narrator);
    writeCentered(notePrompt);
    fadeInFromBlackIfEffects(50);
    holdFadeClear(1000);
}

// The key is taken raw from readKey: not upper-cased, not echoed, and Esc is only one
// more key to ignore. An extended key's second code goes through the same test.
void theChoice() {
    uncrunch(M2_12);
    fadeInToCaption(50, inspector);
    showMessage(lamentsFriend);
    holdFadeClear(100);
    uncrunch(M2_13);
    fadeInFromBlackIfEffects(50);
    do {
        lastKey = readKey();
    } while (lastKey != '1' && lastKey != '2');
    fadeToBlackIfEffects();
    clearScreen();
    uncrunch(M2_14);
    fadeInToCaption(50, inspector);
    showMessage(lastKey == '1' ? vowsToSaveFriend : obeysTheLetter);
    waitTenths(100);
    drawToCaption(M2_15, inspector);
    showMessage(leavesTheCountry);
    holdFadeClear(100);
}

// Chase steps run back to back until a key comes, one step at least; the key is thrown
// away, so Esc ends the chase like any other key.
void theChase() {
    drawToCaption(M2_16, narrator);
    writeCentered(chasePrompt);
    fadeInFromBlackIfEffects(50);
    chasePhase = 1;
    do {
        chaseScrollStep();
    } while (!keyPressed());
    readKey();
    fadeToBlackIfEffects();
    clearScreen();
    fadeInFromBlackIfEffects(1);
}

}  // namespace

void playOpening() {
    beginScene("dedication");
    dedication();
    beginScene("makers-logo");
    makersLogo();
    beginScene("villains-plan");
    villainsPlan();
    beginScene("title");
    cardAndTitle();
    beginScene("coming-home");
    comingHome();
    beginScene("note");
    theNote();
    beginScene("choice");
    theChoice();
    beginScene("chase");
    theChase();
}
