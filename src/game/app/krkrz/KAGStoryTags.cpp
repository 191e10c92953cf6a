#include "game/app/krkrz/KAGStoryTags.h"

#include <cmath>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

float positionCentreX(std::string_view key)
{
    if (key == "l") return 200.0f;
    if (key == "r") return 600.0f;
    if (key == "lc") return 300.0f;
    if (key == "rc") return 500.0f;
    if (key == "c") return 400.0f;
    return -1.0f;
}

} // namespace

bool isLayerAtPosition(std::string_view key, const KAGLayer& layer)
{
    const float centre = positionCentreX(key);
    if (centre < 0.0f) return false;
    const RendererScreen& screen = Renderer::screen();
    // The layer's screen x is its image's left edge in window pixels.
    const float virtualCentre =
        (layer.getCenterX() - static_cast<float>(screen.contentOffsetX)) * screen.inverseContentScaleX;
    return std::fabs(virtualCentre - centre) < 2.0f;
}

} // namespace mirel::app::krkrz
