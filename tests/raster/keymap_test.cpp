// The window's keys as PC codes, its picture placement, and its refusal without a display.
#include "platform/window/keymap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/frontends.h"
#include "platform/window/layout.h"

namespace {

// These tests feed hand-built SDL key presses, UTF-8 text and window sizes to the window code and
// compare the results with fixed tables. Keyboard input takes two paths: pcKeyOfKeyDown turns a
// press into a PC code, or gives nothing, and pcKeysOfText turns typed text into codes.
// keyDownSuppressesText ties them together by telling whether the text of a press must be dropped,
// so that one press does not arrive twice. The layout cases are plain arithmetic and need no
// display. The last test needs the display to be absent.
SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod = KMOD_NONE) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = mod;
    return key;
}

// Each expected pair is the ASCII code, then the scan code; a first value of 0 marks a key without
// a character. Modifiers may change either half: Ctrl+Return keeps scan code 28 but gives 10
// instead of 13, while Ctrl+Left gives 115 where a plain Left gives 75.
TEST(WindowKeys, KeyPressesGiveTheBiosCodes) {
    const struct {
        SDL_Keysym key;
        PcKey expected;
    } cases[] = {
        {keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {27, 1}},
        {keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), {13, 28}},
        {keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL), {10, 28}},
        {keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), {13, 28}},
        {keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {8, 14}},
        {keysym(SDL_SCANCODE_TAB, SDLK_TAB), {9, 15}},
        {keysym(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), {0, 15}},
        {keysym(SDL_SCANCODE_UP, SDLK_UP), {0, 72}},
        {keysym(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LCTRL), {0, 80}},
        {keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL), {0, 115}},
        {keysym(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), {0, 81}},
        {keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL), {0, 132}},
        {keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), {0, 83}},
        {keysym(SDL_SCANCODE_F1, SDLK_F1), {0, 59}},
        {keysym(SDL_SCANCODE_F10, SDLK_F10), {0, 68}},
        {keysym(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT), {0, 84}},
        {keysym(SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL), {0, 98}},
        {keysym(SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT), {0, 113}},
        {keysym(SDL_SCANCODE_F12, SDLK_F12), {0, 134}},
        {keysym(SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT), {0, 135}},
        {keysym(SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT), {0, 140}},
        {keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), {0, 72}},
        {keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), {'8', 72}},
        {keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), {0, 83}},
        {keysym(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), {'-', 74}},
        {keysym(SDL_SCANCODE_N, SDLK_n, KMOD_LALT), {0, 49}},
        {keysym(SDL_SCANCODE_M, SDLK_m, KMOD_LALT | KMOD_LSHIFT), {0, 50}},
        {keysym(SDL_SCANCODE_1, SDLK_1, KMOD_LALT), {0, 120}},
        {keysym(SDL_SCANCODE_0, SDLK_0, KMOD_LALT), {0, 129}},
        {keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), {1, 30}},
        {keysym(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL), {26, 44}},
    };
    for (const auto& c : cases) {
        const std::optional<PcKey> key = pcKeyOfKeyDown(c.key);
        // An ASSERT, because the next line dereferences the optional. The first key without a code
        // therefore ends the whole test.
        ASSERT_TRUE(key.has_value()) << SDL_GetScancodeName(c.key.scancode) << " mod " << c.key.mod;
        EXPECT_EQ(*key, c.expected) << SDL_GetScancodeName(c.key.scancode) << " mod " << c.key.mod << ": got "
                                    << int(key->ascii) << ", " << int(key->scan);
        // Every key that gives a code here must also hold back its text. Otherwise keypad 8 with
        // Num Lock would type its '8' twice, once from the press and once from text input.
        EXPECT_TRUE(keyDownSuppressesText(c.key)) << SDL_GetScancodeName(c.key.scancode);
    }
}

TEST(WindowKeys, CharactersComeFromTextInputOnly) {
    // The window's own F11, the centre of the keypad without Num Lock, and keys that type
    // through text input give nothing on their own.
    for (const SDL_Keysym& key : {keysym(SDL_SCANCODE_F11, SDLK_F11),
                                  keysym(SDL_SCANCODE_KP_5, SDLK_KP_5),
                                  keysym(SDL_SCANCODE_A, SDLK_a),
                                  keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT),
                                  keysym(SDL_SCANCODE_SPACE, SDLK_SPACE),
                                  keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT)}) {
        EXPECT_FALSE(pcKeyOfKeyDown(key).has_value())
            << SDL_GetScancodeName(key.scancode) << " mod " << key.mod;
    }
    EXPECT_FALSE(keyDownSuppressesText(keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT)));
    // Right Alt is left to text input, whereas left Alt with a letter gives a scan code alone,
    // such as {0, 49} for N.
    EXPECT_FALSE(keyDownSuppressesText(keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT)))
        << "AltGr types characters";
    EXPECT_TRUE(keyDownSuppressesText(keysym(SDL_SCANCODE_PERIOD, SDLK_PERIOD, KMOD_LCTRL)));

    // The bytes after '~' are é (C3 A9), ─ (E2 94 80), € (E2 82 AC) and FF, which cannot occur in
    // UTF-8. The closing '!' shows that decoding picks up again after a bad byte.
    const std::vector<PcKey> keys = pcKeysOfText("A z~\xC3\xA9\xE2\x94\x80\xE2\x82\xAC\xFF!");
    // Characters found on the keyboard carry the scan code of their key; the two CP437 codes from
    // 80h up have no key and carry 0.
    const std::vector<PcKey> expected = {
        {'A', 30}, {' ', 57}, {'z', 44}, {'~', 41}, {0x82, 0}, {0xC4, 0}, {'!', 2}};
    EXPECT_EQ(keys, expected) << "é and ─ have CP437 codes; € and a broken byte type nothing";
}

TEST(WindowLayout, PictureKeepsItsAspectAndWholeScalesWhereTheyFit) {
    // Twice 720x400 is 1440x800, which fits in 1920x1016; three times would be 2160 wide. The
    // 640x480 case is too small even for scale 1, yet 1 is the least the function gives.
    EXPECT_EQ(fittingScale(1920, 1080 - 64), 2);
    EXPECT_EQ(fittingScale(2560, 1600), 3);
    EXPECT_EQ(fittingScale(640, 480), 1);
    // The rectangle is left, top, width and height. At 1920x1080 scale 2 leaves 480 by 280 free,
    // halved into the margins 240 and 140. A window smaller than 720x400 shrinks the picture by a
    // fraction: 1440x300 allows 300/400, so 540x300 with 450 on either side.
    const struct {
        int width, height;
        PictureRect expected;
    } cases[] = {
        {720, 400, {0, 0, 720, 400}},
        {1920, 1080, {240, 140, 1440, 800}},
        {1000, 1000, {140, 300, 720, 400}},
        {360, 400, {0, 100, 360, 200}},
        {1440, 300, {450, 0, 540, 300}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(letterbox(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

TEST(Window, WithoutADisplayItCannotOpen) {
    // SDL itself would fall back to a window that is drawn nowhere.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    try {
        openWindow({"no display", 1});
        FAIL() << "a window opened";
    } catch (const FrontendError& error) {
        // rfind from position 0 can match only at the start, so this tests the prefix and leaves
        // the reason after it open.
        EXPECT_EQ(std::string(error.what()).rfind("cannot open a window: ", 0), 0u) << error.what();
    }
}

}  // namespace
