// Movie one's ending, scenes 11 to 15: the inspector and the robber, the car chase and
// the turn after it, the closing pages, the logo gallery and the credits.
#include "engine/console.h"
#include "engine/effects.h"
#include "engine/gallery.h"
#include "engine/machine.h"
#include "engine/pacing.h"
#include "engine/pages.h"
#include "engine/text.h"
#include "movies/brassmoor/gallery.h"
#include "movies/brassmoor/pictures.h"
#include "movies/brassmoor/scenes.h"
#include "movies/brassmoor/steps.h"
#include "movies/brassmoor/texts.h"

namespace {

void inspectorAndRobber() {
    whiteOutIfEffects();
    waitTenths(10);
    textAttribute = 7;
    clearScreen();
    uncrunch(M1_16);
    fadeInFromWhiteIfEffects(50);
    holdThenFade(200);
    clearScreen();
    fadeInFromBlackIfEffects(1);
    toCaptionRow(7);
    playAside(chaseAside);
    fadeAndClear();
}

// The chase runs until a key comes, one step at least; the key is thrown away, so Esc
// ends the chase like any other key. Row 25, the prompt, never moves.
void carChase() {
    uncrunch(M1_17);
    gotoXY(1, 25);
    clearToLineEnd();
    writeCentered(chasePrompt);
    fadeInFromBlackIfEffects(50);
    chasePhase = 0;
    do {
        delayMs(10);
        chaseScrollStep();
    } while (!keyPressed());
    readKey();
    fadeAndClear();
    fadeInFromBlackIfEffects(1);
    showCaption(suddenTurn);
    waitTenths(20);
    fadeAndClear();
}

void afterTheChase() {
    uncrunch(M1_18);
    fadeInFromBlackIfEffects(50);
    waitTenths(30);
    whiteOutIfEffects();
    waitTenths(10);
    textAttribute = 7;
    clearScreen();
    uncrunch(M1_19);
    fadeInFromWhiteIfEffects(50);
    holdThenFade(20);
    clearScreen();
    fadeInFromBlackIfEffects(1);
}

void closingPages() {
    setPageLines(questionsPage);
    textAttribute = 2;
    showTextPage(3);
    setPageLines(toBeToldPage);
    textAttribute = 10;
    showTextPage(6);
    setPageLines(farewellPage);
    textAttribute = 15;
    showTextPage(2);
}

void creditsPage(std::uint8_t attribute, std::span<const Text> lines) {
    textAttribute = attribute;
    setPageLines(lines);
    showTextPage(static_cast<std::uint8_t>(lines.size()));
}

void credits() {
    creditsPage(15, presentsPage);
    creditsPage(10, artCreditsPage);
    creditsPage(2, codeCreditsPage);
    creditsPage(8, greetingsPage);
    creditsPage(2, fontCallPage);
    creditsPage(10, orderPage);
    creditsPage(15, feesPage);
}

}  // namespace

void playEnding() {
    beginScene("inspector-and-robber");
    inspectorAndRobber();
    beginScene("chase");
    carChase();
    beginScene("after-the-chase");
    afterTheChase();
    beginScene("closing-pages");
    closingPages();
    beginScene("gallery");
    runLogoGallery(brassmoorGallery);
    beginScene("credits");
    credits();
}
