// Movie two's frame look: its full title, the board it is made for, and the group's
// sign-off in light grey.
#include "movies/quillhaven/look.h"

#include "movies/quillhaven/texts.h"

const FrameLook quillhavenLook{
    .title = fullTitle,
    .titleAttribute = 15,
    .dedication = Text{"For The Salt Cellar - (555) 555-0142"},
    .speedNoticeAttribute = 9,
    .bodyAttribute = 8,
    .answerAttribute = 7,
    .sampleAttribute = 1,
    .closingLine = "Ninth, out",
    .closingAttribute = 7,
};
