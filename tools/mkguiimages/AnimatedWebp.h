#pragma once
// Animated WebP files for the flipbook fixtures, written with libwebpmux's
// animation encoder, and the damage their malformed inputs need.
#include <cstdint>
#include <vector>

#include "ImageFiles.h"
#include "Picture.h"

namespace mkguiimages {

struct AnimationFrame {
    Picture picture;
    // Milliseconds the frame shows.
    int duration = 0;
};

// Every frame full-canvas at the canvas size of the first; `loopCount` as
// the file stores it (0 repeats endlessly).
Bytes encodeAnimatedWebp(const std::vector<AnimationFrame>& frames, int loopCount, const EncodeSettings& settings);
// The container of an animation (extended header with the animation flag
// and the animation chunk) without a single frame.
Bytes frameLessAnimatedWebp(std::uint32_t canvasWidth, std::uint32_t canvasHeight, int loopCount);
// Rewrites the canvas size in the extended header of `webp`, keeping its
// flags; the frames stay as they are.
void claimWebpCanvas(Bytes& webp, std::uint32_t canvasWidth, std::uint32_t canvasHeight);

} // namespace mkguiimages
