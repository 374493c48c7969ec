// The page's key presses as PC codes: the same codes as the window's for the same keys,
// and the keys the page leaves to the browser.
#include "platform/web/domkeys.h"

#include <gtest/gtest.h>

namespace {

// Builds key events from the browser's two names for a press, the physical key and what it typed,
// and passes them to pcKeyOfDomKeyDown. One table pairs events with the character and scan code
// they must give; the other lists events that must give no key at all. Modifiers are off unless
// with() sets them on its copy of the event.
DomKeyDown press(std::string_view code, std::string_view key) { return {code, key}; }

DomKeyDown with(DomKeyDown event, bool shift, bool ctrl, bool alt) {
    event.shift = shift;
    event.ctrl = ctrl;
    event.alt = alt;
    return event;
}

TEST(PageKeys, PressesGiveTheWindowsCodes) {
    const struct {
        DomKeyDown event;
        // Character first, then scan code. Keys that type no character have 0 first, so the two
        // meanings of Numpad8 differ only there: '8' with 72, or 0 with 72 for the arrow.
        PcKey expected;
    } cases[] = {
        {press("KeyN", "n"), {'n', 49}},
        {press("KeyN", "N"), {'N', 49}},
        {press("Digit2", "2"), {'2', 3}},
        {press("Space", " "), {' ', 57}},
        {press("Quote", "é"), {0x82, 0}},
        {press("Escape", "Escape"), {27, 1}},
        {press("Enter", "Enter"), {13, 28}},
        {with(press("Enter", "Enter"), false, true, false), {10, 28}},
        {press("NumpadEnter", "Enter"), {13, 28}},
        {with(press("Tab", "Tab"), true, false, false), {0, 15}},
        {press("ArrowLeft", "ArrowLeft"), {0, 75}},
        {with(press("ArrowRight", "ArrowRight"), false, true, false), {0, 116}},
        {press("PageDown", "PageDown"), {0, 81}},
        {press("F1", "F1"), {0, 59}},
        {with(press("F1", "F1"), true, false, false), {0, 84}},
        {with(press("F10", "F10"), false, false, true), {0, 113}},
        {with(press("F11", "F11"), true, false, false), {0, 135}},
        {press("F12", "F12"), {0, 134}},
        {press("Numpad8", "8"), {'8', 72}},
        {press("Numpad8", "ArrowUp"), {0, 72}},
        {press("NumpadSubtract", "-"), {'-', 74}},
        {with(press("KeyN", "n"), false, false, true), {0, 49}},
        {with(press("KeyN", "\xCB\x9C"), false, false, true), {0, 49}},  // Option+N on a Mac types ˜
        {with(press("Digit1", "1"), false, false, true), {0, 120}},
        {with(press("KeyA", "a"), false, true, false), {1, 30}},
    };
    for (const auto& c : cases) {
        const std::optional<PcKey> key = pcKeyOfDomKeyDown(c.event);
        // Stops before the empty optional would be dereferenced below.
        ASSERT_TRUE(key.has_value()) << c.event.code << " " << c.event.key;
        // Cast to int so that the codes print as numbers rather than as raw characters.
        EXPECT_EQ(*key, c.expected) << c.event.code << " " << c.event.key << ": got " << int(key->ascii)
                                    << ", " << int(key->scan);
    }
}

TEST(PageKeys, TheBrowsersOwnAndLoneModifiersTypeNothing) {
    DomKeyDown meta = press("KeyR", "r");
    // Set by hand, as with() covers only shift, ctrl and alt. The same key without it would be an
    // ordinary letter.
    meta.meta = true;
    // F11 is refused only when plain: the table above expects Shift+F11 to give scan code 135.
    for (const DomKeyDown& event : {press("F11", "F11"),
                                    press("ShiftLeft", "Shift"),
                                    press("Quote", "Dead"),
                                    press("Numpad5", "Clear"),
                                    press("KeyE", "\xE2\x82\xAC"),  // € has no CP437 code
                                    with(press("Period", "."), false, true, false),
                                    meta}) {
        EXPECT_FALSE(pcKeyOfDomKeyDown(event).has_value()) << event.code << " " << event.key;
    }
}

}  // namespace
