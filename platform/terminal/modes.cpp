// Taking and giving back a terminal's modes, from its terminfo entry.
#include "platform/terminal/modes.h"

TerminalModes terminalModes(const TermInfo& terminfo, bool lineDrawing) {
    // Without an entry, the alternate screen that nearly every terminal has.
    const bool alternateScreen = !terminfo.found || terminfo.alternateScreen;
    TerminalModes modes;
    // Alternate screen, hidden cursor, autowrap off (the bottom-right cell must not scroll),
    // bracketed paste (a paste is swallowed whole rather than typed), and the keypad mode
    // in which the keys send what terminfo says they send.
    if (alternateScreen) modes.take = "\x1b[?1049h";
    modes.take += "\x1b[?25l\x1b[?7l\x1b[?2004h";
    modes.take += terminfo.keypadOn;
    if (lineDrawing) modes.take += terminfo.lineDrawingEnable;
    // The same undone in reverse order, the attributes reset before the normal screen
    // returns; a terminal without a screen of its own for us is cleared instead.
    modes.giveBack = "\x1b[?2004l";
    if (lineDrawing) modes.giveBack += terminfo.lineDrawingOff;
    modes.giveBack += terminfo.keypadOff;
    modes.giveBack += "\x1b[0m\x1b[?7h\x1b[?25h";
    modes.giveBack += alternateScreen ? "\x1b[?1049l" : "\x1b[H\x1b[2J";
    return modes;
}
