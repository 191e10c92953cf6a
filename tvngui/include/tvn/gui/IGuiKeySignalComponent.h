#pragma once
// The public face of a key signal: the input prompt that follows the
// player's input device.
#include <cstdint>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiNode;

// What a key signal tells the menus listening to it. The operation has an
// empty body, so a listener overrides only what it needs.
class IGuiKeySignalBehavior {
public:
    virtual ~IGuiKeySignalBehavior() = default;

    // The manager's input device type changed to `deviceType`.
    virtual void onKeySignalChanged(IGuiNode* /*signal*/, std::int32_t /*deviceType*/) {}
};

class IGuiKeySignalComponent : public virtual GuiInterface {
public:
    // Held once, called in registration order; not owned.
    virtual void addBehavior(IGuiKeySignalBehavior* listener) = 0;
    virtual void removeBehavior(IGuiKeySignalBehavior* listener) = 0;
    // The extent of the prompt shown for a device type (1 to 6 a pad, 7 the
    // keyboard, 8 pad 1 and the keyboard together): the furthest right and
    // bottom edges of its direct children; 0, 0 for other types.
    virtual void getSignalExtent(std::int32_t deviceType, float& width, float& height) const = 0;
    // The manager's device type now (0 without a manager).
    virtual std::int32_t getDeviceType() const = 0;
};

} // namespace tvn::gui
