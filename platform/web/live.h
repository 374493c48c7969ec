// The live page: the movie on the page's clock, drawn at the browser's animation frames,
// with the keys typed into the page.
#pragma once

#include <memory>

#include "platform/frontend.h"

std::unique_ptr<Frontend> openPage();
