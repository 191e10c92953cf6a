#pragma once
// The layout-property table of a scroll bar, from "CollisionName" on. Only
// the bar's own element reads it: a referring element brings no bar
// properties.
#include "../node/NodePropertyTable.h"

namespace tvn::gui {

class ScrollbarComponentNode;

class ScrollbarComponentNodeData : public NodePropertyTable<ScrollbarComponentNode> {
public:
    ScrollbarComponentNodeData();

private:
    static bool collisionName(ScrollbarComponentNode& bar, const GutElement& element);
    static bool buttonName(ScrollbarComponentNode& bar, const GutElement& element);
    static bool isAlwaysVisible(ScrollbarComponentNode& bar, const GutElement& element);
    static bool reference(ScrollbarComponentNode& bar, const GutElement& element);
};

} // namespace tvn::gui
