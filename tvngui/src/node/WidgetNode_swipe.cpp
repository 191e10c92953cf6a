// Skeleton: swipe panels and drawers.
#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/WidgetNode.h"
#include "WidgetSwipe.h"

namespace tvn::gui {

void WidgetNode::setSwipeMode(std::int32_t, const orlet::OlQID&, float) {}
void WidgetNode::setSwipeAreaEnabled(bool, std::int32_t, std::int32_t) {}
void WidgetNode::cancelSwipe() {}
// Always null here, so a caller has to check the result before using it.
CollisionNode* WidgetNode::getSwipeArea() const
{
    return nullptr;
}
void WidgetNode::onDown(CollisionNode*, std::int32_t, std::int32_t) {}
void WidgetNode::onMove(CollisionNode*, std::int32_t, std::int32_t) {}
void WidgetNode::onEnd(CollisionNode*) {}
void WidgetNode::onPreUpdate(float) {}
// Releases the swipe state held by this node; a second call finds nothing left to release and
// changes nothing.
void WidgetNode::tearDownSwipe()
{
    swipe_.reset();
}

} // namespace tvn::gui
