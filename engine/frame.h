// The frame every movie runs in: the start-up dialogue that fixes the settings and may
// load a custom font, and the shutdown that gives the screen back to the command line.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/console.h"
#include "engine/state.h"

// Per-movie colours and framing lines of the dialogue and the shutdown.
struct FrameLook {
    Text title;
    std::uint8_t titleAttribute;
    std::optional<Text> dedication;  // written in attribute 8
    std::uint8_t speedNoticeAttribute;
    std::uint8_t bodyAttribute;
    std::uint8_t answerAttribute;
    std::uint8_t sampleAttribute;
    Text closingLine;
    std::optional<std::uint8_t> closingAttribute;  // none: the line keeps startupAttribute
};

// The movie's two custom fonts, 256 glyphs of 16 bytes each; every program carries its own.
extern const std::uint8_t oscarFont[fontBytes];
extern const std::uint8_t hardcoreFont[fontBytes];

void runStartup(const FrameLook& look);
[[noreturn]] void runShutdown(const FrameLook& look);
void loadOscarFont();
void loadHardcoreFont();
