/*
 * Turns a one-bit font image into texture pixels and maps each of the 256 byte values to the
 * texture corners of its glyph. Glyphs sit in a grid of square cells that starts partway down the
 * image; a byte is first mapped to a cell number, then the cell to coordinates. Bytes without a
 * glyph get empty corners, so a table lookup is valid for any byte.
 */
#include "dravel/fw/debug/DebugFont.h"

namespace dravel::fw::debug {
namespace {

constexpr int kCellSide = 8;
constexpr int kCellsPerRow = 32;
// The grid's first row, counted from the top of the image.
constexpr int kGridTop = 80;
constexpr int kBlockCell = 57;

} // namespace

// The bitmap must hold kDebugFontSide rows of kRowBytes bytes, top row first. Set bits become
// opaque white, so the vertex colour alone decides the tint, and the rest stays transparent.
std::vector<std::uint32_t> buildDebugFontPixels(const std::uint8_t* bitmap)
{
    constexpr int kRowBytes = kDebugFontSide / 8;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kDebugFontSide) * kDebugFontSide, 0);
    for (int row = 0; row < kDebugFontSide; ++row) {
        for (int x = 0; x < kDebugFontSide; ++x) {
            // Column 1 of a byte reads bit 7 and column 7 reads bit 1. Column 0 would give bit 8,
            // outside the byte, and is left clear.
            const int bit = 8 - x % 8;
            if (bit > 7) {
                continue;
            }
            if (((bitmap[row * kRowBytes + x / 8] >> bit) & 1u) != 0) {
                pixels[static_cast<std::size_t>(row) * kDebugFontSide + x] = 0xFFFFFFFFu;
            }
        }
    }
    return pixels;
}

// The same map as the generator's CELLS (tools/debug_font/generate.py).
int debugFontCell(unsigned char byte)
{
    if (byte >= '0' && byte <= '9') {
        return 4 + (byte - '0');
    }
    if (byte >= 'A' && byte <= 'Z') {
        // Digits fill cells 4 to 13 and letters 14 to 39; both cases share the same glyphs.
        return 14 + (byte - 'A');
    }
    if (byte >= 'a' && byte <= 'z') {
        return 14 + (byte - 'a');
    }
    switch (byte) {
    case kDebugFontBlock:
        return kBlockCell;
    case '/':
        return 40;
    case ',':
        return 41;
    case '.':
        return 42;
    case '*':
        return 43;
    case '&':
    case '=':
        return 46;
    case '#':
        return 47;
    case '?':
        return 48;
    case ':':
        return 49;
    case '!':
        return 50;
    case '<':
        return 68;
    case '>':
        return 69;
    case '-':
        return 154;
    default:
        return -1;
    }
}

void buildDebugFontTable(DebugFontTable& table)
{
    constexpr float kTexel = 1.0f / kDebugFontSide;
    for (int byte = 0; byte < 256; ++byte) {
        DebugGlyphCorners& corners = table[static_cast<std::size_t>(byte)];
        const int cell = debugFontCell(static_cast<unsigned char>(byte));
        if (cell < 0) {
            corners = {};
            continue;
        }
        // For 'A', cell 14, this gives x 112 and y 80; the block's cell 57 is column 25 of the
        // second row, so x 200 and y 88.
        int x0 = kCellSide * (cell % kCellsPerRow);
        int y0 = kGridTop + kCellSide * (cell / kCellsPerRow);
        int side = kCellSide;
        if (byte == kDebugFontBlock) {
            // Only the block's solid 7 x 7 texels: its cell's first column has no bit.
            ++x0;
            ++y0;
            side = kCellSide - 1;
        }
        const float left = static_cast<float>(x0) * kTexel;
        const float right = static_cast<float>(x0 + side) * kTexel;
        // The image counts rows downwards and v runs upwards, hence the subtraction; top is the
        // larger value.
        const float top = 1.0f - static_cast<float>(y0) * kTexel;
        const float bottom = 1.0f - static_cast<float>(y0 + side) * kTexel;
        // The order runs round the glyph: top left, bottom left, bottom right, top right.
        // DebugQuadBuffer::add relies on it.
        corners = {DebugFontUv{left, top}, DebugFontUv{left, bottom}, DebugFontUv{right, bottom},
                   DebugFontUv{right, top}};
    }
}

} // namespace dravel::fw::debug
