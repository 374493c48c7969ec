// Where the 720x400 picture goes in a window or on a display: whole-number scales first,
// aspect always kept.
#pragma once

struct PictureRect {
    int x, y, width, height;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The largest whole scale whose window fits in `width` x `height`; at least 1.
int fittingScale(int width, int height);

// The picture in an output of `width` x `height`, centred with black bars: the largest
// whole scale that fits, or when not even scale 1 fits, shrunk with its aspect kept.
PictureRect letterbox(int width, int height);
