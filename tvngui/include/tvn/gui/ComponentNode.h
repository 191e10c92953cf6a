#pragma once
// The base of the component nodes (buttons, lists, scroll views …): a node
// with a hit area, listeners and the scroll container it sits in.
//
// Stand-in: the component layer plugs in here. Until the component kinds
// exist a component holds only its colour block, hit area, listeners and
// scroll container; the hit area and container are set directly. Loading reads the
// node properties and makes the children of the "Children" element: text
// nodes, and the component types the manager's factory knows (others are
// logged and skipped, as the factory does).
#include <array>

#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeBehavior.h"

namespace tvn::gui {

class ScrollviewComponentNode;

class ComponentNode : public GuiNode {
public:
    explicit ComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr) : GuiNode(owner, parent) {}

    // A plain component made from a "ComponentNode" element answers this too.
    std::int32_t getKind() const override { return kKindNumberComponent; }
    ComponentNode* asComponentNode() override { return this; }
    bool isComponent() const override { return true; }
    float* getColorBlock() override { return colorBlock_.data(); }
    const float* getColorBlock() const override { return colorBlock_.data(); }

    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;

    CollisionNode* getCollisionNode() const { return collision_; }
    void setCollisionNode(CollisionNode* node) { collision_ = node; }
    // The scroll container that contains this component, or null.
    ScrollviewComponentNode* getScrollContainer() const { return scrollContainer_; }
    void setScrollContainer(ScrollviewComponentNode* container) { scrollContainer_ = container; }

    void addListener(IGuiNodeBehavior* listener) { listeners_.add(listener); }
    void removeListener(IGuiNodeBehavior* listener) { listeners_.remove(listener); }
    const std::vector<IGuiNodeBehavior*>& getListeners() const { return listeners_.get(); }

    // The hit area, when there is one, ends its current touch with flag 0.
    void releaseTouch()
    {
        if (collision_ != nullptr) {
            collision_->touchUp(nullptr, 0);
        }
    }

private:
    std::array<float, 6> colorBlock_{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    CollisionNode* collision_ = nullptr;
    ScrollviewComponentNode* scrollContainer_ = nullptr;
    GuiNodeListeners listeners_;
};

} // namespace tvn::gui
