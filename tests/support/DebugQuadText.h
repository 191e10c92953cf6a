#pragma once
// Reads back what a debug string queued: its block quads as boxes, runs of
// glyph quads (one line, 16 pixels apart, one colour) as texts. A glyph is
// named by a byte whose font corners it uses: lower case reads as upper
// case, "&" as "=", and any byte without a cell as a blank.
#include <cstdint>
#include <string>
#include <vector>

#include "dravel/fw/debug/DebugFont.h"
#include "dravel/fw/debug/DebugQuadBuffer.h"

namespace dravel::test {

struct DebugPlaced {
    int x = 0;
    int y = 0;
    // A box's size; 0 for a text.
    int width = 0;
    int height = 0;
    // The top vertices' packed colour (red in the low byte).
    std::uint32_t colour = 0;
    // Empty for a box.
    std::string text;
    bool operator==(const DebugPlaced&) const = default;
};

inline std::uint32_t debugVertexColour(const orlet::dw::OlDwVertex& vertex)
{
    return static_cast<std::uint32_t>(vertex.r) | static_cast<std::uint32_t>(vertex.g) << 8 |
           static_cast<std::uint32_t>(vertex.b) << 16 | static_cast<std::uint32_t>(vertex.a) << 24;
}

inline std::vector<DebugPlaced> readDebugQuads(const fw::debug::DebugQuad* quads, int count)
{
    fw::debug::DebugFontTable table;
    fw::debug::buildDebugFontTable(table);
    const auto glyphOf = [&table](const orlet::dw::OlDwVertex& topLeft) {
        for (int byte = 1; byte < 256; ++byte) {
            if ((byte >= 'a' && byte <= 'z') || byte == '&') {
                continue;
            }
            const fw::debug::DebugFontUv& corner = table[static_cast<std::size_t>(byte)][0];
            if (corner.u == topLeft.u && corner.v == topLeft.v && fw::debug::debugFontCell(byte) >= 0) {
                return static_cast<char>(byte);
            }
        }
        return ' ';
    };
    const fw::debug::DebugFontUv block = table[fw::debug::kDebugFontBlock][0];
    std::vector<DebugPlaced> placed;
    for (int i = 0; i < count; ++i) {
        const orlet::dw::OlDwVertex* v = quads[i].vertices;
        const int x = static_cast<int>(v[0].x);
        const int y = static_cast<int>(v[0].y);
        const std::uint32_t colour = debugVertexColour(v[0]);
        if (v[0].u == block.u && v[0].v == block.v) {
            placed.push_back({x, y, static_cast<int>(v[3].x - v[0].x), static_cast<int>(v[3].y - v[0].y), colour, {}});
            continue;
        }
        DebugPlaced* last = placed.empty() ? nullptr : &placed.back();
        if (last != nullptr && !last->text.empty() && last->y == y && last->colour == colour &&
            last->x + 16 * static_cast<int>(last->text.size()) == x) {
            last->text += glyphOf(v[0]);
        } else {
            placed.push_back({x, y, 0, 0, colour, std::string(1, glyphOf(v[0]))});
        }
    }
    return placed;
}

} // namespace dravel::test
