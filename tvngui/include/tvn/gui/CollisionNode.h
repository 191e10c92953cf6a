#pragma once
// A node's hit area: what touches and the focus cursor find.
//
// Stand-in: the collision node of the touch layer (hit tests, listeners,
// registration with the input lists) plugs in here. Until then it holds the
// component it belongs to and a pressed state, and ending or cancelling its
// touch only changes that state and counts the call.
#include <cstdint>

namespace tvn::gui {

class ComponentNode;
struct GuiTouch;

class CollisionNode {
public:
    CollisionNode() = default;
    virtual ~CollisionNode() = default;
    CollisionNode(const CollisionNode&) = delete;
    CollisionNode& operator=(const CollisionNode&) = delete;

    // The component this hit area belongs to, or null.
    ComponentNode* getComponent() const { return component_; }
    void setComponent(ComponentNode* component) { component_ = component; }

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

    std::int32_t getTouchUpFlag() const { return touchUpFlag_; }
    int getTouchUpCount() const { return touchUps_; }
    int getCancelCount() const { return cancels_; }

private:
    ComponentNode* component_ = nullptr;
    bool pressed_ = false;
    std::int32_t touchUpFlag_ = 0;
    int touchUps_ = 0;
    int cancels_ = 0;
};

} // namespace tvn::gui
