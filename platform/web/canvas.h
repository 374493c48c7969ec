// The page around the movie: its canvas (the 720x400 picture, one RGBA copy of the
// newest beat's raster), the status line under it and the state tests and scripts read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster.h"

class CanvasScreen {
public:
    // Takes the picture at this beat; draws nothing yet.
    void show(const VideoAdapter& video, std::uint64_t frame);
    // Puts the newest picture into the canvas if it has not been drawn.
    void draw();
    // From now on the browser's animation frames draw the newest picture, until `stop`.
    void drawOnAnimationFrames();
    void stop();
    bool animating() const { return animating_; }

private:
    std::optional<RasterState> shown_;
    RgbImage image_;
    std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(4 * rasterWidth * rasterHeight);
    bool drawn_ = true;
    bool animating_ = false;
};

// The line under the picture: "" hides it.
void setPageStatus(const std::string& text);
// The page's data-state: "playing", "stopped" (a moment shown), "ended", "failed".
void setPageState(const char* state);
