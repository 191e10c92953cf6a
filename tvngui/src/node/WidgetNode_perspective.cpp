// Skeleton: the 3-D world matrix and view of a perspective widget node.
#include "tvn/gui/WidgetNode.h"
#include "tvn/gui/WidgetPerspective.h"

namespace tvn::gui {

bool WidgetPerspective::isActive() const
{
    return false;
}
std::array<float, 2> WidgetPerspective::aimOffset(float, float) const
{
    return aim;
}
bool WidgetNode::hasShadow() const
{
    return false;
}
float WidgetNode::getPerspectiveOffsetY() const
{
    return 0.0f;
}
void WidgetNode::getPerspectiveViewMatrix(Matrix44&) const {}
void WidgetNode::updateWorldMatrix()
{
    GuiNode::updateWorldMatrix();
}
void WidgetNode::setUpRenderTarget() {}
void WidgetNode::buildViewIfNeeded() {}

} // namespace tvn::gui
