// Movie one's shared steps: captions, narration rows and asides.
#include "movies/brassmoor/steps.h"

#include "engine/pacing.h"
#include "engine/text.h"

// Paces showMessage for the scenes: a caption goes to the start of row 25, while narration and
// asides carry on from wherever the cursor stands.
void showCaption(const Text& text) {
    gotoXY(1, 25);
    showMessage(text);
}

void narrate(const Text& text, std::uint16_t tenths) {
    showMessage(text);
    newLine();
    waitTenths(tenths);
}

void playAside(std::span<const Text> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].length != 0) {
            showMessage(rows[i]);
        }
        if (i + 1 < rows.size()) {
            newLine();
        }
        // An empty row waits here too, so it reads as a pause.
        waitTenths(20);
    }
}
