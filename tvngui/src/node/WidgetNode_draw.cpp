// Skeleton: the draw and shadow passes of a widget node.
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {

void WidgetNode::onDraw()
{
    GuiNode::onDraw();
}
void WidgetNode::onDrawAfterChildren() {}
void WidgetNode::onDrawShadow() {}
void WidgetNode::onDrawShadowAfterChildren() {}

} // namespace tvn::gui
