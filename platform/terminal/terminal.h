// The terminal front-end: the adapter's page drawn in the terminal the program runs in,
// and the PC's keys read from it.
#pragma once

#include <memory>
#include <optional>

#include "platform/frontend.h"
#include "platform/terminal/colours.h"

struct TerminalOptions {
    std::optional<ColourDepth> colours;  // empty: the best the terminal offers
};

// Takes the terminal (alternate screen, raw keys) until the front-end is destroyed.
// Throws FrontendError, having written nothing to the terminal, when stdout or the
// keyboard is not a terminal or the terminal understands no escape sequences.
std::unique_ptr<Frontend> openTerminal(const TerminalOptions& options);
