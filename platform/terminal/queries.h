// Start-up questions to the terminal: every query goes out in one write behind a DA1
// request, which every terminal answers, so its answer says that all the others are in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adapter.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/terminal/keyparser.h"

class TerminalInput;
class TerminalOutput;

struct TerminalAnswers {
    bool fenced = false;                 // the DA1 answer came in time
    std::vector<TerminalReply> replies;  // every answer in the order it came, DA1's last
};

// Sends `queries`, then DA1, and collects the answers until DA1's comes, `timeout` passes
// or the terminal hangs up. Keys typed meanwhile are appended to `typed`.
TerminalAnswers askTerminal(TerminalOutput& output,
                            TerminalInput& input,
                            KeyParser& parser,
                            std::string_view queries,
                            Nanos timeout,
                            std::vector<PcKey>& typed);

// The questions, each to be put into one `askTerminal` call's `queries`.
std::string modeQuery(int mode);                          // DECRQM for a private mode
std::string statusStringQuery(std::string_view setting);  // DECRQSS ("m" for SGR)
std::string paletteQuery(int index);                      // OSC 4 for one of the 16 colours

// Reading the answers; each is empty when the terminal did not say.
// DA1's parameters: the terminal's class, then its attributes (4 = Sixel).
std::vector<int> deviceAttributes(const TerminalAnswers& answers);
// DECRPM's state for a private mode: 1 set, 2 reset, 0 not recognised.
std::optional<int> modeState(const TerminalAnswers& answers, int mode);
// DECRQSS: what follows "1$r" in a valid answer.
std::optional<std::string> statusString(const TerminalAnswers& answers);

// An OSC 4 answer: the colour of a palette entry in the form the terminal gave it
// ("rgb:aaaa/0000/0000"), so that it can be given back unchanged, and its value.
struct PaletteAnswer {
    std::string spec;
    Rgb rgb;
};
// Entry `index`, from an answer that names it.
std::optional<PaletteAnswer> paletteAnswer(const TerminalAnswers& answers, int index);
// Whether any palette query was answered (tmux answers without naming the entry).
bool answersPalette(const TerminalAnswers& answers);
// "rgb:r/g/b" with 1 to 4 hex digits a component, scaled to 8 bits; empty otherwise.
std::optional<Rgb> parseColourSpec(std::string_view spec);
