#pragma once
// The on-screen log of one GUI manager: rendered lines, each in its own
// colour, drawn in a right-aligned column that ends at a bottom line. The
// column follows the screen size set last (90 % of each side). GL thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlQID.h"
#include "../text/GuiFontSprite.h"

namespace tvn::gui {

class GuiFontCreator;

class GuiScreenLog {
public:
    // Once this many lines are held, further lines are dropped until the
    // log is cleared: the oldest lines stay readable.
    static constexpr std::size_t kMaxLines = 40;
    struct Line {
        orlet::dw::OlRefPtr<GuiFontSprite> sprite; // always with a glyph texture
        std::array<float, 4> color{};              // red, green, blue, alpha
    };

    GuiScreenLog() = default;
    ~GuiScreenLog();
    GuiScreenLog(const GuiScreenLog&) = delete;
    GuiScreenLog& operator=(const GuiScreenLog&) = delete;

    // The 1280 × 960 design screen: right 1200, bottom 840.
    void reset();
    // Right and bottom become 0.9 × width and 0.9 × height.
    void setScreenSize(std::int32_t width, std::int32_t height);

    // Renders the line at once (no effect, no wrapping). False without a
    // font creator. A text the creator cannot render adds nothing and still
    // answers true.
    bool addLine(GuiFontCreator* creator, const orlet::OlQID& fontLabel, std::int32_t fontSize,
                 const std::array<float, 4>& color, const std::string& text);
    void clear() { lines_.clear(); }
    // The lines oldest first, right-aligned and stacked up to the bottom,
    // with the identity colour matrix and an identity transform; then the
    // draw colour back to white, an explicit flush and the scissor off in
    // the queue and in GL.
    void draw() const;

    const std::vector<Line>& getLines() const { return lines_; }
    float getRight() const { return right_; }
    float getBottom() const { return bottom_; }
    std::int32_t getScreenWidth() const { return screenWidth_; }
    std::int32_t getScreenHeight() const { return screenHeight_; }

private:
    std::vector<Line> lines_;
    float right_ = 1200.0f;
    float bottom_ = 840.0f;
    std::int32_t screenWidth_ = 1280;
    std::int32_t screenHeight_ = 960;
};

} // namespace tvn::gui
