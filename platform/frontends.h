// How a program opens each front-end: the options each takes and its opener, each
// implemented in the front-end's own folder (platform/terminal, platform/window).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/frontend.h"

// The colour paths a terminal offers: 24-bit colour, else the nearest of its fixed 256 or
// 16 colours; or its own 16-colour palette set from the colour table (terminalPalette
// with OSC 4, consolePalette with the Linux console's OSC P), cells in the 16 colours.
// none: a terminal without colours (terminfo says so), in its own pen.
enum class ColourDepth { truecolour, palette256, palette16, terminalPalette, consolePalette, none };

// Whether the terminal draws the pixel-exact picture as images: `automatic` where it can
// and the movie has loaded a font of its own, or always with the protocol named, or never.
enum class GraphicsChoice { automatic, sixel, kitty, off };

struct TerminalOptions {
    std::optional<ColourDepth> colours;  // empty: the best the terminal offers (auto)
    GraphicsChoice graphics = GraphicsChoice::automatic;
    std::string program;  // the name a notice after the run begins with
    std::string title;    // the movie's, for the player's status in the title bar
};

// Takes the terminal (alternate screen, raw keys) until the front-end is destroyed.
// Throws FrontendError, having written nothing to the terminal, when stdout or the
// keyboard is not a terminal or the terminal understands no escape sequences.
std::unique_ptr<Frontend> openTerminal(const TerminalOptions& options);

struct WindowOptions {
    std::string title;
    int scale = 0;  // pixels per VGA dot; 0: the largest whole number that fits the display
};

// The pixel-exact 720x400 VGA picture in an SDL window, with the PC keyboard read from it.
// Throws FrontendError("cannot open a window: <reason>") when there is no display.
std::unique_ptr<Frontend> openWindow(const WindowOptions& options);
