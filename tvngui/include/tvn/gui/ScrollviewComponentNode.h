#pragma once
// A scroll view: a component that drags its content and, while dragging,
// holds the touch of the hit area it captured.
//
// Stand-in: the component layer plugs in here. Until the scroll view exists its
// dragging state and captured hit area are set directly.
#include "tvn/gui/ComponentNode.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class ScrollviewComponentNode : public ComponentNode, public IGuiScrollviewComponent {
public:
    explicit ScrollviewComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr)
        : ComponentNode(owner, parent)
    {
    }

    std::int32_t getKind() const override { return kKindNumberScrollview; }
    IGuiScrollviewComponent* asScrollviewFace() override { return this; }
    ScrollviewComponentNode* asScrollviewComponent() override { return this; }
    GuiNode* clone(GuiNode* parent) const override
    {
        auto* copy = new ScrollviewComponentNode(getOwner(), parent);
        copy->copyFrom(*this);
        return copy;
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
