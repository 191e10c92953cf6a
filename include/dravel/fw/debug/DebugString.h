#pragma once
// On-screen debug text: lines printed during a frame are drawn over the
// picture at its end with the debug font (DebugFont.h), one glyph per byte,
// from the top-left corner down.
//
// Stand-in: the positioned texts and boxed labels (printfAt, printfLabel)
// and the line counters are the part the full debug string plugs in at; they
// are drawn with the same font, without its shadows and shading.
#include <cstdint>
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

    static constexpr int kMaxPlacedLength = 1022;
    static constexpr std::uint32_t kDefaultTextColour = 0xff707070;
    static constexpr std::uint32_t kDefaultBoxColour = 0xff404070;
    // Colours are ARGB; 0 stands for the default. Both place their text
    // while the debug text is enabled, whatever `disp_debug_string` says: the
    // debug menus that use them are shown by their own switch.
    // Formats at most kMaxPlacedLength characters and draws them from
    // (x + offset, y), kGlyphAdvance pixels a character.
    static void printfAt(int x, int y, std::uint32_t colour, int offset, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // A label: the text (at most kMaxLineLength characters) from (x +
    // margin, y) over a framed box: the frame (the box colour less 0x101010)
    // from (x - 20, y - 20), 2 margin + 16 n + 40 wide and 56 high, the box 4
    // pixels inside it. Answers the x just past the frame (0, and nothing
    // placed, while not enabled).
    static int printfLabel(int x, int y, std::uint32_t textColour, std::uint32_t boxColour, int margin,
                           const char* format, ...) __attribute__((format(printf, 6, 7)));
    // The next `printf` line goes back to the top (a menu that owns the
    // screen resets it every frame).
    static void resetLineCounters();

    // What a frame placed, for checks from outside: a text or label's first
    // glyph position, colour and text; a box has an empty text and its size.
    struct Placed {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::uint32_t colour = 0;
        std::string text;
        bool operator==(const Placed&) const = default;
    };
    // Returns the current frame's placed texts and boxes and forgets them.
    static std::vector<Placed> takeFramePlaced();

    // Draws the current frame's lines through the draw queue when the font is
    // ready, then starts a new frame. GL thread.
    static void onDraw();

    // Returns the current frame's lines and starts a new frame.
    static std::vector<std::string> takeFrameLines();

    // The font texture slot: a texture makes the text ready, null clears the
    // slot and the ready flag. GL thread.
    static void setFontTexture(orlet::dw::OlTexture* texture);
    static bool isReady();
    // Enabled from the font's publication to its release (setFontTexture);
    // checks without a GL context switch it themselves.
    static void setEnabled(bool on);
    static bool isEnabled();
};

} // namespace dravel::fw::debug
