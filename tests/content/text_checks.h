// The rules every movie text must keep wherever it is shown, shared by the content
// checks of both movies: its stated length, the room where it is written, no control codes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/console.h"

// Where a text is written decides how much room it has.
enum class Shown {
    message,   // showMessage on a row of the whole screen, one column to spare after it
    page,      // a centred line of a text page
    centred,   // writeCentered on the bottom row
    computer,  // the police computer's 18-column window
    ticker,    // the advert ticker, inside its bar
};

// One text, or the rows of a page or an aside in order; a stated length of 0 is an
// empty row.
struct TextEntry {
    std::string name;
    std::span<const Text> texts;
    std::vector<int> lengths;
    Shown shown;
};

std::string textString(const Text& text);

void expectStatedLengths(const std::vector<TextEntry>& entries);
void expectRoomToShow(const std::vector<TextEntry>& entries, int tickerBarWidth);

#define ONE_TEXT(shown, name, length) \
    TextEntry { #name, {&name, 1 }, {length }, Shown::shown }
#define TEXT_ROWS(shown, name, ...) \
    TextEntry { #name, name, {__VA_ARGS__ }, Shown::shown }
