// The stretches of movie one's story, played in this order by playBrassmoor.
#pragma once

void playOpening();         // scenes 1 to 10: the quotations to the inspector at his computer
void runComputerMenu();     // the police computer's menu, until the viewer chooses Search
void playTracking();        // the marker follows the robber on the street map
void runAddressAnalysis();  // the computer finds the address the robber went into
void playEnding();          // scenes 11 to 15: the chase, the closing pages, gallery and credits
