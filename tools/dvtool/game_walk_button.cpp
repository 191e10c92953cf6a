#include "game_walk_button.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dvtool::walk {
namespace {

using mirel::app::krkrz::KAGLayer;
namespace Kag = mirel::app::krkrz::Kag;

// The "button" tag names its layers so.
constexpr std::string_view kWalkButtonPrefix = "button";

// The middle of the button's first frame (its normal look) as a point of
// the picture, 0 to 1 on each side: what a release on the picture is.
bool walkButtonMiddle(const KAGLayer& layer, float& x, float& y)
{
    const mirel::app::krkrz::RendererScreen& screen = mirel::app::krkrz::Renderer::screen();
    if (screen.targetWidth <= 0 || screen.targetHeight <= 0) {
        return false;
    }
    const float frames = static_cast<float>(std::max(layer.frameCount(), 1));
    const float width = static_cast<float>(layer.getImageWidth()) / frames;
    const float height = static_cast<float>(layer.getImageHeight());
    x = (layer.screenX() + width / 2.0f) / static_cast<float>(screen.targetWidth);
    y = (layer.screenY() + height / 2.0f) / static_cast<float>(screen.targetHeight);
    return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f;
}

} // namespace

bool pressShownButton()
{
    const std::shared_ptr<mirel::app::krkrz::KagScenario> scenario = Kag::runningScenario();
    if (scenario == nullptr) {
        return false;
    }
    for (const Kag::LayerRef& layer : Kag::getLayersOfPage(0, 0)) {
        float x = 0.0f;
        float y = 0.0f;
        if (layer != nullptr && layer->isVisible() && layer->name().starts_with(kWalkButtonPrefix) &&
            walkButtonMiddle(*layer, x, y)) {
            // The scenario's own hit test decides whether the release lands.
            scenario->clickButtonAt(x, y);
            return true;
        }
    }
    return false;
}

} // namespace dvtool::walk
