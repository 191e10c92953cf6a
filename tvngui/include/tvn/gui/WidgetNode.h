#pragma once
// A widget node: the root of one node tree of a widget (one per "Widgets"
// entry of a layer file), and the kind of the back and front nodes.
//
// Stand-in: the node layer plugs in here. A widget node has a draw
// priority, one behaviour and its open and close animations: opening shows
// it and plays a label of its timeline ("in_start" for the empty id),
// closing plays a label ("out_start" for the empty id) and hides it when
// that range has stopped playing. Its layout, drawing and shadow come with
// the node layer.
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"

namespace tvn::gui {

class IGuiNodeBehavior;

class WidgetNode : public GuiNode {
public:
    WidgetNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberWidget; }
    void* queryKind(GuiNodeKind kind) override { return kind == GuiNodeKind::Widget ? this : GuiNode::queryKind(kind); }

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

    IGuiNodeBehavior* behavior_ = nullptr;
    std::uint32_t priority_ = 0;
    // A close is waiting for its range to stop before hiding the node.
    bool hidePending_ = false;
};

} // namespace tvn::gui
