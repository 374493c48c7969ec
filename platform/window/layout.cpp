// Window sizes and letterboxing of the VGA picture.
#include "platform/window/layout.h"

#include <algorithm>

#include "platform/raster.h"

// Picks the whole-number scale and centres the picture with it, shrinking by integer division only
// where the output is smaller than the raster.
int fittingScale(int width, int height) {
    return std::max(1, std::min(width / rasterWidth, height / rasterHeight));
}

PictureRect letterbox(int width, int height) {
    int w, h;
    if (width >= rasterWidth && height >= rasterHeight) {
        const int scale = fittingScale(width, height);
        w = rasterWidth * scale;
        h = rasterHeight * scale;
    } else if (width * rasterHeight <= height * rasterWidth) {
        // Width is the tighter side: 360x400 gives a 360x200 picture at y 100.
        w = width;
        h = width * rasterHeight / rasterWidth;
    } else {
        w = height * rasterWidth / rasterHeight;
        h = height;
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}
