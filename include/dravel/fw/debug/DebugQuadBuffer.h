#pragma once
// The fixed buffer a debug string queues its glyph quads into during a
// frame: 8192 quads of four draw-queue vertices, handed to the draw queue in
// one pass at the frame's end. Nothing is allocated per glyph or per frame.
#include <array>
#include <cstdint>

#include "dravel/fw/debug/DebugFont.h"
#include "orlet/OlDwQueue.h"

namespace orlet::dw {
class OlTexture;
}

namespace dravel::fw::debug {

// Vertices in strip order: (x, y) top-left, (x, y + h) bottom-left, (x + w,
// y) top-right, (x + w, y + h) bottom-right; z and the texture slot 0.
struct DebugQuad {
    orlet::dw::OlDwVertex vertices[4];
};
static_assert(sizeof(DebugQuad) == 112, "a quad is four 28-byte vertices");

// Colours are packed with red in the lowest byte (0xAABBGGRR). The shaded
// colour keeps alpha and shifts red, green and blue right by `shift`.
std::uint32_t shadeDebugColour(std::uint32_t colour, int shift);

// Puts the draw queue's state back when a debug string's draw is over, so
// the drawers after it find the queue as they left it.
class DebugDrawStateKeeper {
public:
    explicit DebugDrawStateKeeper(orlet::dw::OlDwQueue& queue) : queue_(queue), saved_(queue.getState()) {}
    ~DebugDrawStateKeeper() { queue_.setState(saved_); }
    DebugDrawStateKeeper(const DebugDrawStateKeeper&) = delete;
    DebugDrawStateKeeper& operator=(const DebugDrawStateKeeper&) = delete;

private:
    orlet::dw::OlDwQueue& queue_;
    const orlet::dw::OlDwRenderState saved_;
};

class DebugQuadBuffer {
public:
    static constexpr int kCapacity = 8192;

    // Queues one quad from (x, y) to (x + w, y + h): `colour` on its top
    // vertices, `bottomColour` on its bottom ones. False, and nothing
    // queued, when the buffer is full.
    bool add(const DebugGlyphCorners& corners, int x, int y, int w, int h, std::uint32_t colour,
             std::uint32_t bottomColour);

    int count() const { return count_; }
    const DebugQuad* quads() const { return quads_.data(); }
    // Adds every queued quad to `queue` as a strip with `font`.
    void addTo(orlet::dw::OlDwQueue& queue, orlet::dw::OlTexture* font) const;
    void clear() { count_ = 0; }

private:
    int count_ = 0;
    std::array<DebugQuad, kCapacity> quads_{};
};

} // namespace dravel::fw::debug
