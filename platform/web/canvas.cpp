// The canvas and the page's status, through small pieces of the page's own script.
#include "platform/web/canvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// clang-format off
EM_JS(void, putPicture, (const std::uint8_t* rgba, int width, int height), {
    const canvas = document.getElementById("screen");
    const pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + 4 * width * height));
    canvas.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
});

EM_JS(void, putStatus, (const char* text), {
    const status = document.getElementById("status");
    status.textContent = UTF8ToString(text);
    status.hidden = status.textContent === "";
});

EM_JS(void, putState, (const char* state), {
    document.body.dataset.state = UTF8ToString(state);
});
// clang-format on

EM_BOOL onAnimationFrame(double /*time*/, void* screen) {
    auto* canvas = static_cast<CanvasScreen*>(screen);
    // Returning EM_FALSE ends the browser's loop. The callback reads the object even after `stop`,
    // so the object must outlive that last call.
    if (!canvas->animating()) return EM_FALSE;
    canvas->draw();
    return EM_TRUE;
}

}  // namespace

void CanvasScreen::show(const VideoAdapter& video, std::uint64_t frame) {
    RasterState state = rasterState(video, frame);
    // An unchanged picture costs neither a raster nor a canvas update, and `drawn_` keeps its
    // value.
    if (shown_ && *shown_ == state) return;
    rasterize(state, image_);
    shown_ = std::move(state);
    const std::uint8_t* in = image_.pixels.data();
    // Three bytes per pixel become four with opaque alpha: the pixel at index 2 is read from bytes
    // 6 to 8 and written to 8 to 11.
    for (std::size_t i = 0, n = rgba_.size(); i < n; i += 4, in += 3) {
        rgba_[i] = in[0];
        rgba_[i + 1] = in[1];
        rgba_[i + 2] = in[2];
        rgba_[i + 3] = 255;
    }
    drawn_ = false;
}

void CanvasScreen::draw() {
    // `drawn_` starts true, so nothing is put on the canvas before the first `show`; afterwards
    // each new picture is copied there once.
    if (drawn_) return;
    putPicture(rgba_.data(), rasterWidth, rasterHeight);
    drawn_ = true;
}

void CanvasScreen::drawOnAnimationFrames() {
    // A second request would run two loops over the same canvas.
    if (animating_) return;
    animating_ = true;
    emscripten_request_animation_frame_loop(onAnimationFrame, this);
}

void CanvasScreen::stop() {
    // The newest picture is drawn here because the next callback returns without drawing once
    // `animating_` is false.
    draw();
    animating_ = false;  // the loop's next callback ends it
}

void setPageStatus(const std::string& text) { putStatus(text.c_str()); }

void setPageState(const char* state) { putState(state); }
