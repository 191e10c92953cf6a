/*
 * Stateless arithmetic on its arguments: one function caps the content width by aspect and centres
 * it, the other turns a setting's text into layout numbers.
 */
#include "game/app/frame/MainFrameLayout.h"

#include <algorithm>

namespace mirel::app::frame {
namespace {

constexpr float kLandscapeAspect = 1.7777778f;
constexpr float kPortraitAspect = 0.75f;
constexpr std::int32_t kLandscapeGui = 720;
constexpr std::int32_t kTallGui = 960;

} // namespace

ContentRect fitContent(std::int32_t windowWidth, std::int32_t windowHeight)
{
    std::int32_t width = windowWidth;
    // A square window takes neither branch and keeps its full width.
    if (windowHeight < windowWidth) {
        // 1920 x 720 gives 1280, leaving an x offset of 320; 1000 x 720 stays at 1000.
        width = std::min(static_cast<std::int32_t>(static_cast<float>(windowHeight) * kLandscapeAspect), windowWidth);
    } else if (windowWidth < windowHeight) {
        width = std::min(static_cast<std::int32_t>(static_cast<float>(windowHeight) * kPortraitAspect), windowWidth);
    }
    return {width, windowHeight, (windowWidth - width) >> 1, 0};
}

AspectLayout aspectFixLayout(std::string_view aspectFix)
{
    if (aspectFix == "4x3") {
        return {kTallGui, kTallGui, 1};
    }
    if (aspectFix == "old") {
        return {kLandscapeGui, kTallGui, AspectLayout::kKeepLayoutMode};
    }
    return {kLandscapeGui, kLandscapeGui, 0};
}

} // namespace mirel::app::frame
