#pragma once
// The public face of a list item: its one listener, its place in the list's
// grid, the list's user data, its enabled state and what it passes on to its
// hit area. The hit-area operations do nothing without one.
#include <cstdint>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiListItemBehavior;

class IGuiListItemComponent : public virtual GuiInterface {
public:
    // One listener: a second is refused with a warning.
    virtual void addBehavior(IGuiListItemBehavior* behavior) = 0;
    // Only the stored listener is removed.
    virtual void removeBehavior(IGuiListItemBehavior* behavior) = 0;
    virtual std::int32_t getColumn() const = 0;
    virtual std::int32_t getRow() const = 0;
    // row × columns + column in the list's grid.
    virtual std::int32_t getIndex() const = 0;
    virtual bool isSelected() const = 0;
    // Stored and read by the list; not owned.
    virtual void* getUserData() const = 0;
    virtual void setUserData(void* data) = 0;
    // The hit area's enable switch and its two values.
    virtual void setCollisionEnabled(bool on, std::int32_t first, std::int32_t second) = 0;
    // The enabled look ("off" or "disable") and the flag that lets touch
    // events through. The node interface's setEnabled does the same and then
    // sets the node's own switch.
    virtual void setItemEnabled(bool enabled) = 0;
    virtual bool isItemEnabled() const = 0;
    // The hit area's touch state: 0 idle, 1 pressed, 2 entered; 0 without one.
    virtual std::int32_t getCollisionState() const = 0;
    virtual void setCollisionPriority(std::int32_t priority) = 0;
    // False without a hit area.
    virtual bool isCollisionEnabled() const = 0;
};

} // namespace tvn::gui
