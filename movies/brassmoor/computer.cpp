// The police computer in its window over the computer picture: the menu scene, which
// only Search leaves, and the address analysis after the tracking scene.
#include "engine/console.h"
#include "engine/frame.h"
#include "engine/pacing.h"
#include "engine/text.h"
#include "movies/brassmoor/pictures.h"
#include "movies/brassmoor/scenes.h"
#include "movies/brassmoor/texts.h"

namespace {

constexpr std::uint8_t enterKey = 13;

// The computer's screen area of the picture; a new line on its last row scrolls only it.
void openComputerWindow() {
    setWindow(52, 5, 69, 17);
    textAttribute = 3;
}

void computerLine(const Text& text) {
    writeText(text);
    newLine();
    waitTenths(10);
}

void computerBlankLine() {
    newLine();
    waitTenths(10);
}

bool isLetter(std::uint8_t key) { return key >= 'A' && key <= 'Z'; }

void answerDosShell() {
    computerLine(notEnoughMemory[0]);
    computerLine(notEnoughMemory[1]);
    computerBlankLine();
}

// The answer is the same whether the viewer confirms or not; the confirmation key stays
// in lastKey, so the menu always comes back unless a wait below replaces it.
void answerGoodbye() {
    writeText(surePrompt);
    do {
        lastKey = upperCase(readKey());
    } while (lastKey != enterKey && lastKey != 'N' && lastKey != 'Y');
    computerLine(lastKey == 'Y' ? yesAnswer : noAnswer);
    computerLine(systemMalfunction[0]);
    computerLine(systemMalfunction[1]);
    computerBlankLine();
}

// Only a key still waiting when the prompt stands counts as the choice; a key typed
// in the two waits after the echo replaces it in lastKey, as the wait read it.
void menuPass() {
    computerLine(mainMenuHeading);
    computerLine(searchItem);
    computerLine(dosShellItem);
    computerLine(goodbyeItem);
    computerBlankLine();
    writeText(menuPrompt);
    lastKey = upperCase(readKey());
    if (isLetter(lastKey)) {
        writeChar(lastKey);
    }
    computerBlankLine();
    computerBlankLine();
    if (lastKey == 'D') {
        answerDosShell();
    } else if (lastKey == 'G') {
        answerGoodbye();
    }
}

}  // namespace

void runComputerMenu() {
    openComputerWindow();
    for (const Text& word : computerTitle) {
        computerLine(word);
    }
    computerLine(computerVersion);
    computerBlankLine();
    do {
        menuPass();
    } while (lastKey != 'S');
}

// The five dots take four seconds and no key cuts them short.
void runAddressAnalysis() {
    uncrunch(M1_14);
    openComputerWindow();
    computerLine(analyzingStatus);
    writeText(pleaseWaitStatus);
    for (int dot = 0; dot < 5; ++dot) {
        writeChar('.');
        delayMs(800);
    }
    computerBlankLine();
    computerBlankLine();
    for (const Text& row : analysisResult) {
        computerLine(row);
    }
    waitTenths(20);
    setWindow(1, 1, 80, 25);
}
