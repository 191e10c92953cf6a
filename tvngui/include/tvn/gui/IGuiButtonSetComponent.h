#pragma once
// The public face of a button set: a radio group of toggle buttons that
// keeps one of them down.
#include <cstdint>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiButtonComponent;
class IGuiNode;

// What a button set tells the menus listening to it. Every operation has an
// empty body, so a listener overrides only what it needs.
class IGuiButtonSetBehavior {
public:
    virtual ~IGuiButtonSetBehavior() = default;

    // A member was toggled down: the selected index went from `oldIndex` to
    // `newIndex` (-1 when the toggled button is not a member).
    virtual void onButtonSetChanged(IGuiNode* /*set*/, std::int32_t /*oldIndex*/, std::int32_t /*newIndex*/) {}
};

class IGuiButtonSetComponent : public virtual GuiInterface {
public:
    // Held once, called in registration order; not owned.
    virtual void addBehavior(IGuiButtonSetBehavior* listener) = 0;
    virtual void removeBehavior(IGuiButtonSetBehavior* listener) = 0;
    virtual std::int32_t getButtonCount() const = 0;
    // The first member that is down and enabled, else -1.
    virtual std::int32_t findSelectedIndex() const = 0;
    // Toggles the member at `index` down (clamped to -1 … count - 1; -1
    // puts every usable member up). Usable: enabled, or the manager locked.
    virtual void select(std::int32_t index) = 0;
    virtual void setReclickAllowed(bool allowed) = 0;
    // Hides the member at once and packs the visible ones in a row with
    // 8-pixel gaps; nothing for an index out of range.
    virtual void hideButton(std::int32_t index) = 0;
    virtual void setTouchFilter(bool on) = 0;
    // A pressed member follows the finger along `direction` (1 up, 2 down,
    // 3 right, 4 left) and is clicked once dragged past `threshold` (3 × its
    // height when 0 or below) or flicked that way; `hitFactor` widens its
    // hit area across the drag.
    virtual void setSwipeMode(bool on, std::int32_t direction, float hitFactor, float threshold) = 0;
    // Null for an index out of range.
    virtual IGuiButtonComponent* getButton(std::int32_t index) const = 0;
};

} // namespace tvn::gui
