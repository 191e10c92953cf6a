#pragma once
// On-screen debug text: lines printed during a frame are drawn over the
// picture at its end with the debug font (DebugFont.h), one glyph per byte,
// from the top-left corner down.
#include <string>
#include <vector>

namespace orlet::dw {
class OlTexture;
}

namespace dravel::fw::debug {

class DebugString {
public:
    static constexpr int kMaxLineLength = 1023;
    // Glyphs one frame holds; the rest are dropped with a warning each.
    static constexpr int kMaxFrameGlyphs = 8192;
    // Screen pixels: a glyph's 8 x 9 font pixels are drawn at twice the size.
    static constexpr int kGlyphAdvance = 16;
    static constexpr int kLineSpacing = 18;

    // Formats one line (cut at kMaxLineLength characters) and queues it for
    // the current frame; nothing while `disp_debug_string` is off.
    static void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Draws the current frame's lines through the draw queue when the font is
    // ready, then starts a new frame. GL thread.
    static void onDraw();

    // Returns the current frame's lines and starts a new frame.
    static std::vector<std::string> takeFrameLines();

    // The font texture slot: a texture makes the text ready, null clears the
    // slot and the ready flag. GL thread.
    static void setFontTexture(orlet::dw::OlTexture* texture);
    static bool isReady();
};

} // namespace dravel::fw::debug
