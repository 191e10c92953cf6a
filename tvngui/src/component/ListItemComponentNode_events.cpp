// A list item's hit-area events, passed to its one listener while the item
// is enabled.
#include "ListItemComponentNode.h"

#include "orlet/OlLogger.h"
#include "../collision/CollisionNode.h"
#include "IGuiListItemBehavior.h"

namespace tvn::gui {

void ListItemComponentNode::onDown(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    // activeBehavior is asked afresh at every event and may return null, in which case the event
    // is dropped. The pointer is not kept between events, so a change of listener or of the
    // enabled state counts from the next event on.
    if (IGuiListItemBehavior* behavior = activeBehavior()) {
        behavior->onItemDown(this, x, y);
    }
}

void ListItemComponentNode::onUp(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    if (IGuiListItemBehavior* behavior = activeBehavior()) {
        behavior->onItemUp(this, x, y);
    }
}

void ListItemComponentNode::onClicked(CollisionNode* node, std::int32_t x, std::int32_t y)
{
    // Logged before the checks, so a click that is suppressed or finds no active behavior still
    // leaves a line in the log.
    orlet::OlLogger::info("[tvngui] ListItemComponentNode::onCollisionClick %s", getName().c_str());
    // A null node skips the suppression test and the click goes on to the behavior.
    if (node != nullptr && node->isClickSuppressed()) {
        return;
    }
    if (IGuiListItemBehavior* behavior = activeBehavior()) {
        behavior->onItemClicked(this, x, y);
    }
}

void ListItemComponentNode::onLongPressed(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    if (IGuiListItemBehavior* behavior = activeBehavior()) {
        behavior->onItemLongPressed(this, x, y);
    }
}

void ListItemComponentNode::onOut(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    if (IGuiListItemBehavior* behavior = activeBehavior()) {
        // One out event becomes two calls, out before leave. onLeave sends onItemLeave alone, so a
        // listener can get a leave without an out before it.
        behavior->onItemOut(this, x, y);
        behavior->onItemLeave(this, x, y);
    }
}

void ListItemComponentNode::onIn(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    if (IGuiListItemBehavior* behavior = activeBehavior()) {
        // In comes before over, both with the same coordinates.
        behavior->onItemIn(this, x, y);
        behavior->onItemOver(this, x, y);
    }
}

void ListItemComponentNode::onLeave(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    if (IGuiListItemBehavior* behavior = activeBehavior()) {
        behavior->onItemLeave(this, x, y);
    }
}

void ListItemComponentNode::onCancel(CollisionNode* /*node*/)
{
    if (IGuiListItemBehavior* behavior = activeBehavior()) {
        behavior->onItemCancel(this);
    }
}

void ListItemComponentNode::onEnd(CollisionNode* /*node*/)
{
    if (IGuiListItemBehavior* behavior = activeBehavior()) {
        behavior->onItemEnd(this);
    }
}

} // namespace tvn::gui
