#pragma once
// A node's hit area: what touches and the focus cursor find.
//
// Stand-in: the collision layer plugs in here. A hit area holds the component it
// belongs to, its pass-through flag, its input priority, its listeners and
// a pressed state. Ending or cancelling its touch only changes that state
// and counts the call; taking part in input registration only marks it,
// since hit tests and the manager's input and focus lists belong to the
// touch layer.
//
// Stand-in: the touch layer's click plugs in here. A click only counts and
// keeps the centre of the hit rectangle where its press and release land.
#include <cstdint>

#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeBehavior.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class ComponentNode;
struct GuiTouch;

class CollisionNode : public GuiNode, public IGuiCollisionNode {
public:
    explicit CollisionNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr) : GuiNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberCollision; }
    IGuiCollisionNode* asCollisionFace() override { return this; }
    CollisionNode* asCollisionNode() override { return this; }
    GuiNode* clone(GuiNode* parent) const override
    {
        auto* copy = new CollisionNode(getOwner(), parent);
        copy->copyFrom(*this);
        return copy;
    }

    // The component this hit area belongs to, or null.
    ComponentNode* getComponent() const { return component_; }
    void setComponent(ComponentNode* component) { component_ = component; }

    // A pass-through hit area lets touches reach what lies under it.
    bool isPassThrough() const { return passThrough_; }
    void setPassThrough(bool passThrough) { passThrough_ = passThrough; }
    std::uint16_t getPriority() const { return priority_; }
    void setPriority(std::uint16_t priority) { priority_ = priority; }

    void addListener(IGuiNodeBehavior* listener) { listeners_.add(listener); }
    void removeListener(IGuiNodeBehavior* listener) { listeners_.remove(listener); }
    const std::vector<IGuiNodeBehavior*>& getListeners() const { return listeners_.get(); }

    // Set while registered for input: its widget was opened with input
    // registration on and the node was visible in its tree.
    bool isInputRegistered() const { return inputRegistered_; }

    bool isPressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }

    // Ends the current touch (at the touch's position, or at the node's last
    // one when `touch` is null) and keeps `flag`.
    void touchUp(const GuiTouch* /*touch*/, std::int32_t flag)
    {
        touchUpFlag_ = flag;
        pressed_ = false;
        ++touchUps_;
    }
    // Drops a touch that is waiting to begin or held.
    void cancelTouch()
    {
        pressed_ = false;
        ++cancels_;
    }

    // Set by a menu's focus list, read by the key dispatch.
    bool isFocusTarget() const { return focusTarget_; }
    void setFocusTarget(bool target) { focusTarget_ = target; }

    // A press and release at the centre of the hit rectangle.
    void click();
    int getClickCount() const { return clicks_; }
    const Pair& getLastClickPoint() const { return lastClickPoint_; }

    std::int32_t getTouchUpFlag() const { return touchUpFlag_; }
    int getTouchUpCount() const { return touchUps_; }
    int getCancelCount() const { return cancels_; }

protected:
    void onEnableInputRegistration() override;
    void onDisableInputRegistration() override { inputRegistered_ = false; }

private:
    ComponentNode* component_ = nullptr;
    GuiNodeListeners listeners_;
    std::uint16_t priority_ = 0;
    bool passThrough_ = false;
    bool inputRegistered_ = false;
    bool pressed_ = false;
    bool focusTarget_ = false;
    std::int32_t touchUpFlag_ = 0;
    int clicks_ = 0;
    Pair lastClickPoint_{0.0f, 0.0f};
    int touchUps_ = 0;
    int cancels_ = 0;
};

} // namespace tvn::gui
