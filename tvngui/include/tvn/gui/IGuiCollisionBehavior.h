#pragma once
// What a hit area tells the components, menus and frames that listen to it.
// Every operation does nothing by default, so a listener overrides only what
// it needs. `node` is the reporting hit area; points are signed screen
// pixels.
#include <cstdint>

namespace tvn::gui {

class CollisionNode;
class GuiNode;

// The hit area as a node, for listeners outside the framework that look at
// its Name or its parents; null for null.
GuiNode* collisionAsNode(CollisionNode* node);

class IGuiCollisionBehavior {
public:
    virtual ~IGuiCollisionBehavior() = default;

    virtual void onDown(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // A release that is not a click (with the click-before-release setting
    // also sent after a click).
    virtual void onUp(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onClicked(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // Once per press, when the hold reaches the long-press time.
    virtual void onLongPressed(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // Each update of a held press until the long press fires.
    virtual void onPress(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // Each update of a held press, before onPress or onLongPressed.
    virtual void onMove(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // The press slid off the area (or was released off it).
    virtual void onOut(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // The pointer, a finger pressed elsewhere or the focus came over the area.
    virtual void onIn(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onOver(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onLeave(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onCancel(CollisionNode* /*node*/) {}
    // Direction codes: 1 down, 2 up, 3 right, 4 left.
    virtual void onFlick(CollisionNode* /*node*/, std::int32_t /*direction*/) {}
    // Degrees of the stroke: 0 up, 90 right, 180 down, 270 left.
    virtual void onFlickAngle(CollisionNode* /*node*/, float /*angle*/) {}
    // The end of a touch sequence.
    virtual void onEnd(CollisionNode* /*node*/) {}
};

} // namespace tvn::gui
