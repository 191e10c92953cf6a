#pragma once
// The base of the component nodes (buttons, lists, scroll views …).
//
// Stand-in: the component layer plugs in here. Until then a component holds
// only its hit area and the scroll container it sits in, both set directly.
#include "tvn/gui/CollisionNode.h"

namespace tvn::gui {

class ScrollviewComponentNode;

class ComponentNode {
public:
    ComponentNode() = default;
    virtual ~ComponentNode() = default;
    ComponentNode(const ComponentNode&) = delete;
    ComponentNode& operator=(const ComponentNode&) = delete;

    CollisionNode* getCollisionNode() const { return collision_; }
    void setCollisionNode(CollisionNode* node) { collision_ = node; }
    // The scroll container that contains this component, or null.
    ScrollviewComponentNode* getScrollContainer() const { return scrollContainer_; }
    void setScrollContainer(ScrollviewComponentNode* container) { scrollContainer_ = container; }

    // The hit area, when there is one, ends its current touch with flag 0.
    void releaseTouch()
    {
        if (collision_ != nullptr) {
            collision_->touchUp(nullptr, 0);
        }
    }

private:
    CollisionNode* collision_ = nullptr;
    ScrollviewComponentNode* scrollContainer_ = nullptr;
};

} // namespace tvn::gui
