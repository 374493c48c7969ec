// The window front-end: the pixel-exact 720x400 VGA picture in an SDL window, with the
// PC keyboard read from it.
#pragma once

#include <memory>
#include <string>

#include "platform/frontend.h"

struct WindowOptions {
    std::string title;
    int scale = 0;  // pixels per VGA dot; 0: the largest whole number that fits the display
};

// Throws FrontendError("cannot open a window: <reason>") when there is no display.
std::unique_ptr<Frontend> openWindow(const WindowOptions& options);
