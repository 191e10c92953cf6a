#pragma once
// The game main frame's geometry, as plain functions so that tools can show
// it: the content area fitted into a window and the GUI layout size that the
// "aspect_fix" setting selects.
#include <cstdint>
#include <string_view>

namespace mirel::app::frame {

// Width, height, x offset and y offset of the game's content in window pixels.
struct ContentRect {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const ContentRect&) const = default;
};

// The GUI's aspect limits for GuiManager::setAspectLimits(-1, -1, width, height)
// and the layout mode it selects (kKeepLayoutMode: unchanged).
struct AspectLayout {
    static constexpr std::int32_t kKeepLayoutMode = -1;

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t layoutMode = 0;
};

// The full window height; the width 16:9 of it on a landscape window, 3:4 on
// a portrait one, never wider than the window; centred horizontally.
ContentRect fitContent(std::int32_t windowWidth, std::int32_t windowHeight);

// "4x3": 960 x 960, layout mode 1; "old": 720 x 960, mode unchanged; any
// other value: 720 x 720, mode 0.
AspectLayout aspectFixLayout(std::string_view aspectFix);

} // namespace mirel::app::frame
