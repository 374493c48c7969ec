// Movie one's frame look: the title over its start-up dialogue and the sign-off left on
// the command line, which keeps the attribute the mode set leaves.
#include "movies/brassmoor/look.h"

const FrameLook brassmoorLook{
    .title = "[Brassmoor] - a textmode movie by Ninth Column",
    .titleAttribute = 10,
    .dedication = std::nullopt,
    .speedNoticeAttribute = 14,
    .bodyAttribute = 2,
    .answerAttribute = 10,
    .sampleAttribute = 2,
    .closingLine = "Thanks for watching! Brassmoor sleeps safely again... for now. - Rook '94",
    .closingAttribute = std::nullopt,
};
