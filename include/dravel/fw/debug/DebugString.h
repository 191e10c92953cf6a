#pragma once
// The engine's on-screen debug text: the frame's lines (printf), placed
// texts (printfAt) and boxed labels (printfLabel), queued as glyph quads of
// the debug font (DebugFont.h) during a frame and drawn in one pass at its
// end. One set of data for the program; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "dravel/fw/debug/DebugQuadBuffer.h"

namespace orlet::dw {
class OlTexture;
}

namespace dravel::fw::debug {

class DebugString {
public:
    static constexpr int kMaxLineLength = 1023;
    static constexpr int kMaxPlacedLength = 1022;
    static constexpr int kGlyphSize = 16;
    static constexpr int kLineSpacing = 18;
    static constexpr int kFirstLineY = 24;
    static constexpr int kLineX = 24;
    // Packed colours, red in the lowest byte; 0 stands for the default.
    static constexpr std::uint32_t kDefaultTextColour = 0xff707070;
    static constexpr std::uint32_t kDefaultBoxColour = 0xff404070;
    static constexpr std::uint32_t kLineColour = 0xffd0d0d0;
    static constexpr std::uint32_t kShadowColour = 0xff000000;

    // Makes the font texture "dravel.DebugString", builds the font table and
    // enables the text; false (not enabled) when the texture cannot be made.
    // The engine frame calls it at start-up unless it runs headless.
    static bool setUp();
    // Releases the texture and disables the text.
    static void tearDown();
    static void buildFontTable();

    // One quad of `byte`'s glyph; when the buffer is full it is dropped with
    // a warning.
    static void addGlyph(unsigned char byte, int x, int y, int w, int h, std::uint32_t colour, int shadeShift);

    // Formats one line (at most kMaxLineLength characters) while
    // `disp_debug_string` is on: it is kept for takeFrameLines and, while
    // enabled, printed as the next line.
    static void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The next line at (24, 24 + 18 L), each byte a black shadow one pixel
    // down and right under its glyph; the line counter L grows by one, also
    // for an empty text.
    static void printLine(const char* text);
    // The next printed line goes back to the top (a menu that owns the screen
    // resets it every frame); what is queued stays.
    static void resetLineCounter();

    // Formats at most kMaxPlacedLength characters and draws them (drawText).
    static void printfAt(std::int16_t x, std::int16_t y, std::uint32_t colour, std::int16_t offset, const char* format,
                         ...) __attribute__((format(printf, 5, 6)));
    // Byte i at (x + offset + 16 i, y), 16 x 16, in one colour.
    static void drawText(std::int16_t x, std::int16_t y, const char* text, std::int16_t offset, std::uint32_t colour);

    // Formats at most kMaxLineLength characters and draws them as a label.
    static int printfLabel(std::int16_t x, std::int16_t y, std::uint32_t textColour, std::uint32_t boxColour,
                           std::int16_t margin, const char* format, ...) __attribute__((format(printf, 6, 7)));
    // A frame (the box colour less 0x101010) from (x - 20, y - 20), 2 margin +
    // 16 n + 40 wide and 56 high, the box 4 pixels inside it, the text from
    // (x + margin, y). Answers x + 16 n + 2 margin + 20, or 0 (nothing
    // queued) while not enabled.
    static int drawLabel(std::int16_t x, std::int16_t y, const char* text, std::int16_t margin,
                         std::uint32_t textColour, std::uint32_t boxColour);

    // Draws and empties the queue over the viewport, then ends the frame.
    // GL thread.
    static void onDraw();
    // What a frame's end does without a draw (a headless run): the line
    // record and counter start again.
    static void endFrame();

    // The lines printed since the last draw, for checks from outside; the
    // record is emptied, the drawing is not touched.
    static std::vector<std::string> takeFrameLines();

    // The quads queued since the last draw.
    static int quadCount();
    static const DebugQuad* quads();
    static int lineCounter();

    // Whether the font texture exists.
    static bool isReady();
    // Set by setUp and cleared by tearDown; checks without a GL context
    // switch it themselves.
    static void setEnabled(bool on);
    static bool isEnabled();
};

} // namespace dravel::fw::debug
