// Movie two's script: everything between the start-up dialogue and the shutdown.
#pragma once

void playQuillhaven();
