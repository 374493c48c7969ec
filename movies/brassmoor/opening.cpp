// Movie one's opening, scenes 1 to 10: the quotations, the quiet town, trouble, the
// title and its curtain, the robbery, the idle police, two asides and the computer.
#include "engine/console.h"
#include "engine/machine.h"
#include "engine/pacing.h"
#include "engine/pages.h"
#include "engine/text.h"
#include "movies/brassmoor/pictures.h"
#include "movies/brassmoor/scenes.h"
#include "movies/brassmoor/steps.h"
#include "movies/brassmoor/texts.h"

namespace {

void openingQuotations() {
    textAttribute = 10;
    setPageLines(sloganPage);
    showTextPage(2);
    textAttribute = 2;
    setPageLines(sloganReplyPage);
    showTextPage(2);
}

void quietTown() {
    blackOutIfEffects();
    revealFromBlack(M1_01);
    waitTenths(40);
    fadeAndClear();
    fadeInFromBlackIfEffects(1);
    gotoXY(1, 25);
    narrate(townIsWell, 20);
    narrate(townHasNoCrime, 20);
    narrate(townIsDull, 40);
}

// The word after the lead-in is red, and red stays in force into the title's curtain.
void trouble() {
    whiteOutIfEffects();
    uncrunch(M1_02);
    fadeInFromWhiteIfEffects(50);
    waitTenths(20);
    showMessage(troubleLead);
    textAttribute = 4;
    showMessage(troubleWord);
    holdThenFade(20);
}

// Each pass pushes the window's rows down one and blanks its top row; the delays are
// 5 x (11 - i) x ((11 - i) div 2) ms, 250 down to 10, so the curtain quickens.
void titleAndCurtain() {
    revealFromBlack(M1_03);
    holdThenFade(40);
    revealFromBlack(M1_04);
    setWindow(9, 1, 71, 13);
    for (int i = 1; i <= 9; ++i) {
        insertLine();
        delayMs(static_cast<std::uint16_t>(5 * (11 - i) * ((11 - i) / 2)));
    }
    setWindow(1, 1, 80, 25);
    gotoXY(24, 9);
    textAttribute = 7;
    showMessage(titleWords);
    waitTenths(40);
}

void robbery() {
    revealThroughWhite(M1_05);
    toCaptionRow(7);
    showMessage(bankRobbed);
    waitTenths(50);
    whiteOutIfEffects();
    waitTenths(10);
    textAttribute = 7;
    clearScreen();
    uncrunch(M1_06);
    fadeInFromWhiteIfEffects(50);
    toCaptionRow(7);
    showMessage(robberHiding);
    waitTenths(50);
    showCaption(robberRemark);
    waitTenths(50);
    revealThroughWhite(M1_07);
    waitTenths(100);
    fadeAndClear();
    fadeInFromBlackIfEffects(1);
    showCaption(toPoliceDepartment);
    holdThenFade(50);
}

// The building flashes between its two pictures, each in from white in six steps.
void policeDepartment() {
    revealFromBlack(M1_08);
    showCaption(policeHappy);
    waitTenths(50);
    showCaption(policeIdle);
    waitTenths(50);
    whiteOutIfEffects();
    waitTenths(10);
    uncrunch(M1_09);
    fadeInFromWhiteIfEffects(5);
    waitTenths(30);
    whiteOutIfEffects();
    waitTenths(10);
    uncrunch(M1_08);
    fadeInFromWhiteIfEffects(5);
    waitTenths(30);
    showCaption(policeHaveAJob);
    waitTenths(50);
    whiteOutIfEffects();
    clearScreen();
    waitTenths(10);
    uncrunch(M1_10);
    fadeInFromWhiteIfEffects(50);
    waitTenths(200);
    fadeAndClear();
    fadeInFromBlackIfEffects(1);
}

void firstAsideScene() {
    gotoXY(1, 25);
    playAside(firstAside);
    fadeAndClear();
}

void inspectorsMorning() {
    uncrunch(M1_11);
    fadeInFromBlackIfEffects(50);
    waitTenths(100);
    whiteOutIfEffects();
    uncrunch(M1_12);
    fadeInFromWhiteIfEffects(50);
    waitTenths(100);
    blackOutIfEffects();
    clearScreen();
    uncrunch(M1_13);
    fadeInFromBlackIfEffects(10);
    waitTenths(100);
    fadeAndClear();
    gotoXY(1, 25);
    fadeInFromBlackIfEffects(1);
}

void secondAsideScene() {
    playAside(secondAside);
    fadeAndClear();
}

// The computer's blank screen on the right is where the menu's window goes.
void theComputer() {
    uncrunch(M1_14);
    fadeInFromBlackIfEffects(50);
    showCaption(atTheComputer);
    waitTenths(20);
    showCaption(helpFindRobber);
    waitTenths(20);
    showCaption(sceneIsInteractive);
    waitTenths(20);
}

}  // namespace

void playOpening() {
    beginScene("quotations");
    openingQuotations();
    beginScene("quiet-town");
    quietTown();
    beginScene("trouble");
    trouble();
    beginScene("title");
    titleAndCurtain();
    beginScene("robbery");
    robbery();
    beginScene("police");
    policeDepartment();
    beginScene("first-aside");
    firstAsideScene();
    beginScene("morning");
    inspectorsMorning();
    beginScene("second-aside");
    secondAsideScene();
    beginScene("computer");
    theComputer();
}
