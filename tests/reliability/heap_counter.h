// Counts every heap allocation of the test program while counting is on: malloc and its
// relatives, and through them operator new.
#pragma once

void startCountingAllocations();
void stopCountingAllocations();
long countedAllocations();
