#pragma once
// The game's on-screen debug text: boxed labels of the debug font
// (dravel/fw/debug/DebugFont.h) at twice its size, queued as quads while a
// frame updates and drawn over everything at its end by the game frame.
// One set of data for the program, static operations; main thread only.
#include <cstdint>

#include "dravel/fw/debug/DebugQuadBuffer.h"

namespace orlet::dw {
class OlTexture;
}

namespace mirel::app::debug {

class DebugString {
public:
    static constexpr int kMaxLabelLength = 1023;
    static constexpr int kGlyphSize = 16;
    // Packed colours, red in the lowest byte; 0 stands for the default.
    static constexpr std::uint32_t kDefaultTextColour = 0xff707070;
    static constexpr std::uint32_t kDefaultBoxColour = 0xff804040;

    // Fills the 256 corner entries and empties the queue (the game frame's
    // INIT_DEBUG_STR, after it made the font texture).
    static void buildFontTable();
    // The texture drawn with (the game frame's, not owned); null before its
    // start-up and after its terminate.
    static void setFontTexture(orlet::dw::OlTexture* font);
    // The drawing area the text is laid out on, in pixels (the game frame's
    // resize sets it).
    static void setDrawingSize(std::int32_t width, std::int32_t height);
    static std::int32_t drawingWidth();
    static std::int32_t drawingHeight();

    // One quad of `byte`'s glyph from (x, y) to (x + w, y + h), darkened
    // towards its bottom by `shadeShift`; a full queue drops it with a
    // warning.
    static void addGlyph(unsigned char byte, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                         std::uint32_t colour, int shadeShift);
    // A frame (the box colour less 0x101010) from (x - 12, y - 12), 2 margin +
    // 16 n + 24 wide and 40 high, the box 4 pixels inside it, the text from
    // (x + margin, y). Answers x + 16 n + 2 margin + 12, the frame's right edge.
    static std::int32_t drawLabel(std::int16_t x, std::int16_t y, const char* text, std::int16_t margin,
                                  std::uint32_t textColour, std::uint32_t boxColour);
    // Formats at most kMaxLabelLength characters and draws them as a label.
    static std::int32_t drawLabelf(std::int16_t x, std::int16_t y, std::uint32_t textColour, std::uint32_t boxColour,
                                   std::int16_t margin, const char* format, ...) __attribute__((format(printf, 6, 7)));

    // Reads the pending GL error after each step of a draw and logs it as
    // coming from `file` and `line`. Installing a GL backend
    // (krkrz::GlBackend::install) sets it; until then draws are unchecked.
    using GlErrorCheck = void (*)(const char* file, std::int32_t line);
    static void setGlErrorCheck(GlErrorCheck check);

    // Draws and empties the queue in screen pixels of the drawing area;
    // nothing at all, no GL call, while the queue is empty.
    static void onDraw();

    // The quads queued since the last draw.
    static int quadCount();
    static const dravel::fw::debug::DebugQuad* quads();
};

} // namespace mirel::app::debug
