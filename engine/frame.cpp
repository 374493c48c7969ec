// The start-up dialogue, the font loaders and the shutdown that every movie runs.
#include "engine/frame.h"

#include "engine/text.h"

namespace {

// The dialogue's own texts, the same in every movie.
constexpr Text speedNotice{"Owners of fast PCs: please switch your Turbo off now."};
constexpr Text displayNotice{"This movie also plays on a plain CGA adapter, minus the fades"};
constexpr Text fontIntroduction{"Two fonts were drawn for this movie, and now you choose the one you like"};

void writeLine(const Text& text) {
    writeText(text);
    newLine();
}

// A single key decides: Y or y turns effects off, and every other key, Enter included, keeps them
// on. The answer refers to the no-effects mode, so "Never!" goes with effectsEnabled being true.
void askForEffects(const FrameLook& look) {
    textAttribute = look.bodyAttribute;
    writeText("Do you want to use the no-effects (nofx?) CGA-friendly mode? [y/N]: ");
    lastKey = upperCase(readKey());
    movieSettings.effectsEnabled = lastKey != 'Y';
    textAttribute = look.answerAttribute;
    writeLine(movieSettings.effectsEnabled ? "Never!" : "Yep!");
}

// showMessage takes its style from movieSettings, so each sample sets messageStyle first. The
// setting is left at 3 here, and askForStyle then replaces it with the viewer's choice.
void demonstrateStyles(const FrameLook& look) {
    textAttribute = look.bodyAttribute;
    newLine();
    writeLine("First you must choose the way messages will be shown in the movie.");
    textAttribute = look.sampleAttribute;
    movieSettings.messageStyle = 1;
    showMessage("Typewriter style looks like this");
    newLine();
    movieSettings.messageStyle = 2;
    showMessage("Flash style looks like this");
    newLine();
    movieSettings.messageStyle = 3;
    showMessage("Weird style looks like this");
    newLine();
}

void askForStyle(const FrameLook& look) {
    textAttribute = look.bodyAttribute;
    writeLine("[1] Typewriter style [2] Flash style [3] Weird style");
    writeText("Which style? [1/2/3]: ");
    // There is no default style: other keys are dropped without an echo until 1, 2 or 3 arrives,
    // which also keeps the index into styleNames within 0..2.
    do {
        lastKey = upperCase(readKey());
    } while (lastKey < '1' || lastKey > '3');
    textAttribute = look.answerAttribute;
    constexpr Text styleNames[] = {"Typewriter", "Flash", "Weird"};
    writeLine(styleNames[lastKey - '1']);
    // The key '2' names styleNames[1], "Flash", but is stored as 2, because styles count from 1.
    movieSettings.messageStyle = static_cast<std::uint8_t>(lastKey - '0');
}

void askForFont(const FrameLook& look) {
    textAttribute = look.bodyAttribute;
    newLine();
    writeLine(fontIntroduction);
    writeLine("[1] Oscar font [2] Hardcore font [N] Normal (DOS) font");
    writeText("Which font? [1/2/N]: ");
    lastKey = upperCase(readKey());
    textAttribute = look.answerAttribute;
    if (lastKey == '1') {
        writeLine("Oscar font");
        loadOscarFont();
    } else if (lastKey == '2') {
        writeLine("Hardcore font");
        loadHardcoreFont();
    } else {
        writeLine("Normal font");
    }
}

}  // namespace

void loadOscarFont() {
    // The mode set must come before loadFont, since setting a video mode brings back the ROM font
    // and would discard a font loaded earlier.
    setTextMode(3);
    loadFont(oscarFont);
}

void loadHardcoreFont() {
    setTextMode(3);
    loadFont(hardcoreFont);
}

void runStartup(const FrameLook& look) {
    textAttribute = look.titleAttribute;
    writeLine(look.title);
    if (look.dedication) {
        textAttribute = 8;
        writeLine(*look.dedication);
    }
    textAttribute = look.speedNoticeAttribute;
    writeLine(speedNotice);
    newLine();
    textAttribute = look.bodyAttribute;
    writeLine(displayNotice);
    askForEffects(look);
    demonstrateStyles(look);
    askForStyle(look);
    seedRandom();
    // This question depends on the answer askForEffects stored; with effects off the font in place
    // stays.
    if (movieSettings.effectsEnabled) askForFont(look);
    // Bit 5 of the start line hides the cursor. This follows the font choice because a mode set
    // there would make the cursor visible again.
    setCursorShape(0x20, 0x20);
}

void runShutdown(const FrameLook& look) {
    clearScreen();
    setTextMode(3);
    // The cursor goes on the bottom two scan lines of the character cell: 12 and 13 of 14 in
    // monochrome mode 7, 6 and 7 of 8 otherwise.
    if (videoMode() == 7) {
        setCursorShape(12, 13);
    } else {
        setCursorShape(6, 7);
    }
    if (look.closingAttribute) textAttribute = *look.closingAttribute;
    writeLine(look.closingLine);
    terminate(0);
}
