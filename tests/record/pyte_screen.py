#!/usr/bin/python3
# A second terminal model for the recording tests: replays an asciicast file's output
# up to a time through pyte and prints each row's cells as glyph/fg/bg (hex codes).
import json
import sys

import pyte

path, until = sys.argv[1], float(sys.argv[2])
screen = pyte.Screen(80, 25)
stream = pyte.Stream(screen)
with open(path, encoding="utf-8") as recording:
    next(recording)
    for line in recording:
        time, _, data = json.loads(line)
        if time > until:
            break
        stream.feed(data)
for y in range(25):
    row = screen.buffer[y]
    print(" ".join("%x/%s/%s" % (ord(row[x].data or " "), row[x].fg, row[x].bg) for x in range(80)))
