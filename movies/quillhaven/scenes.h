// The two halves of movie two's story, played in this order by playQuillhaven.
#pragma once

void playOpening();  // scenes 1 to 8: the dedication to the end of the chase
void playEnding();   // scenes 9 to 13: the speech, the customs, the closing pages, gallery and credits
