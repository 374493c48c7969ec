// The chase effect: one in-place step that rotates the upper half of the page left and
// sways the lower half on a 40-step cycle, leaving the bottom row alone.
#pragma once

#include "engine/state.h"

void chaseScrollStep();
