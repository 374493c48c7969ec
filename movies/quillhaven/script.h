// Movie two's script: everything between the start-up dialogue and the shutdown.
#pragma once

void playQuillhaven();

// The answers --list-scenes plays on: effects, Typewriter, the normal font, the first
// reaction at the choice, the chase ended 20 seconds in and the gallery 30 seconds in.
inline constexpr const char* quillhavenDefaultAnswers = "n 1 n 1 Space+60 Space+529";
