#pragma once
// The on-screen log of one GUI manager: the latest lines, drawn right-aligned
// in an area of the screen.
//
// Stand-in: the drawn overlay plugs in here (its lines are text objects the
// font manager makes from the font label and size). Until then a line keeps
// what it would be made from, and draw leaves the draw state as drawn lines
// would but puts no text on the screen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiLogOverlay {
public:
    // The oldest line goes when a newer one would exceed this.
    static constexpr std::size_t kMaxLines = 40;

    struct Line {
        orlet::OlQID fontLabel;
        std::int32_t size = 0;
        std::array<float, 4> color{};
        std::string text; // UTF-8
    };

    GuiLogOverlay() = default;
    ~GuiLogOverlay();
    GuiLogOverlay(const GuiLogOverlay&) = delete;
    GuiLogOverlay& operator=(const GuiLogOverlay&) = delete;

    void addLine(const orlet::OlQID& fontLabel, std::int32_t size, const std::array<float, 4>& color, std::string text);
    void clear() { lines_.clear(); }
    const std::deque<Line>& getLines() const { return lines_; }
    // With lines held: identity colour matrix for the lines, then the draw
    // colour back to white, a flush and both scissors off.
    void draw();

    // The area for the 1280 × 960 design screen.
    void resetArea();
    // The screen becomes width × height and the area 90 % of each.
    void setArea(float width, float height);
    float getAreaWidth() const { return areaWidth_; }
    float getAreaHeight() const { return areaHeight_; }
    float getScreenWidth() const { return screenWidth_; }
    float getScreenHeight() const { return screenHeight_; }

private:
    std::deque<Line> lines_;
    float screenWidth_ = 1280.0f;
    float screenHeight_ = 960.0f;
    float areaWidth_ = 1200.0f;
    float areaHeight_ = 840.0f;
};

} // namespace tvn::gui
