// The window module's entry point and file name, shared by the module and its loader.
#pragma once

#include "platform/frontends.h"

inline constexpr const char* windowModuleFile = "textmovies-window.so";
inline constexpr const char* windowModuleEntry = "textmoviesOpenWindow";

// Opens the window; throws FrontendError as openWindow does. The caller owns the result.
extern "C" Frontend* textmoviesOpenWindow(const WindowOptions& options);
