#pragma once
// Where the story's scene-control panel (the day timeline) sits, in window
// pixels: parked just below the content area when closed, and raised by the
// height of its 500-of-960 design strip when open. The strip's height follows
// the 16:9 part of the content, so a taller-than-wide window does not raise
// it further than a 16:9 one would.
#include <cstdint>

#include "game/app/frame/MainFrameLayout.h"

namespace mirel::app::frame::story {

struct ControlPanelGeometry {
    std::int32_t x = 0;
    std::int32_t closedY = 0;
    std::int32_t openY = 0;

    static ControlPanelGeometry of(const ContentRect& content);

    // A panel at `y` that is let go snaps closed from the midpoint down
    // (y grows downwards), open above it.
    bool snapsClosed(float y) const { return y >= (static_cast<float>(openY) + static_cast<float>(closedY)) * 0.5f; }
};

} // namespace mirel::app::frame::story
