// The player's keys and its help text.
#include "platform/player/player_keys.h"

// Only the ASCII code is compared, so the scan code makes no difference. Player::type hands a key
// that gets nullopt here to the movie.
std::optional<PlayerAction> playerActionOf(PcKey key) {
    // Ctrl+letter types the letter's control code; a key with ASCII 0 is an extended key.
    switch (key.ascii) {
        // 'S' is 83, so this is 19, the 0x13 of ctrlS.
        case 'S' - 64: return PlayerAction::pause;
        case 'Q' - 64: return PlayerAction::resume;
        case 'B' - 64: return PlayerAction::back;
        case 'F' - 64: return PlayerAction::forward;
        case 'P' - 64: return PlayerAction::previousScene;
        case 'N' - 64: return PlayerAction::nextScene;
        case 'G' - 64: return PlayerAction::help;
        default: return std::nullopt;
    }
}

const std::vector<std::string_view>& helpLines() {
    // Built on the first call and kept, so the returned reference stays valid. withHelp sizes its
    // box from the line count: 15 lines make 17 rows with the frame. A line longer than helpWidth
    // can be cut off at the frame.
    static const std::vector<std::string_view> lines = {
        "Player keys",
        "  Ctrl+S         pause; again, or Ctrl+Q, resumes",
        "  Ctrl+B Ctrl+F  10 seconds back / forward",
        "  Ctrl+P Ctrl+N  previous / next scene",
        "  Ctrl+G         this help",
        "",
        "The movie's keys",
        "  any key        cuts a pause short; Esc there ends it",
        "  S D G, Y N     the police computer (movie one)",
        "  1 2            the choice (movie two)",
        "  any key        ends a chase",
        "  arrows         page the logos; any other key goes on",
        "  Ctrl+C         quits; Ctrl+Z suspends",
        "",
        "                 any key closes this help",
    };
    return lines;
}
