#pragma once
// The two inputs of a flipbook: an animated WebP, decoded frame by frame to
// full-canvas RGBA, and its optional ".loop" file. Both come from game packs,
// so the animation's size is checked against named limits before any frame
// is decoded.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "GuiFlipbook.h"
#include "tvn/gui/ImageLimits.h"

namespace tvn::gui {

// Every frame becomes a full-canvas RGBA texture, so the canvas, the frame
// count and the textures' bytes together are what the limits bound.
inline constexpr std::int32_t kMaxFlipbookSide = kMaxImageSide;
inline constexpr std::uint32_t kMaxFlipbookFrames = 1024;
inline constexpr std::uint64_t kMaxFlipbookTextureBytes = std::uint64_t{256} << 20;

struct GuiFlipbookAnimation {
    std::int32_t canvasWidth = 0;
    std::int32_t canvasHeight = 0;
    // As the file gives it: 0 repeats endlessly.
    std::int32_t loopCount = 0;
    std::uint32_t frameCount = 0;
};

// Takes one decoded frame: the animation's headers, the canvas in RGBA
// (canvas width x height x 4 bytes, valid during the call) and the frame's
// end time in milliseconds. False stops the decoding as failed.
using GuiFlipbookFrameSink =
    std::function<bool(const GuiFlipbookAnimation& animation, const std::uint8_t* rgba, std::int32_t endTime)>;

// Decodes every frame of the animated WebP in `data` into `sink`, in order.
// Nothing (and no frame handed over) for bytes the decoder refuses, a canvas
// or frame count beyond the limits, or no frame at all; nothing either when
// a frame fails to decode or the sink refuses one.
std::optional<GuiFlipbookAnimation> decodeFlipbookFrames(const std::uint8_t* data, std::size_t size,
                                                         const GuiFlipbookFrameSink& sink);

// Reads "loop_begin_time", "loop_end_time" and "loop_count" from the first
// element of the XML file at `path` (through the GUI file access) into
// `loop`. An attribute that is missing or not a decimal integer, or a file
// that does not load, leaves its value. False when the file did not load.
bool readFlipbookLoopFile(const char* path, GuiFlipbookLoop& loop);

} // namespace tvn::gui
