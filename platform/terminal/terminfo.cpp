// Reading the terminfo entry through ncurses' low-level interface (no screen handling).
#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

#include <array>

namespace {

struct KeyCapability {
    const char* name;
    NamedKey key;
};

// The declared size has to match the rows, here 10 editing and cursor keys plus 12 function keys:
// a spare element would carry a null name into `tigetstr`.
constexpr std::array<KeyCapability, 22> keyCapabilities = {{
    {"kcuu1", NamedKey::up},    {"kcud1", NamedKey::down},   {"kcub1", NamedKey::left},
    {"kcuf1", NamedKey::right}, {"khome", NamedKey::home},   {"kend", NamedKey::end},
    {"kpp", NamedKey::pageUp},  {"knp", NamedKey::pageDown}, {"kich1", NamedKey::insert},
    {"kdch1", NamedKey::del},   {"kf1", NamedKey::f1},       {"kf2", NamedKey::f2},
    {"kf3", NamedKey::f3},      {"kf4", NamedKey::f4},       {"kf5", NamedKey::f5},
    {"kf6", NamedKey::f6},      {"kf7", NamedKey::f7},       {"kf8", NamedKey::f8},
    {"kf9", NamedKey::f9},      {"kf10", NamedKey::f10},     {"kf11", NamedKey::f11},
    {"kf12", NamedKey::f12},
}};

// ncurses takes capability names as non-const strings.
char* capability(const char* name) { return const_cast<char*>(name); }

// tigetstr answers null for an absent capability and (char*)-1 for a name that is not a string
// capability. Both become "", so callers only test for emptiness. The returned copy stays valid
// after `readTermInfo` releases the entry.
std::string stringCapability(const char* name) {
    const char* value = tigetstr(capability(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

}  // namespace

TermInfo readTermInfo(const char* term, int fd) {
    TermInfo info;
    int error = 0;
    // With an error pointer given, setupterm reports failure by its result; with a null one it
    // would print a message and exit the program.
    if (setupterm(term, fd, &error) != OK) return info;
    info.found = true;
    // tigetnum gives a negative number when the capability is absent or not numeric, which becomes
    // 0.
    info.colours = std::max(tigetnum(capability("colors")), 0);
    // tigetflag gives -1 for a name that is not a boolean capability, so a plain truth test would
    // take that for yes.
    info.directColour = tigetflag(capability("RGB")) > 0 || tigetflag(capability("Tc")) > 0;
    info.backgroundErase = tigetflag(capability("bce")) > 0;
    info.editsCharacters = (!stringCapability("dch").empty() || !stringCapability("dch1").empty()) &&
                           (!stringCapability("ich").empty() || !stringCapability("ich1").empty());
    info.alternateScreen = !stringCapability("smcup").empty();
    info.keypadOn = stringCapability("smkx");
    info.keypadOff = stringCapability("rmkx");
    info.lineDrawingEnable = stringCapability("enacs");
    info.lineDrawingOn = stringCapability("smacs");
    info.lineDrawingOff = stringCapability("rmacs");
    info.lineDrawingChars = stringCapability("acsc");
    for (const KeyCapability& key : keyCapabilities) {
        std::string value = stringCapability(key.name);
        // Keys the entry does not describe are left out, so `keys` holds no empty strings.
        if (!value.empty()) info.keys.emplace_back(std::move(value), key.key);
    }
    // Frees what setupterm allocated; this comes last because every lookup above reads cur_term.
    del_curterm(cur_term);
    return info;
}
