#include "game/app/frame/story/ControlPanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace mirel::app::frame::story {
namespace {

// The layout the panel was designed for: a 60-pixel gap under a 1080-high
// screen, a 500-pixel strip on a 960-high one, a 16:9 screen.
constexpr std::int64_t kGapDesign = 60;
constexpr std::int64_t kGapScreen = 1080;
constexpr std::int64_t kStripDesign = 500;
constexpr std::int64_t kStripScreen = 960;
constexpr float kWideAspect = 1.7777778f;

} // namespace

ControlPanelGeometry ControlPanelGeometry::of(const ContentRect& content)
{
    const std::int64_t height = content.height;
    std::int64_t effective = height;
    if (height > 0 && static_cast<float>(content.width) / static_cast<float>(height) < kWideAspect) {
        effective = static_cast<std::int64_t>(std::floor(static_cast<double>(content.width) * 720.0 / 1280.0));
    }
    const std::int64_t gap = height * kGapDesign / kGapScreen;
    ControlPanelGeometry geometry;
    geometry.x = std::max(content.x, 0);
    geometry.closedY = static_cast<std::int32_t>(content.y + height + gap);
    geometry.openY = static_cast<std::int32_t>(geometry.closedY - gap - effective * kStripDesign / kStripScreen);
    return geometry;
}

} // namespace mirel::app::frame::story
