#pragma once
// A widget node: the root of one node tree of a widget (one per "Widgets"
// entry of a layer file), and the kind of the back and front nodes.
//
// Stand-in: the widget node's own layout, drawing and shadow plug in here.
// Until then a widget node has a draw priority, one behaviour, a colour
// block, its children from the layout, a component list filled by code and
// its open and close animations: opening shows it and plays a
// label of its timeline ("in_start" for the empty id), closing plays a label
// ("out_start" for the empty id) and hides it when that range has stopped
// playing.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class ComponentNode;
class IGuiNodeBehavior;

class WidgetNode : public GuiNode, public IGuiWidgetNode {
public:
    explicit WidgetNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    ~WidgetNode() override;

    std::int32_t getKind() const override { return kKindNumberWidget; }
    IGuiWidgetNode* asWidgetFace() override { return this; }
    WidgetNode* asWidgetNode() override { return this; }
    GuiNode* clone(GuiNode* parent) const override
    {
        auto* copy = new WidgetNode(getOwner(), parent);
        copy->copyFrom(*this);
        return copy;
    }
    float* getColorBlock() override { return colorBlock_.data(); }
    const float* getColorBlock() const override { return colorBlock_.data(); }

    // The base properties, then the children of "Children" through the
    // element factory.
    const GutElement* loadLayout(const GutElement& element) override;

    // Takes ownership; the list keeps registration order.
    void registerComponent(ComponentNode* component);
    // The first registered component whose label hash is `key`, or null.
    ComponentNode* findComponentByLabelHash(std::uint32_t key) const;

    std::uint32_t getPriority() const { return priority_; }
    // A change makes the owner widget re-sort its roots on its next update.
    void setPriority(std::uint32_t priority);

    // With `immediate` the animation is finished at once: an open ends
    // shown with its range stopped, a close hides the node straight away.
    void playIn(const orlet::OlQID& label, bool immediate);
    void playOut(const orlet::OlQID& label, bool immediate);

    IGuiNodeBehavior* getBehavior() const { return behavior_; }
    // Only while none is set.
    void setBehavior(IGuiNodeBehavior* behavior);
    // Only when it is `behavior`.
    void clearBehavior(IGuiNodeBehavior* behavior);

protected:
    void onOpenStart() override;
    void onCloseStartSecond() override;
    void onUpdate(float dt) override;

private:
    orlet::OlQID labelOr(const orlet::OlQID& label, bool in) const;

    std::array<float, 6> colorBlock_{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<ComponentNode>> components_;
    IGuiNodeBehavior* behavior_ = nullptr;
    std::uint32_t priority_ = 0;
    // A close is waiting for its range to stop before hiding the node.
    bool hidePending_ = false;
};

} // namespace tvn::gui
