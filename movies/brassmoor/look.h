// Movie one's frame look: the colours and framing lines of its start-up dialogue and
// shutdown.
#pragma once

#include "engine/frame.h"

extern const FrameLook brassmoorLook;
