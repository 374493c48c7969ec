// The window module's one entry point, found by name when a program loads the module.
#include "platform/window/module.h"
#include "platform/frontends.h"

extern "C" Frontend* textmoviesOpenWindow(const WindowOptions& options) {
    return openWindow(options).release();
}
