#pragma once
// A scroll view: a component that drags its content and, while dragging,
// holds the touch of the hit area it captured.
//
// Stand-in: the scroll view of the component layer plugs in here. Until then
// its dragging state and captured hit area are set directly.
#include "tvn/gui/ComponentNode.h"

namespace tvn::gui {

class ScrollviewComponentNode : public ComponentNode {
public:
    bool isDragging() const { return dragging_; }
    void setDragging(bool dragging) { dragging_ = dragging; }
    CollisionNode* getCapturedNode() const { return captured_; }
    void setCapturedNode(CollisionNode* node) { captured_ = node; }

    // While dragging, the captured hit area gives its touch up to the drag.
    void cancelIfCaptured(CollisionNode* node)
    {
        if (dragging_ && node != nullptr && node == captured_) {
            node->cancelTouch();
        }
    }

private:
    bool dragging_ = false;
    CollisionNode* captured_ = nullptr;
};

} // namespace tvn::gui
