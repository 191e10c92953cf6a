// Skeleton: the automatic show and hide styles of widget nodes.
#include "tvn/gui/CustomAnimation.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {

void WidgetNode::startStyle(std::int32_t /*direction*/) {}
void WidgetNode::advanceStyle() {}
float WidgetNode::styleEase(std::int32_t /*easing*/, float x)
{
    return x;
}
void WidgetNode::freeStyleState()
{
    styleState_.reset();
}
void WidgetNode::onTimeLineAdvanced(float /*dt*/) {}

} // namespace tvn::gui
