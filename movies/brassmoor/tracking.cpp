// The tracking scene: the street map replaces the computer's screen and the marker
// follows the robber from the bar to a house, with the narrator's remarks below.
#include "engine/console.h"
#include "engine/pacing.h"
#include "engine/pictures.h"
#include "engine/text.h"
#include "movies/brassmoor/marker.h"
#include "movies/brassmoor/pictures.h"
#include "movies/brassmoor/scenes.h"
#include "movies/brassmoor/texts.h"

namespace {

constexpr std::uint8_t markerAttribute = 15;
constexpr std::uint8_t robberGlyph = 237;

// The remark is light grey; the marker walks in white again after it.
void remark(const Text& text) {
    gotoXY(1, 25);
    textAttribute = 7;
    showMessage(text);
    textAttribute = markerAttribute;
}

}  // namespace

// 86 steps, two appearances and two vanishings, 65 seconds of waits.
void playTracking() {
    clearScreen();
    setWindow(1, 1, 80, 25);
    uncrunch(M1_15, screenOffset(3, 51));
    textAttribute = markerAttribute;
    markerGlyph = robberGlyph;
    markerAppear(72, 16);
    remark(robberDetected);
    markerLeftTo(63);
    markerUpTo(12);
    markerRightTo(67);
    remark(robberInTheBar);
    waitTenths(50);
    markerLeftTo(60);
    markerUpTo(10);
    markerRightTo(62);
    markerUpTo(9);
    markerLeftTo(61);
    markerUpTo(8);
    markerLeftTo(60);
    markerDownTo(9);
    markerLeftTo(54);
    remark(robberBitDrunk);
    waitTenths(100);
    remark(robberTakesAPee);
    waitTenths(100);
    remark(peeTakesLong);
    waitTenths(100);
    remark(tooMuchBeer);
    waitTenths(100);
    markerRightTo(57);
    remark(robberDoingSomething);
    waitTenths(50);
    markerUpTo(7);
    markerLeftTo(54);
    markerVanish();
    remark(traceLost);
    waitTenths(50);
    markerAppear(67, 4);
    waitTenths(30);
    remark(robberFoundAgain);
    waitTenths(20);
    markerDownTo(6);
    markerLeftTo(61);
    markerDownTo(15);
    markerLeftTo(58);
    waitTenths(20);
    markerVanish();
    gotoXY(1, 25);
    textAttribute = 7;
    showMessage(robberEntersHouse);
    waitTenths(30);
}
