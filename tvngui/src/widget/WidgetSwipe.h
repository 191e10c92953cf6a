#pragma once
// The swipe state of a widget node made draggable as a swipe panel or a
// drawer: what the touch callbacks leave for the pre-update step to act on.
// Private to the widget node's files.
#include <array>
#include <cstdint>
#include <vector>

#include "orlet/OlQID.h"

namespace tvn::gui {

class ButtonComponentNode;
class CollisionNode;

struct WidgetSwipe {
    // Values of `state`.
    static constexpr std::int32_t kIdle = -1;
    static constexpr std::int32_t kSnapping = 0;
    static constexpr std::int32_t kDragging = 1;
    static constexpr std::int32_t kInertia = 2;

    // The buttons under the touches when the finger went down; a drag sends
    // them back to their off look.
    std::vector<ButtonComponentNode*> pressedButtons;
    // Movement of the last event in the node's own units: x, y, z, weight.
    std::array<float, 4> velocity{};
    // Nodes with this tag are shown away from a closed rest position (empty:
    // none).
    orlet::OlQID tag;
    // The touch area, a child of the node; null without an owner widget.
    CollisionNode* area = nullptr;
    float flingSpeed = 0.0f;
    // Release speed bound and inertia deceleration per second, both before
    // the widget's scaling.
    float speedLimit = 50.0f;
    float deceleration = -70.0f;
    // Seconds since the snap started.
    float elapsed = 0.0f;
    // The x the snap moves to.
    float target = 0.0f;
    // The node's position when the finger went down.
    std::array<float, 2> start{};
    std::int32_t state = kIdle;
    // The touch point when the finger went down.
    std::array<std::int16_t, 2> down{};
    bool touching = false;
    // The drag has taken the area's focus.
    bool focusTaken = false;
    // The finger moved far enough to count as a drag.
    bool dragging = false;
    // A snap target is in effect.
    bool snapPending = false;
    // The snap animation runs; touches are ignored meanwhile.
    bool snapping = false;
};

} // namespace tvn::gui
