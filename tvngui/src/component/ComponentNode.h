#pragma once
// The base of every component (buttons, windows, icons, lists …) and the
// grouping node code creates at run time. Besides a node it keeps add and
// multiply colours with the colour matrix the colour step builds from them,
// makes its children through the manager's element factory, shows and hides
// through the "in_start" and "out_start" labels of its own timeline, and
// carries a label hash (what widget references find it by), a pad cursor
// child, an edge offset and an extra scale for the transform step.
#include <array>
#include <cstdint>

#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiNode.h"
#include "GuiNodeBehavior.h"
#include "tvn/gui/IGuiAnimationBehavior.h"

namespace tvn::gui {

class ScrollviewComponentNode;

class ComponentNode : public GuiNode, public IGuiAnimationBehavior {
public:
    explicit ComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr) : GuiNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberComponent; }
    ComponentNode* asComponentNode() override { return this; }
    bool isComponent() const override { return true; }
    float* getColorBlock() override { return colorBlock_.data(); }
    const float* getColorBlock() const override { return colorBlock_.data(); }

    // Unless `immediate`, show plays "in_start" (again when already
    // visible) and hide plays "out_start", keeping the node drawn until that
    // range ends; without the label both act at once. A show clears a hide
    // still waiting for its "out_start" to end.
    void show(bool immediate) override;
    void hide(bool immediate) override;

    // Base properties, the children of "Children" through the element
    // factory, then IsResizeChildren, Label, PadCursorName and the closed
    // tags.
    const GutElement* loadLayout(const GutElement& element) override;
    // A referring element's own values over a copy: no children, no
    // PadCursorName (the copy brought its pad cursor).
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From a component also the label hash, the colour matrix and the pad
    // cursor, found again by name anywhere in this subtree.
    void copyFrom(const GuiNode& source) override;

    Pair* getEdgeOffsetRef() override { return &edgeOffset_; }
    Pair* getScaleFactorRef() override { return &extraScale_; }
    // Exact comparison; then the transform is marked dirty.
    void setExtraScale(float x, float y) override;
    Matrix44* getColorMatrixRef() override { return &colorMatrix_; }
    IGuiNode* getPadCursorNode() const override;
    void setPadCursorNode(IGuiNode* node) override;

    // CRC-32 of the text of the Label id; 0 without Label.
    std::uint32_t getLabelHash() const { return labelHash_; }
    bool isHidePending() const { return hidePending_; }

    // The end of "out_start" while a hide waits for it hides the node.
    void onEndAnimation(IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(IGuiNode* /*node*/, const orlet::OlQID& /*label*/) override {}
    void onAnimationMessage(IGuiNode* /*node*/, const orlet::OlQID& /*messageType*/, const char* /*text*/) override {}

    // The hit area, when there is one, leaves its current touch with flag 0.
    void releaseTouch()
    {
        if (CollisionNode* hit = getCollisionNode()) {
            hit->handleEvent(CollisionNode::Event::Leave, hit->getTouch());
        }
    }
    // The component's hit area, or null; a button keeps its own.
    virtual CollisionNode* getCollisionNode() const { return collision_; }
    virtual void setCollisionNode(CollisionNode* node) { collision_ = node; }

    // Stand-in: the scroll view around the component is not looked up yet;
    // the container is what setScrollContainer set (nothing in the player
    // does), so a scroll view never cancels a captured touch through it.
    ScrollviewComponentNode* getScrollContainer() const { return scrollContainer_; }
    void setScrollContainer(ScrollviewComponentNode* container) { scrollContainer_ = container; }
    void addListener(IGuiNodeBehavior* listener) { listeners_.add(listener); }
    void removeListener(IGuiNodeBehavior* listener) { listeners_.remove(listener); }
    const std::vector<IGuiNodeBehavior*>& getListeners() const { return listeners_.get(); }

protected:
    // The id a name property (PadCursorName, BackName …) gives; empty when
    // the key is missing.
    orlet::OlQID readNameProperty(const GutElement& element, const char* key) const;
    // Every relayout registers the component with its own timeline, which
    // ignores a listener it already has.
    void onRelayoutDone() override;

private:
    // IsResizeChildren and Label, read by both loads.
    void readSharedProperties(const GutElement& element);
    // Closes the component when its Tag is one of the manager's closed tags.
    void applyClosedTags();

    Matrix44 colorMatrix_ = Matrix44::identity();
    // Add red, green, blue, then multiply red, green, blue.
    std::array<float, 6> colorBlock_{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    // A descendant; destroyed with the child list.
    GuiNode* padCursorNode_ = nullptr;
    Pair edgeOffset_{0.0f, 0.0f};
    Pair extraScale_{1.0f, 1.0f};
    std::uint32_t labelHash_ = 0;
    // "out_start" is playing and the node hides when it ends.
    bool hidePending_ = false;

    CollisionNode* collision_ = nullptr;
    ScrollviewComponentNode* scrollContainer_ = nullptr;
    GuiNodeListeners listeners_;
};

} // namespace tvn::gui
