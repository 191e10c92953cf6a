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

bool overlaps(const Rect& a, const Rect& b)
{
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

} // namespace

void NearestEntry::step(const void* entry, const tvn::gui::GuiNode* node)
{
    ++count_;
    if (node == nullptr || (current_ != nullptr && entry == current_)) {
        return;
    }
    const tvn::gui::GuiNode::Pair position = node->getPosition();
    const tvn::gui::GuiNode::Pair size = node->getSize();
    const Rect own{position[0], position[1], size[0], size[1]};
    const float cx = own.x + own.w * 0.5f;
    const float cy = own.y + own.h * 0.5f;
    if ((overlap_ && !overlaps(own, view_)) || !inside(view_, cx, cy)) {
        return;
    }
    const double dx = static_cast<double>(cx) - targetX_;
    const double dy = static_cast<double>(cy) - targetY_;
    const auto distance = static_cast<std::uint64_t>(std::floor(dx * dx + dy * dy));
    const std::uint64_t key = distance << kCountBits | count_;
    if (key < bestKey_) {
        bestKey_ = key;
        best_ = entry;
    }
}

} // namespace mirel::app::menu::flownearest
