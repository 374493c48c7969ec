// The player's own keys, Ctrl with a letter that no movie ever reads: what each does,
// and the help that lists them with the movies' keys.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

enum class PlayerAction { pause, resume, back, forward, previousScene, nextScene, help };

inline constexpr PcKey ctrlS{0x13, 0x1F};  // the window's Pause key types it too

std::optional<PlayerAction> playerActionOf(PcKey key);

// The help's lines, each at most helpWidth characters.
inline constexpr int helpWidth = 54;
const std::vector<std::string_view>& helpLines();
