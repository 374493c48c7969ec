// The window front-end, loaded on demand from its module so that SDL2 is loaded only by
// runs that open a window.
#pragma once

#include <memory>

#include "platform/frontends.h"

// Throws FrontendError("cannot open a window: <reason>") when the module cannot be
// loaded or there is no display.
std::unique_ptr<Frontend> openWindowModule(const WindowOptions& options);
