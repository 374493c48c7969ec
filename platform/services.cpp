// The machine's services as engine/machine.h names them, served by the current Machine.
#include "engine/machine.h"
#include "platform/machine.h"

namespace machine {

// Passes the program's machine services on to whichever Machine currentMachine() returns at the
// moment of the call, so nothing here holds state. Most functions hand their arguments straight
// over; the cursor position and video mode are read from the machine's video fields instead, and
// the time of day and key wait are converted between units on the way.
void setVideoMode(std::uint8_t mode) { currentMachine().setVideoMode(mode); }
void setCursorType(std::uint8_t start, std::uint8_t end) { currentMachine().setCursorType(start, end); }
void setCursorPosition(std::uint8_t row, std::uint8_t column) {
    currentMachine().setCursorPosition(row, column);
}

void cursorPosition(std::uint8_t& row, std::uint8_t& column) {
    row = currentMachine().video.cursorRow;
    column = currentMachine().video.cursorColumn;
}

void writeCharAndAttribute(std::uint8_t ch, std::uint8_t attribute) {
    currentMachine().writeCharAndAttribute(ch, attribute);
}

std::uint8_t currentVideoMode() { return currentMachine().video.mode; }

void loadUserFont(const std::uint8_t* table,
                  std::uint8_t bytesPerGlyph,
                  std::uint8_t /*block*/,
                  std::uint16_t count,
                  std::uint16_t firstCode) {
    // Mode 3 shows block 0 only, so a font loaded into another block would not show;
    // the movies load block 0.
    currentMachine().loadUserFont(table, bytesPerGlyph, count, firstCode);
}

void beep() { currentMachine().beep(); }
bool keyPressed() { return currentMachine().keyPressed(); }
std::uint8_t readKey() { return currentMachine().readKey(); }
std::uint8_t inPort(std::uint16_t port) { return currentMachine().inPort(port); }
void outPort(std::uint16_t port, std::uint8_t value) { currentMachine().outPort(port, value); }
void disableInterrupts() { currentMachine().disableInterrupts(); }
void enableInterrupts() { currentMachine().enableInterrupts(); }
void delay(std::uint16_t ms) { currentMachine().delay(ms); }

// All four fields are split from one reading, so they cannot straddle a tick. For t = 4523456
// hundredths the divisions give 12 hours, 33 minutes, 54 seconds and 56 hundredths. The hour has
// no modulo, so it relies on t staying within one day.
TimeOfDay timeOfDay() {
    const std::uint32_t t = currentMachine().timeOfDayHundredths();
    return {static_cast<std::uint8_t>(t / 360000),
            static_cast<std::uint8_t>(t / 6000 % 60),
            static_cast<std::uint8_t>(t / 100 % 60),
            static_cast<std::uint8_t>(t % 100)};
}

void exitProcess(std::uint8_t code) { currentMachine().exitProcess(code); }

}  // namespace machine

void beginScene(const char* name) { currentMachine().beginScene(name); }

// The cast comes before the multiplication so that the product is formed in Nanos: 5000 ms is
// already 5,000,000,000 ns, more than 32 bits hold.
void beginKeyCutWait(std::uint32_t ms) {
    currentMachine().beginKeyCutWait(static_cast<Nanos>(ms) * nanosPerMilli);
}
