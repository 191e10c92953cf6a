#pragma once
// A scroll view: a component that drags its content and, while dragging,
// holds the touch of the hit area it captured.
//
// Stand-in: the node layer plugs in here. Until the scroll view exists its
// dragging state and captured hit area are set directly.
#include "tvn/gui/ComponentNode.h"

namespace tvn::gui {

class ScrollviewComponentNode : public ComponentNode {
public:
    ScrollviewComponentNode() = default;
    ScrollviewComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberScrollview; }
    void* queryKind(GuiNodeKind kind) override
    {
        return kind == GuiNodeKind::Scrollview ? this : ComponentNode::queryKind(kind);
    }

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
