/*
 * Collects coloured, textured rectangles in a fixed array and hands them to the draw queue as
 * four-vertex strips. Strips go out in the order they were added, so what must lie on top has to
 * be added last.
 */
#include "dravel/fw/debug/DebugQuadBuffer.h"

namespace dravel::fw::debug {
namespace {

void setVertex(orlet::dw::OlDwVertex& vertex, int x, int y, const DebugFontUv& uv, std::uint32_t colour)
{
    vertex.x = static_cast<float>(x);
    vertex.y = static_cast<float>(y);
    vertex.z = 0.0f;
    vertex.u = uv.u;
    vertex.v = uv.v;
    // Red sits in the lowest byte and alpha in the highest.
    vertex.r = static_cast<std::uint8_t>(colour);
    vertex.g = static_cast<std::uint8_t>(colour >> 8);
    vertex.b = static_cast<std::uint8_t>(colour >> 16);
    vertex.a = static_cast<std::uint8_t>(colour >> 24);
    vertex.slot = 0.0f;
}

} // namespace

// Halves each colour channel shift times and keeps alpha: 0xFF804020 with shift 2 gives
// 0xFF201008.
std::uint32_t shadeDebugColour(std::uint32_t colour, int shift)
{
    const std::uint32_t red = (colour & 0xFFu) >> shift;
    const std::uint32_t green = ((colour >> 8) & 0xFFu) >> shift;
    const std::uint32_t blue = ((colour >> 16) & 0xFFu) >> shift;
    return (colour & 0xFF000000u) | (blue << 16) | (green << 8) | red;
}

bool DebugQuadBuffer::add(const DebugGlyphCorners& corners, int x, int y, int w, int h, std::uint32_t colour,
                          std::uint32_t bottomColour)
{
    // A full buffer drops the quad and reports false; earlier quads stay intact.
    if (count_ >= kCapacity) {
        return false;
    }
    orlet::dw::OlDwVertex* vertices = quads_[static_cast<std::size_t>(count_++)].vertices;
    setVertex(vertices[0], x, y, corners[0], colour);
    setVertex(vertices[1], x, y + h, corners[1], bottomColour);
    // A strip zigzags, top right before bottom right, while the corners run round the glyph, so
    // indexes 3 and 2 swap here.
    setVertex(vertices[2], x + w, y, corners[3], colour);
    setVertex(vertices[3], x + w, y + h, corners[2], bottomColour);
    return true;
}

void DebugQuadBuffer::addTo(orlet::dw::OlDwQueue& queue, orlet::dw::OlTexture* font) const
{
    for (int i = 0; i < count_; ++i) {
        queue.addTriangleStrip(quads_[static_cast<std::size_t>(i)].vertices, 4, font);
    }
}

} // namespace dravel::fw::debug
