// Which colour depth and output features to use, from what the environment, terminfo and
// the terminal's own answers say.
#pragma once

#include <optional>
#include <string_view>

#include "platform/terminal/colours.h"
#include "platform/terminal/terminfo.h"

struct ColourEvidence {
    std::string_view colorterm;  // $COLORTERM
    std::string_view term;       // $TERM
    const TermInfo* terminfo = nullptr;
    std::optional<bool> answersPalette;       // the terminal answered a palette query
    std::optional<bool> answersDirectColour;  // the terminal's answer to a 24-bit colour query
};

// No colour where terminfo names none; the terminal's own palette where it can be set
// (the Linux console always; elsewhere when the terminal answers for its palette), else
// 24-bit colour where the terminal has
// it, else 256 colours, else 16. Empty while only the terminal's answers could still
// decide (ask it, then call again with the answers).
std::optional<ColourDepth> chooseColourDepth(const ColourEvidence& evidence);

// The Linux console itself (not a multiplexer in it): its own palette sequences, no queries.
inline bool onLinuxConsole(std::string_view term) { return term.starts_with("linux"); }

// Whether the terminal's report of its current SGR (DECRQSS) kept a 24-bit background of
// 1, 2, 3 ("48;2;1;2;3" or "48:2::1:2:3") rather than a palette colour near it.
bool reportsDirectColour(std::string_view sgr);

// Whether a DECRPM state means the terminal knows the mode (set or reset).
inline bool modeSupported(int state) { return state == 1 || state == 2; }
