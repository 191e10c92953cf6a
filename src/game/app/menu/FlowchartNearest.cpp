/*
 * Picks the nearest entry during a walk that the caller drives, one step call per entry, after
 * which best holds the winner or null. Distance and walk position are packed into one integer, so
 * a single comparison settles both nearness and ties.
 */
#include "game/app/menu/FlowchartNearest.h"

#include <cmath>

#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu::flownearest {
namespace {

constexpr int kCountBits = 10;

bool inside(const Rect& r, float x, float y)
{
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

bool contains(const Rect& outer, const Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

} // namespace

void NearestEntry::step(const void* entry, const tvn::gui::GuiNode* node)
{
    // Counted before any rejection, so skipped entries take a place in the order too.
    ++count_;
    if (node == nullptr || (current_ != nullptr && entry == current_)) {
        return;
    }
    const tvn::gui::GuiNode::Pair position = node->getPosition();
    const tvn::gui::GuiNode::Pair size = node->getSize();
    const Rect own{position[0], position[1], size[0], size[1]};
    const float cx = own.x + own.w * 0.5f;
    const float cy = own.y + own.h * 0.5f;
    if ((whollyInside_ && !contains(view_, own)) || !inside(view_, cx, cy)) {
        return;
    }
    const double dx = static_cast<double>(cx) - targetX_;
    const double dy = static_cast<double>(cy) - targetY_;
    const auto distance = static_cast<std::uint64_t>(std::floor(dx * dx + dy * dy));
    // A centre 3 and 4 units away on the second step gives 25 << 10 | 2 = 25602. The count must
    // stay below 1024 to keep out of the distance bits.
    const std::uint64_t key = distance << kCountBits | count_;
    if (key < bestKey_) {
        bestKey_ = key;
        best_ = entry;
    }
}

} // namespace mirel::app::menu::flownearest
