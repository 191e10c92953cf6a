// The debug view of the node base: each node's rectangle filled in the
// colour of its kind, its Bound area in opaque white, while the manager's
// debug-draw switch is on.
#include "tvn/gui/GuiNode.h"

#include <array>

#include "../draw/GuiDrawTarget.h"
#include "../draw/GuiDraw.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {
namespace {

// Kinds 0 to 36; every component from 11 on shares one colour.
GuiColor debugColorOfKind(std::int32_t kind)
{
    static constexpr std::array<GuiColor, 11> kByKind = {{
        {0x00, 0x00, 0x00, 0xFF}, // 0
        {0x00, 0x00, 0x00, 0xFF}, // 1
        {0x00, 0x00, 0x00, 0xFF}, // 2 node
        {0xFF, 0x00, 0xFF, 0xFF}, // 3 collision
        {0xFF, 0x00, 0x00, 0xFF}, // 4 image
        {0x00, 0xFF, 0x00, 0xFF}, // 5 nine-grid
        {0xFF, 0xFF, 0x00, 0xFF}, // 6 numerical
        {0x00, 0xFF, 0xFF, 0xFF}, // 7 text
        {0xFF, 0x80, 0x00, 0xFF}, // 8 pad image
        {0x80, 0xFF, 0x00, 0xFF}, // 9 movie
        {0xD2, 0x69, 0x12, 0xFF}, // 10 widget
    }};
    if (kind >= 0 && kind < static_cast<std::int32_t>(kByKind.size())) {
        return kByKind[static_cast<std::size_t>(kind)];
    }
    return {0x1E, 0x90, 0xFF, 0xFF};
}

constexpr std::int32_t kFirstKindWithoutDebugArea = 37;

} // namespace

void GuiNode::drawDebugArea()
{
    const GuiServices* manager = getGuiManager();
    const std::int32_t kind = getKind();
    if (manager == nullptr || !manager->isDebugDrawEnabled() || kind < 0 || kind >= kFirstKindWithoutDebugArea) {
        return;
    }
    detail::drawQueue().setColorMatrix(Matrix44::identity());
    const Matrix4 matrix{worldMatrix_.m};
    // A widget drawn in 3-D keeps its corners where the view puts them.
    const bool exact = owner_->getTransform().hasPerspective();
    GuiDraw::fillRect({0.0f, 0.0f, size_[0], size_[1]}, matrix, debugColorOfKind(kind), GuiScissor{}, exact);
    if (bound_[2] - bound_[0] > 0 && bound_[3] - bound_[1] > 0) {
        const GuiRectF bound{static_cast<float>(bound_[0]), static_cast<float>(bound_[1]),
                             static_cast<float>(bound_[2]), static_cast<float>(bound_[3])};
        GuiDraw::fillRect(bound, matrix, {0xFF, 0xFF, 0xFF, 0xFF}, GuiScissor{}, exact);
    }
}

} // namespace tvn::gui
