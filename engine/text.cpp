// The three message styles and the small text helpers.
#include "engine/text.h"

#include "engine/state.h"

namespace {

// The highlight is an addition on the attribute byte, not a set bit 3.
std::uint8_t highlighted(std::uint8_t attribute) { return static_cast<std::uint8_t>(attribute + 8); }

// Typewriter and Flash keep small letters in the message colour and light up the rest.
std::uint8_t typewriterAttribute(std::uint8_t ch, std::uint8_t attribute) {
    // With message colour 2, 'a' stays 2, while 'A', digits and spaces get 2 + 8 = 10.
    return ch >= 'a' && ch <= 'z' ? attribute : highlighted(attribute);
}

}  // namespace

// Restores the attribute because writeWeird returns with its last colour still in textAttribute. A
// style outside 1 to 3 writes nothing.
void showMessage(const Text& text) {
    const std::uint8_t attribute = textAttribute;
    switch (movieSettings.messageStyle) {
        case 1: writeTypewriter(text); break;
        case 2: writeFlash(text); break;
        case 3: writeWeird(text, 8, attribute, highlighted(attribute)); break;
        default: break;
    }
    textAttribute = attribute;
}

void writeTypewriter(const Text& text) {
    const std::uint8_t attribute = textAttribute;
    clearToLineEnd();
    for (int i = 0; i < text.length; ++i) {
        textAttribute = typewriterAttribute(text.chars[i], attribute);
        writeChar(text.chars[i]);
        delayMs(static_cast<std::uint16_t>(50 + randomBelow(250)));
        // The key is polled, not read, so it stays pending; the rest of the text is left
        // unwritten.
        if (i + 1 == text.length || keyPressed()) break;
    }
    textAttribute = attribute;
}

void writeFlash(const Text& text) {
    const std::uint8_t attribute = textAttribute;
    clearToLineEnd();
    const int before = cursorColumn() - 1;
    const int row = cursorRow();
    // The loop tests for its end after drawing, and i, starting at 1, would never equal 0.
    if (text.length == 0) return;
    // Each pass draws a block one cell ahead, then a letter over the previous block: from column
    // 1, pass 2 puts the block at 3 and letter 2 at 2.
    int i = 1;
    for (;; ++i) {
        gotoXY(before + i + 1, row);
        textAttribute = 8;
        writeChar(254);
        gotoXY(before + i, row);
        textAttribute = typewriterAttribute(text.chars[i - 1], attribute);
        writeChar(text.chars[i - 1]);
        delayMs(100);
        if (i == text.length || keyPressed()) break;
    }
    // Either exit leaves i on the last letter drawn, so this blanks the block after it and leaves
    // the cursor there.
    gotoXY(before + i + 1, row);
    writeChar(' ');
    gotoXY(before + i + 1, row);
    textAttribute = attribute;
}

void writeWeird(const Text& text, std::uint8_t first, std::uint8_t second, std::uint8_t third) {
    const int before = cursorColumn() - 1;
    const int row = cursorRow();
    clearToLineEnd();
    if (text.length == 0 || keyPressed()) return;
    const int length = text.length;
    const auto put = [&](int position, std::uint8_t attribute) {
        gotoXY(before + position, row);
        textAttribute = attribute;
        writeChar(text.chars[position - 1]);
    };
    // Each letter takes the three colours on successive ticks, hence length + 2 ticks. At tick 3,
    // letter 3 gets first, letter 2 second and letter 1 third. A key stops the wave with its
    // colours mixed.
    for (int tick = 1;; ++tick) {
        delayMs(100);
        if (tick <= length) put(tick, first);
        if (tick >= 2 && tick <= length + 1) put(tick - 1, second);
        if (tick >= 3) put(tick - 2, third);
        if (tick == length + 2 || keyPressed()) break;
    }
}

void writeCentered(const Text& text) {
    const int width = windowWidth();
    // In an 80-column window a 10-character text starts at 40 - 5 = 35.
    gotoXY((width + 1) / 2 - text.length / 2, cursorRow());
    writeText(text);
}

void writeCenteredLine(const Text& text) {
    writeCentered(text);
    newLine();
}

Text repeatChar(std::uint8_t count, std::uint8_t ch) {
    Text text;
    while (text.length < count) text.chars[text.length++] = ch;
    return text;
}

std::uint8_t upperCase(std::uint8_t key) { return key >= 'a' && key <= 'z' ? key - 32 : key; }
