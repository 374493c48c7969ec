// Movie one's script: everything between the start-up dialogue and the shutdown.
#pragma once

void playBrassmoor();

// The answers --list-scenes plays on: effects, Typewriter, the normal font, Search at
// the menu, the chase ended 20 seconds in and the gallery about 30 seconds in.
inline constexpr const char* brassmoorDefaultAnswers = "n 1 n s Space+250 Space+90";
