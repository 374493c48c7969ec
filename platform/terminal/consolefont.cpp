// Console fonts through KDFONTOP: glyphs go to the kernel 32 rows apart, whatever their
// height, and the saved font is kept whole (up to 512 glyphs of up to 32x32).
#include "platform/terminal/consolefont.h"

#include <atomic>
#include <cstring>

#include <sys/ioctl.h>

#include "platform/process/emergency.h"

namespace {

constexpr unsigned glyphStride = 32;  // bytes the kernel reserves for each glyph of up to 8 wide
constexpr std::size_t savedCapacity = 512 * 32 * 4;

unsigned char savedGlyphs[savedCapacity];
console_font_op savedFont{};
unsigned char movieGlyphs[256 * glyphStride];
ConsoleFontDevice* device = nullptr;
std::atomic<bool> changed{false};  // the console shows a font of ours

// Async-signal-safe: one ioctl on data prepared beforehand.
void putSavedFontBack() {
    if (!changed.exchange(false)) return;
    console_font_op op = savedFont;
    op.op = KD_FONT_OP_SET;
    op.data = savedGlyphs;
    device->fontOperation(op);
}

console_font_op fontOperation(
    unsigned op, unsigned width, unsigned height, unsigned count, unsigned char* data) {
    console_font_op font{};
    font.op = op;
    font.width = width;
    font.height = height;
    font.charcount = count;
    font.data = data;
    return font;
}

}  // namespace

ConsoleFont::~ConsoleFont() {
    restore();
    if (saved_) setEmergencyStep(nullptr);
}

int KernelConsoleFont::fontOperation(console_font_op& op) { return ioctl(fd_, KDFONTOP, &op); }

bool ConsoleFont::save() {
    console_font_op op = fontOperation(KD_FONT_OP_GET, 32, 32, 512, savedGlyphs);
    if (device_.fontOperation(op) != 0) return false;
    savedFont = op;
    device = &device_;
    saved_ = true;
    setEmergencyStep(putSavedFontBack);
    return true;
}

void ConsoleFont::show(const std::array<std::uint8_t, fontBytes>& font) {
    if (!saved_ || (shown_ && font == showing_)) return;
    std::memset(movieGlyphs, 0, sizeof movieGlyphs);
    for (int glyph = 0; glyph < 256; ++glyph)
        std::memcpy(&movieGlyphs[glyph * glyphStride], &font[16 * glyph], 16);
    console_font_op op = fontOperation(KD_FONT_OP_SET, 8, 16, 256, movieGlyphs);
    changed = true;
    if (device_.fontOperation(op) != 0) return;
    shown_ = true;
    showing_ = font;
}

void ConsoleFont::restore() {
    if (!saved_) return;
    shown_ = false;
    putSavedFontBack();
}
