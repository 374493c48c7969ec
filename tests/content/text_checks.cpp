// The shared content rules: stated lengths, room on screen, printable characters only.
#include "tests/content/text_checks.h"

#include <gtest/gtest.h>

std::string textString(const Text& text) { return {reinterpret_cast<const char*>(text.chars), text.length}; }

void expectStatedLengths(const std::vector<TextEntry>& entries) {
    for (const TextEntry& entry : entries) {
        ASSERT_EQ(entry.texts.size(), entry.lengths.size()) << entry.name << ": rows";
        for (std::size_t i = 0; i < entry.texts.size(); ++i) {
            EXPECT_EQ(entry.texts[i].length, entry.lengths[i])
                << entry.name << " row " << i + 1 << ": \"" << textString(entry.texts[i]) << "\"";
        }
    }
}

namespace {

// The widest text that still stands on one row where it is shown. A message needs a
// column after it; a centred line of 80 would start at column 0, which the window
// refuses, and wrap.
int widest(Shown shown, int tickerBarWidth) {
    switch (shown) {
        case Shown::message: return 77;
        case Shown::page:
        case Shown::centred: return 79;
        case Shown::computer: return 18;
        case Shown::ticker: return tickerBarWidth - 1;
    }
    return 0;
}

}  // namespace

void expectRoomToShow(const std::vector<TextEntry>& entries, int tickerBarWidth) {
    for (const TextEntry& entry : entries) {
        for (std::size_t i = 0; i < entry.texts.size(); ++i) {
            const Text& text = entry.texts[i];
            const std::string where = entry.name + " row " + std::to_string(i + 1);
            EXPECT_LE(text.length, widest(entry.shown, tickerBarWidth)) << where;
            if (entry.shown == Shown::message && entry.lengths[i] != 0) {
                EXPECT_GE(text.length, 2) << where;
            }
            // writeChar acts on bell, backspace, line feed and return instead of showing them.
            for (int k = 0; k < text.length; ++k) {
                EXPECT_TRUE(text.chars[k] >= 32 && text.chars[k] != 127)
                    << where << " has control code " << int(text.chars[k]) << " at " << k + 1;
            }
        }
    }
}
